#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/flow/play_through/EndToEnd.h"
#include "ho_game/levels/Ticket.h"
#include "ho_game/menus/LevelRecordScreen.h"
#include "ho_game/scenes/SceneScreens.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"

using kq::ho_game::BaseHOLevelScreen;
using kq::test_support::ChangeLog;
using kq::test_support::Files;
using kq::test_support::GameHarness;
using kq::test_support::HOPlayer;
using kq::test_support::continue_from;
using kq::test_support::is_complete;
using kq::test_support::open_level;
using kq::test_support::play_on;
using kq::test_support::saved_profiles;
using kq::test_support::start_developer_chapter;
using kq::test_support::top_screen;

namespace {

// Finds every listed item and tool of the groups there are now, and the
// ones that come in while they last, up to the group named.
bool find_all(GameHarness& game, const std::string& up_to = "")
{
    HOPlayer player(game);
    for (int steps = 0; steps < 2000; ++steps) {
        const auto shown = player.level();
        if (shown && !shown->m_layer_groups.empty() && shown->m_layer_groups.front().m_name == up_to) {
            return true;
        }
        if (player.find_next()) {
            continue;
        }
        if (::testing::Test::HasFailure()) {
            return false;
        }
        const auto level = player.level();
        if (level && level->m_layer_groups.empty()) {
            return true;
        }
        game.step(0.05);
    }
    return false;
}

// The player clicks the ticket on the host.
bool check(GameHarness& game, BaseHOLevelScreen& level, const std::string& host)
{
    const auto found = level.m_tickets.find(host);
    if (found == level.m_tickets.end()) {
        ADD_FAILURE() << "no ticket on " << host;
        return false;
    }
    const auto& layer = found->second->m_ticket_layer;
    if (!game.run_until([&] { return level.m_layer_groups.empty() && layer->m_visible && layer->m_enabled; }, 5.0)) {
        ADD_FAILURE() << "the ticket on " << host << " never showed";
        return false;
    }
    game.run_for(0.5, 0.05);
    HOPlayer player(game);
    return player.click_in_view(*found->second->m_ticket_layer, found->second->m_ticket_layer->m_name) &&
           found->second->m_checked;
}

// The rest of the level played as a person plays it, its dialog a second
// after the last find or check, then the map with the level done.
void finish_to_map(GameHarness& game, const std::string& name, const std::string& key)
{
    HOPlayer player(game);
    ASSERT_TRUE(player.finish(120.0));
    const auto level = player.level();
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->m_layer_groups.empty());
    for (const auto& [host, ticket] : level->m_tickets) {
        EXPECT_TRUE(ticket->m_checked) << host;
    }
    ChangeLog log(game);
    ASSERT_TRUE(play_on(game, log));
    EXPECT_EQ(top_screen(game)->m_name, "universal_chapter");
    EXPECT_TRUE(is_complete(game.game_screen(), name, key));
}

// The level left by its map button, back on the map.
bool back_to_map(GameHarness& game)
{
    if (!game.click(game.screens().front() + "/map_menu -n")) {
        return false;
    }
    ChangeLog log(game);
    return play_on(game, log) && top_screen(game)->m_name == "universal_chapter";
}

GameHarness::Settings threaded_developer_settings()
{
    GameHarness::Settings settings = kq::test_support::developer_settings();
    settings.job_runner = std::make_shared<kq::ho_game::ThreadJobRunner>();
    return settings;
}

} // namespace

