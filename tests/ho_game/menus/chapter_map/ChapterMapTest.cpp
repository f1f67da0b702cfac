#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "ChapterMapGame.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/menus/ChapterScreen.h"
#include "kq/Exception.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/ScreenEntry.h"
#include "kq/image/Image.h"
#include "kq/image/ImageType.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/sound_system/BaseSound2D.h"
#include "kq/user_interface/BaseControl.h"

// This program holds only harnessed games: the harness makes the process's
// music manager, in manual mode.

namespace {

using kq::ho_game::ChapterScreen;
using kq::test_support::GameHarness;
using kq::test_support::click_dialog;
using kq::test_support::Names;
using kq::test_support::recording;
using kq::test_support::Slots;
using kq::user_interface::BaseControl;

// The developer chapter's levels, in its script's order.
const Names developer_levels = {
    "level_uw",          "level_yacht_minigame", "level_yacht",      "level_la1",          "level_london",
    "level_london_photos", "level_round",        "level_colombia_2", "level_puzzle",       "level_diff_2",
    "level_diff_3",      "level_painting_halvard", "level_terminal", "level_garage",       "level_statue",
    "level_dna",         "dna_2_level",          "dna_3_level",      "level_painting",     "level_colombia_1",
    "level_fifteens",    "level_photos",         "level_castle_1",   "level_letter",       "level_castle_2",
    "level_diff_1",      "level_forest",         "level_coast",      "level_malta",        "level_malta_photos",
    "level_colombia_20_20", "pelmarin_letter",   "malta_letter",     "level_add1",         "level_add2",
    "level_add3",        "level_add4",
};

Slots story_slots(int chapter, int count = 5)
{
    Slots slots;
    for (int slot = 1; slot <= count; ++slot) {
        slots.emplace_back("level_" + std::to_string(chapter * 5 + slot), std::to_string(slot));
    }
    return slots;
}

Slots unnumbered(const Names& levels)
{
    Slots slots;
    for (const std::string& level : levels) {
        slots.emplace_back(level, "");
    }
    return slots;
}

std::string failure_of(const std::function<void()>& action)
{
    try {
        action();
    } catch (const kq::Exception& e) {
        return e.message().format();
    }
    return "no exception";
}

// The four digits the map's clock shows, as "MM:SS"; "?" for a place
// showing no digit or more than one.
std::string clock_text(const GameHarness& game, const std::string& map)
{
    std::string text;
    for (const char* place : {"m00", "m01", "s00", "s01"}) {
        const auto watches = game.find(map + "/" + place + "/watches");
        std::string shown;
        int visible = 0;
        for (const auto& digit : watches ? watches->children() : BaseControl::Children()) {
            if (digit->m_visible) {
                shown = digit->m_name.substr(digit->m_name.find('_') + 1);
                ++visible;
            }
        }
        text += visible == 1 ? shown : "?";
        if (std::string(place) == "m01") {
            text += ":";
        }
    }
    return text;
}

std::shared_ptr<kq::base_game::AnimationInstance> slot_animation(const ChapterScreen& map, const std::string& level)
{
    return map.find_animation(level);
}

const kq::base_game::LevelDescItem& item_of(const kq::base_game::LevelDesc& layout, const std::string& name)
{
    for (const auto& item : layout.m_items) {
        if (item.m_name == name) {
            return item;
        }
    }
    throw std::runtime_error("no layer " + name);
}

bool is_child_of(const BaseControl* child, const std::shared_ptr<BaseControl>& parent)
{
    return child != nullptr && parent && child->parent() == parent.get();
}

} // namespace

