/*
 * Plays photos levels end to end through the game harness, from menus to the completion dialog.
 * The chapter photos level and the developer chapter's ticket are half put together, then the
 * window is closed and the user files are carried into a second harness. The second run must
 * restore each group and its table position on Continue, and the level must then be finished.
 * Helpers copy the saved files, record where every piece group lies and test whether a group rests
 * at an animation marker. Free play level21 and the castle level are checked for how they end: the
 * record dialog, and a photo flight with timed dialog.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/filesystem/operations.hpp>

#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/flow/play_through/EndToEnd.h"
#include "ho_game/levels/BaseItem.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/PhotoItem.h"
#include "ho_game/levels/PhotoNames.h"
#include "ho_game/levels/PhotoPiece.h"
#include "ho_game/levels/PhotoPiecesLayer.h"
#include "ho_game/levels/PhotoTable.h"
#include "ho_game/menus/LevelRecordScreen.h"
#include "ho_game/minigames/CastlePhotosLevelScreen.h"
#include "ho_game/minigames/PhotosLevelScreen.h"
#include "ho_game/minigames/TicketPuzzleLevelScreen.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/Dictionary.h"
#include "kq/base_game/MaskedControl.h"
#include "support/PhotosPlayer.h"

namespace {

using kq::ho_game::GameScreen;
using kq::ho_game::PhotoTable;
using kq::test_support::ChangeLog;
using kq::test_support::GameHarness;
using kq::test_support::Names;
using kq::test_support::PhotosPlayer;
using kq::test_support::play_on;
using kq::test_support::top_screen;

using Files = std::vector<std::pair<std::string, std::string>>;
using Runner = std::function<std::shared_ptr<kq::ho_game::BaseJobRunner>()>;
// Each group by its first piece: where it lies on the table.
using Places = std::map<std::string, std::pair<float, float>>;

// Reads each regular file directly inside the folder, skipping subfolders, in binary mode as a
// (file name, contents) pair, so a later harness can start with these as its user files.
Files user_files(const std::string& folder)
{
    Files files;
    for (const auto& entry : boost::filesystem::directory_iterator(folder)) {
        if (boost::filesystem::is_regular_file(entry.path())) {
            std::ifstream in(entry.path().string(), std::ios::binary);
            files.emplace_back(entry.path().filename().string(),
                               std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
    }
    return files;
}

// Custom cursors are turned off. A null runner leaves the harness with its default job runner;
// otherwise the factory supplies a fresh runner.
GameHarness::Settings settings_with(const Runner& runner)
{
    GameHarness::Settings settings = kq::test_support::play_settings({{"config", "system.custom_cursors", "false"}});
    if (runner) {
        settings.job_runner = runner();
    }
    return settings;
}

// Each group is keyed by "picture/first piece id" and maps to its local translation (e41, e42).
// For example, a group of "pl_photo_2" that starts with piece "3" and lies at (120, 40) gives
// "pl_photo_2/3" -> (120, 40). Groups of the except picture are left out.
Places places_of(const PhotoTable& table, const std::string& except)
{
    Places places;
    for (const auto& [picture, groups] : table.m_groups) {
        if (picture == except) {
            continue;
        }
        for (const auto& group : groups) {
            places[picture + "/" + group->m_pieces.front()->m_id] = {group->local_transform().e41,
                                                                      group->local_transform().e42};
        }
    }
    return places;
}

bool in_pose(const kq::ho_game::PhotoPiecesLayer& group, const std::string& marker)
{
    const auto& instance = group.m_animation;
    // True only when the group has an animation instance with an animation and its time equals the
    // marker's time exactly; a group with no animation is never in pose.
    return instance && instance->m_animation && instance->m_time == instance->m_animation->marker_time(marker);
}

std::shared_ptr<kq::ho_game::PhotosLevelScreen> open_level_7(GameHarness& game, ChangeLog& log)
{
    // Returns null if the click on the level image fails, if the transition fails, or if the top
    // screen is not a PhotosLevelScreen.
    if (!game.click("chapter_1/level2_img -n") || !play_on(game, log)) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<kq::ho_game::PhotosLevelScreen>(top_screen(game));
}

// The second map's second slot opens the first photos level; one photo is
// put together by dragging and the window closed. The next start continues:
// that photo is whole in its pose, the other groups lie where they were left;
// the rest put together, the objects are listed and found (one through the
// hint), and the dialog leaves the slot done.
void play_across_two_starts(const Runner& runner)
{
    const std::string first = "pl_photo_1";
    Files saves;
    Places places;
    {
        // This harness lives only inside this block, so it is destroyed before the second start,
        // after its files have been copied.
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(settings_with(runner)));
        auto& screen = kq::test_support::counting(game);
        ChangeLog log(game);
        screen.m_current_chapter_name = "chapter_1";
        // Chapter state is set on the screen before continue_game, so Continue lands on chapter_1
        // with that level already recorded as complete.
        screen.m_complete_levels = {{"level_6", "painting_level_1"}};
        screen.continue_game();
        ASSERT_TRUE(play_on(game, log));
        ASSERT_EQ(top_screen(game)->m_name, "chapter_1");
        const auto level = open_level_7(game, log);
        ASSERT_TRUE(level);
        ASSERT_TRUE(PhotosPlayer::assemble(game, level, first));
        // One whole photo does not finish the table, and no objects are listed until every photo
        // is whole.
        EXPECT_FALSE(level->m_table->all_whole());
        EXPECT_TRUE(level->m_items_in_play.empty());
        // Places are recorded before closing and leave out the assembled photo, whose pieces have
        // merged into one group.
        places = places_of(*level->m_table, first);
        game.close_window();
        // The files are copied only after close_window, so they hold what closing the window left
        // in the user folder.
        saves = user_files(game.user_folder());
    }

    GameHarness::Settings settings = settings_with(runner);
    // The second start runs with no player setting and takes the first start's files as its user
    // files.
    settings.player.clear();
    settings.user_files = saves;
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(settings));
    auto& screen = game.game_screen();
    ChangeLog log(game);
    screen.continue_game();
    ASSERT_TRUE(play_on(game, log));
    ASSERT_EQ(top_screen(game)->m_name, "chapter_1");
    // Clears the entries logged on the way into the chapter, so the next take shows only what
    // opening the level logs.
    log.take();
    const auto level = open_level_7(game, log);
    ASSERT_TRUE(level);
    // No help offer on a resumed level.
    EXPECT_EQ(log.take(), (Names{"Loading Screen slide", "level_7 slide, old in front"}));
    const PhotoTable& table = *level->m_table;
    // The finished photo returns as a single group at marker "0"; every other group must come back
    // at exactly its recorded position.
    ASSERT_EQ(table.m_groups.at(first).size(), 1u);
    EXPECT_TRUE(in_pose(*table.m_groups.at(first).front(), "0"));
    EXPECT_EQ(places_of(table, first), places);

    // Every picture is assembled, including the one that is already whole.
    for (const auto& entry : table.m_groups) {
        ASSERT_TRUE(PhotosPlayer::assemble(game, level, entry.first));
    }
    // The objects must be listed within 3 s of the table becoming whole; two more seconds then
    // pass before they are counted.
    ASSERT_TRUE(game.run_until([&] { return !level->m_items_in_play.empty(); }, 3.0));
    game.run_for(2.0, 0.1);
    const size_t listed = level->m_items_in_play.size();
    EXPECT_GE(listed, 6u);
    EXPECT_GT(level->remaining_items_count(), 0);
    // Each row reads its name from the dictionary.
    const auto entries = kq::base_game::Dictionary::instance().entries();
    for (const auto& row : level->m_items_container->m_items) {
        EXPECT_EQ(entries.count(row->m_name), 1u) << row->m_name;
    }
    ASSERT_TRUE(game.run_until([&] { return level->m_hint_button->m_enabled; }, 60.0));
    ASSERT_TRUE(game.click("level_7/get_hint -n"));
    ASSERT_GE(level->m_hinted_item, 0);
    // The hinted object is taken before the find, and the first checked item must then carry its
    // name.
    const auto hinted = level->m_items_in_play[size_t(level->m_hinted_item)].second;
    ASSERT_TRUE(PhotosPlayer::find_next(game, level));
    ASSERT_EQ(level->m_checked_items.size(), 1u);
    EXPECT_EQ(level->m_checked_items.front().second, hinted->m_name);
    ASSERT_TRUE(PhotosPlayer::finish(game, level));
    // Steps until a Click Dialog is on top, within 5 s. play_on dismisses it, after which level_7
    // must be complete with nothing remaining.
    ASSERT_TRUE(kq::test_support::step_until(
        game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 5.0));
    ASSERT_TRUE(play_on(game, log));
    EXPECT_TRUE(kq::test_support::is_complete(screen, "level_7", "photos_level_0"));
    EXPECT_EQ(screen.level_remaining_count("level_7"), 0);
}

} // namespace

TEST(PhotosPlay, AHalfDonePhotosLevelComesBackAsItWasAndIsFinished)
{
    play_across_two_starts(nullptr);
}

TEST(PhotosPlay, TheSameWithTheJobOnAThread)
{
    // The same two-start play, with jobs run through a ThreadJobRunner.
    play_across_two_starts([] { return std::make_shared<kq::ho_game::ThreadJobRunner>(); });
}

namespace {

// Free play: the second page's "level21" is a photos level; put together and
// its objects found, it ends with the record dialog.
TEST(PhotosPlay, FreePlayLevel21EndsWithItsRecordDialog)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(settings_with(nullptr)));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    // Free play is made available directly, so start_freeplay can proceed.
    screen.m_is_freeplay_mode_available = true;
    screen.start_freeplay();
    ASSERT_TRUE(play_on(game, log));
    ASSERT_TRUE(game.click("freeplay_chapter_0/more -n"));
    ASSERT_TRUE(play_on(game, log));
    ASSERT_EQ(top_screen(game)->m_name, "freeplay_chapter_1");
    ASSERT_TRUE(game.click("freeplay_chapter_1/level21_img -n"));
    ASSERT_TRUE(play_on(game, log));
    const auto level = std::dynamic_pointer_cast<kq::ho_game::BasePhotosLevelScreen>(top_screen(game));
    ASSERT_TRUE(level);
    ASSERT_TRUE(PhotosPlayer::finish(game, level));
    // Past the level's own dialog, the record's over the page.
    ASSERT_TRUE(play_on(game, log));
    ASSERT_TRUE(kq::test_support::step_until(
        game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 5.0));
    // After the level's own dialog is dismissed, the Click Dialog on top must be the record
    // screen, and level21 must have exactly one timing.
    EXPECT_TRUE(std::dynamic_pointer_cast<kq::ho_game::LevelRecordScreen>(top_screen(game)));
    EXPECT_EQ(screen.m_level_timings.count("level21"), 1u);
    ASSERT_TRUE(play_on(game, log));
    EXPECT_EQ(top_screen(game)->m_name, "freeplay_chapter_1");
}

// The developer chapter's ticket, half put together and the window closed,
// comes back on Continue with its groups where they were, and is finished.
TEST(PhotosPlay, AHalfDoneTicketComesBackWithItsGroupsInPlace)
{
    const std::string ticket = "ticket_pieces";
    kq::test_support::Files saves;
    Places places;
    size_t groups = 0;
    {
        GameHarness game;
        ASSERT_TRUE(kq::test_support::start_developer_chapter(game));
        const auto level = kq::test_support::open_level<kq::ho_game::TicketPuzzleLevelScreen>(game, "level_puzzle");
        ASSERT_TRUE(level);
        const size_t pieces = level->m_table->m_groups.at(ticket).size();
        // Only half as many joins as the ticket has starting groups are made, so more than one
        // group remains.
        ASSERT_TRUE(PhotosPlayer::assemble(game, level, ticket, pieces / 2));
        groups = level->m_table->m_groups.at(ticket).size();
        EXPECT_GT(groups, 1u);
        places = places_of(*level->m_table, "");
        game.close_window();
        // The saved profiles are collected after closing and fed to continue_from for the second
        // harness.
        saves = kq::test_support::saved_profiles(game);
    }
    GameHarness game;
    ASSERT_TRUE(kq::test_support::continue_from(game, saves));
    const auto level = kq::test_support::open_level<kq::ho_game::TicketPuzzleLevelScreen>(game, "level_puzzle");
    ASSERT_TRUE(level);
    // The group count and every group's place must survive the restore unchanged.
    EXPECT_EQ(level->m_table->m_groups.at(ticket).size(), groups);
    EXPECT_EQ(places_of(*level->m_table, ""), places);
    ASSERT_TRUE(PhotosPlayer::finish(game, level));
    ChangeLog log(game);
    ASSERT_TRUE(kq::test_support::step_until(
        game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 5.0));
    EXPECT_TRUE(kq::test_support::is_complete(game.game_screen(), "level_puzzle", "puzzle_level_0"));
}

} // namespace

namespace {

// The castle's photos in the developer chapter, its first photo whole first
// and its last whole last: after the last object the first photo flies to
// (610, 368) at 0.003 s per unit, and the dialog opens three seconds after
// that object was taken.
TEST(PhotosPlay, TheCastleFliesItsFirstPhotoAndOpensTheDialogThreeSecondsLater)
{
    GameHarness game;
    ASSERT_TRUE(kq::test_support::start_developer_chapter(game));
    const auto level = kq::test_support::open_level<kq::ho_game::CastlePhotosLevelScreen>(game, "level_add4");
    ASSERT_TRUE(level);
    // The photos are assembled in this order, so castle_photo_0 is whole first and castle_photo_2
    // last.
    for (const char* photo : {"castle_photo_0", "castle_photo_1", "castle_photo_2"}) {
        ASSERT_TRUE(PhotosPlayer::assemble(game, level, photo));
    }
    ASSERT_TRUE(game.run_until([&] { return !level->m_items_in_play.empty(); }, 3.0));
    game.run_for(2.0, 0.1);
    int64_t last_taken_from = 0;
    // The guard bounds the loop at 64 finds in case objects keep appearing.
    for (int guard = 0; guard < 64 && !level->m_items_in_play.empty(); ++guard) {
        ASSERT_TRUE(game.run_until(
            [&] {
                return level->m_items_container->find_visible_item(
                           kq::ho_game::list_item_name(level->m_items_in_play.front().second->m_name)) != nullptr;
            },
            5.0));
        // The time is taken just before each find and again after the loop, so the last object's
        // take is bracketed by last_taken_from and last_taken_by.
        last_taken_from = game.elapsed_milliseconds();
        ASSERT_TRUE(PhotosPlayer::find_next(game, level));
    }
    const int64_t last_taken_by = game.elapsed_milliseconds();
    ASSERT_TRUE(level->m_items_in_play.empty());
    EXPECT_FALSE(level->m_is_done);

    const auto photo = level->m_table->first_group("castle_photo_0");
    ASSERT_TRUE(photo);
    EXPECT_EQ(level->m_flying_control, photo);
    // The flying photo is moved in front of its siblings, as the last child of its parent.
    EXPECT_EQ(photo->parent()->children().back(), photo);
    const float dx = 610.0f - level->m_flight_start.x;
    const float dy = 368.0f - level->m_flight_start.y;
    EXPECT_GT(std::hypot(dx, dy), 100.0f);
    EXPECT_FLOAT_EQ(level->m_flight_target.x, 610.0f);
    EXPECT_FLOAT_EQ(level->m_flight_target.y, 368.0f);
    // Duration is distance times 0.003 s. For example, a start at (310, 368) is 300 units away and
    // flies for 0.9 s.
    EXPECT_NEAR(level->m_flight_duration, std::hypot(dx, dy) * 0.003f, 1e-4f);

    ASSERT_TRUE(game.run_until([&] { return level->m_is_done; }, 5.0));
    const int64_t done_at = game.elapsed_milliseconds();
    // The dialog must come three seconds after the last take, with 20 ms of slack before and 40 ms
    // after the bracket for frame steps.
    EXPECT_GE(done_at - last_taken_from, 2980);
    EXPECT_LE(done_at - last_taken_by, 3040);
    // The photo is expected exactly on its target only when the flight ends before the dialog,
    // that is, when it lasts under 2.9 s.
    if (level->m_flight_duration < 2.9f) {
        EXPECT_EQ(photo->local_transform().e41, 610.0f);
        EXPECT_EQ(photo->local_transform().e42, 368.0f);
    }
}

} // namespace
