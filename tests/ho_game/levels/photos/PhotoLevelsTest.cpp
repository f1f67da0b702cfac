/*
 * Tests the photo and puzzle level screens that LevelRegistry creates from class names, on the
 * generated data. The cases cover the pictures each class splits into single-piece groups, and
 * scatters that reproduce from the same seed and factor and stay inside the table, the view and
 * beside the panel. They also cover the castle's flight, errors that name a missing layout, when
 * help is offered, separate saved states for two levels sharing a key, and the loaded segment
 * size. Each test starts a PhotosGame, mostly in free play so no help appears. Where placement
 * matters it seeds csrand before build_scene, then finds the PhotoTable through whichever base
 * class the level turns out to have.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhotosSupport.h"
#include "ho_game/flow/LevelRegistry.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/BasePhotosLevelScreen.h"
#include "ho_game/levels/BasePuzzleLevelScreen.h"
#include "ho_game/levels/HOLevelPanningControl.h"
#include "ho_game/levels/PhotoPiece.h"
#include "ho_game/levels/PhotoPiecesLayer.h"
#include "ho_game/levels/PhotoTable.h"
#include "ho_game/levels/PhotosLevel.h"
#include "ho_game/levels/PuzzleLevel.h"
#include "ho_game/menus/HelpScreen.h"
#include "ho_game/menus/TutorialPromtDialogScreen.h"
#include "ho_game/minigames/CastlePhotosLevelScreen.h"
#include "kq/CRandom.h"
#include "kq/Exception.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceSegmentRecorder.h"
#include "kq/resource_manager/SegmentSizeResource.h"

namespace {

using kq::test_support::PhotosGame;

// The expected result for one registry class.
struct LevelCase
{
    const char* class_name;
    // The key the class gives the level, whatever level name it was created under.
    const char* level_key;
    const char* music;
    // Layout names of the pictures on the table; compared after sorting, so order doesn't matter.
    std::vector<std::string> pictures;
    // The factor the class passes to the scatter.
    float factor;
    // Expected x of the panning control's local transform.
    float view_x;
};

// Every group's place, by its first piece.
std::vector<std::pair<float, float>> places_of(const kq::ho_game::PhotoTable& table)
{
    std::vector<std::pair<float, float>> places;
    for (const auto& picture : table.m_groups) {
        for (const auto& group : picture.second) {
            // e41 and e42 are the translation of the group's local transform; the list follows
            // m_groups order, so two lists match only if the order matches too.
            places.emplace_back(group->local_transform().e41, group->local_transform().e42);
        }
    }
    return places;
}

// Each class from the registry, built on the generated data: its key, music,
// pictures, every group a single piece after the scatter with the class's
// factor, the view's left edge.
TEST(PhotoLevels, EachClassBuildsItsPicturesInSinglePieceGroups)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    const std::vector<LevelCase> cases = {
        {"PhotosLevelScreen", "photos_level_0", "rain_0.ogg", {"pl_photo_0", "pl_photo_1", "pl_photo_2"}, 0.6f,
         195.0f},
        {"LondonPhotosLevelScreen", "photos_level_0", "rain_0.ogg",
         {"london_photo_0", "london_photo_1", "london_photo_2"}, 0.6f, 195.0f},
        {"MaltaPhotosLevelScreen", "malta_photos_level", "rain_0.ogg",
         {"malta_photo_0", "malta_photo_1", "malta_photo_2"}, 0.5f, 195.0f},
        {"CastlePhotosLevelScreen", "photos_level_0", "rain_0.ogg",
         {"castle_photo_0", "castle_photo_1", "castle_photo_2"}, 0.65f, 195.0f},
        {"TicketPuzzleLevelScreen", "puzzle_level_0", "terminal_0.ogg", {"ticket_pieces"}, 1.25f, 190.0f},
        {"PelmarinLetterPuzzleLevelScreen", "puzzle_level_1", "forest_0.ogg", {"pelmarin_letter"}, 0.75f, 190.0f},
        {"MaltaLetterPuzzleLevelScreen", "puzzle_level_1", "forest_0.ogg", {"malta_letter"}, 0.75f, 190.0f},
    };
    // Free play: no help is offered on the way.
    game.m_screen->m_is_freeplay_mode = true;
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.class_name);
        // Every class is created under the same level name, "level_test", so the key and music
        // come from the class alone.
        auto level = kq::ho_game::LevelRegistry::create(c.class_name, game.m_screen->context(), "level_test",
                                                        game.m_screen);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->m_level_key, c.level_key);
        // Seeding right before the build lets the same seed re-create the scatter further down.
        kq::csrand(7);
        level->build_scene(nullptr);
        EXPECT_EQ(level->m_music_name, c.music);
        kq::ho_game::PhotoTable* table = nullptr;
        // Photo screens and puzzle screens keep their table in different base classes.
        if (const auto photos = std::dynamic_pointer_cast<kq::ho_game::BasePhotosLevelScreen>(level)) {
            table = photos->m_table.get();
        } else if (const auto puzzle = std::dynamic_pointer_cast<kq::ho_game::BasePuzzleLevelScreen>(level)) {
            table = puzzle->m_table.get();
        }
        ASSERT_NE(table, nullptr);
        std::vector<std::string> pictures;
        for (const auto& picture : table->m_groups) {
            pictures.push_back(picture.first);
            // At least four groups per picture.
            EXPECT_GE(picture.second.size(), 4u) << picture.first;
            for (const auto& group : picture.second) {
                // One piece per group: nothing is joined right after the scatter.
                EXPECT_EQ(group->m_pieces.size(), 1u) << picture.first;
            }
        }
        std::vector<std::string> expected = c.pictures;
        std::sort(expected.begin(), expected.end());
        std::sort(pictures.begin(), pictures.end());
        EXPECT_EQ(pictures, expected);
        // The view over the table, its left edge where the level's kind puts it.
        ASSERT_TRUE(table->m_panning_control);
        // Photo classes put the view at 195 and puzzle classes at 190.
        EXPECT_EQ(table->m_panning_control->local_transform().e41, c.view_x);
        // The rows were laid with the class's factor: the same seed and
        // factor lay them again, another factor elsewhere.
        const auto scattered = places_of(*table);
        // Rescattering with the same seed and the class factor reproduces the places; with 1.0,
        // which no class uses, they differ, showing the factor was applied.
        kq::csrand(7);
        table->scatter(c.factor);
        EXPECT_EQ(places_of(*table), scattered);
        kq::csrand(7);
        table->scatter(1.0f);
        EXPECT_NE(places_of(*table), scattered);
    }
}

// A control's box on the screen.
struct Box
{
    float left;
    float top;
    float right;
    float bottom;
};

// The anchor corner, taken through the world transform, gives the top-left on screen; m_width and
// m_height are added to it as they are.
Box box_of(kq::user_interface::BaseControl& control)
{
    const auto corner = control.anchor_offset();
    const auto at = control.world_transform().transform({corner.x, corner.y, 0.0f, 1.0f});
    return {at[0], at[1], at[0] + control.m_width, at[1] + control.m_height};
}

// Whatever the seed, every class lays every piece wholly on the table, in
// the view and right of the level's panel (which ends at x 220), and the
// pieces reach over at least half the table's height instead of lying in
// a heap at its top.
TEST(PhotoLevels, EveryScatterSpreadsThePiecesOnTheTableBesideThePanel)
{
    constexpr float panel_right = 220.0f;
    PhotosGame game;
    ASSERT_TRUE(game.start());
    game.m_screen->m_is_freeplay_mode = true;
    for (const char* class_name :
         {"PhotosLevelScreen", "LondonPhotosLevelScreen", "MaltaPhotosLevelScreen", "CastlePhotosLevelScreen",
          "TicketPuzzleLevelScreen", "PelmarinLetterPuzzleLevelScreen", "MaltaLetterPuzzleLevelScreen"}) {
        // Seeds from 1 to 65535, so the bounds hold for more than one lucky scatter.
        for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 77u, 1234u, 65535u}) {
            SCOPED_TRACE(std::string(class_name) + " seed " + std::to_string(seed));
            auto level = kq::ho_game::LevelRegistry::create(class_name, game.m_screen->context(), "level_test",
                                                            game.m_screen);
            ASSERT_TRUE(level);
            kq::csrand(seed);
            level->build_scene(nullptr);
            kq::ho_game::PhotoTable* table = nullptr;
            if (const auto photos = std::dynamic_pointer_cast<kq::ho_game::BasePhotosLevelScreen>(level)) {
                table = photos->m_table.get();
            } else if (const auto puzzle = std::dynamic_pointer_cast<kq::ho_game::BasePuzzleLevelScreen>(level)) {
                table = puzzle->m_table.get();
            }
            ASSERT_NE(table, nullptr);
            ASSERT_TRUE(table->m_panning_control);
            const Box on_table = box_of(*table->m_plane);
            const Box view = box_of(*table->m_panning_control);
            // Starts inverted, so the first piece sets both ends.
            float top = on_table.bottom;
            float bottom = on_table.top;
            for (const auto& picture : table->m_groups) {
                for (const auto& group : picture.second) {
                    for (const auto& piece : group->m_pieces) {
                        const Box at = box_of(*piece->m_control);
                        // The left bound is the rightmost of the panel's edge, the view's left
                        // edge and the table's left edge.
                        EXPECT_GE(at.left, std::max({panel_right, view.left, on_table.left})) << piece->m_id;
                        EXPECT_LE(at.right, std::min(view.right, on_table.right)) << piece->m_id;
                        EXPECT_GE(at.top, std::max(view.top, on_table.top)) << piece->m_id;
                        EXPECT_LE(at.bottom, std::min(view.bottom, on_table.bottom)) << piece->m_id;
                        top = std::min(top, at.top);
                        bottom = std::max(bottom, at.bottom);
                    }
                }
            }
            // With a table 600 tall, for example, the pieces together must span at least 300.
            EXPECT_GE(bottom - top, (on_table.bottom - on_table.top) / 2.0f);
        }
    }
}

TEST(PhotoLevels, TheCastleFliesItsFirstPhotoAndWaitsThreeSeconds)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    game.m_screen->m_is_freeplay_mode = true;
    // Built directly rather than through the registry, under "level_add4".
    auto level = std::make_shared<kq::ho_game::CastlePhotosLevelScreen>(game.m_screen->context(), "level_add4",
                                                                         game.m_screen);
    level->build_scene(nullptr);
    // The castle waits 3 seconds before completion; its flying control aims at 610, 368.
    EXPECT_FLOAT_EQ(level->completion_delay(), 3.0f);
    ASSERT_TRUE(level->m_flying_control);
    EXPECT_FLOAT_EQ(level->m_flight_target.x, 610.0f);
    EXPECT_FLOAT_EQ(level->m_flight_target.y, 368.0f);
}

// A table, photo or paper layout the data lacks is named by the level's
// build, not read through an empty pointer.
TEST(PhotoLevels, AMissingLayoutIsNamed)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    game.m_screen->m_is_freeplay_mode = true;
    // Returns the formatted kq::Exception message, or "no exception"; exceptions of any other type
    // propagate and fail the test.
    const auto message_of = [](const std::function<void()>& build) {
        try {
            build();
        } catch (const kq::Exception& e) {
            return e.message().format();
        }
        return std::string("no exception");
    };
    // The first row names a table layout the data lacks; the second keeps the real table but lists
    // a missing photo between two present ones.
    const std::vector<std::pair<kq::ho_game::PhotosLevel, const char*>> photos = {
        {{"PhotosLevelScreen", "photos_level_0", "no_such_table", {"pl_photo_0", "pl_photo_1", "pl_photo_2"}, 0.6f,
          {}},
         "The layout no_such_table is missing"},
        {{"PhotosLevelScreen", "photos_level_0", "leather_back", {"pl_photo_0", "no_such_photo", "pl_photo_2"}, 0.6f,
          {}},
         "The layout no_such_photo is missing"},
    };
    for (const auto& [row, message] : photos) {
        SCOPED_TRACE(message);
        auto level = kq::ho_game::LevelRegistry::create("PhotosLevelScreen", game.m_screen->context(), "level_test",
                                                        game.m_screen);
        // The row is built onto a registry-made screen, so the error comes from the row's own
        // layout names.
        auto& screen = dynamic_cast<kq::ho_game::BasePhotosLevelScreen&>(*level);
        // Structured bindings can't be captured by name before C++20, so row is re-bound in the
        // capture list.
        EXPECT_EQ(message_of([&, &row = row] { row.build(screen, nullptr); }), message);
    }
    const kq::ho_game::PuzzleLevel paper{"TicketPuzzleLevelScreen", "puzzle_level_0", "terminal_0.ogg",
                                         "no_such_paper", 1.25f};
    auto level = kq::ho_game::LevelRegistry::create("TicketPuzzleLevelScreen", game.m_screen->context(), "level_test",
                                                    game.m_screen);
    auto& screen = dynamic_cast<kq::ho_game::BasePuzzleLevelScreen&>(*level);
    EXPECT_EQ(message_of([&] { paper.build(screen, nullptr); }), "The layout no_such_paper is missing");
    // Unknown class names make the lookups throw.
    EXPECT_THROW(kq::ho_game::PhotosLevel::of("NoSuchPhotosLevelScreen"), kq::Exception);
    EXPECT_THROW(kq::ho_game::PuzzleLevel::of("NoSuchPuzzleLevelScreen"), kq::Exception);
}

} // namespace

namespace {

// One situation for the help check.
struct HelpCase
{
    const char* name;
    const char* class_name;
    bool freeplay;
    // True means the level is built from a state saved by an earlier build.
    bool resumed;
    // The prompt flag; else the help flag alone.
    bool prompt;
    // What comes over the level: "prompt", "help" or nothing.
    const char* shown;
};

// The topics whose text the help shows.
std::vector<std::string> shown_topics(const kq::ho_game::HelpScreen& help)
{
    // Each topic pairs a name with controls; the second control shows the text, and a topic counts
    // as shown when it is visible.
    std::vector<std::string> names;
    for (const auto& [name, controls] : help.topics()) {
        if (controls.second->m_visible) {
            names.push_back(name);
        }
    }
    return names;
}

// Only a fresh story visit of the first photos level offers help: with the
// prompt flag a prompt whose yes opens "puzzles", then "photos" after next;
// with the help flag alone the help itself, pushed deferred.
TEST(PhotoLevels, OnlyAFreshStoryVisitOfTheFirstPhotosLevelOffersHelp)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    // Of the twelve cases, only the fresh story visit of PhotosLevelScreen shows anything.
    const std::vector<HelpCase> cases = {
        {"fresh story, prompt", "PhotosLevelScreen", false, false, true, "prompt"},
        {"resumed, prompt", "PhotosLevelScreen", false, true, true, ""},
        {"free play, prompt", "PhotosLevelScreen", true, false, true, ""},
        {"London, prompt", "LondonPhotosLevelScreen", false, false, true, ""},
        {"Malta, prompt", "MaltaPhotosLevelScreen", false, false, true, ""},
        {"castle, prompt", "CastlePhotosLevelScreen", false, false, true, ""},
        {"fresh story", "PhotosLevelScreen", false, false, false, "help"},
        {"resumed", "PhotosLevelScreen", false, true, false, ""},
        {"free play", "PhotosLevelScreen", true, false, false, ""},
        {"London", "LondonPhotosLevelScreen", false, false, false, ""},
        {"Malta", "MaltaPhotosLevelScreen", false, false, false, ""},
        {"castle", "CastlePhotosLevelScreen", false, false, false, ""},
    };
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly one of the two flags is set per case.
        game.m_screen->m_need_help_promt = c.prompt;
        game.m_screen->m_need_help_screen = !c.prompt;
        game.m_screen->m_is_freeplay_mode = c.freeplay;
        std::shared_ptr<kq::base_game::Parameter> state;
        if (c.resumed) {
            auto first = kq::ho_game::LevelRegistry::create(c.class_name, game.m_screen->context(), "level_7",
                                                            game.m_screen);
            // The first build runs in free play so it offers no help; the case's mode is restored
            // before its state is saved.
            game.m_screen->m_is_freeplay_mode = true;
            first->build_scene(nullptr);
            game.m_screen->m_is_freeplay_mode = c.freeplay;
            state = first->save_state();
            ASSERT_TRUE(state);
        }
        auto level =
            kq::ho_game::LevelRegistry::create(c.class_name, game.m_screen->context(), "level_7", game.m_screen);
        // A null state means a fresh visit.
        level->build_scene(state);
        game.push(level);
        // Runs with 0.1 steps and then settles, so a deferred help push has had time to land.
        game.m_game.run_for(1.0, 0.1);
        game.m_game.settle();
        const auto& top = game.m_game.screens_manager().screens().front().screen;
        const bool prompted = std::dynamic_pointer_cast<kq::ho_game::TutorialPromtDialogScreen>(top) != nullptr;
        EXPECT_EQ(prompted, std::string(c.shown) == "prompt");
        if (prompted) {
            ASSERT_TRUE(game.m_game.click(game.m_game.screens().front() + "/yes -n"));
            // Waits up to 3 for the help screen to be on top and no screen change to be in
            // progress.
            ASSERT_TRUE(game.m_game.run_until(
                [&] {
                    return game.m_game.screens().front() == "Help Screen" &&
                           !game.m_game.screens_manager().is_changing();
                },
                3.0));
        } else {
            // Without a prompt, help must be on top only in the "help" case.
            EXPECT_EQ(std::dynamic_pointer_cast<kq::ho_game::HelpScreen>(top) != nullptr,
                      std::string(c.shown) == "help");
        }
        // Read from the top again, so the prompt path's help screen is found too.
        const auto help = std::dynamic_pointer_cast<kq::ho_game::HelpScreen>(
            game.m_game.screens_manager().screens().front().screen);
        if (help) {
            ASSERT_EQ(help->topic_list().size(), 2u);
            EXPECT_EQ(help->topic_list()[0].first, "puzzles");
            EXPECT_EQ(help->topic_list()[1].first, "photos");
            // Through the prompt, help opens on "puzzles", and one "next" moves it to "photos".
            if (prompted) {
                EXPECT_EQ(shown_topics(*help), std::vector<std::string>{"puzzles"});
                ASSERT_TRUE(game.m_game.click("Help Screen/next -n"));
                EXPECT_EQ(shown_topics(*help), std::vector<std::string>{"photos"});
            }
            // Pops the help screen first, then the level.
            game.pop();
        }
        game.pop();
    }
}

} // namespace

namespace {

// Story "level_7" and "level_14" share the key "photos_level_0"; each keeps
// a state of its own, and each comes back from its own.
TEST(PhotoLevels, TwoStoryLevelsUnderOneKeyKeepSeparateStates)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    auto& screen = *game.m_screen;
    screen.m_is_freeplay_mode = false;
    screen.m_need_help_promt = false;
    screen.m_need_help_screen = false;
    // The quit callback is kept aside while the two levels are stored and restored afterwards.
    const auto quit = screen.m_quit_callback;
    screen.m_quit_callback = nullptr;
    // Builds a level, joins one picture whole, makes it current and saves it into the game
    // screen's progress.
    const auto store = [&](const std::string& class_name, const std::string& level_name, const std::string& joined) {
        auto level = kq::ho_game::LevelRegistry::create(class_name, screen.context(), level_name, &screen);
        level->build_scene(nullptr);
        auto& photos = dynamic_cast<kq::ho_game::BasePhotosLevelScreen&>(*level);
        photos.m_table->join_all(joined);
        screen.m_current_level = level;
        screen.save_current_level();
    };
    // A different picture is joined in each, so the two saved states can be told apart.
    store("PhotosLevelScreen", "level_7", "pl_photo_1");
    store("LondonPhotosLevelScreen", "level_14", "london_photo_2");
    screen.m_current_level.reset();
    screen.m_quit_callback = quit;

    const struct
    {
        const char* class_name;
        const char* level_name;
        const char* whole;
    } cases[] = {{"PhotosLevelScreen", "level_7", "pl_photo_1"},
                 {"LondonPhotosLevelScreen", "level_14", "london_photo_2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level_name);
        // Progress is keyed by the pair of level name and key, so both entries live under
        // "photos_level_0".
        const auto stored = screen.m_progress_levels.find({c.level_name, "photos_level_0"});
        ASSERT_NE(stored, screen.m_progress_levels.end());
        auto level = kq::ho_game::LevelRegistry::create(c.class_name, screen.context(), c.level_name, &screen);
        // Each level is built from its own stored entry.
        level->build_scene(stored->second);
        const auto& photos = dynamic_cast<kq::ho_game::BasePhotosLevelScreen&>(*level);
        for (const auto& [picture, groups] : photos.m_table->m_groups) {
            // Only the picture joined for this level comes back as a single group; every other
            // picture is still split.
            EXPECT_EQ(groups.size() == 1, picture == c.whole) << picture;
        }
    }
}

} // namespace

namespace {

// A level's build loads what its key's segment size says, so the loading
// bar ends full: exactly for the first story level of a key, within a few
// hundred bytes for the others sharing it.
TEST(PhotoLevels, EachBuildLoadsItsSegmentSize)
{
    const struct
    {
        const char* class_name;
        // True for the first story level saved under its key; its total must match exactly.
        bool first_of_its_key;
    } cases[] = {{"PhotosLevelScreen", true},       {"LondonPhotosLevelScreen", false},
                 {"MaltaPhotosLevelScreen", true},  {"CastlePhotosLevelScreen", false},
                 {"TicketPuzzleLevelScreen", true}, {"PelmarinLetterPuzzleLevelScreen", true},
                 {"MaltaLetterPuzzleLevelScreen", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.class_name);
        // Each case starts its own game.
        PhotosGame game;
        ASSERT_TRUE(game.start());
        game.m_screen->m_is_freeplay_mode = true;
        auto level = kq::ho_game::LevelRegistry::create(c.class_name, game.m_screen->context(), "level_test",
                                                        game.m_screen);
        uint32_t loaded = 0;
        {
            // The block confines the recorder to the build; its callback stores the recorded total
            // in loaded.
            kq::resource_manager::ResourceSegmentRecorder probe("probe", [&](uint32_t total) { loaded = total; });
            level->build_scene(nullptr);
        }
        // The segment size expected for the level's key.
        const auto expected = kq::resource_manager::get_segment_size(level->m_level_key);
        ASSERT_TRUE(expected);
        if (c.first_of_its_key) {
            EXPECT_EQ(loaded, expected->m_size);
        } else {
            // A 3% tolerance: a size of 100000 allows totals from 97000 to 103000.
            EXPECT_NEAR(double(loaded), double(expected->m_size), 0.03 * double(expected->m_size));
        }
    }
}

} // namespace
