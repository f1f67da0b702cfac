/*
 * Supplies eight-pixels-per-step AVX2 versions of the span loops, each returning how many pixels
 * it handled, a multiple of eight. Pixels are widened from bytes to 16-bit lanes by unpacking
 * against zero, worked on with mul255 rounding, and narrowed again by a saturating pack. Unpack
 * and pack both act inside each 128-bit half, so the pack restores pixel order. The blend loops
 * skip groups whose source leaves dst unchanged, and where the result is just the source they
 * store it without reading dst. On non-x86 builds every function reports nothing done.
 */
#include "kq/graphics_soft_pc/SpanKernelsAvx2.h"

#if defined(__x86_64__) || defined(__i386__)
// Only x86 builds get the AVX2 bodies; elsewhere the stubs below return 0, so the caller's scalar
// loops do every pixel.
#define KQ_SOFT_AVX2 1
#include <immintrin.h>
#endif

namespace kq::graphics_soft_pc {

#if defined(KQ_SOFT_AVX2)

namespace {

// The target attribute lets only these functions use AVX2 instructions, so none of them may run
// unless avx2_available returned true.
#define KQ_AVX2 __attribute__((target("avx2")))

KQ_AVX2 inline __m256i mul255(__m256i a, __m256i b)
{
    // a x b + 128 with a and b at most 255 peaks at 65153, which fits an unsigned 16-bit lane;
    // mullo's signed wrap is harmless because mulhi_epu16 reads the lane unsigned.
    const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
    // (x x 257) >> 16 divides by 255 with rounding: 255 x 255 + 128 = 65153, times 257 is
    // 16744321, shifted right 16 gives 255.
    return _mm256_mulhi_epu16(x, _mm256_set1_epi16(257));
}

KQ_AVX2 inline __m256i alpha16(__m256i pixels16)
{
    // A widened pixel is four 16-bit lanes (blue, green, red, alpha); copying lane 3 of each group
    // into the others puts the pixel's alpha beside every channel.
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3)),
                                  _MM_SHUFFLE(3, 3, 3, 3));
}

KQ_AVX2 inline bool all_alpha(__m256i pixels, int value)
{
    const __m256i mask = _mm256_set1_epi32(int32_t(0xFF000000u));
    const __m256i wanted = _mm256_set1_epi32(int32_t(uint32_t(value) << 24));
    // The compare sets all four bytes of each pixel whose alpha byte matches, so the byte mask is
    // -1 only when all eight pixels match.
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(pixels, mask), wanted)) == -1;
}

KQ_AVX2 inline __m256i load(const uint32_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

KQ_AVX2 inline void store(uint32_t* p, __m256i value)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), value);
}

// s x a + d x (255 - a) in 16-bit lanes.
KQ_AVX2 inline __m256i blend_half(__m256i s16, __m256i d16)
{
    const __m256i a = alpha16(s16);
    // Each product is rounded separately; the sum is at most mul255(255, a) + mul255(255, 255 - a)
    // = 255, so no lane overflows.
    return _mm256_add_epi16(mul255(s16, a), mul255(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a)));
}

} // namespace

bool avx2_available()
{
    // Also asked during static initialisation, before the library's own set-up of the probe.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

KQ_AVX2 size_t blend_premultiplied_avx2(uint32_t* dst, const uint32_t* premultiplied, size_t n)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(int32_t(0xFF000000u));
    const __m256i full = _mm256_set1_epi16(255);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = load(premultiplied + i);
        // An opaque premultiplied texel equals its straight value and hides dst completely, so the
        // group is stored without loading dst.
        if (all_alpha(s, 255)) {
            store(dst + i, s);
            continue;
        }
        // testz of s with itself is true only when all 256 bits are zero; a zero premultiplied
        // texel adds nothing, so dst is left untouched.
        if (_mm256_testz_si256(s, s)) {
            continue;
        }
        const __m256i d = load(dst + i);
        // unpacklo_epi8 widens pixels 0, 1, 4 and 5 and unpackhi_epi8 pixels 2, 3, 6 and 7; the
        // pack below puts them back in order.
        const __m256i s_low = _mm256_unpacklo_epi8(s, zero);
        const __m256i s_high = _mm256_unpackhi_epi8(s, zero);
        const __m256i low = _mm256_add_epi16(
            s_low, mul255(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(full, alpha16(s_low))));
        const __m256i high = _mm256_add_epi16(
            s_high, mul255(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(full, alpha16(s_high))));
        // packus clamps lanes above 255, and the OR forces alpha 255 on every pixel written.
        store(dst + i, _mm256_or_si256(_mm256_packus_epi16(low, high), opaque));
    }
    // Pixels done: n rounded down to a multiple of eight, so n = 21 returns 16.
    return i;
}

