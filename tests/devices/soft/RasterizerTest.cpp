// Golden images of the software device: each expected picture is computed
// here from the drawing's definition and compared pixel for pixel, with the
// fast paths on and off.
#include <functional>

#include "SoftDeviceFixture.h"

namespace {

using namespace kq::graphics;
using kq::test_support::argb;
using kq::test_support::first_difference;
using kq::test_support::Picture;
using kq::test_support::product;
using kq::test_support::SoftDeviceFixture;
using kq::test_support::Vertex;

// Clear colour of most tests and the fill outside the drawn rectangle of every expected picture;
// tests that remap it rely on drawn colours differing from it.
constexpr uint32_t raster_background = 0xFF203040u;

// Runs a drawing with the fast paths on and with the general path only.
void for_both_paths(const std::function<void(SoftDeviceFixture&, bool)>& test)
{
    // Each path gets a fresh fixture, so no device state or picture carries over from the fast run
    // to the general one.
    for (const bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast paths" : "general path");
        SoftDeviceFixture fixture;
        fixture.device().set_fast_paths(fast);
        test(fixture, fast);
    }
}

// Expected picture: the background with a rectangle of pixels given by a function.
Picture expected_picture(uint32_t width, uint32_t height, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         const std::function<uint32_t(int32_t, int32_t)>& inside)
{
    // Pixels are row-major, index y × width + x, all starting as the background.
    Picture picture{width, height, std::vector<uint32_t>(size_t(width) * height, raster_background)};
    // right and bottom are exclusive: left 5, right 42 fills 37 columns. An empty rectangle never
    // calls inside, so a null function works there; the rectangle must lie within width × height.
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            picture.m_pixels[size_t(y) * width + size_t(x)] = inside(x, y);
        }
    }
    return picture;
}

// Source-over of a source pixel onto an opaque destination, rounded per term as the device is
// expected to round; the result is always opaque.
uint32_t over(uint32_t source, uint32_t destination)
{
    const uint32_t a = kq::test_support::alpha(source);
    // Example for alpha 128, source 255, destination 0: (255 × 128 + 127) / 255 = 128 and the
    // destination term is 0, giving 128.
    const auto mix = [a](uint32_t s, uint32_t d) { return std::min(255u, product(s, a) + product(d, 255 - a)); };
    return argb(mix(kq::test_support::red(source), kq::test_support::red(destination)),
                mix(kq::test_support::green(source), kq::test_support::green(destination)),
                mix(kq::test_support::blue(source), kq::test_support::blue(destination)), 255);
}

TEST(RasterizerTest, OneToOneQuadAtHalfPixelOffsetsReproducesItsTexture)
{
    for_both_paths([](SoftDeviceFixture& f, bool) {
        for (int kind = 0; kind < 3; ++kind) {
            for (const int32_t filter : {ssv_filter_point, ssv_filter_linear}) {
                for (const bool blended : {false, true}) {
                    SCOPED_TRACE("alpha kind " + std::to_string(kind) + ", filter " + std::to_string(filter)
                                 + (blended ? ", blended" : ""));
                    const auto texels = SoftDeviceFixture::random_texels(37, 23, kind);
                    auto texture = f.texture(37, 23, texels);
                    f.begin(raster_background);
                    f.device().set_texture(texture, 0);
                    f.modulate_texture();
                    f.filter(filter);
                    // The blend factors are set whether or not blending is on, so only the enable
                    // switch differs between the two cases.
                    f.device().set_render_state(rsi_alpha_blend_enable, blended ? rsv_true : rsv_false);
                    f.device().set_render_state(rsi_source_blend, rsv_blend_source_alpha);
                    f.device().set_render_state(rsi_destination_blend, rsv_blend_inverse_source_alpha);
                    // Edges at 4.5 and 41.5 cover pixels 5…41, 37 pixels for 37 texels, so pixel x
                    // samples texel x − 5 at its centre and linear filtering returns the texel
                    // itself.
                    f.draw_quad(SoftDeviceFixture::quad(4.5f, 6.5f, 41.5f, 29.5f, 0, 0, 1, 1));
                    const Picture expected = expected_picture(64, 48, 5, 7, 42, 30, [&](int32_t x, int32_t y) {
                        const uint32_t texel = texels[size_t(y - 7) * 37 + size_t(x - 5)];
                        // Unblended, the back buffer keeps no alpha, so the texel is expected with
                        // alpha forced to 255; the white vertex colour leaves modulation without
                        // effect.
                        return blended ? over(texel, raster_background) : texel | 0xFF000000u;
                    });
                    EXPECT_EQ(first_difference(f.end(), expected), "");
                }
            }
        }
    });
}