// Every scene from the developer chapter, played to its end by a person:
// every item found, the tickets in their dependency order (the key's once
// the monkey brings it), the dialog, the map with the level done and the
// profile on disk; the fire scene once more with its job on a thread.
TEST(ColombiaCoastPlay, EachSceneEndsFromTheDeveloperChapter)
{
    GameHarness game;
    ASSERT_TRUE(start_developer_chapter(game));
    const struct
    {
        const char* level;
        const char* key;
        const char* music;
    } scenes[] = {
        {"level_colombia_1", "ho_level_4", "colombia_0.ogg"},
        {"level_colombia_2", "ho_level_5", "forest_0.ogg"},
        {"level_colombia_20_20", "ho_level_5", "forest_0.ogg"},
        {"level_coast", "ho_level_coast", "coast_0.ogg"},
    };
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.level);
        const auto level = open_level<BaseHOLevelScreen>(game, scene.level);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->m_level_key, scene.key);
        EXPECT_EQ(game.music().front(), scene.music);
        const int saves = kq::test_support::counting(game).m_saves;
        finish_to_map(game, scene.level, scene.key);
        EXPECT_GT(kq::test_support::counting(game).m_saves, saves);
    }
}

TEST(ColombiaCoastPlay, TheFireSceneEndsWithItsJobOnAThread)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(threaded_developer_settings(), 60.0));
    ChangeLog log(game);
    game.game_screen().new_game(true);
    ASSERT_TRUE(play_on(game, log));
    const auto level = open_level<kq::ho_game::Colombia1HOLevelScreen>(game, "level_colombia_1");
    ASSERT_TRUE(level);
    finish_to_map(game, "level_colombia_1", "ho_level_4");
}

// Each scene left part-way and the game closed; the next run over the same
// folder shows it as it was left and plays it to its end.
TEST(ColombiaCoastPlay, ScenesLeftPartWayComeBackAsTheyWereLeft)
{
    Files files;
    size_t birds_left = 0;
    {
        GameHarness game;
        ASSERT_TRUE(start_developer_chapter(game));
        {
            SCOPED_TRACE("fire after the loupe");
            const auto level = open_level<kq::ho_game::Colombia1HOLevelScreen>(game, "level_colombia_1");
            ASSERT_TRUE(level);
            ASSERT_TRUE(find_all(game));
            game.run_for(0.5, 0.05);
            ASSERT_TRUE(check(game, *level, "loupe -t"));
            game.run_for(0.5, 0.05);
        }
        ASSERT_TRUE(back_to_map(game));
        {
            SCOPED_TRACE("manuscripts");
            const auto level = open_level<kq::ho_game::Colombia2HOLevelScreen>(game, "level_colombia_2");
            ASSERT_TRUE(level);
            ASSERT_TRUE(find_all(game, "manuscript"));
            game.run_for(0.5, 0.05);
            ASSERT_FALSE(level->m_layer_groups.empty());
            EXPECT_EQ(level->m_layer_groups.front().m_name, "manuscript");
        }
        ASSERT_TRUE(back_to_map(game));
        {
            SCOPED_TRACE("birds half found");
            const auto level = open_level<kq::ho_game::Colombia3HOLevelScreen>(game, "level_colombia_20_20");
            ASSERT_TRUE(level);
            HOPlayer player(game);
            const size_t half = level->m_layer_groups.front().m_layers.size() / 2;
            for (size_t i = 0; i < half; ++i) {
                ASSERT_TRUE(player.find_next());
            }
            birds_left = level->m_layer_groups.front().m_layers.size();
        }
        ASSERT_TRUE(back_to_map(game));
        {
            SCOPED_TRACE("coast after the net");
            const auto level = open_level<kq::ho_game::CoastHOLevelScreen>(game, "level_coast");
            ASSERT_TRUE(level);
            ASSERT_TRUE(find_all(game));
            game.run_for(0.5, 0.05);
            ASSERT_TRUE(check(game, *level, "particle_net"));
            game.run_for(2.0, 0.05);
        }
        game.close_window();
        files = saved_profiles(game);
    }
    GameHarness game;
    ASSERT_TRUE(continue_from(game, files));
    {
        SCOPED_TRACE("fire after the loupe");
        const auto level = open_level<kq::ho_game::Colombia1HOLevelScreen>(game, "level_colombia_1");
        ASSERT_TRUE(level);
        // The monkey stands at its end, 3 s in.
        const auto monkey = level->find_animation("monkey");
        ASSERT_TRUE(monkey);
        EXPECT_FLOAT_EQ(monkey->m_time, 3.0f);
        EXPECT_FALSE(monkey->m_is_playing);
        EXPECT_TRUE(level->m_scene_layers->find("key")->m_visible);
        EXPECT_TRUE(level->m_tickets.at("key")->m_ticket_layer->m_visible);
        EXPECT_TRUE(level->m_tickets.at("loupe -t")->m_checked);
        EXPECT_FALSE(level->find_animation("level4_monkey_particles")->m_is_playing);
        game.run_for(2.5, 0.05);
        EXPECT_TRUE(level->find_animation("fire_smoke")->m_is_playing);
        EXPECT_GT(level->find_animation("fire_smoke")->m_time, 0.0f);
        finish_to_map(game, "level_colombia_1", "ho_level_4");
    }
    {
        SCOPED_TRACE("manuscripts");
        const auto level = open_level<kq::ho_game::Colombia2HOLevelScreen>(game, "level_colombia_2");
        ASSERT_TRUE(level);
        ASSERT_EQ(level->m_layer_groups.size(), 1u);
        EXPECT_EQ(level->m_layer_groups.front().m_name, "manuscript");
        finish_to_map(game, "level_colombia_2", "ho_level_5");
    }
    {
        SCOPED_TRACE("birds half found");
        const auto level = open_level<kq::ho_game::Colombia3HOLevelScreen>(game, "level_colombia_20_20");
        ASSERT_TRUE(level);
        ASSERT_EQ(level->m_layer_groups.size(), 1u);
        EXPECT_EQ(level->m_layer_groups.front().m_layers.size(), birds_left);
        finish_to_map(game, "level_colombia_20_20", "ho_level_5");
    }
    {
        SCOPED_TRACE("coast after the net");
        const auto level = open_level<kq::ho_game::CoastHOLevelScreen>(game, "level_coast");
        ASSERT_TRUE(level);
        const auto chain = level->find_animation("chain");
        ASSERT_TRUE(chain && chain->m_animation);
        EXPECT_FLOAT_EQ(chain->m_time, 1.0f);
        EXPECT_FALSE(chain->m_is_playing);
        EXPECT_TRUE(level->m_tickets.at("particle_net")->m_checked);
        EXPECT_FALSE(level->m_tickets.at("bottle -t")->m_checked);
        finish_to_map(game, "level_coast", "ho_level_coast");
    }
}

