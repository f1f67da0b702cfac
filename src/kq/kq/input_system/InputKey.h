#pragma once

#include <cstdint>
#include <tuple>

namespace kq::input_system {

// What a listener subscribes to: one kind of event of one input of one kind
// of device.
struct InputKey
{
    int32_t device_type = 0;
    int32_t kind = 0;
    int32_t input_id = 0;

    bool operator==(const InputKey& other) const
    {
        return device_type == other.device_type && kind == other.kind && input_id == other.input_id;
    }
    bool operator<(const InputKey& other) const
    {
        return std::tie(device_type, kind, input_id) < std::tie(other.device_type, other.kind, other.input_id);
    }
};

} // namespace kq::input_system
