// Runs of visible texels found at upload: what the rasteriser may skip.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kq/graphics_soft_pc/TexelBuffer.h"

namespace {

using kq::graphics_soft_pc::TexelBuffer;
using kq::graphics_soft_pc::TexelRun;

// The runs of row y as "begin-end" pairs.
std::string runs_of(const TexelBuffer& buffer, uint32_t y)
{
    std::string text;
    for (const TexelRun* run = buffer.runs_begin(y); run != buffer.runs_end(y); ++run) {
        text += (text.empty() ? "" : " ") + std::to_string(run->m_begin) + "-" + std::to_string(run->m_end);
    }
    return text;
}

// A 32-texel row from a pattern: '.' alpha 0 (with colour), 'o' alpha 1, '#' alpha 255.
TexelBuffer row_buffer(const std::string& pattern)
{
    TexelBuffer buffer(uint32_t(pattern.size()), 1);
    for (size_t x = 0; x < pattern.size(); ++x) {
        buffer.row(0)[x] = pattern[x] == '.' ? 0x00FFFFFFu : (pattern[x] == 'o' ? 0x01000000u : 0xFF102030u);
    }
    buffer.prepare(0, 0, uint32_t(pattern.size()), 1);
    return buffer;
}

TEST(TexelBufferTest, FindsTheRunsOutsideLongGapsOfAlphaZero)
{
    struct Case
    {
        const char* m_name;
        std::string m_row;
        std::string m_runs;
        bool m_opaque;
    };
    const std::vector<Case> cases = {
        {"all alpha 0", std::string(32, '.'), "", false},
        {"all opaque", std::string(32, '#'), "0-32", true},
        {"alpha 1 is visible", "....o...........................", "4-5", false},
        {"gaps at both ends", "..........######........#####...", "10-16 24-29", false},
        {"a gap of 7 stays inside a run", "##.......#######", "0-16", false},
        {"a gap of 8 splits", "##........######", "0-2 10-16", false},
        {"short gaps chain into one run", "#......#......#......#..........", "0-22", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        const TexelBuffer buffer = row_buffer(c.m_row);
        EXPECT_EQ(runs_of(buffer, 0), c.m_runs);
        EXPECT_EQ(buffer.opaque(), c.m_opaque);
    }
}

TEST(TexelBufferTest, RunsFollowTheTexelsThroughUpdates)
{
    // Freshly allocated texels are all alpha 0.
    TexelBuffer buffer(40, 3);
    for (uint32_t y = 0; y < 3; ++y) {
        EXPECT_EQ(runs_of(buffer, y), "");
    }
    // A rectangle written into rows 1 and 2; row 0 keeps nothing to draw.
    for (uint32_t y = 1; y < 3; ++y) {
        for (uint32_t x = 12; x < 20; ++x) {
            buffer.row(y)[x] = 0x80000000u;
        }
    }
    buffer.prepare(12, 1, 8, 2);
    EXPECT_EQ(runs_of(buffer, 0), "");
    EXPECT_EQ(runs_of(buffer, 1), "12-20");
    EXPECT_EQ(runs_of(buffer, 2), "12-20");
    // A copy updated again: the copy's runs change, the original's do not.
    TexelBuffer copy(buffer);
    for (uint32_t x = 12; x < 16; ++x) {
        copy.row(1)[x] = 0;
    }
    copy.row(2)[39] = 0xFF000000u;
    copy.prepare(12, 1, 28, 2);
    EXPECT_EQ(runs_of(copy, 1), "16-20");
    EXPECT_EQ(runs_of(copy, 2), "12-20 39-40");
    EXPECT_EQ(runs_of(buffer, 1), "12-20");
}

// Colour times alpha, rounded to nearest, computed apart from the buffer.
uint32_t premultiplied(uint32_t texel)
{
    const uint32_t alpha = texel >> 24;
    uint32_t result = alpha << 24;
    for (uint32_t shift : {0u, 8u, 16u}) {
        result |= ((((texel >> shift) & 0xFFu) * alpha + 127u) / 255u) << shift;
    }
    return result;
}

// Every premultiplied texel against the reference, the texels unchanged.
void expect_premultiplied(const TexelBuffer& buffer, const std::vector<uint32_t>& texels, const char* step)
{
    for (uint32_t y = 0; y < buffer.height(); ++y) {
        for (uint32_t x = 0; x < buffer.width(); ++x) {
            const uint32_t texel = texels[y * buffer.width() + x];
            ASSERT_EQ(buffer.row(y)[x], texel) << step << " at " << x << ", " << y;
            ASSERT_EQ(buffer.premultiplied_row(y)[x], premultiplied(texel)) << step << " at " << x << ", " << y;
        }
    }
}

TEST(TexelBufferTest, PremultipliedTexelsFollowEveryUpdate)
{
    // Opaque, then a translucent corner, then opaque again, then a copy given a transparent row: the
    // premultiplied texels always equal those of each texel, wherever they are kept.
    const uint32_t width = 5;
    const uint32_t height = 3;
    std::vector<uint32_t> texels(width * height);
    for (size_t i = 0; i < texels.size(); ++i) {
        texels[i] = 0xFF000000u | uint32_t(i * 0x0A1B2Cu);
    }
    TexelBuffer buffer(width, height, TexelBuffer::Unset());
    const auto write = [&](TexelBuffer& target, uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
        for (uint32_t row = y; row < y + h; ++row) {
            for (uint32_t column = x; column < x + w; ++column) {
                target.row(row)[column] = texels[row * width + column];
            }
        }
        target.prepare(x, y, w, h);
    };
    write(buffer, 0, 0, width, height);
    EXPECT_TRUE(buffer.opaque());
    expect_premultiplied(buffer, texels, "opaque");

    texels[0] = 0x80FF8040u;
    texels[1] = 0x01FFFFFFu;
    texels[width] = 0x00123456u;
    write(buffer, 0, 0, 2, 2);
    EXPECT_FALSE(buffer.opaque());
    expect_premultiplied(buffer, texels, "translucent corner");

    texels[2] = 0x7F102030u;
    write(buffer, 2, 0, 1, 1);
    expect_premultiplied(buffer, texels, "second translucent texel");

    const std::vector<uint32_t> translucent = texels;
    texels[0] = texels[1] = texels[2] = texels[width] = 0xFF445566u;
    TexelBuffer copy(buffer);
    write(copy, 0, 0, 3, 2);
    EXPECT_TRUE(copy.opaque());
    expect_premultiplied(copy, texels, "opaque again");
    expect_premultiplied(buffer, translucent, "the original of the copy");

    for (uint32_t x = 0; x < width; ++x) {
        texels[2 * width + x] = 0;
    }
    TexelBuffer second(copy);
    write(second, 0, 2, width, 1);
    expect_premultiplied(second, texels, "a transparent row");
    EXPECT_EQ(runs_of(second, 2), "");
    expect_premultiplied(TexelBuffer(width, height), std::vector<uint32_t>(width * height, 0u), "zeros");
}

} // namespace