// Every generated map takes every slot of its kind; a map whose data lacks
// what a slot needs is refused, naming the layout and the layer.
TEST(ChapterMap, EveryGeneratedMapTakesItsSlotsAndBrokenDataIsNamed)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::map_settings()));
    const struct {
        std::string chapter;
        Slots slots;
    } maps[] = {
        {"chapter_0", story_slots(0)},
        {"chapter_1", story_slots(1)},
        {"chapter_2", story_slots(2)},
        {"chapter_3", story_slots(3)},
        {"chapter_4", story_slots(4)},
        {"universal_chapter", unnumbered(developer_levels)},
        {"freeplay_chapter_0", unnumbered({"level1", "level2", "level3", "level4", "level5", "level6", "level7",
                                           "level8", "level9", "level10", "level11"})},
        {"freeplay_chapter_1", unnumbered({"level12", "level13", "level14", "level15", "level16", "level17",
                                           "level18", "level19", "level20", "level21", "level22"})},
    };
    for (const auto& m : maps) {
        SCOPED_TRACE(m.chapter);
        const auto map = kq::test_support::build_map(game, m.chapter, m.slots);
        EXPECT_EQ(map->level_slots().size(), m.slots.size());
        EXPECT_EQ(map->m_width, 1024.0f);
        EXPECT_EQ(map->children().back()->m_name, "default_cursor_holder");
    }

    kq::ho_game::GameScreen& screen = game.game_screen();
    const struct {
        const char* name;
        std::function<void()> build;
        const char* message;
    } broken[] = {
        {"no levels layout", [&] { ChapterScreen(screen.context(), &screen, "chapter_9"); },
         "The chapter map chapter_9 needs the missing layout chapter_9_levels"},
        {"no such story slot",
         [&] { kq::test_support::build_map(game, "chapter_0", {{"level_6", "6"}}); },
         "The layout chapter_0_levels lacks the layer level6_img -n"},
        {"a developer level without its button",
         [&] { kq::test_support::build_map(game, "universal_chapter", {{"level_extra", ""}}); },
         "The layout universal_chapter lacks the layer level_extra_img -n"},
        {"a free-play level of the other page",
         [&] { kq::test_support::build_map(game, "freeplay_chapter_0", {{"level12", ""}}); },
         "The layout freeplay_chapter_0 lacks the layer level12_img -n"},
        {"a story slot on a page",
         [&] { kq::test_support::build_map(game, "freeplay_chapter_1", {{"level_1", "1"}}); },
         "The map freeplay_chapter_1 has no layout freeplay_chapter_1_levels for the story slot of level_1"},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(failure_of(b.build), b.message);
    }
}

