/*
 * Builds a fixed, repeatable benchmark frame. Helper functions generate texel arrays for a grainy
 * painted background, soft round cut-out objects, rounded translucent panels and a glyph atlas.
 * make() seeds the random source, appends each texture and records quads that refer to it by its
 * index in m_textures. Every size and position comes from random_below after the seed, so the
 * order of calls fixes the whole layout. bytes_touched() then walks the quads to estimate memory
 * traffic per frame from drawn area and opacity.
 */
#include "BenchScene.h"

#include <algorithm>
#include <cmath>

#include "kq/CRandom.h"

namespace {

// Joins two crand() calls, the first shifted left 15 bits, and reduces the result modulo n, so it
// lies in [0, n); n must be nonzero. Callers add an offset for other ranges: 64 +
// random_below(193) gives 64 to 256.
uint32_t random_below(uint32_t n)
{
    return ((uint32_t(kq::crand()) << 15) | uint32_t(kq::crand())) % n;
}

uint32_t argb(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// A painted landscape: smooth colour bands with grain, fully opaque.
BenchTexture scene_layer(uint32_t width, uint32_t height)
{
    // Row-major storage: texel (x, y) sits at y * width + x, computed in size_t so the product
    // cannot overflow 32 bits.
    BenchTexture texture{width, height, true, std::vector<uint32_t>(size_t(width) * height)};
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // One grain value goes into all three channels, and & 0xFF wraps any overflow. At
            // width 1536, x = 768 gives red 127 + grain, at most 150.
            const uint32_t grain = random_below(24);
            texture.m_texels[size_t(y) * width + x] =
                argb((x * 255 / width + grain) & 0xFF, (y * 255 / height + grain) & 0xFF, (x + y + grain) & 0xFF, 255);
        }
    }
    return texture;
}

// An object: a soft-edged blob on transparency, like a cut-out item.
BenchTexture item(uint32_t width, uint32_t height)
{
    BenchTexture texture{width, height, false, std::vector<uint32_t>(size_t(width) * height)};
    // One random base colour per item; the x and y terms below add a gradient that wraps at 256.
    const uint32_t r = random_below(256);
    const uint32_t g = random_below(256);
    const uint32_t b = random_below(256);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Texel centres are mapped to [-1, 1] on both axes, so d is the distance from the
            // middle in half-sizes and the blob stretches with non-square items.
            const double dx = (x + 0.5) / width * 2.0 - 1.0;
            const double dy = (y + 0.5) / height * 2.0 - 1.0;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Alpha is 255 for d < 0.85 and 0 for d >= 1, falling linearly between: d = 0.925
            // gives 0.075 / 0.15 * 255 = 127.
            const uint32_t a = d >= 1.0 ? 0 : (d < 0.85 ? 255 : uint32_t((1.0 - d) / 0.15 * 255.0));
            texture.m_texels[size_t(y) * width + x] =
                argb((r + x) & 0xFF, (g + y) & 0xFF, (b + x + y) & 0xFF, a);
        }
    }
    return texture;
}

// A translucent panel or button: a rounded rectangle of partial alpha.
BenchTexture panel(uint32_t width, uint32_t height, uint32_t alpha)
{
    BenchTexture texture{width, height, false, std::vector<uint32_t>(size_t(width) * height)};
    // corner is at most a quarter of the shorter side, so width - corner and height - corner never
    // underflow.
    const uint32_t corner = std::min(width, height) / 4;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // cx and cy measure how far a texel lies into a corner band (0 in the straight
            // middle), and the texel is kept only within radius corner. For a 160x48 button corner
            // = 12: texel (0, 0) gives 144 + 144 > 144 and is cut, texel (0, 20) gives 144 and
            // stays.
            const uint32_t cx = x < corner ? corner - x : (x >= width - corner ? x - (width - corner) + 1 : 0);
            const uint32_t cy = y < corner ? corner - y : (y >= height - corner ? y - (height - corner) + 1 : 0);
            const bool inside = cx * cx + cy * cy <= corner * corner;
            texture.m_texels[size_t(y) * width + x] = argb(90 + y % 40, 60, 30 + x % 50, inside ? alpha : 0);
        }
    }
    return texture;
}

// A glyph atlas: white glyph shapes with anti-aliased alpha.
BenchTexture font_atlas()
{
    // Zero-initialised, so every texel outside a glyph's written area stays transparent black.
    BenchTexture texture{256, 256, false, std::vector<uint32_t>(256 * 256, 0)};
    // There are 192 cells, in 16 columns of 16 texels and 12 rows of 20, filling 240 of the 256
    // rows. Glyph n starts at ((n % 16) * 16, (n / 16) * 20), the formula make() uses for source
    // rectangles.
    for (uint32_t glyph = 0; glyph < 16 * 12; ++glyph) {
        const uint32_t gx = (glyph % 16) * 16;
        const uint32_t gy = (glyph / 16) * 20;
        for (uint32_t y = 2; y < 18; ++y) {
            for (uint32_t x = 1; x < 13; ++x) {
                const bool stroke = ((x + glyph) % 5 == 0) || ((y + glyph) % 7 == 0) || x == 1 + glyph % 11;
                const uint32_t a = stroke ? 255 : ((x + y + glyph) % 9 == 0 ? 96 : 0);
                texture.m_texels[size_t(gy + y) * 256 + gx + x] = argb(255, 255, 255, a);
            }
        }
    }
    return texture;
}

} // namespace

