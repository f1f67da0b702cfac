/*
 * Draws three 32 x 32 cursors pixel by pixel and stores them through the engine's cursor file
 * writer. blank makes a transparent image with a chosen hotspot, and put colours one grey pixel.
 * arrow, cross_hair and spinner decide each pixel by an inside test or by its distance from a
 * centre. The spinner is an eight-frame animation, with one image and one step per frame.
 */
#include "CursorData.h"

#include <cmath>
#include <cstdint>

#include "kq/user_interface_pc/CursorFileWriter.h"

namespace kq::data_generator {

namespace {

using user_interface_pc::CursorAnimation;
using user_interface_pc::CursorImage;

constexpr int32_t side = 32;
constexpr double pi = 3.14159265358979323846;

CursorImage blank(int32_t hotspot_x, int32_t hotspot_y)
{
    CursorImage image;
    image.width = side;
    image.height = side;
    image.hotspot_x = hotspot_x;
    image.hotspot_y = hotspot_y;
    // Four bytes per pixel, all zero, so an image starts fully transparent: 32 * 32 * 4 = 4096
    // bytes.
    image.pixels.assign(size_t(side) * side * 4, 0);
    return image;
}

void put(CursorImage& image, int32_t x, int32_t y, uint8_t grey, uint8_t alpha = 255)
{
    // Points off the image are dropped, so callers need not clip their shapes.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return;
    }
    // Rows are laid out one after another, four bytes per pixel; for example (2, 1) starts at byte
    // (1 * 32 + 2) * 4 = 136.
    uint8_t* pixel = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    pixel[0] = pixel[1] = pixel[2] = grey;
    pixel[3] = alpha;
}

// The classic arrow: a white wedge with a black outline and a short stem.
CursorImage arrow()
{
    CursorImage image = blank(0, 0);
    auto inside = [](int32_t x, int32_t y) {
        // With integer division the wedge widens by two pixels every three rows; row 16 reaches x
        // = 32 / 3 = 10.
        const bool wedge = y >= 0 && y <= 16 && x >= 0 && x <= y * 2 / 3;
        // A band three pixels wide that moves one pixel right every three rows: row 12 covers x 3
        // to 5, and row 21 covers 6 to 8.
        const bool stem = y >= 12 && y <= 21 && x >= 3 + (y - 12) / 3 && x <= 5 + (y - 12) / 3;
        return wedge || stem;
    };
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            if (inside(x, y)) {
                // A filled pixel with any of its four neighbours outside the shape becomes the
                // black outline; the others are white.
                const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
                put(image, x, y, edge ? 0 : 255);
            }
        }
    }
    return image;
}

// A ring with cross hairs, pointing with its centre.
CursorImage cross_hair()
{
    CursorImage image = blank(15, 15);
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            const double distance = std::hypot(x - 15, y - 15);
            // Pixels within one pixel of radius 9 form the black ring; the band from one to two
            // pixels away is a white halo at alpha 192.
            if (std::fabs(distance - 9) < 1.0) {
                put(image, x, y, 0);
            } else if (std::fabs(distance - 9) < 2.0) {
                put(image, x, y, 255, 192);
            }
        }
    }
    for (int32_t i = 2; i < 29; ++i) {
        // The hairs run from 2 to 28 but skip 13 to 17, which leaves a five-pixel gap around the
        // hotspot at (15, 15).
        if (i < 13 || i > 17) {
            put(image, i, 15, 0);
            put(image, 15, i, 0);
        }
    }
    return image;
}

// Eight dots round a circle; the bright one moves on each frame.
CursorAnimation spinner()
{
    constexpr int frames = 8;
    CursorAnimation animation;
    for (int frame = 0; frame < frames; ++frame) {
        CursorImage image = blank(15, 15);
        for (int dot = 0; dot < frames; ++dot) {
            const double angle = 2 * pi * dot / frames;
            const double cx = 15 + 10 * std::cos(angle);
            const double cy = 15 + 10 * std::sin(angle);
            // Counts the frames since this dot was the bright one. Age 0 is white; age 1 gives 40
            // + 20 * 7 = 180, and age 7 gives 60, so the trail fades.
            const int age = (frame - dot + frames) % frames;
            const uint8_t grey = uint8_t(age == 0 ? 255 : 40 + 20 * (frames - age));
            for (int32_t y = 0; y < side; ++y) {
                for (int32_t x = 0; x < side; ++x) {
                    const double distance = std::hypot(x - cx, y - cy);
                    // Each dot is a disc of radius 3 with a black rim out to radius 4; a later dot
                    // overwrites an earlier one where they overlap.
                    if (distance < 3.0) {
                        put(image, x, y, grey);
                    } else if (distance < 4.0) {
                        put(image, x, y, 0);
                    }
                }
            }
        }
        animation.m_frames.push_back(image);
        // A tenth of a second each.
        animation.m_steps.push_back({uint32_t(frame), 6});
    }
    return animation;
}

} // namespace

void add_cursors(DataSet& data)
{
    data.add_file("data/cursors/default.cur", user_interface_pc::CursorFileWriter::write_cursor(arrow()));
    data.add_file("data/cursors/pointer.cur", user_interface_pc::CursorFileWriter::write_cursor(cross_hair()));
    data.add_file("data/cursors/wait.ani", user_interface_pc::CursorFileWriter::write_animation(spinner()));
}

} // namespace kq::data_generator
