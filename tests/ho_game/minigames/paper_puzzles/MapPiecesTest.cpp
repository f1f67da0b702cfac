#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PaperPuzzlesSupport.h"
#include "ho_game/minigames/YachtMinigameLevelScreen.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/DraggingControl.h"
#include "kq/base_game/Parameter.h"
#include "support/ControlLookup.h"
#include "support/MiniGamePlayer.h"

using kq::base_game::Parameter;
using kq::ho_game::YachtMinigameLevelScreen;
using kq::test_support::MiniGameGame;
using kq::test_support::MiniGamePlayer;
using kq::test_support::Names;
using kq::test_support::x_of;
using kq::test_support::y_of;

namespace {

const char* const drop = "paper_piece_0.ogg";

std::shared_ptr<Parameter> map_state(const Names& slots, const std::string& count = "")
{
    auto root = kq::test_support::common_state("yacht_minigame");
    std::vector<std::shared_ptr<Parameter>> entries;
    for (const std::string& slot : slots) {
        entries.push_back(std::make_shared<Parameter>("slot", slot));
    }
    root->m_parameters.push_back(
        kq::test_support::counting_node("slots", count.empty() ? std::to_string(slots.size()) : count, entries));
    return root;
}

} // namespace

// Pieces in holders where their layers lay, targets hidden, decoration
// disabled, "level_end" posed but not playing (its glow clear).
TEST(MapPieces, PiecesRestInHoldersWhereTheirLayersLay)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<YachtMinigameLevelScreen>();
    ASSERT_EQ(level->m_piece_holders.size(), 6u);
    ASSERT_EQ(level->m_targets.size(), 6u);
    for (const auto& entry : level->m_piece_holders) {
        const auto& holder = *entry.second;
        EXPECT_EQ(holder.children().front()->m_name, "!" + entry.first);
        EXPECT_EQ(x_of(holder), level->m_home_positions.at(entry.first).x);
        EXPECT_EQ(holder.parent(), level->m_background_plane.get());
        EXPECT_FALSE(level->m_placed.at(entry.first));
    }
    EXPECT_FALSE(kq::test_support::first_named(*level->m_background_plane, "#3")->m_visible);
    const auto glow = kq::test_support::first_named(*level->m_background_plane, "$glow");
    EXPECT_FALSE(glow->m_enabled);
    EXPECT_LT(glow->world_color().a, 0.01f);
    const auto end = level->find_animation("level_end");
    ASSERT_TRUE(end);
    EXPECT_FALSE(end->m_is_playing);
}

// Closer than 30 px fits: a press and release in place at 29.99 px places,
// at exactly 30 px the piece goes home. A wrong drop leaves it home and in
// front; a right one puts it back after its anchor, on its target, disabled.
// Every drop sounds once.
TEST(MapPieces, ADropFitsCloserThanThirtyPixelsAndAWrongOneGoesHomeInFront)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<YachtMinigameLevelScreen>();
    game.m_game.take_sounds();
    // Where each holder rests: after the sibling its layer had.
    std::map<std::string, kq::user_interface::BaseControl::ControlPtr> anchors;
    for (const auto& entry : level->m_piece_holders) {
        anchors[entry.first] = level->m_background_plane->previous_child(entry.second.get());
    }
    struct Case
    {
        std::string piece;
        float dx;
        float dy;
        bool fits;
    };
    for (const Case& c : {Case{"1", 30.0f, 0.0f, false}, Case{"2", 29.99f, 0.0f, true}, Case{"3", 0.0f, -30.0f, false},
                          Case{"4", -18.0f, 23.9f, true}, Case{"5", 18.0f, 24.0f, false}}) {
        auto& holder = *level->m_piece_holders.at(c.piece);
        const auto anchor = anchors.at(c.piece);
        const auto target = level->m_targets.at(c.piece);
        holder.set_position(target.x + c.dx, target.y + c.dy);
        int32_t x = 0;
        int32_t y = 0;
        kq::test_support::centre_of(holder, x, y);
        game.m_game.press_at(x, y);
        ASSERT_TRUE(holder.m_is_dragging) << c.piece;
        game.m_game.release();
        EXPECT_EQ(game.count_sounds(drop), 1) << c.piece;
        EXPECT_EQ(bool(level->m_placed.at(c.piece)), c.fits) << c.piece;
        if (c.fits) {
            EXPECT_EQ(x_of(holder), target.x) << c.piece;
            EXPECT_EQ(y_of(holder), target.y) << c.piece;
            EXPECT_FALSE(holder.m_enabled) << c.piece;
            EXPECT_EQ(holder.parent()->previous_child(&holder), anchor) << c.piece;
        } else {
            EXPECT_EQ(x_of(holder), level->m_home_positions.at(c.piece).x) << c.piece;
            EXPECT_EQ(y_of(holder), level->m_home_positions.at(c.piece).y) << c.piece;
            EXPECT_TRUE(holder.m_enabled) << c.piece;
            EXPECT_EQ(holder.parent()->children().back().get(), &holder) << c.piece;
        }
    }

    // Dragged far and let go: home again, whatever the path.
    ASSERT_TRUE(MiniGamePlayer::drag_map_piece(game.m_game, *level, "6", 200, -40));
    EXPECT_EQ(x_of(*level->m_piece_holders.at("6")), level->m_home_positions.at("6").x);
    EXPECT_EQ(game.count_sounds(drop), 1);
    EXPECT_FALSE(level->m_complete);
}

