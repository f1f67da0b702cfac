/*
 * Tests the level menu built around a probe level: the first-visit help offer and how a covering
 * dialog takes the music, the help and options buttons that cover the level and stop its timer,
 * the map button and the help panel. It also checks how a menu layout missing layers is handled.
 * The second test edits the loaded level_menu description through the harness's resource edit hook
 * before the game starts. Every level built afterwards therefore sees the trimmed layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LevelScreenSupport.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/ItemsContainer.h"
#include "kq/Exception.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescItem.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/MusicThemeManager.h"

using kq::test_support::GameHarness;
using kq::test_support::LevelGame;
using kq::test_support::ProbeLevel;
using Names = std::vector<std::string>;

TEST(LevelMenu, ItsButtonsOpenHelpAndOptionsLeaveForTheMapAndTheFirstVisitOffersHelp)
{
    LevelGame game;
    ASSERT_TRUE(game.start());
    // With m_need_help_promt set, offer_help asks through a Yes No Dialog rather than counting a
    // help straight away.
    game.m_screen->m_need_help_promt = true;
    auto level = std::make_shared<ProbeLevel>(game.m_screen, 0);
    EXPECT_EQ(level->children().front(), level->m_level_plane);
    EXPECT_FALSE(level->m_scrollable->m_visible);
    level->m_music_name = "music_22050_stereo.ogg";
    // Offered while the level is built: the prompt waits until it is shown.
    level->offer_help();
    game.m_game.screens_manager().push_screen(level, kq::base_game::sat_fade, false);
    // The prompt appears only after the push; settle lets the transition finish before the music
    // is read.
    ASSERT_TRUE(game.m_game.run_until([&] { return game.m_game.screens().front() == "Yes No Dialog"; }, 2.0));
    ASSERT_TRUE(game.m_game.settle());
    // Covered, the level has given its music up.
    EXPECT_EQ(game.m_game.music(), Names{});
    // Yes counts one help, gives the music back and restarts the level timer.
    ASSERT_TRUE(game.m_game.click("Yes No Dialog/yes -n"));
    ASSERT_TRUE(game.m_game.settle());
    EXPECT_EQ(level->m_helps, 1);
    EXPECT_EQ(game.m_game.music(), Names{"music_22050_stereo.ogg"});
    EXPECT_TRUE(game.m_screen->m_is_timer_running);

    // With the help screen flag, offer_help counts a help at once. With neither flag it does
    // nothing, and the level stays on top.
    game.m_screen->m_need_help_promt = false;
    game.m_screen->m_need_help_screen = true;
    level->offer_help();
    EXPECT_EQ(level->m_helps, 2);
    game.m_screen->m_need_help_screen = false;
    level->offer_help();
    game.m_game.run_for(0.5);
    EXPECT_EQ(level->m_helps, 2);
    EXPECT_EQ(game.m_game.screens().front(), "probe");

    // A button's rollover fades in under the pointer.
    ASSERT_TRUE(game.m_game.hover("probe/options -n"));
    const auto rollover = level->m_level_menu->find("options -r");
    ASSERT_NE(rollover->m_animation, nullptr);
    EXPECT_TRUE(rollover->m_animation->m_is_playing);
    EXPECT_FALSE(rollover->m_animation->m_is_reversed);
    EXPECT_FALSE(rollover->m_enabled);
    // Clearing the sounds first lets each click below be checked for exactly one button sound.
    game.m_game.take_sounds();

    const struct {
        const char* button;
        const char* screen;
    } opens[] = {{"help_button -n", "Help Screen"}, {"options -n", "Options"}};
    // Each screen covers the level and stops its timer, and popping it restarts the timer. m_helps
    // stays 2, so the help button does not add to it.
    for (const auto& o : opens) {
        SCOPED_TRACE(o.button);
        ASSERT_TRUE(game.m_game.click(std::string("probe/") + o.button));
        EXPECT_EQ(game.m_game.take_sounds(), Names{"button_0.ogg"});
        ASSERT_TRUE(game.m_game.settle());
        EXPECT_EQ(game.m_game.screens().front(), o.screen);
        EXPECT_FALSE(game.m_screen->m_is_timer_running);
        game.m_game.screens_manager().pop_screen();
        ASSERT_TRUE(game.m_game.settle());
        EXPECT_EQ(game.m_game.screens().front(), "probe");
        EXPECT_TRUE(game.m_screen->m_is_timer_running);
    }
    EXPECT_EQ(level->m_helps, 2);

    ASSERT_TRUE(game.m_game.click("probe/map_menu -n"));
    EXPECT_EQ(game.m_game.take_sounds(), Names{"button_0.ogg"});
    // The map button reports the level as left at click time, without waiting for a settle.
    EXPECT_EQ(game.m_screen->m_left, Names{"probe"});

    // The help panel takes the list's top rows and fades in as "help".
    level->create_help_panel("stroke", 2);
    EXPECT_EQ(level->m_items_container->m_top_rows, 2);
    EXPECT_EQ(level->children().back(), level->m_help_panel);
    EXPECT_FALSE(level->m_help_panel->m_enabled);
    EXPECT_FLOAT_EQ(level->m_help_panel->m_width, 210.0f);
    const auto fade = level->find_animation("help");
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->m_is_playing);
    // After 0.6 s the fade has brought the panel to full alpha.
    game.m_game.run_for(0.6);
    EXPECT_FLOAT_EQ(level->m_help_panel->m_color.a, 1.0f);
    const size_t panel_children = level->m_help_panel->children().size();
    // add_help_layout adds one child to the current panel, and a second create_help_panel detaches
    // the first panel.
    level->add_help_layout("gears");
    EXPECT_EQ(level->m_help_panel->children().size(), panel_children + 1);
    const auto first_panel = level->m_help_panel;
    level->create_help_panel("gears", 0);
    EXPECT_EQ(first_panel->parent(), nullptr);

    // Popping the level itself stops the timer and releases the music.
    game.m_game.screens_manager().pop_screen();
    ASSERT_TRUE(game.m_game.settle());
    EXPECT_FALSE(game.m_screen->m_is_timer_running);
    EXPECT_EQ(game.m_game.music(), Names{});
}

TEST(LevelMenu, AMissingOptionalLayerIsSkippedAndAMissingRequiredOneNamed)
{
    // Only the level_menu description loses these layers; every other resource passes through as
    // loaded.
    const Names removed = {"options -n", "options -r", "skip_ready"};
    LevelGame game;
    game.m_edits.push_back(
        {"rt_level_desc", [removed](const kq::resource_manager::ResourceID& id,
                                    std::shared_ptr<kq::resource_manager::BaseResource> loaded)
             -> std::shared_ptr<kq::resource_manager::BaseResource> {
             const auto layout = std::dynamic_pointer_cast<kq::base_game::LevelDesc>(loaded);
             if (!layout || id.m_name != "level_menu") {
                 return loaded;
             }
             // The edit works on a copy and returns it, leaving the loaded description as it was.
             auto edited = std::make_shared<kq::base_game::LevelDesc>(*layout);
             auto& items = edited->m_items;
             items.erase(std::remove_if(items.begin(), items.end(),
                                        [&](const kq::base_game::LevelDescItem& item) {
                                            return std::find(removed.begin(), removed.end(), item.m_name) !=
                                                   removed.end();
                                        }),
                         items.end());
             return edited;
         }});
    ASSERT_TRUE(game.start());
    // Without a skip the skip's layers are not needed, nor the options button.
    const auto level = std::make_shared<ProbeLevel>(game.m_screen, 0);
    EXPECT_EQ(level->m_level_menu->find("options -n"), nullptr);
    // The map button is still built without the options layers.
    EXPECT_NE(level->m_map_button, nullptr);
    // A level with 5 skip seconds needs skip_ready, so building it throws, and the message must
    // name that layer.
    try {
        ProbeLevel with_skip(game.m_screen, 5);
        ADD_FAILURE() << "a level menu without skip_ready was taken for a skip";
    } catch (const kq::Exception& e) {
        EXPECT_NE(e.message().format().find("skip_ready"), std::string::npos) << e.message().format();
    }
}