// A story slot is closed until its level opens, open (its cover goes once
// the map is active again) until the level is done, then done: at once for a
// resumed chapter, played in otherwise; a second registration changes
// nothing. The open slot starts its level with the click.
TEST(ChapterMap, StorySlotsGoFromClosedToOpenToDone)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::map_settings()));
    auto& screen = recording(game);
    screen.m_is_relaxed_mode = false;
    screen.m_timer = 1800.0f;
    const auto map = kq::test_support::build_map(game, "chapter_0", story_slots(0, 3));
    const size_t children = map->children().size();
    map->add_level_slot("level_1", "1");
    EXPECT_EQ(map->children().size(), children);
    EXPECT_EQ(map->level_slots().size(), 3u);
    // As a resumed chapter's job applies its finished level, then opens.
    map->show_level_done("level_3", true);
    map->show_level_open("level_1");
    map->show_level_open("level_unknown");
    EXPECT_EQ(map->level_slots().size(), 2u);

    game.game_screen().m_chapter_screen = map;
    game.game_screen().show_chapter_map();
    game.step();
    const auto opening = slot_animation(*map, "level_1");
    ASSERT_TRUE(opening);
    EXPECT_FALSE(opening->m_is_playing);
    ASSERT_TRUE(game.settle());
    game.run_for(1.2);

    const auto button = [&](int slot) { return game.find("chapter_0/level" + std::to_string(slot) + "_img -n"); };
    const auto layer = [&](const std::string& name) { return game.find("chapter_0/" + name); };
    // Closed.
    EXPECT_FALSE(button(2)->m_enabled);
    EXPECT_TRUE(layer("level2_cover")->m_visible);
    EXPECT_EQ(layer("level2_cover")->world_color().a, 1.0f);
    EXPECT_FALSE(layer("level2_done")->m_visible);
    EXPECT_FALSE(layer("level2_img")->m_visible);
    EXPECT_FALSE(layer("level2_prev")->m_visible);
    EXPECT_EQ(slot_animation(*map, "level_2")->m_time, 0.0f);
    // Open: the button's place is the image place's, drawn where it was.
    EXPECT_TRUE(button(1)->m_enabled);
    EXPECT_EQ(opening->m_time, 1.0f);
    EXPECT_FALSE(layer("level1_cover")->m_visible);
    EXPECT_FALSE(layer("level1_done")->m_visible);
    EXPECT_EQ(button(1)->local_transform().e41, 60.0f);
    EXPECT_EQ(button(1)->local_transform().e42, 300.0f);
    EXPECT_EQ(map->previous_child(layer("level1_img").get()), layer("level1_img -r"));
    // Done at once: the done mark carries the preview and the pin top.
    const auto done = layer("level3_done");
    EXPECT_FALSE(button(3)->m_enabled);
    EXPECT_TRUE(done->m_visible);
    EXPECT_EQ(done->world_color().a, 1.0f);
    EXPECT_FALSE(layer("level3_cover")->m_visible);
    EXPECT_EQ(slot_animation(*map, "level_3")->m_time, 2.0f);
    const auto preview = game.find("chapter_0/level3_done/level3_prev");
    EXPECT_TRUE(is_child_of(preview.get(), done));
    EXPECT_EQ(preview->local_transform().e41, 14.0f);
    EXPECT_TRUE(is_child_of(game.find("chapter_0/level3_pintop").get(), done));

    game.take_sounds();
    ASSERT_TRUE(game.click("chapter_0/level1_img -n"));
    EXPECT_EQ(screen.m_requests, Names{"start_level level_1"});
    EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});

    // Played in: posed at "appear" now, on to "default_end" once the map is
    // active again (after the level, in the game).
    map->show_level_done("level_1", false);
    EXPECT_EQ(opening->m_time, 1.0f);
    EXPECT_FALSE(opening->m_is_playing);
    EXPECT_FALSE(button(1)->m_enabled);
    EXPECT_EQ(map->level_slots().count("level_1"), 0u);
    game.run_for(0.5);
    EXPECT_FALSE(layer("level1_done")->m_visible);
    ASSERT_TRUE(kq::test_support::cover_and_uncover(game));
    game.run_for(1.2);
    EXPECT_EQ(opening->m_time, 2.0f);
    EXPECT_TRUE(layer("level1_done")->m_visible);
    EXPECT_EQ(layer("level1_done")->world_color().a, 1.0f);
    // A level without a slot is left alone.
    map->show_level_done("level_1", true);
    map->show_record("level_1", 10.0f, true);
    EXPECT_EQ(map->level_slots().size(), 1u);
}

// The developer chapter's slots are its buttons: closed until opened, then
// they start their level.
TEST(ChapterMap, DeveloperSlotsAreTheChaptersButtons)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::map_settings()));
    auto& screen = recording(game);
    const auto map = kq::test_support::build_map(game, "universal_chapter", unnumbered(developer_levels));
    for (const std::string& level : developer_levels) {
        ASSERT_EQ(map->level_slots().at(level)->m_name, level + " -b");
        EXPECT_FALSE(map->level_slots().at(level)->m_enabled) << level;
        map->show_level_open(level);
    }
    ASSERT_TRUE(kq::test_support::show_map(game, map));
    game.take_sounds();
    ASSERT_TRUE(game.click("universal_chapter/level_add4 -b"));
    ASSERT_TRUE(game.click("universal_chapter/level_uw -b"));
    EXPECT_EQ(screen.m_requests, (Names{"start_level level_add4", "start_level level_uw"}));
    EXPECT_EQ(game.take_sounds(), (Names{"button_0.ogg", "button_0.ogg"}));
}

