#pragma once

#include <cstddef>
#include <cstdint>

#include "kq/graphics_soft_pc/BlendSettings.h"

namespace kq::graphics_soft_pc {

// The inner loops of the fast paths, over n pixels of a row. Each gives
// exactly what blend_pixel and the general shading give for its case.

// dst = src with alpha 255.
void copy_span(uint32_t* dst, const uint32_t* src, size_t n);
void fill_span(uint32_t* dst, uint32_t color, size_t n);
// Alpha blending of premultiplied texels (TexelBuffer::premultiplied_row).
void blend_premultiplied_span(uint32_t* dst, const uint32_t* premultiplied, size_t n);
// Alpha blending of straight texels.
void blend_alpha_span(uint32_t* dst, const uint32_t* src, size_t n);
// Any blend, pixel by pixel.
void blend_span(uint32_t* dst, const uint32_t* src, size_t n, const BlendSettings& blend);
// out = src x color + additive, per channel, saturated.
void modulate_add_span(uint32_t* out, const uint32_t* src, size_t n, uint32_t color, uint32_t additive);
// Alpha blending of src x color (the modulate-add of a draw without additive colour).
void modulate_blend_alpha_span(uint32_t* dst, const uint32_t* src, size_t n, uint32_t color);
// out = linear_mix(top, bottom, wy): the vertical step of bilinear_mix.
void vertical_mix_span(uint32_t* out, const uint32_t* top, const uint32_t* bottom, size_t n, uint32_t wy);
// out[i] = linear_mix(row[x0[i]], row[x1[i]], wx[i]): the horizontal step of bilinear_mix.
// row[0 ... readable) may be read, whichever texels the tables name.
void horizontal_mix_span(uint32_t* out, const uint32_t* row, size_t readable, const uint32_t* x0,
                         const uint32_t* x1, const uint8_t* wx, size_t n);

} // namespace kq::graphics_soft_pc
