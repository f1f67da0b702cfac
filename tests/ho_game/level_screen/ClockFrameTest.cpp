/*
 * Checks that a level's clock draws the game screen's countdown as four digit textures in set
 * places in the frame. The timer is set and stopped, and the game is stepped once so the clock
 * text is known. Then each 24-by-32 block of the captured frame is cropped and compared with that
 * digit's texture, loaded from resources.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LevelScreenSupport.h"
#include "kq/image/Image.h"
#include "kq/resource_manager/BaseResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "support/Picture.h"

using kq::test_support::LevelGame;
using kq::test_support::Picture;

namespace {

// The generated texels of a texture, as the frame shows them drawn 1:1 and opaque.
Picture texture_picture(const std::string& name)
{
    const auto manager = kq::resource_manager::ResourceContextManager::current();
    const auto stream =
        manager->stream_manager()->open_input(kq::resource_manager::ResourceID("rt_texture", name, 0));
    kq::image::Image image;
    if (stream) {
        kq::image::Image::load(*stream, kq::image::it_png, image, name);
    }
    Picture picture{uint32_t(image.width()), uint32_t(image.height()), {}};
    // Repacks each 4-byte RGBA pixel as one ARGB word, so bytes 0x10, 0x20, 0x30, 0xFF give
    // 0xFF102030; the i + 3 bound skips a short tail.
    for (size_t i = 0; i + 3 < image.pixels().size(); i += 4) {
        const uint8_t* p = &image.pixels()[i];
        picture.m_pixels.push_back(uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
    return picture;
}

// Copies the width-by-height block at (x, y) row by row, so its pixel order matches a texture of
// the same size.
Picture crop(const Picture& frame, uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    Picture part{width, height, {}};
    for (uint32_t row = 0; row < height; ++row) {
        for (uint32_t column = 0; column < width; ++column) {
            part.m_pixels.push_back(frame.at(x + column, y + row));
        }
    }
    return part;
}

} // namespace

TEST(LevelClockFrame, TheClockDrawsItsFourDigitsInTheirPlaces)
{
    LevelGame game;
    ASSERT_TRUE(game.start());
    game.m_screen->m_is_relaxed_mode = false;
    game.m_screen->m_timer = 900.0f;
    const auto level = game.push_level(0);
    // Stopping the timer before the step keeps 754 seconds fixed, and 754 = 12 × 60 + 34 gives
    // "12:34".
    game.m_screen->m_is_timer_running = false;
    game.m_screen->m_timer = 754.0f;
    game.m_game.step();
    ASSERT_EQ(LevelGame::clock(*level), "12:34");

    const Picture frame = game.m_game.capture_frame();
    ASSERT_EQ(frame.m_width, 1024u);
    const struct {
        uint32_t x;
        const char* digit;
    } places[] = {{58, "1"}, {82, "2"}, {114, "3"}, {138, "4"}};
    // Each digit has its own x along the row at y 24.
    for (const auto& p : places) {
        SCOPED_TRACE(p.digit);
        kq::test_support::expect_same_picture(crop(frame, p.x, 24, 24, 32),
                                              texture_picture(std::string("watches_numbers_") + p.digit + ".png"),
                                              std::string("clock digit ") + p.digit);
    }
}
