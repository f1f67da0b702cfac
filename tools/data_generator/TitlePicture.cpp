/*
 * Draws a centred line of text into raw pixel buffers and wraps them as PNG or JPEG files.
 * for_each_text_pixel rasterises each glyph with FreeType, measures the line from the glyph boxes
 * and reports every covered pixel inside the picture. title_pixels blends that coverage over a
 * filled ground, while text_coverage keeps only the largest coverage per pixel. title_png and
 * title_jpeg compute the pixels first and hand them to the texture encoders through a
 * PixelFunction that copies each pixel.
 */
#include "TitlePicture.h"

#include <algorithm>
#include <memory>

#include "TextureData.h"
#include "kq/base_game/BaseRasterizerFace.h"
#include "kq/base_game_pc/FreeTypeFontRasterizer.h"
#include "kq/render_system/FontStyle.h"

namespace kq::data_generator {

namespace {

// Calls `ink` for every pixel inside the picture that a glyph of the centred
// line covers, glyph by glyph in text order.
void for_each_text_pixel(int32_t width, int32_t height, const std::wstring& text, int32_t size,
                         const std::function<void(int32_t x, int32_t y, uint8_t coverage)>& ink)
{
    base_game_pc::FreeTypeFontRasterizer rasterizer;
    const std::unique_ptr<base_game::BaseRasterizerFace> face =
        rasterizer.open("book antiqua", size, render_system::fs_bold);
    std::vector<base_game::RenderedGlyph> glyphs;
    float line_width = 0.0f;
    float line_height = 0.0f;
    // Each wchar_t is narrowed to 16 bits. The line's width is the sum of the box widths, and its
    // height is the tallest box.
    for (const wchar_t c : text) {
        glyphs.push_back(face->render(uint16_t(c)));
        line_width += glyphs.back().box.width;
        line_height = std::max(line_height, glyphs.back().box.height);
    }

    // The pen stands one pixel left of and above each surface's own corner.
    int32_t pen_x = int32_t((float(width) - line_width) / 2.0f) - 1;
    const int32_t top = int32_t((float(height) - line_height) / 2.0f) - 1;
    for (const base_game::RenderedGlyph& glyph : glyphs) {
        for (int32_t sy = 0; sy < glyph.surface.height(); ++sy) {
            for (int32_t sx = 0; sx < glyph.surface.width(); ++sx) {
                const int32_t x = pen_x + sx;
                const int32_t y = top + sy;
                const uint8_t coverage = glyph.surface.at(sx, sy);
                // Zero-coverage pixels are skipped, so a surface's empty margins never touch the
                // ground.
                if (coverage != 0 && x >= 0 && y >= 0 && x < width && y < height) {
                    ink(x, y, coverage);
                }
            }
        }
        // The advance is the box width truncated, while the measured width summed the untruncated
        // floats.
        pen_x += int32_t(glyph.box.width);
    }
}

} // namespace

std::vector<uint8_t> title_pixels(int32_t width, int32_t height, const Rgb& ground,
                                  const Rgb& ink, const std::wstring& text, int32_t size)
{
    const size_t channels = ground.size();
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * channels);
    // On a clear ground the colour bytes start as the ink, so the blend below leaves the colour at
    // the ink and only alpha records coverage.
    const bool clear = channels == 4 && ground[3] == 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const size_t c = i % channels;
        pixels[i] = clear && c < 3 ? ink[c] : ground[c];
    }
    for_each_text_pixel(width, height, text, size, [&](int32_t x, int32_t y, uint8_t coverage) {
        uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * channels];
        for (size_t c = 0; c < 3; ++c) {
            // Rounded blend. For example, ground 214, ink 40 and coverage 128 give (214 * 127 + 40
            // * 128 + 127) / 255 = 127.
            p[c] = uint8_t((p[c] * (255 - coverage) + ink[c] * coverage + 127) / 255);
        }
        if (channels == 4) {
            // Alpha moves toward 255 in proportion to coverage; over alpha 0 it becomes the
            // coverage itself, e.g. 128 for 128.
            p[3] = uint8_t(p[3] + (255 - p[3]) * coverage / 255);
        }
    });
    return pixels;
}

std::vector<uint8_t> text_coverage(int32_t width, int32_t height, const std::wstring& text, int32_t size)
{
    std::vector<uint8_t> coverage(size_t(width) * size_t(height), 0);
    for_each_text_pixel(width, height, text, size, [&](int32_t x, int32_t y, uint8_t amount) {
        uint8_t& c = coverage[size_t(y) * size_t(width) + size_t(x)];
        // Where glyph surfaces overlap, the larger coverage wins instead of adding up.
        c = std::max(c, amount);
    });
    return coverage;
}

namespace {

PixelFunction copy_of(const std::vector<uint8_t>& pixels, int32_t width, size_t channels)
{
    // The lambda holds a reference to pixels, so it is valid only while that vector lives; both
    // callers use it within the encoder call.
    return [&pixels, width, channels](int32_t x, int32_t y, uint8_t* p) {
        const uint8_t* source = &pixels[(size_t(y) * size_t(width) + size_t(x)) * channels];
        std::copy(source, source + channels, p);
    };
}

} // namespace

std::string title_png(int32_t width, int32_t height, const Rgb& ground,
                      const Rgb& ink, const std::wstring& text, int32_t size)
{
    const std::vector<uint8_t> pixels = title_pixels(width, height, ground, ink, text, size);
    // The byte count per pixel follows the ground: 3 for RGB, 4 for RGBA.
    return png_file(width, height, uint8_t(ground.size()), copy_of(pixels, width, ground.size()));
}

std::string title_jpeg(int32_t width, int32_t height, const Rgb& ground,
                       const Rgb& ink, const std::wstring& text, int32_t size)
{
    const std::vector<uint8_t> pixels = title_pixels(width, height, ground, ink, text, size);
    return jpeg_file(width, height, int(ground.size()), copy_of(pixels, width, ground.size()));
}

} // namespace kq::data_generator
