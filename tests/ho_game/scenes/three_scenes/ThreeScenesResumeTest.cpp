#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/flow/play_through/EndToEnd.h"
#include "ho_game/levels/BaseHOLevelScreen.h"
#include "ho_game/levels/BaseItem.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/Ticket.h"
#include "ho_game/menus/TutorialPromtDialogScreen.h"
#include "ho_game/scenes/SceneScreens.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/MaskedControl.h"
#include "support/GameHarness.h"
#include "support/HOPlayer.h"

namespace {

using kq::ho_game::BaseHOLevelScreen;
using kq::test_support::Files;
using kq::test_support::GameHarness;
using kq::test_support::HOPlayer;
using Names = std::vector<std::string>;

Names checked_tickets(const BaseHOLevelScreen& level)
{
    Names names;
    for (const auto& [host, ticket] : level.m_tickets) {
        if (ticket->m_checked) {
            names.push_back(host);
        }
    }
    return names;
}

// Plays on by hand, declining the tickets phase's help offer, until the
// condition holds.
bool play_until(GameHarness& game, HOPlayer& player, const std::function<bool()>& done)
{
    return game.run_until(
        [&] {
            if (done()) {
                return true;
            }
            const auto& screens = game.screens_manager().screens();
            if (game.screens_manager().is_changing()) {
                return false;
            }
            if (std::dynamic_pointer_cast<kq::ho_game::TutorialPromtDialogScreen>(screens.front().screen)) {
                game.click(screens.front().screen->m_name + "/no -n");
                return false;
            }
            player.find_next() || player.check_next_ticket();
            return done();
        },
        120.0);
}

} // namespace

// The Garage closed in its tickets phase with two tickets checked, the
// chain pulled to its marker: a second run reopens it with those checked,
// the chain where it stood and the rest of the tickets visible, offers no
// help, and it is finished by hand.
TEST(ThreeScenesResume, TheGarageClosedInItsTicketsPhaseIsFinishedInASecondRun)
{
    Files files;
    Names checked;
    {
        GameHarness game;
        ASSERT_TRUE(kq::test_support::start_developer_chapter(game));
        const auto level = kq::test_support::open_level<kq::ho_game::GarageHOLevelScreen>(game, "level_garage");
        ASSERT_TRUE(level);
        HOPlayer player(game);
        ASSERT_TRUE(play_until(game, player, [&] { return checked_tickets(*level).size() == 2u; }));
        checked = checked_tickets(*level);
        game.run_for(1.5);
        game.close_window();
        files = kq::test_support::saved_profiles(game);
    }
    // In dependency order the weight's ticket waits for the switcher's.
    ASSERT_EQ(checked, (Names{"plug -t -c", "switcher -t"}));
    GameHarness game;
    ASSERT_TRUE(kq::test_support::continue_from(game, files));
    const auto level = kq::test_support::open_level<kq::ho_game::GarageHOLevelScreen>(game, "level_garage");
    ASSERT_TRUE(level);
    game.run_for(0.5);
    EXPECT_EQ(game.screens().front(), level->m_name);
    EXPECT_TRUE(level->m_layer_groups.empty());
    EXPECT_EQ(checked_tickets(*level), checked);
    const auto chain = level->find_animation("chain");
    EXPECT_FLOAT_EQ(chain->m_time, chain->m_animation->marker_time("chain"));
    EXPECT_TRUE(level->m_tickets.at("weight -t")->m_ticket_layer->m_visible);
    EXPECT_FALSE(level->m_tickets.at("particle_statue")->m_ticket_layer->m_visible);
    HOPlayer player(game);
    ASSERT_TRUE(player.finish());
    EXPECT_EQ(player.m_clicked, (Names{"ticket -3 -2 [weight -t]", "ticket -4 -3 [particle_statue]"}));
    ASSERT_TRUE(game.run_until([&] { return level->m_is_done; }, 3.0));
}

