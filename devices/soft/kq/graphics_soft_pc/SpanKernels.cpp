/*
 * Row-span kernels of the rasteriser over packed 0xAARRGGBB pixels: copying, filling, blending,
 * tinting and the two halves of bilinear filtering. Each vectorised kernel first lets its AVX2
 * version, chosen once by use_avx2, handle what it can and return the index where it stopped, then
 * goes on four pixels at a time with SSE2 (two in horizontal_mix_span) and finishes the rest with
 * the scalar per-pixel form. copy_span and the alpha and premultiplied blends store alpha 255,
 * since the back buffer reads as opaque; the modulate-add and mix kernels keep the alpha they
 * compute.
 */
#include "kq/graphics_soft_pc/SpanKernels.h"

#include <algorithm>
#include <cstring>

#include "kq/graphics_soft_pc/Blending.h"
#include "kq/graphics_soft_pc/PixelMath.h"
#include "kq/graphics_soft_pc/SpanKernelsAvx2.h"
#include "kq/graphics_soft_pc/TextureSampling.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kq::graphics_soft_pc {

namespace {

// Evaluated once during static initialisation; every call branches on it.
const bool use_avx2 = avx2_available();

// Straight alpha over: each colour channel is s x a + d x (255 - a), both products divided by 255
// and the sum clamped to 255. For red 200 with alpha 128 over red 100 that is about 100 + 50 =
// 150.
uint32_t blend_alpha_pixel(uint32_t source, uint32_t destination)
{
    const uint32_t a = alpha_of(source);
    uint32_t result = alpha_mask;
    // Shifts 0, 8 and 16 cover blue, green and red; alpha at 24 comes from alpha_mask alone.
    for (uint32_t shift = 0; shift < 24; shift += 8) {
        result |= std::min(255u, mul255(channel(source, shift), a) + mul255(channel(destination, shift), 255 - a))
                  << shift;
    }
    return result;
}

// The source channels are already scaled by their alpha, so only the destination is weighted.
uint32_t blend_premultiplied_pixel(uint32_t premultiplied, uint32_t destination)
{
    const uint32_t a = alpha_of(premultiplied);
    uint32_t result = alpha_mask;
    for (uint32_t shift = 0; shift < 24; shift += 8) {
        result |= std::min(255u, channel(premultiplied, shift) + mul255(channel(destination, shift), 255 - a))
                  << shift;
    }
    return result;
}

#if defined(__SSE2__)

// mul255 in 16-bit lanes: (x + (x >> 8)) >> 8 equals (x * 257) >> 16 for x < 65536.
inline __m128i mul255_epi16(__m128i a, __m128i b)
{
    // Products of two bytes reach 65025, and adding 128 keeps them below 65536 for the unsigned
    // multiply-high. For 255 x 255: 65153 x 257 >> 16 = 255.
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_mulhi_epu16(x, _mm_set1_epi16(257));
}

inline __m128i alpha_epi16(__m128i pixels16)
{
    // Copies lane 3 of each four-lane pixel, its alpha, over all four lanes, for both pixels of
    // the register.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

inline bool all_alpha(__m128i pixels, int value)
{
    const __m128i mask = _mm_set1_epi32(int32_t(alpha_mask));
    const __m128i wanted = _mm_set1_epi32(int32_t(uint32_t(value) << 24));
    // A mask of 0xFFFF means all 16 bytes compared equal, that is, all four pixels have that
    // alpha.
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(pixels, mask), wanted)) == 0xFFFF;
}

// (s x a + d x (255 - a)) for one half (two pixels) in 16-bit lanes.
inline __m128i blend_alpha_half(__m128i s16, __m128i d16)
{
    // The alpha lane is blended too, but every caller ORs alpha 255 over it before storing.
    const __m128i a = alpha_epi16(s16);
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(mul255_epi16(s16, a), mul255_epi16(d16, inverse));
}

#endif

} // namespace

void copy_span(uint32_t* dst, const uint32_t* src, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        // The source's alpha is ignored: copied pixels always come out opaque.
        dst[i] = src[i] | alpha_mask;
    }
}

void fill_span(uint32_t* dst, uint32_t color, size_t n)
{
    std::fill(dst, dst + n, color);
}