KQ_AVX2 size_t blend_alpha_avx2(uint32_t* dst, const uint32_t* src, size_t n)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(int32_t(0xFF000000u));
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = load(src + i);
        if (all_alpha(s, 255)) {
            store(dst + i, s);
            continue;
        }
        // Only alpha is tested: a straight texel with alpha 0 leaves dst as it was, whatever its
        // colour.
        if (all_alpha(s, 0)) {
            continue;
        }
        const __m256i d = load(dst + i);
        const __m256i low = blend_half(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        const __m256i high = blend_half(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        store(dst + i, _mm256_or_si256(_mm256_packus_epi16(low, high), opaque));
    }
    return i;
}

KQ_AVX2 size_t modulate_blend_alpha_avx2(uint32_t* dst, const uint32_t* src, size_t n, uint32_t color)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(int32_t(0xFF000000u));
    // set1 repeats the colour in every pixel, so after the unpack each pixel's four 16-bit lanes
    // hold the colour's channels.
    const __m256i color16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int32_t(color)), zero);
    const __m256i full = _mm256_set1_epi16(255);
    const bool opaque_color = (color >> 24) == 255;
    const bool black = (color & 0x00FFFFFFu) == 0;
    // Every channel of the destination keeps 255 - texel alpha x colour alpha.
    const __m256i color_alpha16 = alpha16(color16);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = load(src + i);
        // Texel alpha 0 gives modulated alpha mul255(0, colour alpha) = 0, so the group is skipped
        // before dst is loaded.
        if (all_alpha(s, 0)) {
            continue;
        }
        const __m256i d = load(dst + i);
        // A black colour makes the modulated channels zero, so blend_half reduces to its
        // destination term; this path computes d x (255 - texel alpha x colour alpha) directly.
        if (black) {
            const __m256i low = _mm256_sub_epi16(full, mul255(alpha16(_mm256_unpacklo_epi8(s, zero)), color_alpha16));
            const __m256i high = _mm256_sub_epi16(full, mul255(alpha16(_mm256_unpackhi_epi8(s, zero)), color_alpha16));
            store(dst + i, _mm256_or_si256(_mm256_packus_epi16(mul255(_mm256_unpacklo_epi8(d, zero), low),
                                                               mul255(_mm256_unpackhi_epi8(d, zero), high)),
                                           opaque));
            continue;
        }
        const __m256i low = mul255(_mm256_unpacklo_epi8(s, zero), color16);
        const __m256i high = mul255(_mm256_unpackhi_epi8(s, zero), color16);
        // With colour alpha 255, mul255 keeps each texel alpha of 255, so the modulated pixels
        // replace dst without blending.
        if (opaque_color && all_alpha(s, 255)) {
            store(dst + i, _mm256_or_si256(_mm256_packus_epi16(low, high), opaque));
            continue;
        }
        const __m256i blended_low = blend_half(low, _mm256_unpacklo_epi8(d, zero));
        const __m256i blended_high = blend_half(high, _mm256_unpackhi_epi8(d, zero));
        store(dst + i, _mm256_or_si256(_mm256_packus_epi16(blended_low, blended_high), opaque));
    }
    return i;
}

KQ_AVX2 size_t modulate_add_avx2(uint32_t* out, const uint32_t* src, size_t n, uint32_t color, uint32_t additive)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i color16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int32_t(color)), zero);
    const __m256i additive16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int32_t(additive)), zero);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = load(src + i);
        // A lane sum reaches at most 510, and packus clamps it to 255, which gives the saturation;
        // alpha is computed the same way and is not forced to 255.
        const __m256i low = _mm256_add_epi16(mul255(_mm256_unpacklo_epi8(s, zero), color16), additive16);
        const __m256i high = _mm256_add_epi16(mul255(_mm256_unpackhi_epi8(s, zero), color16), additive16);
        store(out + i, _mm256_packus_epi16(low, high));
    }
    return i;
}

KQ_AVX2 size_t vertical_mix_avx2(uint32_t* out, const uint32_t* top, const uint32_t* bottom, size_t n, uint32_t wy)
{
    const __m256i zero = _mm256_setzero_si256();
    // The two weights sum to 256, so t x (256 - wy) + b x wy + 128 stays below 65536 for the
    // logical shift. With wy = 64, t = 200 and b = 100: 38400 + 6400 + 128 = 44928, and 44928 >> 8
    // = 175.
    const __m256i upper_weight = _mm256_set1_epi16(int16_t(256 - wy));
    const __m256i lower_weight = _mm256_set1_epi16(int16_t(wy));
    const __m256i round = _mm256_set1_epi16(128);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i t = load(top + i);
        const __m256i b = load(bottom + i);
        const __m256i low = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), upper_weight),
                                              _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), lower_weight)),
                             round),
            8);
        const __m256i high = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), upper_weight),
                                              _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), lower_weight)),
                             round),
            8);
        store(out + i, _mm256_packus_epi16(low, high));
    }
    return i;
}