TEST(RasterizerTest, TexelCentresSurviveCoordinatesDividedByAnUnevenSize)
{
    // A part of a 50-texel-wide texture, as a quad primitive divides by the real size.
    for_both_paths([](SoftDeviceFixture& f, bool) {
        const auto texels = SoftDeviceFixture::random_texels(50, 20, 0);
        auto texture = f.texture(50, 20, texels);
        f.begin(raster_background);
        f.device().set_texture(texture, 0);
        f.modulate_texture();
        f.filter(ssv_filter_linear);
        // u runs 7/50 … 27/50 over 20 pixels and v 3/20 … 13/20 over 10, so pixel (x, y) must land
        // on the centre of texel (x + 7, y + 3) even though 7/50 is not exact in float.
        f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, 19.5f, 9.5f, 7.0f / 50.0f, 3.0f / 20.0f, 27.0f / 50.0f,
                                            13.0f / 20.0f));
        const Picture expected = expected_picture(64, 48, 0, 0, 20, 10, [&](int32_t x, int32_t y) {
            return texels[size_t(y + 3) * 50 + size_t(x + 7)];
        });
        EXPECT_EQ(first_difference(f.end(), expected), "");
    });
}

TEST(RasterizerTest, ScissorIsExclusiveOnTheRightAndBottomAndOnlyWhileEnabled)
{
    for_both_paths([](SoftDeviceFixture& f, bool) {
        const uint32_t color = 0xFFC08040u;
        f.begin(raster_background);
        // Left, top, right, bottom: pixels 10…19 across and 5…14 down pass.
        f.device().set_scissor_rect(10, 5, 20, 15);
        f.device().set_render_state(rsi_scissor_test_enable, rsv_true);
        f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, 63.5f, 47.5f, 0, 0, 1, 1, color));
        EXPECT_EQ(first_difference(f.end(), expected_picture(64, 48, 10, 5, 20, 15, [&](int32_t, int32_t) {
                      return color;
                  })),
                  "");

        // Clears keep to the scissor too; off, draws cover everything.
        f.begin(raster_background);
        // The begin before this ran with the scissor still on; the full-target quad covers every
        // pixel anyway.
        f.device().set_render_state(rsi_scissor_test_enable, rsv_false);
        f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, 63.5f, 47.5f, 0, 0, 1, 1, color));
        const Picture full = f.end();
        EXPECT_EQ(first_difference(full, expected_picture(64, 48, 0, 0, 64, 48, [&](int32_t, int32_t) {
                      return color;
                  })),
                  "");
    });
}

TEST(RasterizerTest, ClearKeepsToTheScissorWhileItIsOn)
{
    SoftDeviceFixture f;
    f.begin(raster_background);
    // The first begin ran before the scissor was enabled and filled the whole frame with the
    // background; the second clears only the 2 × 2 block at x 1…2, y 2…3.
    f.device().set_scissor_rect(1, 2, 3, 4);
    f.device().set_render_state(rsi_scissor_test_enable, rsv_true);
    f.begin(0xFFFFFFFFu);
    const Picture picture = f.end();
    EXPECT_EQ(first_difference(picture, expected_picture(64, 48, 1, 2, 3, 4, [](int32_t, int32_t) {
                  return 0xFFFFFFFFu;
              })),
              "");
}

// The blend factors, computed independently of the device.
uint32_t factor_channel(int32_t factor, uint32_t source, uint32_t destination, uint32_t shift)
{
    // Returns the weight, 0…255, of one channel at bit shift for a blend factor code; any code
    // past the nine listed falls to inverse destination colour.
    const uint32_t s = (source >> shift) & 0xFF;
    const uint32_t d = (destination >> shift) & 0xFF;
    const uint32_t sa = source >> 24;
    switch (factor) {
    case rsv_blend_zero:
        return 0;
    case rsv_blend_one:
        return 255;
    case rsv_blend_source_color:
        return s;
    case rsv_blend_inverse_source_color:
        return 255 - s;
    case rsv_blend_source_alpha:
        return sa;
    case rsv_blend_inverse_source_alpha:
        return 255 - sa;
    case rsv_blend_destination_alpha:
        return 255; // the back buffer has no alpha: it reads as opaque
    case rsv_blend_inverse_destination_alpha:
        return 0;
    case rsv_blend_destination_color:
        return d;
    default:
        return 255 - d;
    }
}

