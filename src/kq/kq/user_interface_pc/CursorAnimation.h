#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kq/user_interface_pc/CursorImage.h"

namespace kq::user_interface_pc {

// The pictures of a cursor file and the order and time in which they are
// shown, in jiffies (1/60 s). A still cursor has one step.
class CursorAnimation
{
public:
    static constexpr uint32_t jiffies_per_second = 60;

    struct Step
    {
        uint32_t frame;
        uint32_t jiffies;
    };

    bool animated() const { return m_steps.size() > 1; }
    // The step shown after the given time, the sequence repeating for ever.
    size_t step_at(uint64_t elapsed_microseconds) const;

    std::vector<CursorImage> m_frames;
    std::vector<Step> m_steps;
};

} // namespace kq::user_interface_pc
