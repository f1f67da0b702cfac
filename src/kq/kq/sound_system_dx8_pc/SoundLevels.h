#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace kq::sound_system_dx8_pc {

// Volume 0..1 to hundredths of a decibel: -5000 (at 0) to 0 (at 1), truncated.
// Values outside are passed on unclamped (the buffer refuses them), but kept
// within 32 bits so the conversion is defined.
inline int32_t truncate_level(double value)
{
    if (std::isnan(value)) {
        return std::numeric_limits<int32_t>::min();
    }
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

inline int32_t volume_to_level(float volume)
{
    return truncate_level(static_cast<double>(volume) * 5000.0 - 5000.0);
}

inline float level_to_volume(int32_t level)
{
    return (static_cast<float>(level) + 5000.0f) / 5000.0f;
}

// Pan -1..1 to -10000..10000, truncated.
inline int32_t pan_to_level(float pan)
{
    return truncate_level(static_cast<double>(pan) * 10000.0);
}

inline float level_to_pan(int32_t level)
{
    return static_cast<float>(level) / 10000.0f;
}

// Cone angles in whole degrees; negative and non-numbers become 0.
inline uint32_t truncate_angle(float angle)
{
    if (!(angle > 0.0f)) {
        return 0;
    }
    if (angle >= 4294967295.0f) {
        return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(angle);
}

} // namespace kq::sound_system_dx8_pc
