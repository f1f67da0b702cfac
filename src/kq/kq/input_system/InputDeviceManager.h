#pragma once

#include <memory>
#include <vector>

namespace kq::input_system {

class BaseInputDevice;

// The devices of an input system, in the order they were added.
class InputDeviceManager
{
public:
    using Devices = std::vector<std::shared_ptr<BaseInputDevice>>;

    void add_device(std::shared_ptr<BaseInputDevice> device) { m_devices.push_back(std::move(device)); }
    const Devices& devices() const { return m_devices; }

private:
    Devices m_devices;
};

} // namespace kq::input_system
