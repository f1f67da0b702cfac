/*
 * Checks that the level clock draws the time as four digit images at fixed places in a captured
 * 1024-wide frame. Each 24 x 32 crop starting at y 24 must match that digit's texture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LevelScreenSupport.h"
#include "support/Picture.h"

using kq::test_support::LevelGame;
using kq::test_support::Picture;
using kq::test_support::crop;
using kq::test_support::texture_picture;

TEST(LevelClockFrame, TheClockDrawsItsFourDigitsInTheirPlaces)
{
    LevelGame game;
    ASSERT_TRUE(game.start());
    game.m_screen->m_is_relaxed_mode = false;
    game.m_screen->m_timer = 900.0f;
    const auto level = game.push_level(0);
    // The timer is stopped before the new value is set, so the single step draws 754 unchanged: 12
    // minutes and 34 seconds, shown as 12:34.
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
    for (const auto& p : places) {
        SCOPED_TRACE(p.digit);
        kq::test_support::expect_same_picture(crop(frame, p.x, 24, 24, 32),
                                              texture_picture(std::string("watches_numbers_") + p.digit + ".png"),
                                              std::string("clock digit ") + p.digit);
    }
}
