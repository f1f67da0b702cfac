#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kq/user_interface/BaseControl.h"
#include "support/GameHarness.h"

using kq::test_support::GameHarness;
using Names = std::vector<std::string>;

// The main menu's buttons are wired by the menu frame: the quit button's
// rollover fades in under the pointer and out after it, and its click
// sounds before the question comes.
TEST(MainMenuRollover, TheQuitButtonFadesItsRolloverUnderThePointer)
{
    GameHarness game;
    GameHarness::Settings settings;
    settings.options = {{"config", "game.need_splash", "false"}};
    settings.player = L"Player";
    ASSERT_TRUE(game.start(settings));
    ASSERT_TRUE(game.run_until([&] { return game.screens().front() == "Main Menu"; }, 30.0));
    ASSERT_TRUE(game.settle());
    const auto rollover = game.find("Main Menu/quit_game -r");
    ASSERT_TRUE(rollover);
    EXPECT_FALSE(rollover->m_enabled);
    EXPECT_FLOAT_EQ(rollover->m_color.a, 0.0f);

    ASSERT_TRUE(game.hover("Main Menu/quit_game -n"));
    game.run_for(0.5);
    EXPECT_FLOAT_EQ(rollover->m_color.a, 1.0f);
    // The frame shows it: moving away changes the picture back.
    const auto lit = game.capture_frame();
    game.click_at(5, 5);
    game.run_for(0.5);
    EXPECT_FLOAT_EQ(rollover->m_color.a, 0.0f);
    EXPECT_NE(game.capture_frame().m_pixels, lit.m_pixels);

    game.take_sounds();
    ASSERT_TRUE(game.click("Main Menu/quit_game -n"));
    EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.screens().front(), "Yes No Cancel Dialog");
}