// A level left unfinished shows what is left, at most 99; 0 hides the
// counter, 1 takes the word without its s.
TEST(ChapterMap, ObjectCountersShowWhatIsLeftUpTo99)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::map_settings()));
    auto& screen = recording(game);
    const auto map = kq::test_support::build_map(game, "chapter_0", story_slots(0, 1));
    ASSERT_TRUE(kq::test_support::show_map(game, map));
    const auto counter = game.find("chapter_0/label_dummy");
    ASSERT_TRUE(counter);
    EXPECT_FALSE(counter->m_visible);
    EXPECT_EQ(counter->local_transform().e41, 105.0f);
    EXPECT_EQ(counter->local_transform().e42, 255.0f);
    EXPECT_EQ(counter->m_width, 110.0f);

    const struct {
        int32_t remaining;
        Names shown;
        bool without_s;
    } cases[] = {
        {0, {}, true},
        {1, {"00 -n", "1 -n"}, true},
        {7, {"00 -n", "7 -n"}, false},
        {12, {"10 -n", "2 -n"}, false},
        {35, {"30 -n", "5 -n"}, false},
        {99, {"9 -n", "90 -n"}, false},
        {150, {"9 -n", "90 -n"}, false},
        {0, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remaining);
        screen.m_counts["level_1"] = c.remaining;
        map->on_show_begin();
        EXPECT_EQ(counter->m_visible, c.remaining > 0);
        Names shown;
        for (const auto& layer : counter->children()) {
            if (layer->m_visible && layer->m_name.find("-n") != std::string::npos) {
                shown.push_back(layer->m_name);
            }
        }
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(game.find("chapter_0/label_dummy/without_s")->m_visible, c.without_s);
        if (c.remaining > 0) {
            EXPECT_EQ(map->children().back(), counter);
        }
    }
}

// The clock shows the countdown's whole seconds, from 00:00 up to 99:59;
// a countdown at or below 0 raises the time-up dialog while levels remain,
// and the restart is asked for once the dialog is closed.
TEST(ChapterMap, TheClockShowsTheCountdownAndTimeUpRestartsOnceClosed)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::map_settings()));
    auto& screen = recording(game);
    screen.m_is_relaxed_mode = false;
    screen.m_timer = 1800.5f;
    const auto map = kq::test_support::build_map(game, "chapter_0", story_slots(0, 2));
    ASSERT_TRUE(kq::test_support::show_map(game, map));
    EXPECT_EQ(clock_text(game, "chapter_0"), "30:00");
    EXPECT_TRUE(screen.m_is_timer_running);

    const struct {
        float seconds;
        const char* shown;
    } cases[] = {
        {75.9f, "01:15"},
        {599.99f, "09:59"},
        {5999.5f, "99:59"},
        // The developer chapter's countdown.
        {7200.0f, "99:59"},
        {std::numeric_limits<float>::infinity(), "00:00"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        screen.m_timer = c.seconds;
        game.step();
        EXPECT_EQ(clock_text(game, "chapter_0"), c.shown);
        EXPECT_EQ(game.screens().front(), "chapter_0");
    }

    screen.m_timer = -0.5f;
    game.step();
    EXPECT_EQ(clock_text(game, "chapter_0"), "00:00");
    EXPECT_EQ(game.screens().front(), click_dialog);
    EXPECT_FALSE(screen.m_is_timer_running);
    ASSERT_TRUE(game.settle());
    EXPECT_TRUE(screen.m_requests.empty());
    // The game's restart would replace the map; this one has a new countdown.
    screen.m_timer = 100.0f;
    game.click_at(512, 384);
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(screen.m_requests, Names{"restart_chapter"});
    EXPECT_EQ(game.screens().front(), "chapter_0");

    // No level left: no time-up, however the countdown stands.
    map->show_level_done("level_1", true);
    map->show_level_done("level_2", true);
    screen.m_timer = -10.0f;
    game.run_for(0.2);
    EXPECT_EQ(game.screens().front(), "chapter_0");
    EXPECT_EQ(clock_text(game, "chapter_0"), "00:00");

    // Relaxed: the countdown stands still and never runs out.
    map->add_level_slot("level_3", "3");
    screen.m_is_relaxed_mode = true;
    for (const float seconds : {754.0f, 0.0f, -3.0f}) {
        screen.m_timer = seconds;
        game.run_for(0.5);
        EXPECT_EQ(screen.m_timer, seconds);
        EXPECT_EQ(game.screens().front(), "chapter_0");
    }
    screen.m_timer = 754.0f;
    game.step();
    EXPECT_EQ(clock_text(game, "chapter_0"), "12:34");
    EXPECT_EQ(screen.m_requests, Names{"restart_chapter"});
}

