#pragma once

#include <cstdint>

#include "kq/graphics/DeviceShader.h"
#include "kq/image/Color4.h"
#include "kq/mathematics/Matrix4x4.h"

namespace kq::render_system {

// How the semantics lay values out in four-float registers: a colour as
// (red, green, blue, alpha), a matrix as its four rows, first row first.

inline void set_color_constant(graphics::DeviceShader& shader, uint32_t index, const image::Color4<float>& color)
{
    shader.set_constant(index, color.r, color.g, color.b, color.a);
}

inline void set_matrix_constants(graphics::DeviceShader& shader, uint32_t index,
                                 const mathematics::Matrix4x4<float>& m)
{
    shader.set_constant(index, m.e11, m.e12, m.e13, m.e14);
    shader.set_constant(index + 1, m.e21, m.e22, m.e23, m.e24);
    shader.set_constant(index + 2, m.e31, m.e32, m.e33, m.e34);
    shader.set_constant(index + 3, m.e41, m.e42, m.e43, m.e44);
}

} // namespace kq::render_system