TEST(RasterizerTest, EveryPairOfBlendFactorsBlendsAsTheTableSays)
{
    for_both_paths([](SoftDeviceFixture& f, bool) {
        const auto floor_texels = SoftDeviceFixture::random_texels(64, 48, 0);
        const auto sprite_texels = SoftDeviceFixture::random_texels(5, 3, 1);
        auto floor_texture = f.texture(64, 48, floor_texels);
        auto sprite = f.texture(5, 3, sprite_texels);
        f.begin(raster_background);
        f.modulate_texture();
        f.device().set_texture(floor_texture, 0);
        f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, 63.5f, 47.5f, 0, 0, 1, 1));
        f.device().set_texture(sprite, 0);
        // The ten factor codes are taken as rsv_blend_zero + 0 … 9; sprites sit every 6 pixels
        // across and 4 down, so each 5 × 3 sprite has a gap and blends onto untouched floor, the
        // last ending at x 59, y 39.
        for (int32_t i = 0; i < 10; ++i) {
            for (int32_t j = 0; j < 10; ++j) {
                f.blend(rsv_blend_zero + i, rsv_blend_zero + j);
                const float x = float(6 * i) - 0.5f;
                const float y = float(4 * j) - 0.5f;
                f.draw_quad(SoftDeviceFixture::quad(x, y, x + 5, y + 3, 0, 0, 1, 1));
            }
        }
        // The floor is drawn one texel per pixel without blending, so its expected pixels are its
        // texels made opaque.
        Picture expected{64, 48, floor_texels};
        for (uint32_t& pixel : expected.m_pixels) {
            pixel |= 0xFF000000u;
        }
        for (int32_t i = 0; i < 10; ++i) {
            for (int32_t j = 0; j < 10; ++j) {
                for (int32_t y = 0; y < 3; ++y) {
                    for (int32_t x = 0; x < 5; ++x) {
                        const uint32_t s = sprite_texels[size_t(y) * 5 + size_t(x)];
                        // d is read by the destination factors for every channel before it is
                        // overwritten, because the result is built in a separate value first.
                        uint32_t& d = expected.m_pixels[size_t(4 * j + y) * 64 + size_t(6 * i + x)];
                        uint32_t result = 0xFF000000u;
                        for (const uint32_t shift : {0u, 8u, 16u}) {
                            // source × source factor + destination × destination factor, each
                            // rounded by product, then capped: with one and one, 200 + 100 gives
                            // 255.
                            const uint32_t value =
                                product((s >> shift) & 0xFF, factor_channel(rsv_blend_zero + i, s, d, shift))
                                + product((d >> shift) & 0xFF, factor_channel(rsv_blend_zero + j, s, d, shift));
                            result |= std::min(255u, value) << shift;
                        }
                        d = result;
                    }
                }
            }
        }
        EXPECT_EQ(first_difference(f.end(), expected), "");
    });
}

TEST(RasterizerTest, MixedWindingsCoverEveryPixelOnce)
{
    for_both_paths([](SoftDeviceFixture& f, bool) {
        // One clockwise and one counter-clockwise triangle; additive blending shows overlaps and gaps.
        const uint32_t color = 0xFF646464u;
        f.begin(0xFF000000u);
        f.blend(rsv_blend_one, rsv_blend_one);
        // Triangles (0, 1, 2) and (0, 3, 2) share the diagonal; with additive blending on black a
        // doubled pixel would read 200 per channel and a missed one 0.
        f.draw(SoftDeviceFixture::quad(2.5f, 3.5f, 30.5f, 20.5f, 0, 0, 1, 1, color), {0, 1, 2, 0, 3, 2});
        EXPECT_EQ(first_difference(f.end(), [&] {
                      Picture p = expected_picture(64, 48, 3, 4, 31, 21, [&](int32_t, int32_t) { return color; });
                      for (uint32_t& pixel : p.m_pixels) {
                          // The expected picture starts on raster_background, but this frame was
                          // cleared to black, so the fill is remapped.
                          pixel = pixel == raster_background ? 0xFF000000u : pixel;
                      }
                      return p;
                  }()),
                  "");

        // A turned quad of four triangles meeting in its centre, windings mixed.
        f.begin(0xFF000000u);
        const uint32_t c = kq::test_support::vertex_color(color);
        const std::vector<Vertex> diamond = {
            {32.3f, 4.1f, 0, c, 0, 0}, {52.7f, 23.9f, 0, c, 0, 0}, {31.6f, 44.2f, 0, c, 0, 0},
            {11.2f, 24.4f, 0, c, 0, 0}, {32.05f, 24.15f, 0, c, 0, 0}};
        // Four triangles around vertex 4, two of each winding, so shared edges run in both
        // directions.
        f.draw(diamond, {0, 1, 4, 4, 1, 2, 2, 3, 4, 0, 4, 3});
        const Picture picture = f.end();
        size_t covered = 0;
        for (const uint32_t pixel : picture.m_pixels) {
            // Any pixel drawn twice would differ from color, so only black and color may appear.
            ASSERT_TRUE(pixel == 0xFF000000u || pixel == color) << std::hex << pixel;
            covered += pixel == color ? 1 : 0;
        }
        // The quad's area is about 820 pixels.
        EXPECT_NEAR(double(covered), 820.0, 30.0);
    });
}