void blend_premultiplied_span(uint32_t* dst, const uint32_t* premultiplied, size_t n)
{
    size_t i = 0;
    if (use_avx2) {
        i = blend_premultiplied_avx2(dst, premultiplied, n);
    }
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(int32_t(alpha_mask));
    const __m128i full = _mm_set1_epi16(255);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(premultiplied + i));
        // An opaque premultiplied source replaces the destination, and its alpha is already 255.
        if (all_alpha(s, 255)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        // A whole pixel is compared, not just its alpha: a premultiplied texel with alpha 0 but
        // some colour still adds, so only all-zero texels are skipped.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) {
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i s_low = _mm_unpacklo_epi8(s, zero);
        const __m128i s_high = _mm_unpackhi_epi8(s, zero);
        const __m128i low = _mm_add_epi16(
            s_low, mul255_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, alpha_epi16(s_low))));
        const __m128i high = _mm_add_epi16(
            s_high, mul255_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, alpha_epi16(s_high))));
        // The saturating pack clamps each channel to 255, as the scalar min does.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
#endif
    // The tail of fewer than four pixels, or the whole span without SSE2.
    for (; i < n; ++i) {
        dst[i] = blend_premultiplied_pixel(premultiplied[i], dst[i]);
    }
}

void blend_alpha_span(uint32_t* dst, const uint32_t* src, size_t n)
{
    size_t i = 0;
    if (use_avx2) {
        i = blend_alpha_avx2(dst, src, n);
    }
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(int32_t(alpha_mask));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (all_alpha(s, 255)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        // Unlike the premultiplied blend, straight alpha 0 leaves the destination unchanged
        // whatever the texel's colour.
        if (all_alpha(s, 0)) {
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i low = blend_alpha_half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = blend_alpha_half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
#endif
    for (; i < n; ++i) {
        dst[i] = blend_alpha_pixel(src[i], dst[i]);
    }
}

// Arbitrary blend settings have no vector path; every pixel goes through blend_pixel.
void blend_span(uint32_t* dst, const uint32_t* src, size_t n, const BlendSettings& blend)
{
    for (size_t i = 0; i < n; ++i) {
        dst[i] = blend_pixel(src[i], dst[i], blend);
    }
}

// Every channel, alpha included, becomes src x color / 255 + additive, clamped to 255; nothing
// forces alpha here.
void modulate_add_span(uint32_t* out, const uint32_t* src, size_t n, uint32_t color, uint32_t additive)
{
    size_t i = 0;
    if (use_avx2) {
        i = modulate_add_avx2(out, src, n, color, additive);
    }
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The colour repeated in four pixels gives eight 16-bit lanes, one copy for each of the two
    // pixels a half holds.
    const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(color)), zero);
    const __m128i additive16 = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(additive)), zero);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i low = _mm_add_epi16(mul255_epi16(_mm_unpacklo_epi8(s, zero), color16), additive16);
        const __m128i high = _mm_add_epi16(mul255_epi16(_mm_unpackhi_epi8(s, zero), color16), additive16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < n; ++i) {
        out[i] = add_pixels(multiply_pixels(src[i], color), additive);
    }
}

