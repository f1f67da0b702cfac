#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ho_game/flow/ChapterScript.h"
#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/flow/play_through/PlayThroughGame.h"
#include "ho_game/levels/BasePhotosLevelScreen.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface_pc/Window.h"
#include "support/ControlLookup.h"
#include "support/ResidentMemory.h"

// This program holds only harnessed games: the harness makes the process's
// music manager, in manual mode.
//
// One game, never started again, takes every way a player has, and reports
// the memory it holds at the main menu at rest, sampled as the soak samples,
// on its trips home and at its end. Once every resource that stays cached
// for the whole game has been opened, that is the most a long single game
// holds at rest: the long soak is read against it. The figures are reported,
// not judged: they differ under the sanitizers, which also keep the heap's
// own figures to themselves.

namespace {

using kq::test_support::ChangeLog;
using kq::test_support::GameHarness;
using kq::test_support::LevelProgress;
using kq::test_support::Names;
using kq::test_support::is_settled;
using kq::test_support::top_screen;

// Waits out a load on the loading thread too.
bool on_top_at_rest(GameHarness& game, ChangeLog& log, const std::string& screen)
{
    return game.run_until(
        [&] {
            log.observe();
            return top_screen(game)->m_name == screen && is_settled(game);
        },
        10.0);
}

// Clicks the button on the screen on top, waits for the screen it opens,
// then clicks the way out (each click waiting for the screen it leads to).
bool open_and_leave(GameHarness& game, ChangeLog& log, const std::string& button, const std::string& opened,
                    const std::vector<std::pair<std::string, std::string>>& way_out)
{
    if (!game.click(top_screen(game)->m_name + "/" + button) || !on_top_at_rest(game, log, opened)) {
        return false;
    }
    for (const auto& [click, next] : way_out) {
        if (!game.click(click) || !on_top_at_rest(game, log, next)) {
            return false;
        }
    }
    return true;
}

// Every page of the help on top, then closed back to `from`.
bool page_through_help(GameHarness& game, ChangeLog& log, const std::string& from)
{
    for (int page = 0; page < 20; ++page) {
        const auto next = game.find("Help Screen/next -n");
        if (!next || !next->m_visible || !next->m_enabled) {
            break;
        }
        if (!game.click("Help Screen/next -n") || !on_top_at_rest(game, log, "Help Screen")) {
            return false;
        }
    }
    return game.click("Help Screen/close -n") && on_top_at_rest(game, log, from);
}

// What the main menu's buttons open: the options, the help, the players
// (a new player's name box, a name that is taken, the question before a
// player is deleted answered no, the player chosen again) and the quit
// question answered no.
bool tour_the_main_menu(GameHarness& game, ChangeLog& log)
{
    const std::string menu = "Main Menu";
    if (!open_and_leave(game, log, "options -n", "Options", {{"Options/close -b", menu}}) ||
        !open_and_leave(game, log, "help -n", "Help Screen", {}) || !page_through_help(game, log, menu) ||
        !open_and_leave(game, log, "change_profile -b", "Profiles", {{"Profiles/create -n", "Create New Profile"}})) {
        return false;
    }
    const auto not_on_top = [&](const std::string& screen) {
        return game.run_until(
            [&] {
                log.observe();
                return top_screen(game)->m_name != screen && is_settled(game);
            },
            10.0);
    };
    game.type(L"Player");
    game.key(kq::user_interface::uim_return);
    if (!not_on_top("Create New Profile") || !game.click(top_screen(game)->m_name + "/ok -n") ||
        !on_top_at_rest(game, log, "Create New Profile")) {
        return false;
    }
    game.key(kq::user_interface::uim_escape);
    if (!on_top_at_rest(game, log, "Profiles") || !game.click("Profiles/cell/delete -n") ||
        !not_on_top("Profiles") || !game.click(top_screen(game)->m_name + "/no -n") ||
        !on_top_at_rest(game, log, "Profiles") || !game.click("Profiles/cell/name") ||
        !on_top_at_rest(game, log, menu)) {
        return false;
    }
    return open_and_leave(game, log, "quit_game -n", "Yes No Cancel Dialog", {{"Yes No Cancel Dialog/no -n", menu}});
}

// The main menu's start, answered: a new relaxed game ("no" to the timed
// one), or on with the game under way ("yes").
bool start_from_the_main_menu(GameHarness& game, ChangeLog& log, const std::string& answer)
{
    // The answer is handed on once the question has gone: the menu stays on top a little longer.
    return game.click("Main Menu/start_game -n") && on_top_at_rest(game, log, "Yes No Cancel Dialog") &&
           game.click("Yes No Cancel Dialog/" + answer + " -n") &&
           game.run_until(
               [&] {
                   log.observe();
                   return top_screen(game)->m_name != "Main Menu";
               },
               5.0);
}

// Clicks where a hidden-object scene has nothing to find until each
// wrong-click sound has played (a quick click after click takes the next).
bool click_where_nothing_is(GameHarness& game, kq::ho_game::BaseHOLevelScreen& level)
{
    const auto& root = *game.window().user_interface_context()->root();
    std::set<std::string> heard;
    for (int32_t y = 100; y < 700 && heard.size() < 6; y += 40) {
        for (int32_t x = 40; x < 1000 && heard.size() < 6; x += 40) {
            // The view lets clicks through to the scene: a click that only the scene takes finds nothing.
            if (kq::test_support::click_taker(root, x, y) != level.m_scene_plane.get()) {
                continue;
            }
            game.take_sounds();
            game.click_at(x, y);
            game.step();
            for (const std::string& sound : game.take_sounds()) {
                if (sound.rfind("error_", 0) == 0) {
                    heard.insert(sound);
                }
            }
        }
    }
    if (heard.size() < 6) {
        ADD_FAILURE() << "only " << heard.size() << " wrong-click sounds in " << level.m_name;
        return false;
    }
    return true;
}

// The level on top; none, and the test failed, when something else is there.
std::shared_ptr<kq::ho_game::SimpleGameLevelScreen> level_on_top(GameHarness& game)
{
    auto level = std::dynamic_pointer_cast<kq::ho_game::SimpleGameLevelScreen>(top_screen(game));
    if (!level) {
        ADD_FAILURE() << "no level on top but " << game.screens().front();
    }
    return level;
}

// In the level on top: its help, its options, a pause, and in a
// hidden-object scene six clicks where nothing is.
bool take_the_level_menu(GameHarness& game, ChangeLog& log)
{
    const auto level = level_on_top(game);
    if (!level) {
        return false;
    }
    const std::string name = level->m_name;
    if (!open_and_leave(game, log, "help_button -n", "Help Screen", {}) || !page_through_help(game, log, name) ||
        !open_and_leave(game, log, "options -n", "Options", {{"Options/close -b", name}})) {
        return false;
    }
    game.deactivate();
    game.run_for(1.0, 0.05);
    game.activate();
    if (!on_top_at_rest(game, log, name)) {
        return false;
    }
    if (const auto ho = std::dynamic_pointer_cast<kq::ho_game::BaseHOLevelScreen>(level);
        ho && LevelProgress::kind(ho) == "hidden-object") {
        return click_where_nothing_is(game, *ho);
    }
    return true;
}

// A hint in the level on top where it gives one, noted in `hints` as
// "<level> <kind>", and what it shows played out. A photos level gives one
// once its pictures are whole, so they are joined first.
bool use_a_hint(GameHarness& game, Names& hints)
{
    const auto level = level_on_top(game);
    if (!level) {
        return false;
    }
    if (std::dynamic_pointer_cast<kq::ho_game::BasePhotosLevelScreen>(level) &&
        !kq::test_support::PhotosPlayer::assemble_pictures(game, level)) {
        return false;
    }
    if (!level->m_hint_button->m_visible) {
        return true;
    }
    if (!game.run_until([&] { return level->m_hint_button->m_enabled; }, 30.0)) {
        return false;
    }
    game.take_sounds();
    if (!game.click(level->m_name + "/get_hint -n")) {
        return false;
    }
    const Names sounds = game.take_sounds();
    if (std::find(sounds.begin(), sounds.end(), "hint_0.ogg") != sounds.end()) {
        hints.push_back(level->m_name + " " + LevelProgress::kind(level));
    }
    // What the hint shows plays out (a differences piece moves home).
    game.run_for(3.0, 0.05);
    return true;
}

// A DNA level's first finds, as the soak's player makes them: groups its
// list asks for where there are any (each shows the chain to be made first).
bool find_in_dna(GameHarness& game)
{
    const auto dna = std::dynamic_pointer_cast<kq::ho_game::BaseDNALevelScreen>(top_screen(game));
    if (!dna) {
        return true;
    }
    kq::test_support::DNAPlayer player(game, dna);
    if (!player.decline_help()) {
        return false;
    }
    // A group made plays its beep; the moves are quiet ones where the list asks for none.
    game.take_sounds();
    for (int move = 0; move < 12 && !player.question_shown(); ++move) {
        player.play_for_win(1);
        const Names sounds = game.take_sounds();
        if (std::find(sounds.begin(), sounds.end(), "beep_2.ogg") != sounds.end()) {
            return game.settle();
        }
    }
    ADD_FAILURE() << "no group made in " << dna->m_name;
    return false;
}

// Each screen ("<level> <kind>") of a kind that gives hints was given one.
void expect_a_hint_where_the_kind_gives_one(const Names& screens, const Names& hints)
{
    for (const std::string& screen : screens) {
        const std::string kind = screen.substr(screen.find(' ') + 1);
        const bool gives_hint = kind == "hidden-object" || kind == "painting" || kind == "differences" ||
                                kind == "DNA" || kind == "photos";
        EXPECT_EQ(std::count(hints.begin(), hints.end(), screen) > 0, gives_hint) << screen;
    }
}

struct Rest
{
    uint64_t heap = 0;
    uint64_t pixels = 0;
    uint64_t resident = 0;
};

// At rest, with what the allocator keeps of freed memory handed back, as the soak samples.
Rest rest_at_the_main_menu(GameHarness& game)
{
    game.run_for(1.0);
    // The harness keeps the sounds played until they are taken.
    game.take_sounds();
    malloc_trim(0);
    return {kq::test_support::ResidentMemory::heap_bytes(),
            kq::test_support::ResidentMemory::device_pixel_bytes().value_or(0),
            kq::test_support::ResidentMemory::bytes()};
}

// Each rest sample, then the highest heap and resident memory among them.
void report(const std::string& game, const std::vector<std::pair<std::string, Rest>>& rests)
{
    const auto mib = [](uint64_t bytes) { return double(bytes) / (1024.0 * 1024.0); };
    Rest highest;
    for (const auto& [when, rest] : rests) {
        if (rest.heap == 0) {
            std::printf("%s, at rest at the main menu %s: resident %.1f MiB (the heap is not counted under the "
                        "sanitizers)\n",
                        game.c_str(), when.c_str(), mib(rest.resident));
        } else {
            std::printf("%s, at rest at the main menu %s: heap %.1f MiB (the device's pixels %.1f MiB of it), "
                        "resident %.1f MiB\n",
                        game.c_str(), when.c_str(), mib(rest.heap), mib(rest.pixels), mib(rest.resident));
        }
        if (rest.heap > highest.heap) {
            highest.heap = rest.heap;
            highest.pixels = rest.pixels;
        }
        highest.resident = std::max(highest.resident, rest.resident);
    }
    std::printf("%s, highest at rest: heap %.1f MiB (the device's pixels %.1f MiB of it), resident %.1f MiB\n",
                game.c_str(), mib(highest.heap), mib(highest.pixels), mib(highest.resident));
    ::testing::Test::RecordProperty("heap_bytes_at_rest", std::to_string(highest.heap));
    ::testing::Test::RecordProperty("resident_bytes_at_rest", std::to_string(highest.resident));
}

} // namespace

