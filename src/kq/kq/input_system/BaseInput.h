#pragma once

#include <cstdint>

namespace kq::input_system {

class BaseInputDevice;

// A key, button or axis of a device, by number, with its last value.
class BaseInput
{
public:
    explicit BaseInput(int32_t id)
        : m_id(id)
    {
    }
    virtual ~BaseInput() = default;

    // Called after the value changed and its change was posted.
    virtual void on_changed(int32_t new_value, BaseInputDevice& device);

    int32_t id() const { return m_id; }
    int32_t value() const { return m_value; }
    void set_value(int32_t value) { m_value = value; }

private:
    int32_t m_id;
    int32_t m_value = 0;
};

} // namespace kq::input_system