void modulate_blend_alpha_span(uint32_t* dst, const uint32_t* src, size_t n, uint32_t color)
{
    size_t i = 0;
    if (use_avx2) {
        i = modulate_blend_alpha_avx2(dst, src, n, color);
    }
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(int32_t(alpha_mask));
    const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(int32_t(color)), zero);
    const bool opaque_color = alpha_of(color) == 255;
    // Colour channels of zero make the modulated texel black, so the source adds nothing and the
    // destination is only scaled. Texel alpha 255 with colour alpha 128 gives a weight of 127, so
    // a destination of 200 becomes about 100.
    if ((color & ~alpha_mask) == 0) {
        // Black (shadows): only the destination's share is left, d x (255 - texel alpha x colour alpha).
        const __m128i full = _mm_set1_epi16(255);
        const __m128i color_alpha16 = alpha_epi16(color16);
        for (; i + 4 <= n; i += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            // A texel with alpha 0 keeps alpha 0 when modulated, so the destination stays as it
            // is.
            if (all_alpha(s, 0)) {
                continue;
            }
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
            const __m128i low =
                _mm_sub_epi16(full, mul255_epi16(alpha_epi16(_mm_unpacklo_epi8(s, zero)), color_alpha16));
            const __m128i high =
                _mm_sub_epi16(full, mul255_epi16(alpha_epi16(_mm_unpackhi_epi8(s, zero)), color_alpha16));
            const __m128i blended_low = mul255_epi16(_mm_unpacklo_epi8(d, zero), low);
            const __m128i blended_high = mul255_epi16(_mm_unpackhi_epi8(d, zero), high);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                             _mm_or_si128(_mm_packus_epi16(blended_low, blended_high), opaque));
        }
    }
    // After the black loop fewer than four pixels remain, so this loop does the work only for
    // other colours.
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Transparent texels stay transparent when modulated.
        if (all_alpha(s, 0)) {
            continue;
        }
        const __m128i low = mul255_epi16(_mm_unpacklo_epi8(s, zero), color16);
        const __m128i high = mul255_epi16(_mm_unpackhi_epi8(s, zero), color16);
        // With both alphas at 255 the blend would return the modulated texel, so it is stored
        // directly.
        if (opaque_color && all_alpha(s, 255)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(low, high), opaque));
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i blended_low = blend_alpha_half(low, _mm_unpacklo_epi8(d, zero));
        const __m128i blended_high = blend_alpha_half(high, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_or_si128(_mm_packus_epi16(blended_low, blended_high), opaque));
    }
#endif
    for (; i < n; ++i) {
        dst[i] = blend_alpha_pixel(multiply_pixels(src[i], color), dst[i]);
    }
}

// Mixes two rows with weights out of 256: top x (256 - wy) + bottom x wy, plus 128 and shifted
// right by 8. With wy from 0 to 256 each sum stays below 65536. For wy 64, top 100 and bottom 200:
// (19200 + 12800 + 128) >> 8 = 125.
void vertical_mix_span(uint32_t* out, const uint32_t* top, const uint32_t* bottom, size_t n, uint32_t wy)
{
    size_t i = 0;
    if (use_avx2) {
        i = vertical_mix_avx2(out, top, bottom, n, wy);
    }
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i upper_weight = _mm_set1_epi16(int16_t(256 - wy));
    const __m128i lower_weight = _mm_set1_epi16(int16_t(wy));
    const __m128i round = _mm_set1_epi16(128);
    for (; i + 4 <= n; i += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
        const __m128i low = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), upper_weight),
                                        _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), lower_weight)),
                          round),
            8);
        const __m128i high = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), upper_weight),
                                        _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), lower_weight)),
                          round),
            8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < n; ++i) {
        out[i] = linear_mix(top[i], bottom[i], wy);
    }
}

// Each output pixel mixes row[x0[i]] and row[x1[i]] with the weight wx[i] out of 256; readable is
// passed only to the AVX2 version.
void horizontal_mix_span(uint32_t* out, const uint32_t* row, size_t readable, const uint32_t* x0,
                         const uint32_t* x1, const uint8_t* wx, size_t n)
{
    size_t i = 0;
    if (use_avx2) {
        i = horizontal_mix_avx2(out, row, readable, x0, x1, wx, n);
    }
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi16(128);
    const __m128i full = _mm_set1_epi16(256);
    for (; i + 2 <= n; i += 2) {
        const __m128i left = _mm_unpacklo_epi8(
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(int32_t(row[x0[i]])), _mm_cvtsi32_si128(int32_t(row[x0[i + 1]]))),
            zero);
        const __m128i right = _mm_unpacklo_epi8(
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(int32_t(row[x1[i]])), _mm_cvtsi32_si128(int32_t(row[x1[i + 1]]))),
            zero);
        // The low four lanes carry the weight of pixel i and the high four that of pixel i + 1,
        // matching the two gathered pixels.
        const __m128i weight = _mm_unpacklo_epi64(_mm_set1_epi16(int16_t(wx[i])), _mm_set1_epi16(int16_t(wx[i + 1])));
        const __m128i mixed = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_sub_epi16(full, weight)),
                                        _mm_mullo_epi16(right, weight)),
                          round),
            8);
        // Only the low 8 bytes are stored, the two mixed pixels.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(mixed, zero));
    }
#endif
    for (; i < n; ++i) {
        out[i] = linear_mix(row[x0[i]], row[x1[i]], wx[i]);
    }
}

} // namespace kq::graphics_soft_pc