// The Underwater closed with part of its items found: a second run shows
// the rest to find, the found ones gone, and it is finished by hand.
TEST(ThreeScenesResume, TheUnderwaterClosedMidWayIsFinishedInASecondRun)
{
    Files files;
    Names found;
    int32_t left = 0;
    {
        GameHarness game;
        ASSERT_TRUE(kq::test_support::start_developer_chapter(game));
        const auto level = kq::test_support::open_level<kq::ho_game::UnderwaterHOLevelScreen>(game, "level_uw");
        ASSERT_TRUE(level);
        HOPlayer player(game);
        // The walkie-talkie is found as soon as its row shows: its ticket shows at once.
        const auto walkie = level->find_scene_layer("walkie-talkie -t");
        ASSERT_TRUE(play_until(game, player, [&] {
            const auto row = level->m_items_container->find_visible_item("walkie-talkie");
            if (level->m_revealed_ticket_hosts.empty() && row && row->m_remaining_count > 0 &&
                !game.screens_manager().is_changing() && game.screens().front() == level->m_name) {
                player.click_in_view(*walkie, walkie->m_name);
            }
            return level->m_found_item_layers.size() >= 12u && !level->m_revealed_ticket_hosts.empty();
        }));
        ASSERT_EQ(level->m_revealed_ticket_hosts, Names{"walkie-talkie -t"});
        EXPECT_TRUE(level->m_tickets.at("walkie-talkie -t")->m_ticket_layer->m_visible);
        found = level->m_found_item_layers;
        left = level->remaining_items_count();
        game.run_for(1.0);
        game.close_window();
        files = kq::test_support::saved_profiles(game);
    }
    GameHarness game;
    ASSERT_TRUE(kq::test_support::continue_from(game, files));
    const auto level = kq::test_support::open_level<kq::ho_game::UnderwaterHOLevelScreen>(game, "level_uw");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->m_found_item_layers, found);
    EXPECT_EQ(level->remaining_items_count(), left);
    for (const std::string& name : found) {
        EXPECT_FALSE(level->find_scene_layer(name)->m_visible) << name;
    }
    // Still before the tickets phase: none of them shows, the revealed one neither.
    EXPECT_EQ(level->m_revealed_ticket_hosts, Names{"walkie-talkie -t"});
    for (const auto& [host, ticket] : level->m_tickets) {
        EXPECT_FALSE(ticket->m_ticket_layer->m_visible) << host;
    }
    HOPlayer player(game);
    ASSERT_TRUE(player.finish());
    ASSERT_TRUE(game.run_until([&] { return level->m_is_done; }, 3.0));
}

// The Underwater closed in its tickets phase with the walkie-talkie's
// ticket checked: a second run reopens it with the rope lowered to its first
// stage and the other tickets visible (the scene hides its tickets after a
// restore only while a group remains), and it is finished by hand.
TEST(ThreeScenesResume, TheUnderwaterClosedInItsTicketsPhaseIsFinishedInASecondRun)
{
    Files files;
    {
        GameHarness game;
        ASSERT_TRUE(kq::test_support::start_developer_chapter(game));
        const auto level = kq::test_support::open_level<kq::ho_game::UnderwaterHOLevelScreen>(game, "level_uw");
        ASSERT_TRUE(level);
        HOPlayer player(game);
        ASSERT_TRUE(play_until(game, player, [&] { return checked_tickets(*level).size() == 1u; }));
        game.run_for(1.5);
        game.close_window();
        files = kq::test_support::saved_profiles(game);
    }
    GameHarness game;
    ASSERT_TRUE(kq::test_support::continue_from(game, files));
    const auto level = kq::test_support::open_level<kq::ho_game::UnderwaterHOLevelScreen>(game, "level_uw");
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->m_layer_groups.empty());
    EXPECT_EQ(checked_tickets(*level), Names{"walkie-talkie -t"});
    const auto chain = level->find_animation("chain");
    EXPECT_FLOAT_EQ(chain->m_time, chain->m_animation->marker_time("rope_0"));
    for (const char* host : {"hook -t", "rope -t", "chest -t"}) {
        EXPECT_TRUE(level->m_tickets.at(host)->m_ticket_layer->m_visible) << host;
    }
    HOPlayer player(game);
    ASSERT_TRUE(player.finish());
    EXPECT_EQ(player.m_clicked,
              (Names{"ticket -2 -1 [hook -t]", "ticket -3 -2 [rope -t]", "ticket -4 -3 [chest -t]"}));
    ASSERT_TRUE(game.run_until([&] { return level->m_is_done; }, 3.0));
}

// The Yacht from the developer chapter with its level job on a thread:
// the items, then the numbers, then its two tickets in order, and it ends.
TEST(ThreeScenesResume, TheYachtLoadedOnAJobThreadIsPlayedToItsEnd)
{
    GameHarness::Settings settings = kq::test_support::developer_settings();
    settings.job_runner = std::make_shared<kq::ho_game::ThreadJobRunner>();
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(settings, 60.0));
    {
        kq::test_support::ChangeLog log(game);
        game.game_screen().new_game(true);
        ASSERT_TRUE(kq::test_support::play_on(game, log));
    }
    const auto level = kq::test_support::open_level<kq::ho_game::YachtHOLevelScreen>(game, "level_yacht");
    ASSERT_TRUE(level);
    HOPlayer player(game);
    ASSERT_TRUE(player.finish());
    const auto numbers = std::find(player.m_clicked.begin(), player.m_clicked.end(), "number 1");
    ASSERT_NE(numbers, player.m_clicked.end());
    EXPECT_EQ(Names(numbers, player.m_clicked.end()),
              (Names{"number 1", "number 2", "number 3", "number 4", "number 5", "ticket -1 [anchor -t]",
                     "ticket -2 -1 [binoculars -t]"}));
    ASSERT_TRUE(game.run_until([&] { return level->m_is_done; }, 3.0));
}
