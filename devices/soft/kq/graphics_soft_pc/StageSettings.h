#pragma once

#include <cstdint>

#include "kq/graphics/StateCodes.h"

namespace kq::graphics_soft_pc {

// One fixed-function texture stage: its operations (-1 while never set, so
// the stage passes its current value on) and operands, indexed by argument
// number (0, 1, 2).
struct StageSettings
{
    static constexpr int32_t unset = -1;

    int32_t m_color_operation = unset;
    int32_t m_alpha_operation = unset;
    int32_t m_color_arguments[3] = {graphics::ssv_current_value, graphics::ssv_texture_value,
                                    graphics::ssv_current_value};
    int32_t m_alpha_arguments[3] = {graphics::ssv_current_value, graphics::ssv_texture_value,
                                    graphics::ssv_current_value};

    bool is_set() const { return m_color_operation != unset || m_alpha_operation != unset; }
};

} // namespace kq::graphics_soft_pc