TEST(RasterizerTest, CullModesDropTrianglesOfTheirWinding)
{
    SoftDeviceFixture f;
    const uint32_t color = 0xFFFFFFFFu;
    const auto vertices = SoftDeviceFixture::quad(-0.5f, -0.5f, 9.5f, 9.5f, 0, 0, 1, 1, color);
    struct Case
    {
        int32_t m_mode;
        uint32_t m_at_top_right;   // covered by the clockwise triangle (0, 1, 2)
        uint32_t m_at_bottom_left; // covered by the counter-clockwise one (0, 3, 2)
    };
    for (const Case& c : {Case{rsv_cull_mode_none, color, color}, Case{rsv_cull_mode_cw, raster_background, color},
                          Case{rsv_cull_mode_ccw, color, raster_background}}) {
        f.begin(raster_background);
        // The same fixture serves all three cases, so each case sets its own cull mode before
        // drawing.
        f.device().set_render_state(rsi_cull_mode, c.m_mode);
        f.draw(vertices, {0, 1, 2, 0, 3, 2});
        const Picture picture = f.end();
        // Pixels (8, 1) and (1, 8) lie well inside each half, away from the shared diagonal.
        EXPECT_EQ(picture.at(8, 1), c.m_at_top_right) << c.m_mode;
        EXPECT_EQ(picture.at(1, 8), c.m_at_bottom_left) << c.m_mode;
    }
}

// Bilinear filtering as defined: texel centres at k + 0.5, 8-bit weights,
// down first, then across, rounding each step; edges clamped here.
uint32_t bilinear_expected(const std::vector<uint32_t>& texels, int32_t size, double s, double t)
{
    // Coordinates are in texels; subtracting 0.5 puts texel centres on integers, and x, y are then
    // the upper-left texel of the 2 × 2 footprint.
    const auto clamp = [size](int64_t i) { return size_t(std::min<int64_t>(std::max<int64_t>(i, 0), size - 1)); };
    const double fs = s - 0.5;
    const double ft = t - 0.5;
    const int64_t x = int64_t(std::floor(fs));
    const int64_t y = int64_t(std::floor(ft));
    // The fraction becomes a weight out of 256. Example at double size: pixel 1 gives s = 0.75, fs
    // = 0.25, x = 0, wx = 64, one quarter of texel 1; at half size pixel 0 gives s = 1, wx = 128,
    // an even mix of texels 0 and 1.
    const uint32_t wx = uint32_t(std::lround((fs - double(x)) * 256.0)) & 0xFF;
    const uint32_t wy = uint32_t(std::lround((ft - double(y)) * 256.0)) & 0xFF;
    // Out-of-range neighbours are clamped to the edge, matching the clamp address mode the test
    // sets.
    const auto at = [&](int64_t i, int64_t j) { return texels[clamp(j) * size_t(size) + clamp(i)]; };
    uint32_t result = 0;
    for (const uint32_t shift : {0u, 8u, 16u, 24u}) {
        const auto c = [shift](uint32_t texel) { return (texel >> shift) & 0xFF; };
        // Each column is blended down first and rounded with + 128 >> 8, then the two columns are
        // blended across and rounded again.
        const uint32_t left = (c(at(x, y)) * (256 - wy) + c(at(x, y + 1)) * wy + 128) >> 8;
        const uint32_t right = (c(at(x + 1, y)) * (256 - wy) + c(at(x + 1, y + 1)) * wy + 128) >> 8;
        result |= ((left * (256 - wx) + right * wx + 128) >> 8) << shift;
    }
    return result;
}