// A timed map pauses when the window goes to the background and runs its
// ambient animation; a relaxed one does neither.
TEST(ChapterMap, ATimedMapPausesWithTheWindowAwayARelaxedOneDoesNot)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::map_settings()));
    auto& screen = recording(game);
    for (const bool relaxed : {false, true}) {
        SCOPED_TRACE(relaxed ? "relaxed" : "timed");
        screen.m_is_relaxed_mode = relaxed;
        screen.m_timer = relaxed ? 0.0f : 1000.0f;
        const auto map = kq::test_support::build_map(game, "chapter_1", story_slots(1, 2));
        ASSERT_TRUE(kq::test_support::show_map(game, map));
        const auto particles = map->find_animation("map_particle1");
        EXPECT_EQ(bool(particles), !relaxed);

        game.deactivate();
        game.step();
        if (relaxed) {
            game.run_for(0.5);
            EXPECT_EQ(game.screens().front(), "chapter_1");
            EXPECT_TRUE(screen.m_is_timer_running);
        } else {
            EXPECT_EQ(game.screens().front(), "Pause Screen");
            EXPECT_FALSE(screen.m_is_timer_running);
            ASSERT_TRUE(game.settle());
            game.run_for(0.5);
            EXPECT_EQ(game.screens().front(), "Pause Screen");
            // The ambient animation goes round and round.
            game.run_for(2.5);
            EXPECT_TRUE(particles->m_is_playing);
        }
        game.activate();
        ASSERT_TRUE(game.settle());
        EXPECT_EQ(game.screens().front(), "chapter_1");
        EXPECT_TRUE(screen.m_is_timer_running);
        EXPECT_EQ(game.screens().size(), 2u);
    }
}

// A map that shows with no level left queues the chapter's completion once:
// the dialog, then the request for the next chapter once it is closed;
// showing the map again queues nothing.
TEST(ChapterMap, ChapterCompleteIsQueuedOnceAndFinishWaitsForTheDialog)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::map_settings()));
    auto& screen = recording(game);
    screen.m_is_relaxed_mode = false;
    screen.m_timer = 600.0f;
    const auto map = kq::test_support::build_map(game, "chapter_2", story_slots(2, 2));
    map->show_level_done("level_11", true);
    map->show_level_done("level_12", true);
    ASSERT_TRUE(kq::test_support::show_map(game, map));
    game.step();
    EXPECT_EQ(game.screens().front(), click_dialog);
    ASSERT_TRUE(game.settle());
    EXPECT_TRUE(screen.m_requests.empty());
    game.click_at(512, 384);
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(screen.m_requests, Names{"finish_chapter"});
    EXPECT_EQ(game.screens().front(), "chapter_2");

    ASSERT_TRUE(kq::test_support::cover_and_uncover(game));
    game.run_for(0.3);
    EXPECT_EQ(game.screens().front(), "chapter_2");
    EXPECT_EQ(screen.m_requests, Names{"finish_chapter"});
}