BenchScene BenchScene::make()
{
    // A fixed seed gives every run and every renderer the same textures and positions.
    kq::csrand(7);
    BenchScene scene;
    // Texture 0 is 1536 wide and is shown through a 1024x768 window from source x 300, which ends
    // at 1324 and stays inside the texture.
    scene.m_textures.push_back(scene_layer(1536, 768));
    // The layer, scrolled.
    scene.m_quads.push_back({0, 300, 0, width, height, 0, 0, 0xFFFFFFFFu, 0});

    for (int i = 0; i < 60; ++i) {
        const uint32_t w = 64 + random_below(193);
        const uint32_t h = 64 + random_below(193);
        // The index is taken before push_back, so it names the texture about to be added.
        const uint32_t texture = uint32_t(scene.m_textures.size());
        scene.m_textures.push_back(item(w, h));
        // x runs from 210 to width - w - 11 and y from 0 to height - h - 11. With w and h at most
        // 256 both ranges stay positive, and the 8-pixel shadow offset still ends inside the
        // frame.
        const int32_t x = int32_t(random_below(width - w - 220)) + 210;
        const int32_t y = int32_t(random_below(height - h - 10));
        // Its shadow first: the item's shape, black, half transparent.
        scene.m_quads.push_back({texture, 0, 0, int32_t(w), int32_t(h), x + 8, y + 8, 0x80000000u, 0});
        // Pushed after its shadow so the item covers it. Both share one texture; 0x80000000 keeps
        // alpha 128 and zeroes the colour.
        scene.m_quads.push_back({texture, 0, 0, int32_t(w), int32_t(h), x, y, 0xFFFFFFFFu, 0});
    }

    // Items turned at an angle (their transparent corners turn with them).
    for (int i = 0; i < 16; ++i) {
        const uint32_t w = 64 + random_below(129);
        const uint32_t h = 64 + random_below(129);
        const uint32_t texture = uint32_t(scene.m_textures.size());
        scene.m_textures.push_back(item(w, h));
        const int32_t x = int32_t(random_below(width - w - 300)) + 250;
        const int32_t y = int32_t(random_below(height - h - 60)) + 30;
        // Angles run from 10 to 349 degrees and are never 0, so these quads are never plain().
        const float angle = float(10 + random_below(340));
        scene.m_quads.push_back({texture, 0, 0, int32_t(w), int32_t(h), x, y, 0xFFFFFFFFu, 0, 0, 0, angle, false});
    }

    // Small pictures magnified smoothly: a photo and two soft glows over the scene.
    const uint32_t photo = uint32_t(scene.m_textures.size());
    scene.m_textures.push_back(scene_layer(64, 48));
    // 64x48 texels are shown at 384x288, six times larger; smooth asks for bilinear filtering even
    // at 1:1.
    scene.m_quads.push_back({photo, 0, 0, 64, 48, 560, 260, 0xFFFFFFFFu, 0, 384, 288, 0.0f, true});
    const uint32_t glow = uint32_t(scene.m_textures.size());
    scene.m_textures.push_back(item(32, 32));
    // The 32x32 glow is drawn at 288 and 256, nine and eight times larger, with alpha 160 in the
    // modulation colour.
    scene.m_quads.push_back({glow, 0, 0, 32, 32, 300, 120, 0xA0FFFFFFu, 0, 288, 288, 0.0f, true});
    scene.m_quads.push_back({glow, 0, 0, 32, 32, 700, 420, 0xA0FFFFFFu, 0, 256, 256, 0.0f, true});

    const uint32_t side_panel = uint32_t(scene.m_textures.size());
    scene.m_textures.push_back(panel(200, 768, 200));
    scene.m_quads.push_back({side_panel, 0, 0, 200, 768, 0, 0, 0xFFFFFFFFu, 0});

    const uint32_t button = uint32_t(scene.m_textures.size());
    scene.m_textures.push_back(panel(160, 48, 255));
    for (int i = 0; i < 10; ++i) {
        // Ten buttons 64 pixels apart, from y 40 to 616, lying over the side panel.
        scene.m_quads.push_back({button, 0, 0, 160, 48, 20, 40 + 64 * i, 0xFFFFFFFFu, 0});
    }

    const uint32_t font = uint32_t(scene.m_textures.size());
    scene.m_textures.push_back(font_atlas());
    // 300 glyphs in lines of text, one batch per line.
    for (int i = 0; i < 300; ++i) {
        const uint32_t glyph = random_below(16 * 12);
        const int32_t line = i / 30;
        // Each glyph shows a 14x20 rectangle from a random cell. The 30 glyphs of a line advance
        // 13 pixels, so neighbours overlap by one column. Batch 1 + line is nonzero and differs
        // per line, so each line is one run of consecutive quads.
        scene.m_quads.push_back({font, int32_t((glyph % 16) * 16), int32_t((glyph / 16) * 20), 14, 20,
                                 30 + 13 * (i % 30), 50 + 64 * line, 0xFF301808u, uint32_t(1 + line)});
    }
    return scene;
}

uint64_t BenchScene::bytes_touched() const
{
    // Counts destination area by draw size, so magnified quads count target pixels. An opaque
    // texture under an opaque colour costs 8 bytes per pixel (texel read, pixel write); anything
    // else costs 12, adding the destination read for blending. The 1024x768 layer alone gives
    // 786432 * 8 = 6291456 bytes.
    uint64_t bytes = 0;
    for (const BenchQuad& quad : m_quads) {
        const uint64_t pixels = uint64_t(quad.draw_width()) * uint64_t(quad.draw_height());
        // Both the texture's flag and alpha 255 in the colour are needed; only scene_layer
        // textures set the flag.
        const bool opaque = m_textures[quad.m_texture].m_opaque && (quad.m_color >> 24) == 255;
        bytes += pixels * (opaque ? 8 : 12);
    }
    return bytes;
}