// The last placing plays "level_end" and the dialog follows 4.0 s later, once;
// the drop sounds for it too.
TEST(MapPieces, TheLastPieceEndsTheLevelFourSecondsLaterWithItsAnimationPlaying)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<YachtMinigameLevelScreen>();
    game.m_game.take_sounds();
    ASSERT_TRUE(MiniGamePlayer::finish_map(game.m_game, *level));
    EXPECT_EQ(game.count_sounds(drop), 6);
    for (const auto& entry : level->m_piece_holders) {
        EXPECT_FALSE(entry.second->m_enabled) << entry.first;
    }
    EXPECT_TRUE(level->find_animation("level_end")->m_is_playing);
    game.m_game.run_for(3.9, 0.1);
    EXPECT_EQ(game.m_screen->m_completed, Names{});
    const auto glow = kq::test_support::first_named(*level->m_background_plane, "$glow");
    EXPECT_GT(glow->world_color().a, 0.9f);
    game.m_game.run_for(0.2);
    EXPECT_EQ(game.m_screen->m_completed, Names{"level_mini/yacht_minigame"});
    game.m_game.run_for(2.0, 0.1);
    EXPECT_EQ(game.m_screen->m_completed.size(), 1u);
}

// Saved placings come back on their targets; a state with every piece
// placed completes during the restore; names of no piece and a piece named
// twice are skipped.
TEST(MapPieces, SavedPlacingsComeBackAndAFullStateCompletes)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto played = game.push<YachtMinigameLevelScreen>();
    ASSERT_TRUE(MiniGamePlayer::drag_map_piece(game.m_game, *played, "2"));
    ASSERT_TRUE(MiniGamePlayer::drag_map_piece(game.m_game, *played, "5"));
    const auto saved = played->save_state();
    EXPECT_EQ(saved->find_child("slots")->m_value, "2");
    game.pop();

    const auto restored = game.push<YachtMinigameLevelScreen>(saved);
    EXPECT_TRUE(restored->m_placed.at("2"));
    EXPECT_TRUE(restored->m_placed.at("5"));
    EXPECT_FALSE(restored->m_placed.at("1"));
    EXPECT_EQ(x_of(*restored->m_piece_holders.at("5")), restored->m_targets.at("5").x);
    game.pop();

    const auto damaged = game.push<YachtMinigameLevelScreen>(map_state({"3", "3", "zz", "", "3"}, "40"));
    EXPECT_TRUE(damaged->m_placed.at("3"));
    EXPECT_EQ(damaged->save_state()->find_child("slots")->m_value, "1");
    EXPECT_FALSE(damaged->m_complete);
    game.pop();

    const auto full = game.push<YachtMinigameLevelScreen>(map_state({"1", "2", "3", "4", "5", "6", "6"}));
    EXPECT_TRUE(full->m_complete);
    EXPECT_TRUE(full->find_animation("level_end")->m_is_playing);
    game.m_game.run_for(4.2, 0.1);
    EXPECT_EQ(game.m_screen->m_completed, Names{"level_mini/yacht_minigame"});
}

// A piece without a target is the engine exception naming the layout and the layer.
TEST(MapPieces, APieceWithoutTargetNamesItsLayer)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start({}, {kq::test_support::edit_layout("yacht_minigame", kq::test_support::renamed("#4", "target_4"))}));
    const std::string failure = kq::test_support::build_failure<YachtMinigameLevelScreen>(game);
    EXPECT_NE(failure.find("yacht_minigame"), std::string::npos) << failure;
    EXPECT_NE(failure.find("!4"), std::string::npos) << failure;
}