// The main menu button asks for the main menu; the journal slides in and
// its map button slides it out; each plays the click at the effects volume; the
// rollover follows the pointer.
TEST(ChapterMap, TheButtonsPlayTheClickAndDoWhatTheySay)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::map_settings()));
    auto& screen = recording(game);
    const auto map = kq::test_support::build_map(game, "chapter_3", story_slots(3, 1));
    ASSERT_TRUE(kq::test_support::show_map(game, map));
    EXPECT_EQ(game.cursor(), "default.cur");
    game.take_sounds();

    const auto rollover = game.find("chapter_3/main_menu -r");
    ASSERT_TRUE(game.hover("chapter_3/main_menu -n"));
    game.run_for(0.5);
    EXPECT_EQ(rollover->world_color().a, 1.0f);
    ASSERT_TRUE(game.hover("chapter_3/title"));
    game.run_for(0.5);
    EXPECT_EQ(rollover->world_color().a, 0.0f);

    // At the player's effects volume, silent at 0.
    kq::base_game::effects_volume() = 0.0f;
    ASSERT_TRUE(game.click("chapter_3/main_menu -n"));
    kq::base_game::effects_volume() = 1.0f;
    EXPECT_EQ(screen.m_requests, Names{"return_to_main_menu"});
    EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
    EXPECT_EQ(kq::base_game::find_sound_2d("button_0.ogg")->volume(), 0.0f);

    ASSERT_TRUE(game.click("chapter_3/journal -n"));
    EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
    EXPECT_EQ(game.screens().front(), "Journal");
    EXPECT_EQ(game.screens_manager().screens().front().type, kq::base_game::sat_slide);
    EXPECT_EQ(game.cursor(), "default.cur");
    ASSERT_TRUE(game.settle());
    ASSERT_TRUE(game.click("Journal/map_menu -n"));
    EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.screens().front(), "chapter_3");
    EXPECT_EQ(screen.m_requests, Names{"return_to_main_menu"});
}

// One frame of a fresh "chapter_0" at 30:00, its first level open: composed
// from the generated layouts and textures. The open slot shows its button,
// the others their covers; places, done marks, rollovers and counters do
// not show; the particle of the moment does; each clock place shows its digit.
TEST(ChapterMap, AFreshChapterMapDrawsAsGenerated)
{
    GameHarness game;
    ASSERT_TRUE(
        game.start_at_main_menu(kq::test_support::map_settings({{"config", "system.custom_cursors", "false"}})));
    auto& screen = recording(game);
    screen.m_is_relaxed_mode = false;
    screen.m_timer = 1800.5f;
    const auto map = kq::test_support::build_map(game, "chapter_0", story_slots(0));
    map->show_level_open("level_1");
    ASSERT_TRUE(kq::test_support::show_map(game, map));
    game.run_for(1.2);
    screen.m_timer = 1800.5f;
    game.step();
    ASSERT_EQ(clock_text(game, "chapter_0"), "30:00");

    const auto chapter = kq::base_game::get_level_desc("chapter_0");
    const auto levels = kq::base_game::get_level_desc("chapter_0_levels");
    const auto numbers = kq::base_game::get_level_desc("menu_numbers");
    ASSERT_TRUE(chapter && levels && numbers);
    kq::test_support::Picture expected{1024, 768, std::vector<uint32_t>(1024 * 768, 0xFF000000u)};
    int particles = 0;
    for (const auto& item : chapter->m_items) {
        const std::string& name = item.m_name;
        const auto ends_with = [&name](const std::string& end) {
            return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
        };
        if (name.rfind("particle_", 0) == 0) {
            if (game.find("chapter_0/" + name)->m_visible) {
                ++particles;
                kq::test_support::paint_layer(expected, item);
            }
        } else if (ends_with("_img")) {
            kq::test_support::paint_layer(expected, item_of(*levels, name + " -n"));
        } else if (name == "level1_cover" || ends_with("_prev") || ends_with("_done") || ends_with("_pintop") ||
                   ends_with(" -r")) {
            continue;
        } else {
            kq::test_support::paint_layer(expected, item);
        }
        if (name == "m00" || name == "m01" || name == "s00" || name == "s01") {
            kq::test_support::paint_layer(expected, item_of(*numbers, name == "m00" ? "digit_3" : "digit_0"),
                                          item.m_bounds.min.x, item.m_bounds.min.y);
        }
    }
    EXPECT_EQ(particles, 1);
    game.expect_same_picture(expected, "fresh chapter_0");
}