// Free play from the pages: each scene has no ticket and no second group,
// and ends with the record dialog, back on its page.
TEST(ColombiaCoastPlay, FreePlayScenesEndWithTheRecordDialog)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings()));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    screen.m_is_freeplay_mode_available = true;
    screen.start_freeplay();
    ASSERT_TRUE(play_on(game, log));
    const struct
    {
        const char* page;
        const char* level;
    } visits[] = {{"freeplay_chapter_0", "level8"},
                  {"freeplay_chapter_0", "level9"},
                  {"freeplay_chapter_0", "level10"},
                  {"freeplay_chapter_1", "level20"}};
    for (const auto& visit : visits) {
        SCOPED_TRACE(visit.level);
        if (top_screen(game)->m_name != visit.page) {
            ASSERT_TRUE(game.click(top_screen(game)->m_name + "/more -n"));
            ASSERT_TRUE(play_on(game, log));
        }
        ASSERT_EQ(top_screen(game)->m_name, visit.page);
        ASSERT_TRUE(game.click(std::string(visit.page) + "/" + visit.level + "_img -n"));
        ASSERT_TRUE(play_on(game, log));
        const auto level = std::dynamic_pointer_cast<BaseHOLevelScreen>(top_screen(game));
        ASSERT_TRUE(level);
        EXPECT_TRUE(level->m_tickets.empty());
        ASSERT_EQ(level->m_layer_groups.size(), 1u);
        HOPlayer player(game);
        ASSERT_TRUE(player.finish(120.0));
        ASSERT_TRUE(play_on(game, log));
        ASSERT_TRUE(kq::test_support::step_until(
            game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 5.0));
        EXPECT_TRUE(std::dynamic_pointer_cast<kq::ho_game::LevelRecordScreen>(top_screen(game)));
        EXPECT_EQ(screen.m_level_timings.count(visit.level), 1u);
        ASSERT_TRUE(play_on(game, log));
        EXPECT_EQ(top_screen(game)->m_name, visit.page);
    }
}