TEST(RasterizerTest, BilinearFilteringAtHalfAndDoubleSize)
{
    for_both_paths([](SoftDeviceFixture& f, bool) {
        const auto texels = SoftDeviceFixture::random_texels(8, 8, 0);
        auto texture = f.texture(8, 8, texels);
        // 4 shrinks the 8 × 8 texture by two and 16 enlarges it by two, so both the min and mag
        // filters are exercised.
        for (const int32_t side : {4, 16}) {
            SCOPED_TRACE("drawn " + std::to_string(side) + " pixels wide");
            f.begin(raster_background);
            f.device().set_texture(texture, 0);
            f.modulate_texture();
            f.filter(ssv_filter_linear);
            f.address(ssv_address_clamp);
            // Edges at −0.5 and side − 0.5 cover pixels 0…side − 1.
            const float far = float(side) - 0.5f;
            f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, far, far, 0, 0, 1, 1));
            const double scale = 8.0 / side;
            const Picture expected = expected_picture(64, 48, 0, 0, side, side, [&](int32_t x, int32_t y) {
                return bilinear_expected(texels, 8, (x + 0.5) * scale, (y + 0.5) * scale) | 0xFF000000u;
            });
            EXPECT_EQ(first_difference(f.end(), expected), "");
        }
    });
}

TEST(RasterizerTest, AddressModesOutsideTheTexture)
{
    // Kept as int32 for set_sampler_state and cast back to uint32 for the expected pixels.
    const int32_t border = int32_t(0xFF10E020u);
    struct Case
    {
        int32_t m_mode;
        // Maps texel index i in a texture n texels wide to the texel used.
        std::function<int64_t(int64_t, int64_t)> m_index; // -1: the border
    };
    const std::vector<Case> cases = {
        {ssv_address_wrap, [](int64_t i, int64_t n) { return ((i % n) + n) % n; }},
        {ssv_address_mirror,
         [](int64_t i, int64_t n) {
             // Period 2n, reflected in the upper half: i = −1, n = 4 gives m = 7 and texel 0; i =
             // −2 gives texel 1.
             const int64_t m = ((i % (2 * n)) + 2 * n) % (2 * n);
             return m < n ? m : 2 * n - 1 - m;
         }},
        {ssv_address_clamp, [](int64_t i, int64_t n) { return std::min(std::max<int64_t>(i, 0), n - 1); }},
        {ssv_address_border, [](int64_t i, int64_t n) { return i >= 0 && i < n ? i : -1; }},
    };
    for_both_paths([&](SoftDeviceFixture& f, bool) {
        const auto texels = SoftDeviceFixture::random_texels(4, 3, 0);
        auto texture = f.texture(4, 3, texels);
        for (const Case& c : cases) {
            SCOPED_TRACE("address mode " + std::to_string(c.m_mode));
            f.begin(raster_background);
            f.device().set_texture(texture, 0);
            f.modulate_texture();
            f.filter(ssv_filter_point);
            f.address(c.m_mode);
            f.device().set_sampler_state(0, ssi_border_color, border);
            // Texture coordinates -1 ... 2 over 12 x 9 pixels: one texel per pixel.
            f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, 11.5f, 8.5f, -1, -1, 2, 2));
            const Picture expected = expected_picture(64, 48, 0, 0, 12, 9, [&](int32_t x, int32_t y) {
                // Three texture widths over 12 pixels put pixel x on texel x − 4, and three
                // heights over 9 pixels put row y on texel y − 3.
                const int64_t i = c.m_index(x - 4, 4);
                const int64_t j = c.m_index(y - 3, 3);
                return i < 0 || j < 0 ? uint32_t(border) : texels[size_t(j) * 4 + size_t(i)];
            });
            EXPECT_EQ(first_difference(f.end(), expected), "");
        }
    });
}

TEST(RasterizerTest, ColourWritesOffDrawNothing)
{
    SoftDeviceFixture f;
    f.begin(raster_background);
    f.device().set_render_state(rsi_color0_write_mask, rsv_mask_disable);
    f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, 63.5f, 47.5f, 0, 0, 1, 1, 0xFFFFFFFFu));
    // The rectangle is empty, so the null function is never called and the whole frame must stay
    // background.
    EXPECT_EQ(first_difference(f.end(), expected_picture(64, 48, 0, 0, 0, 0, nullptr)), "");
}

