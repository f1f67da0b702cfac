/*
 * Checks that each differences level class in the level table builds through LevelRegistry with
 * its generated scene, pieces and item texts. It also checks that only a fresh story visit to the
 * LA class offers the "diff" help, and that the LA level at rest draws its labelled textures in
 * the left room but not the right one. Every test starts a GameHarness past the help. Each sets
 * m_is_scene_built before calling build_scene directly, and only then pushes the level onto the
 * screen stack when a test needs it shown. Building alone leaves the main menu on top.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DifferencesGame.h"
#include "ho_game/flow/LevelRegistry.h"
#include "ho_game/flow/play_through/PlayThroughGame.h"
#include "ho_game/levels/DifferencesLevel.h"
#include "ho_game/menus/HelpScreen.h"
#include "ho_game/minigames/LADifferencesLevelScreen.h"
#include "kq/TypeIdRegistry.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceSegmentRecorder.h"
#include "kq/resource_manager/SegmentSizeResource.h"
#include "support/Picture.h"

namespace {

using kq::ho_game::BaseDifferencesLevelScreen;
using kq::ho_game::DifferencesLevel;
using kq::ho_game::LADifferencesLevelScreen;
using kq::ho_game::LevelRegistry;
using kq::test_support::GameHarness;
using kq::test_support::Names;
using kq::test_support::position_of;
using kq::test_support::push_level;
using kq::test_support::start_without_help;

// Looks the class name up in LevelRegistry, with the game screen's context and the game screen as
// parent, then downcasts. The result is null when the created object is not a
// BaseDifferencesLevelScreen, which is why the first test asserts on it before use.
std::shared_ptr<BaseDifferencesLevelScreen> create(GameHarness& game, const std::string& class_name,
                                                   const std::string& level_name)
{
    return std::dynamic_pointer_cast<BaseDifferencesLevelScreen>(
        LevelRegistry::create(class_name, game.game_screen().context(), level_name, &game.game_screen()));
}

// Each class from the registry builds its generated picture: the scene
// against the right edge, six to eight pieces, each belonging exactly the
// class's copy distance right of where it starts, the cup in two pieces,
// every item with its dictionary text.
TEST(DifferencesLevels, EachClassBuildsItsGeneratedPicture)
{
    GameHarness game;
    ASSERT_TRUE(start_without_help(game));
    // SCOPED_TRACE tags every failure inside the loop with the row's class name, so one broken
    // class is named among all the rows.
    for (const DifferencesLevel& row : DifferencesLevel::rows()) {
        SCOPED_TRACE(row.class_name);
        const auto level = create(game, row.class_name, "level_x");
        ASSERT_TRUE(level);
        // Only the part after the last ':' is compared. For "kq::ho_game::X" that is "X". With no
        // colon, rfind gives npos, and npos + 1 wraps to 0, so the whole name is compared.
        const std::string type = kq::readable_type_name(typeid(*level));
        EXPECT_EQ(type.substr(type.rfind(':') + 1), row.class_name);
        EXPECT_EQ(level->m_level_key, row.level_key);
        // The built object must report its own subclass type id, not the base screen's.
        EXPECT_NE(level->type_id(), BaseDifferencesLevelScreen::static_type_id());
        // A null state asks build_scene for a fresh build, not a restored one.
        level->m_is_scene_built = true;
        level->build_scene(nullptr);
        EXPECT_EQ(level->m_music_name, row.music);

        // The background plane is taken as the last child added to m_level_plane.
        const auto& plane = level->m_level_plane->children().back();
        EXPECT_EQ(plane->m_name, "background plane");
        EXPECT_EQ(plane->m_width, 834.0f);
        // The plane sits flush against the 1024-wide right edge. With its width of 834, the plane
        // starts at x 190, which the third test's own comment relies on.
        EXPECT_EQ(position_of(*plane).x, 1024.0f - plane->m_width);
        EXPECT_EQ(position_of(*plane).y, 0.0f);

        // Between six and eight holders, and each one has its loose piece.
        EXPECT_GE(level->m_piece_holders.size(), 6u);
        EXPECT_LE(level->m_piece_holders.size(), 8u);
        EXPECT_EQ(level->m_loose_pieces.size(), level->m_piece_holders.size());
        for (const auto& [name, holder] : level->m_piece_holders) {
            // The drop point is keyed by the holder's m_name, and at throws if it is missing,
            // which fails the test. A holder at x with copy distance d must drop at x + d on the
            // same y.
            const auto point = level->m_drop_points.at(holder->m_name);
            EXPECT_EQ(point.x - position_of(*holder).x, row.copy_distance) << name;
            EXPECT_EQ(point.y, position_of(*holder).y) << name;
        }
        // The cup is one item made of two pieces, so its remaining count starts at 2 and its row
        // text carries that count as "2 cups".
        const auto cup = level->m_items_container->find_item("cup");
        ASSERT_TRUE(cup);
        EXPECT_EQ(cup->m_remaining_count, 2);
        for (const auto& item : level->m_items_container->m_items) {
            // Each item's row text must be non-empty and contain no '<'.
            EXPECT_EQ(item->row_text().find(L"<"), std::wstring::npos) << item->m_name;
            EXPECT_FALSE(item->row_text().empty()) << item->m_name;
        }
        EXPECT_EQ(cup->row_text(), L"2 cups");
    }
}

// The first story level of the kind offers its "diff" help on a fresh visit
// only: deferred until it is shown, then faded in above it. Free play, a
// saved state or another class offer nothing.
TEST(DifferencesLevels, OnlyAFreshStoryVisitOfTheFirstOffersItsHelp)
{
    GameHarness game;
    ASSERT_TRUE(start_without_help(game));
    auto& screen = game.game_screen();
    // The help screen is wanted for every case, so only the level's own conditions decide whether
    // help is offered.
    screen.m_need_help_screen = true;
    const struct
    {
        const char* name;
        const char* class_name;
        bool freeplay;
        bool saved;
        bool offers;
    } cases[] = {
        {"fresh story visit", "LADifferencesLevelScreen", false, false, true},
        {"free play", "LADifferencesLevelScreen", true, false, false},
        {"resumed", "LADifferencesLevelScreen", false, true, false},
        {"another class", "ExcavationsDifferencesLevelScreen", false, false, false},
        {"the third class", "FontainDifferencesLevelScreen", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Free play is switched on only while the level is created and built, then off again
        // before the push. This means the offer is decided at build time.
        screen.m_is_freeplay_mode = c.freeplay;
        const auto level = create(game, c.class_name, "level_x");
        level->m_is_scene_built = true;
        // For a saved case, a second level of the same class is built just to supply a saved tree,
        // so this level restores instead of building fresh.
        level->build_scene(c.saved ? create(game, c.class_name, "level_x")->save_state() : nullptr);
        screen.m_is_freeplay_mode = false;
        // Building alone pushes nothing; the main menu is still on top.
        EXPECT_EQ(game.screens().front(), "Main Menu");

        kq::test_support::ChangeLog log(game);
        game.screens_manager().push_screen(level, kq::base_game::sat_fade, false);
        // Sixty steps of 0.05 s give three seconds for the fades. The log records each screen
        // change as it is observed.
        for (int i = 0; i < 60; ++i) {
            game.step(0.05);
            log.observe();
        }
        if (c.offers) {
            // The level fades in first and the help screen after it, so the offer waits until the
            // level is shown.
            EXPECT_EQ(log.take(), (Names{"level_x fade", "Help Screen fade"}));
            const auto help =
                std::dynamic_pointer_cast<kq::ho_game::HelpScreen>(kq::test_support::top_screen(game));
            ASSERT_TRUE(help);
            ASSERT_EQ(help->topic_list().size(), 1u);
            EXPECT_EQ(help->topic_list().front().first, "diff");
            // Closes the help so the level is on top again before it is popped for the next case.
            ASSERT_TRUE(game.click("Help Screen/close -n"));
            ASSERT_TRUE(game.settle());
        } else {
            EXPECT_EQ(log.take(), (Names{"level_x fade"}));
        }
        EXPECT_EQ(kq::test_support::top_screen(game), level);
        // Popping and settling returns to the main menu, which the next case expects.
        game.screens_manager().pop_screen();
        ASSERT_TRUE(game.settle());
    }
}

// The first differences level at rest: the left room shows its labelled
// things as generated, the right room lacks them. Its build loads exactly
// its segment's size, so the loading bar ends full.
TEST(DifferencesLevels, TheFirstLevelAtRest)
{
    GameHarness game;
    ASSERT_TRUE(start_without_help(game));
    // The LA level is built directly here, not through the registry.
    const auto level = std::make_shared<LADifferencesLevelScreen>(game.game_screen().context(), "level_3",
                                                                  &game.game_screen());
    level->m_is_scene_built = true;
    uint32_t loaded = 0;
    {
        // The recorder lives only inside the braces around the build. Its callback stores the
        // total it reports into loaded, which is read after the block closes.
        kq::resource_manager::ResourceSegmentRecorder probe("probe", [&](uint32_t total) { loaded = total; });
        level->build_scene(nullptr);
    }
    // The build must load exactly the recorded size of segment "differences_level_2", so the
    // loading bar ends full.
    const auto expected = kq::resource_manager::get_segment_size("differences_level_2");
    ASSERT_TRUE(expected);
    EXPECT_EQ(loaded, expected->m_size);
    ASSERT_TRUE(push_level(game, level));
    // Half a second lets the push settle before the frame is captured.
    game.run_for(0.5);

    const kq::test_support::Picture frame = game.capture_frame();
    ASSERT_EQ(frame.m_width, 1024u);
    // The scene stands at x 190, the left room at 30 in it.
    const struct
    {
        const char* texture;
        uint32_t x;
        uint32_t y;
    } things[] = {{"find_differences3_lamp.png", 190 + 30 + 290, 300},
                  {"find_differences3_cup 1.png", 190 + 30 + 60, 480}};
    for (const auto& thing : things) {
        const kq::test_support::Picture texture = kq::test_support::texture_picture(thing.texture);
        ASSERT_GT(texture.m_width, 0u) << thing.texture;
        // The crop at the thing's position, the size of its texture, must match the texture
        // itself.
        kq::test_support::expect_same_picture(
            kq::test_support::crop(frame, thing.x, thing.y, texture.m_width, texture.m_height), texture, thing.texture);
        // Where the right room would have it: the bare wall or floor.
        const uint32_t right = frame.at(thing.x + 413 + texture.m_width / 2, thing.y + texture.m_height / 2);
        const uint32_t bare = frame.at(thing.x + 413 + texture.m_width / 2, thing.y - 4);
        EXPECT_EQ(right, bare) << thing.texture;
    }
}

} // namespace
