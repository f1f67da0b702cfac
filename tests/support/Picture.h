#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kq::base_game {
class LevelDescItem;
}

namespace kq::test_support {

// A picture the tests compare: pixels 0xAARRGGBB, rows top first.
struct Picture
{
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::vector<uint32_t> m_pixels;

    uint32_t at(uint32_t x, uint32_t y) const { return m_pixels[size_t(y) * m_width + x]; }
};

// The first pixel where two pictures differ, as text ("" when equal).
std::string first_difference(const Picture& a, const Picture& b);

// Writes the picture as an 8-bit RGBA PNG file; throws the engine exception on failure.
void save_png(const Picture& picture, const std::string& path);

// The folder of the build where tests leave files for a person to look at;
// made when missing. Nothing in it is committed.
std::string test_output_folder();

// Fails the running test when the pictures differ, naming the first
// differing pixel and the two PNG files it leaves in the test output
// folder ("<suite>.<test>.<name>.actual.png" and ".expected.png").
void expect_same_picture(const Picture& actual, const Picture& expected, const std::string& name);

// A part of a picture; the part must lie inside it.
Picture crop(const Picture& picture, uint32_t x, uint32_t y, uint32_t width, uint32_t height);

// The texels of a generated texture, as a frame shows them drawn 1:1 and
// opaque; empty when the running resource manager has no such texture.
Picture texture_picture(const std::string& name);

// Paints a layout layer's texture over its rectangle, moved by (dx, dy),
// each pixel taking the texel at its place (a texture of the layer's size
// lands 1:1). Fails the running test when a texel is not opaque.
void paint_layer(Picture& picture, const base_game::LevelDescItem& item, int32_t dx = 0, int32_t dy = 0);

} // namespace kq::test_support
