/*
 * Checks saving and restoring the Fontain differences level on "level_18". A level built from
 * another level's saved tree must save the same nodes and match its holders, counts and placed
 * pieces in four states of play. A damaged saved tree must restore each existing named piece at
 * most once and still let the level end by dragging. drop_home stands in for a perfect drag.
 * expect_same_level holds the comparison both round-trip cases use. The level has seven holders
 * over six items, with the cup in two pieces.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DifferencesGame.h"
#include "ho_game/minigames/FontainDifferencesLevelScreen.h"
#include "kq/base_game/MoveControlModifier.h"
#include "support/DifferencesPlayer.h"

namespace {

using kq::base_game::DraggingControl;
using kq::base_game::Parameter;
using kq::ho_game::FontainDifferencesLevelScreen;
using kq::test_support::DifferencesPlayer;
using kq::test_support::GameHarness;
using kq::test_support::Names;
using kq::test_support::build_level;
using kq::test_support::differences_nodes;
using kq::test_support::holders;
using kq::test_support::item_counts;
using kq::test_support::push_level;
using kq::test_support::start_without_help;
using kq::test_support::watching;

using Level = FontainDifferencesLevelScreen;

// Follows a drag's order: on_drag_begin, the move onto the drop point, then on_piece_dropped. An
// unknown name makes at throw. The drop point is looked up by the holder's own m_name, not by the
// map key passed in.
void drop_home(Level& level, const std::string& name)
{
    DraggingControl& holder = *level.m_piece_holders.at(name);
    level.on_drag_begin(holder);
    const auto point = level.m_drop_points.at(holder.m_name);
    holder.set_position(point.x, point.y);
    level.on_piece_dropped(holder);
}

// The rebuilt level says what the first one says: the same saved nodes,
// holders and counts.
void expect_same_level(Level& rebuilt, Level& original)
{
    // Compares the saved node text, holders, per-item counts, remaining total, placed pieces in
    // order and the number of loose pieces.
    EXPECT_EQ(differences_nodes(*rebuilt.save_state()), differences_nodes(*original.save_state()));
    EXPECT_EQ(holders(rebuilt), holders(original));
    EXPECT_EQ(item_counts(rebuilt), item_counts(original));
    EXPECT_EQ(rebuilt.remaining_items_count(), original.remaining_items_count());
    EXPECT_EQ(rebuilt.m_placed_pieces, original.m_placed_pieces);
    EXPECT_EQ(rebuilt.m_loose_pieces.size(), original.m_loose_pieces.size());
}

// Saved, built afresh from the tree and saved again, a level is the same:
// with nothing placed, with two placed, during a hint's glide (which lands
// at once, the hint switched on) and with everything placed (the
// completion queued while it loads).
TEST(DifferencesState, RoundTrips)
{
    GameHarness game;
    ASSERT_TRUE(start_without_help(game));

    {
        SCOPED_TRACE("none placed");
        const auto level = build_level<Level>(game, "level_18");
        const auto rebuilt = build_level<Level>(game, "level_18", level->save_state());
        // A fresh level saves no placed pieces and an empty hinted item, and the rebuilt level
        // keeps its hint on.
        EXPECT_EQ(differences_nodes(*level->save_state()), "placed_pieces=0 hinted_item= ");
        expect_same_level(*rebuilt, *level);
        EXPECT_TRUE(rebuilt->m_is_hint_enabled);
    }
    {
        SCOPED_TRACE("two placed");
        const auto level = build_level<Level>(game, "level_18");
        // Pigeon and then "cup 2" are placed in that order. Pigeon's count drops to 0 and the
        // cup's drops from 2 to 1, while the other items stay at 1.
        drop_home(*level, "pigeon");
        drop_home(*level, "cup 2");
        EXPECT_EQ(differences_nodes(*level->save_state()),
                  "placed_pieces=2[piece=pigeon piece=cup 2 ] hinted_item= ");
        const auto rebuilt = build_level<Level>(game, "level_18", level->save_state());
        expect_same_level(*rebuilt, *level);
        EXPECT_EQ(item_counts(*rebuilt), (Names{"bench 1", "bucket 1", "coin 1", "cup 1", "pigeon 0", "umbrella 1"}));
    }
    {
        SCOPED_TRACE("mid-glide");
        const auto level = build_level<Level>(game, "level_18");
        drop_home(*level, "coin");
        // show_hint starts a glide, and update(1.0f) advances it without landing, so the saved
        // tree records a hinted item.
        ASSERT_TRUE(level->show_hint());
        level->m_hint_move->update(1.0f);
        const auto saved = level->save_state();
        const std::string hinted = level->m_hinted_item;
        ASSERT_FALSE(hinted.empty());
        EXPECT_EQ(differences_nodes(*saved), "placed_pieces=1[piece=coin ] hinted_item=" + hinted + " ");
        const auto rebuilt = build_level<Level>(game, "level_18", saved);
        EXPECT_TRUE(rebuilt->m_is_hint_enabled);
        EXPECT_EQ(rebuilt->m_hinted_item, "");
        // The rebuilt level has no hinted item; the hinted piece is added to the placed list
        // instead. substr(1) drops the value's first character, so a hinted value of "!cup 1"
        // becomes the placed name "cup 1", as the damaged cases below spell out.
        EXPECT_EQ(rebuilt->m_placed_pieces, (Names{"coin", hinted.substr(1)}));
        // The original's glide, landed, is where the rebuilt one starts.
        level->update(1.5f);
        // After another 1.5 s the original's glide has landed and cleared its hinted item, so both
        // levels now match.
        EXPECT_EQ(level->m_hinted_item, "");
        expect_same_level(*rebuilt, *level);
    }
    {
        SCOPED_TRACE("all placed");
        const auto level = build_level<Level>(game, "level_18");
        // All seven holders are placed, so nothing remains. The rebuilt level comes up with its
        // hint off and the hint button hidden.
        for (const auto& holder : Names{"bench", "bucket", "coin", "cup 1", "cup 2", "pigeon", "umbrella"}) {
            drop_home(*level, holder);
        }
        EXPECT_EQ(level->remaining_items_count(), 0);
        const auto rebuilt = build_level<Level>(game, "level_18", level->save_state());
        expect_same_level(*rebuilt, *level);
        EXPECT_FALSE(rebuilt->m_is_hint_enabled);
        EXPECT_FALSE(rebuilt->m_hint_button->m_visible);
        ASSERT_TRUE(push_level(game, rebuilt));
        // Once pushed, the rebuilt level runs its queued completion. The Click Dialog must reach
        // the top within 1.5 s, and the watching screen records one completion.
        ASSERT_TRUE(game.run_until([&] { return game.screens().front() == "Click Dialog"; }, 1.5));
        EXPECT_TRUE(rebuilt->m_is_done);
        EXPECT_EQ(watching(game).m_completed, Names{"level_18/differences_level_0"});
    }
}

// A damaged tree restores what it names that exists, each piece once: a
// count above the children, negative, huge or no number reads the children
// there are; a name without a holder or placed already is skipped, also as
// the hinted item. Each level is then finished by dragging, and completes
// only with its last piece.
TEST(DifferencesState, ADamagedTreeRestoresEachPieceOnceAndTheLevelStillEnds)
{
    GameHarness game;
    ASSERT_TRUE(start_without_help(game));
    const struct
    {
        const char* name;
        std::string count;
        Names children;
        std::string hinted;
        Names placed;
    } cases[] = {
        {"count above the children", "5", {"coin", "bench"}, "", {"coin", "bench"}},
        {"negative count", "-1", {"coin", "bench"}, "", {"coin", "bench"}},
        {"huge count", "2147483647", {"coin"}, "", {"coin"}},
        {"no number", "two", {"coin", "bench"}, "", {"coin", "bench"}},
        {"a count below the children", "1", {"coin", "bench"}, "", {"coin"}},
        {"a name without a holder", "2", {"fountain", "coin"}, "", {"coin"}},
        {"a piece placed twice", "3", {"cup 1", "cup 1", "coin"}, "", {"cup 1", "coin"}},
        {"a hinted item without a holder", "1", {"coin"}, "!fountain", {"coin"}},
        {"a hinted item placed already", "1", {"cup 2"}, "!cup 2", {"cup 2"}},
        {"a hinted item loose", "1", {"cup 2"}, "!cup 1", {"cup 2", "cup 1"}},
    };
    // One valid tree serves every case. Each case copies the root and its direct children, so
    // changing placed_pieces' value and child list leaves the valid tree as it was; the shared
    // grandchildren are only dropped from the copy.
    const auto valid = build_level<Level>(game, "level_18")->save_state();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto damaged = std::make_shared<Parameter>(*valid);
        damaged->m_parameters.clear();
        for (const auto& node : valid->m_parameters) {
            damaged->m_parameters.push_back(std::make_shared<Parameter>(*node));
        }
        const auto placed = damaged->find_child("placed_pieces");
        // The count is set as raw text, so values like "two" or "-1" reach the reader unparsed.
        placed->m_value = c.count;
        placed->m_parameters.clear();
        for (const std::string& name : c.children) {
            placed->m_parameters.push_back(std::make_shared<Parameter>("piece", name));
        }
        // An empty hinted value means no hint is restored.
        damaged->find_child("hinted_item")->m_value = c.hinted;

        const auto level = build_level<Level>(game, "level_18", damaged);
        EXPECT_EQ(level->m_placed_pieces, c.placed);
        // Seven holders in all: for example, "a hinted item loose" places two pieces, leaving 5
        // remaining and 5 loose.
        EXPECT_EQ(level->remaining_items_count(), 7 - int(c.placed.size()));
        EXPECT_EQ(level->m_loose_pieces.size(), 7 - c.placed.size());
        EXPECT_TRUE(level->m_is_hint_enabled);

        ASSERT_TRUE(push_level(game, level));
        DifferencesPlayer player(game);
        // All but one loose piece is placed by the player. After 1.2 s one piece remains and the
        // level is not done.
        ASSERT_TRUE(player.place_pieces(int(level->m_loose_pieces.size()) - 1));
        game.run_for(1.2, 0.3);
        EXPECT_EQ(level->remaining_items_count(), 1);
        EXPECT_FALSE(level->m_is_done);
        // Placing the last piece must bring up the Click Dialog within 1.1 s. The click at 512,
        // 384 dismisses it before the next case.
        ASSERT_TRUE(player.finish());
        game.run_for(1.1, 0.1);
        ASSERT_EQ(game.screens().front(), "Click Dialog");
        EXPECT_TRUE(level->m_is_done);
        game.click_at(512, 384);
        ASSERT_TRUE(game.settle());
    }
    // One completion is recorded per case, so every case reached its end.
    EXPECT_EQ(watching(game).m_completed.size(), std::size(cases));
}

} // namespace