namespace {

// Opens the story level by a click on its map slot and plays each of its
// screens back to the map. The scene, the first, ends as a person plays it:
// its dialog comes a second after the last find or check, not before.
bool play_story_level(GameHarness& game, ChangeLog& log, const std::string& level, int screens)
{
    if (!kq::test_support::open_slot(game, log, level)) {
        return false;
    }
    const auto scene = std::dynamic_pointer_cast<BaseHOLevelScreen>(top_screen(game));
    if (!scene) {
        ADD_FAILURE() << "no scene on top but " << game.screens().front();
        return false;
    }
    HOPlayer player(game);
    if (!player.finish(120.0)) {
        return false;
    }
    game.run_for(0.8);
    EXPECT_EQ(game.screens().front(), scene->m_name) << "the dialog came early";
    if (!kq::test_support::step_until(
            game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 0.4)) {
        ADD_FAILURE() << "no dialog a second after the end; top: " << game.screens().front();
        return false;
    }
    for (int n = 1; n < screens; ++n) {
        if (!play_on(game, log) || !kq::test_support::finish_top_level(game)) {
            return false;
        }
    }
    return play_on(game, log);
}

} // namespace

// The story, from the chapter maps of a player whose earlier levels are
// done: the manuscripts, the birds and the fire in chapter 1 (each with the
// screen that follows it), the coast in chapter 4, each opened from its slot
// and back on its map with the level done and the profile saved on disk.
TEST(ColombiaCoastPlay, EachStorySlotPlaysThroughItsScreens)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings()));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    screen.m_is_relaxed_mode = true;
    screen.m_current_chapter_name = "chapter_1";
    screen.m_complete_levels = {{"level_6", "painting_level_1"}, {"level_7", "photos_level_0"}};
    screen.continue_game();
    ASSERT_TRUE(play_on(game, log));
    ASSERT_EQ(top_screen(game)->m_name, "chapter_1");
    const struct
    {
        const char* level;
        const char* key;
        int screens;
    } chapter_1[] = {{"level_8", "ho_level_5", 2}, {"level_9", "ho_level_5", 1}, {"level_10", "ho_level_4", 2}};
    for (const auto& visit : chapter_1) {
        SCOPED_TRACE(visit.level);
        const int saves = screen.m_saves;
        const Files before = saved_profiles(game);
        ASSERT_TRUE(play_story_level(game, log, visit.level, visit.screens));
        EXPECT_TRUE(is_complete(screen, visit.level, visit.key));
        EXPECT_GT(screen.m_saves, saves);
        EXPECT_NE(saved_profiles(game), before);
    }
}

TEST(ColombiaCoastPlay, TheCoastStorySlotPlaysThroughItsScreens)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings()));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    screen.m_is_relaxed_mode = true;
    screen.m_current_chapter_name = "chapter_4";
    screen.m_complete_levels = {{"level_21", "ho_level_underwater"}};
    screen.continue_game();
    ASSERT_TRUE(play_on(game, log));
    ASSERT_EQ(top_screen(game)->m_name, "chapter_4");
    const Files before = saved_profiles(game);
    ASSERT_TRUE(play_story_level(game, log, "level_22", 2));
    EXPECT_TRUE(is_complete(screen, "level_22", "ho_level_coast"));
    EXPECT_NE(saved_profiles(game), before);
    EXPECT_EQ(top_screen(game)->m_name, "chapter_4");
}