// The story in one relaxed game: the main menu's dialogs; in each chapter
// the journal with each of its pages, every level from its slot (before the
// last one, the way home and back), and in each level screen its help and
// options, a pause, a hint where it gives one, clicks where nothing is and
// its play to the end; every cutscene; after the last chapter the free-play
// pages.
TEST(WholeGame, OneGameOfTheStoryTakesEveryWayAndReportsItsMemoryAtRest)
{
    GameHarness::Settings settings = kq::test_support::play_settings();
    // The loads on a thread of their own, as the game runs them.
    settings.job_runner = std::make_shared<kq::ho_game::ThreadJobRunner>();
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(settings));
    ChangeLog log(game);
    kq::test_support::CutsceneEndings endings;
    const auto play_on = [&] { return kq::test_support::play_on(game, log, 60.0, &endings); };
    ASSERT_TRUE(tour_the_main_menu(game, log));
    ASSERT_TRUE(start_from_the_main_menu(game, log, "no"));
    ASSERT_TRUE(play_on());

    Names screens;
    Names hints;
    size_t expected_screens = 0;
    std::vector<std::pair<std::string, Rest>> rests;
    for (int chapter = 0; chapter < 5; ++chapter) {
        const std::string map = "chapter_" + std::to_string(chapter);
        SCOPED_TRACE(map);
        ASSERT_EQ(top_screen(game)->m_name, map);
        ASSERT_TRUE(open_and_leave(game, log, "journal -n", "Journal", {}));
        for (const std::string& entry : game.game_screen().m_journal_entries) {
            ASSERT_TRUE(game.click("Journal/" + entry + " -n"));
            ASSERT_TRUE(on_top_at_rest(game, log, "Journal"));
        }
        ASSERT_TRUE(game.click("Journal/map_menu -n"));
        ASSERT_TRUE(on_top_at_rest(game, log, map));

        const auto& levels = kq::ho_game::ChapterScript::chapter(chapter).m_levels;
        for (const auto& level : levels) {
            SCOPED_TRACE(level.m_level);
            if (&level == &levels.back()) {
                // Home and on with the game before the chapter's last level.
                ASSERT_TRUE(game.click(map + "/main_menu -n"));
                ASSERT_TRUE(play_on());
                rests.emplace_back("before the last level of " + map, rest_at_the_main_menu(game));
                ASSERT_TRUE(start_from_the_main_menu(game, log, "yes"));
                ASSERT_TRUE(play_on());
            }
            expected_screens += level.m_screens.size();
            ASSERT_TRUE(kq::test_support::open_slot(game, log, level.m_level));
            for (size_t screen = 0; screen < level.m_screens.size(); ++screen) {
                if (screen > 0) {
                    ASSERT_TRUE(play_on());
                }
                ASSERT_EQ(top_screen(game)->m_name, level.m_level);
                screens.push_back(level.m_level + " " + LevelProgress::kind(top_screen(game)));
                ASSERT_TRUE(take_the_level_menu(game, log));
                ASSERT_TRUE(use_a_hint(game, hints));
                ASSERT_TRUE(find_in_dna(game));
                ASSERT_TRUE(kq::test_support::finish_top_level(game));
            }
            ASSERT_TRUE(play_on());
        }
        // The chapter's dialog, then the next chapter or the main menu.
        ASSERT_TRUE(kq::test_support::step_until(
            game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 5.0));
        ASSERT_TRUE(play_on());
        ASSERT_TRUE(kq::test_support::step_until(game, log, [&] { return top_screen(game)->m_name != map; }, 5.0));
        ASSERT_TRUE(play_on());
    }
    ASSERT_EQ(top_screen(game)->m_name, "Main Menu");
    ASSERT_TRUE(open_and_leave(game, log, "bonus -n", "freeplay_chapter_0",
                               {{"freeplay_chapter_0/more -n", "freeplay_chapter_1"},
                                {"freeplay_chapter_1/main_menu -n", "Main Menu"}}));
    EXPECT_EQ(screens.size(), expected_screens);
    expect_a_hint_where_the_kind_gives_one(screens, hints);
    EXPECT_EQ(endings.m_played.size(), 24u);
    rests.emplace_back("at the end", rest_at_the_main_menu(game));
    report("one game of the story", rests);
}

