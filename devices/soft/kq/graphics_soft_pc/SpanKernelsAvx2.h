#pragma once

#include <cstddef>
#include <cstdint>

namespace kq::graphics_soft_pc {

// The hottest span loops, eight pixels at a time for processors with AVX2
// (SpanKernels.cpp picks them at run time). Each handles the whole multiple
// of eight and returns how many pixels it did; the rest is the caller's.
bool avx2_available();
size_t blend_premultiplied_avx2(uint32_t* dst, const uint32_t* premultiplied, size_t n);
size_t blend_alpha_avx2(uint32_t* dst, const uint32_t* src, size_t n);
size_t modulate_blend_alpha_avx2(uint32_t* dst, const uint32_t* src, size_t n, uint32_t color);
size_t modulate_add_avx2(uint32_t* out, const uint32_t* src, size_t n, uint32_t color, uint32_t additive);
size_t vertical_mix_avx2(uint32_t* out, const uint32_t* top, const uint32_t* bottom, size_t n, uint32_t wy);
size_t horizontal_mix_avx2(uint32_t* out, const uint32_t* row, size_t readable, const uint32_t* x0,
                           const uint32_t* x1, const uint8_t* wx, size_t n);

} // namespace kq::graphics_soft_pc