// The texels at indices first + offsets (each below 16) from two loads of eight.
KQ_AVX2 inline __m256i pick16(__m256i low, __m256i high, __m256i offsets)
{
    // permutevar8x32 reads only an offset's low three bits, so offset 10 takes element 2 of both
    // loads; the compare then picks the high load, which is texel first + 10.
    const __m256i upper = _mm256_cmpgt_epi32(offsets, _mm256_set1_epi32(7));
    return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low, offsets),
                              _mm256_permutevar8x32_epi32(high, offsets), upper);
}

KQ_AVX2 size_t horizontal_mix_avx2(uint32_t* out, const uint32_t* row, size_t readable, const uint32_t* x0,
                                   const uint32_t* x1, const uint8_t* wx, size_t n)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i round = _mm256_set1_epi16(128);
    const __m256i full = _mm256_set1_epi16(256);
    // An offset ANDed with ~15 is zero only for 0 to 15; a column left of first wraps to a huge
    // unsigned offset and fails the test.
    const __m256i beyond16 = _mm256_set1_epi32(~15);
    const auto* base = reinterpret_cast<const int*>(row);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i columns0 = load(x0 + i);
        const __m256i columns1 = load(x1 + i);
        // Eight pixels reading within 16 texels (magnified or mildly shrunk):
        // two loads and permutes instead of gathers.
        const uint32_t first = x0[i];
        const __m256i offsets0 = _mm256_sub_epi32(columns0, _mm256_set1_epi32(int32_t(first)));
        const __m256i offsets1 = _mm256_sub_epi32(columns1, _mm256_set1_epi32(int32_t(first)));
        __m256i left;
        __m256i right;
        // first + 16 <= readable keeps both eight-texel loads inside the readable part of the row.
        if (size_t(first) + 16 <= readable
            && _mm256_testz_si256(_mm256_or_si256(offsets0, offsets1), beyond16)) {
            const __m256i low = load(row + first);
            const __m256i high = load(row + first + 8);
            left = pick16(low, high, offsets0);
            right = pick16(low, high, offsets1);
        } else {
            left = _mm256_i32gather_epi32(base, columns0, 4);
            right = _mm256_i32gather_epi32(base, columns1, 4);
        }
        // Each pixel's weight in its four 16-bit lanes, in the order the unpacks leave pixels.
        const __m256i weights = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(wx + i)));
        // Copying each weight into both halves of its 32-bit lane, then doubling the lanes, gives
        // w0 w1 w4 w5 for the low half and w2 w3 w6 w7 for the high half.
        const __m256i spread = _mm256_or_si256(weights, _mm256_slli_epi32(weights, 16));
        const __m256i weight_low = _mm256_unpacklo_epi32(spread, spread);
        const __m256i weight_high = _mm256_unpackhi_epi32(spread, spread);
        // left x (256 - w) + right x w + 128, shifted right by 8, is linear_mix's rounding with
        // weight w on the right texel.
        const __m256i low = _mm256_srli_epi16(
            _mm256_add_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(left, zero), _mm256_sub_epi16(full, weight_low)),
                                 _mm256_mullo_epi16(_mm256_unpacklo_epi8(right, zero), weight_low)),
                round),
            8);
        const __m256i high = _mm256_srli_epi16(
            _mm256_add_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(left, zero), _mm256_sub_epi16(full, weight_high)),
                                 _mm256_mullo_epi16(_mm256_unpackhi_epi8(right, zero), weight_high)),
                round),
            8);
        store(out + i, _mm256_packus_epi16(low, high));
    }
    return i;
}

#else

bool avx2_available()
{
    return false;
}

// Reporting zero pixels done leaves the whole span to the caller.
size_t blend_premultiplied_avx2(uint32_t*, const uint32_t*, size_t) { return 0; }
size_t blend_alpha_avx2(uint32_t*, const uint32_t*, size_t) { return 0; }
size_t modulate_blend_alpha_avx2(uint32_t*, const uint32_t*, size_t, uint32_t) { return 0; }
size_t modulate_add_avx2(uint32_t*, const uint32_t*, size_t, uint32_t, uint32_t) { return 0; }
size_t vertical_mix_avx2(uint32_t*, const uint32_t*, const uint32_t*, size_t, uint32_t) { return 0; }
size_t horizontal_mix_avx2(uint32_t*, const uint32_t*, size_t, const uint32_t*, const uint32_t*, const uint8_t*,
                           size_t)
{
    return 0;
}

#endif

} // namespace kq::graphics_soft_pc