TEST(RasterizerTest, VertexColoursAreInterpolated)
{
    SoftDeviceFixture f;
    f.begin(raster_background);
    const uint32_t left = kq::test_support::vertex_color(0xFF000000u);
    const uint32_t right = kq::test_support::vertex_color(0xFFFF0000u);
    // Red rises by 255 over 51 pixels: 5 per pixel, exactly at pixel centres.
    f.draw({{-0.5f, -0.5f, 0, left, 0, 0}, {50.5f, -0.5f, 0, right, 0, 0}, {50.5f, 9.5f, 0, right, 0, 0},
            {-0.5f, 9.5f, 0, left, 0, 0}},
           {0, 1, 2, 0, 2, 3});
    const Picture picture = f.end();
    for (uint32_t x = 0; x <= 50; x += 10) {
        // With pixel centres at whole coordinates, pixel x lies x + 0.5 from the left edge, so red
        // is 5x + 2.5: x = 10 gives 52.5, rounded by lround to 53.
        EXPECT_EQ(picture.at(x, 4), argb(uint32_t(std::lround(2.5 + 5.0 * x)), 0, 0, 255)) << x;
    }
}

TEST(RasterizerTest, FixedFunctionStagesCombineTheirOperands)
{
    // Stage 0: colour = texel x factor + diffuse, alpha = texel + diffuse;
    // stage 1: colour = current x specular, alpha passed on; stage 2 never set.
    const uint32_t factor = 0x40806020u;
    const uint32_t specular = 0xFF80FFC0u;
    const uint32_t diffuse = 0x30102030u;
    for_both_paths([&](SoftDeviceFixture& f, bool) {
        const auto texels = SoftDeviceFixture::random_texels(6, 5, 1);
        auto texture = f.texture(6, 5, texels);
        f.begin(raster_background);
        f.device().set_texture(texture, 0);
        // 0xAARRGGBB to a colour of red, green, blue, alpha in 0…1.
        const auto color_of = [](uint32_t c) {
            return kq::image::Color4<float>(float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f,
                                            float(c & 0xFF) / 255.0f, float(c >> 24) / 255.0f);
        };
        f.device().set_texture_factor(color_of(factor));
        // All three material colours are passed, with the specular one as the last argument.
        f.device().set_material(color_of(0xFFFFFFFFu), color_of(0xFFFFFFFFu), color_of(specular));
        auto& d = f.device();
        d.set_sampler_state(0, ssi_color_operation, ssv_operation_multiply_add);
        d.set_sampler_state(0, ssi_color_argument_1, ssv_texture_value);
        d.set_sampler_state(0, ssi_color_argument_2, ssv_texture_factor);
        d.set_sampler_state(0, ssi_color_argument_0, ssv_material_diffuse);
        d.set_sampler_state(0, ssi_alpha_operation, ssv_operation_add);
        d.set_sampler_state(0, ssi_alpha_argument_1, ssv_texture_value);
        d.set_sampler_state(0, ssi_alpha_argument_2, ssv_material_diffuse);
        d.set_sampler_state(1, ssi_color_operation, ssv_operation_multiply);
        d.set_sampler_state(1, ssi_color_argument_1, ssv_current_value);
        d.set_sampler_state(1, ssi_color_argument_2, ssv_material_specular);
        // Blending (source alpha, zero) shows the alpha as a factor of the colour.
        f.blend(rsv_blend_source_alpha, rsv_blend_zero);
        f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, 5.5f, 4.5f, 0, 0, 1, 1, diffuse));
        const Picture expected = expected_picture(64, 48, 0, 0, 6, 5, [&](int32_t x, int32_t y) {
            const uint32_t t = texels[size_t(y) * 6 + size_t(x)];
            const auto c = [](uint32_t v, uint32_t shift) { return (v >> shift) & 0xFF; };
            // Alpha of stage 0, texel alpha + vertex alpha capped at 255; the factor's alpha takes
            // no part.
            const uint32_t alpha = std::min(255u, c(t, 24) + c(diffuse, 24));
            uint32_t result = 0xFF000000u;
            for (const uint32_t shift : {0u, 8u, 16u}) {
                // The diffuse operand is taken from the vertex colour the quad carries, and the
                // sum is capped before stage 1.
                const uint32_t stage0 = std::min(255u, product(c(t, shift), c(factor, shift)) + c(diffuse, shift));
                // Rounded three times: stage 1's product with specular, then the blend with alpha.
                result |= product(product(stage0, c(specular, shift)), alpha) << shift;
            }
            return result;
        });
        EXPECT_EQ(first_difference(f.end(), expected), "");
    });
}

} // namespace