// The developer chapter, as the soak plays it: the main menu's dialogs,
// then every level from the map's slot, in each its help and options, a
// pause, a hint, clicks where nothing is and about half its play, left for
// the map, so that every level is in play at once; home and back, every
// level reopened (built again from its saved state) and left again; then
// each played to its end from its slot, a DNA board once started over.
// Levels in play together share resources that one level's end drops from
// the cache while the others still use them, and what loads them again
// between loads keeps them: this takes every level through that.
TEST(WholeGame, OneGameOfTheDeveloperChapterHoldsEveryLevelAndReportsItsMemoryAtRest)
{
    GameHarness::Settings settings = kq::test_support::play_settings({{"developer", "game.universal_chapter", "true"}});
    settings.job_runner = std::make_shared<kq::ho_game::ThreadJobRunner>();
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(settings));
    ChangeLog log(game);
    const auto play_on = [&] { return kq::test_support::play_on(game, log); };
    ASSERT_TRUE(tour_the_main_menu(game, log));
    ASSERT_TRUE(start_from_the_main_menu(game, log, "no"));
    ASSERT_TRUE(play_on());
    const std::string map = "universal_chapter";
    ASSERT_EQ(top_screen(game)->m_name, map);

    Names screens;
    Names hints;
    const auto& levels = kq::ho_game::ChapterScript::universal_chapter().m_levels;
    for (const auto& level : levels) {
        SCOPED_TRACE(level.m_level);
        ASSERT_TRUE(kq::test_support::open_slot(game, log, level.m_level));
        screens.push_back(level.m_level + " " + LevelProgress::kind(top_screen(game)));
        ASSERT_TRUE(take_the_level_menu(game, log));
        if (!kq::test_support::PhotosPlayer::waits(top_screen(game))) {
            ASSERT_TRUE(use_a_hint(game, hints));
        }
        ASSERT_TRUE(find_in_dna(game));
        ASSERT_TRUE(kq::test_support::play_half_of_top_level(game));
        // What the last move set going comes to rest.
        game.run_for(1.0, 0.05);
        ASSERT_TRUE(on_top_at_rest(game, log, level.m_level));
        ASSERT_TRUE(game.click(level.m_level + "/map_menu -n"));
        ASSERT_TRUE(play_on());
        ASSERT_EQ(top_screen(game)->m_name, map);
    }
    EXPECT_EQ(game.game_screen().m_progress_levels.size(), levels.size());
    // Home and back: every level is built again from its saved state as it reopens, and left in play again.
    std::vector<std::pair<std::string, Rest>> rests;
    ASSERT_TRUE(game.click(map + "/main_menu -n"));
    ASSERT_TRUE(play_on());
    rests.emplace_back("with every level in play", rest_at_the_main_menu(game));
    ASSERT_TRUE(start_from_the_main_menu(game, log, "yes"));
    ASSERT_TRUE(play_on());
    for (const auto& level : levels) {
        SCOPED_TRACE(level.m_level);
        ASSERT_TRUE(kq::test_support::open_slot(game, log, level.m_level));
        ASSERT_TRUE(game.click(level.m_level + "/map_menu -n"));
        ASSERT_TRUE(play_on());
        ASSERT_EQ(top_screen(game)->m_name, map);
    }
    for (const auto& level : levels) {
        SCOPED_TRACE(level.m_level);
        if (&level == &levels.back()) {
            ASSERT_TRUE(game.click(map + "/main_menu -n"));
            ASSERT_TRUE(play_on());
            rests.emplace_back("with the last level in play", rest_at_the_main_menu(game));
            ASSERT_TRUE(start_from_the_main_menu(game, log, "yes"));
            ASSERT_TRUE(play_on());
        }
        ASSERT_TRUE(kq::test_support::open_slot(game, log, level.m_level));
        if (kq::test_support::PhotosPlayer::waits(top_screen(game))) {
            ASSERT_TRUE(use_a_hint(game, hints));
        }
        ASSERT_TRUE(find_in_dna(game));
        if (const auto dna = std::dynamic_pointer_cast<kq::ho_game::BaseDNALevelScreen>(top_screen(game))) {
            // A full board asks whether to try again: yes builds its rows again, in play.
            kq::test_support::DNAPlayer player(game, dna);
            ASSERT_TRUE(player.fill_board());
            ASSERT_TRUE(game.click(game.screens().front() + "/yes -n"));
            ASSERT_TRUE(on_top_at_rest(game, log, level.m_level));
        }
        ASSERT_TRUE(kq::test_support::finish_top_level(game));
        ASSERT_TRUE(play_on());
        ASSERT_EQ(top_screen(game)->m_name, map);
    }
    EXPECT_EQ(game.game_screen().m_complete_levels.size(), levels.size());
    expect_a_hint_where_the_kind_gives_one(screens, hints);
    // The chapter's dialog, then the main menu.
    ASSERT_TRUE(kq::test_support::step_until(
        game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 5.0));
    ASSERT_TRUE(play_on());
    ASSERT_TRUE(kq::test_support::step_until(game, log, [&] { return top_screen(game)->m_name != map; }, 5.0));
    ASSERT_TRUE(play_on());
    ASSERT_EQ(top_screen(game)->m_name, "Main Menu");
    rests.emplace_back("at the end", rest_at_the_main_menu(game));
    report("one game of the developer chapter", rests);
}
