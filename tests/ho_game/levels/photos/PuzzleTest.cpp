/*
 * Tests a puzzle level built from code-made layouts, where the piece layers of each picture are
 * merged into groups until the picture is whole and the level then reports completion after a
 * delay. Each test starts the game harness, builds a ProbePuzzleLevel on a 1400 x 900 table from
 * pictures(), and usually pushes it so frames can run. The helpers table_child and groups_text
 * read the table's plane and group map directly, so layouts and saved states can be compared
 * without going through input. Saving is checked by rebuilding a level from its own state, from a
 * state saved when the puzzle was whole, and from a deliberately damaged tree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PhotosSupport.h"
#include "ho_game/levels/HOLevelPanningControl.h"
#include "ho_game/levels/PhotoPiece.h"
#include "ho_game/levels/PhotoPiecesLayer.h"
#include "ho_game/levels/PhotoTable.h"
#include "kq/CRandom.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"

using namespace kq::test_support;
using kq::base_game::Parameter;
using kq::user_interface::BaseControl;

namespace {

using Pictures = std::vector<std::pair<std::string, kq::base_game::LevelDesc>>;

// A ticket of three pieces with a stamp that is no piece, and a letter of two.
Pictures pictures()
{
    // The ticket's stamp lies outside its 300 x 200 layout, at 500,300, and its "border@" layer is
    // the one the first test expects to be disabled; the letter has only two pieces, so it merges
    // into one group sooner than the ticket.
    return {{"ticket", make_layout(300, 200, {{"piece-1 -2", 0, 0, 100, 200},
                                              {"piece-2 -1 -3", 100, 0, 100, 200},
                                              {"piece-3 -2", 200, 0, 100, 200},
                                              {"stamp", 500, 300, 60, 60},
                                              {"border@", 0, 0, 300, 5}})},
            {"letter", make_layout(200, 200, {{"piece-1 -2", 0, 0, 100, 200}, {"piece-2 -1", 100, 0, 100, 200}})}};
}

// Looks only at direct children of the table's plane and returns the first one with that name, or
// null when no child matches.
std::shared_ptr<BaseControl> table_child(const ProbePuzzleLevel& level, const std::string& name)
{
    for (const auto& child : level.m_table->m_plane->children()) {
        if (child->m_name == name) {
            return child;
        }
    }
    return nullptr;
}

// Writes every group of every picture as "picture/group @x,y: piece ids", one line per group, so
// two levels' groups can be compared as a single string; the line order follows m_groups and each
// group's piece list, so equal text also means equal order.
std::string groups_text(const ProbePuzzleLevel& level)
{
    std::string text;
    for (const auto& entry : level.m_table->m_groups) {
        for (const auto& group : entry.second) {
            text += entry.first + "/" + group->m_name + " @" + std::to_string(group->local_transform().e41) + "," +
                    std::to_string(group->local_transform().e42) + ":";
            for (const auto& piece : group->m_pieces) {
                text += " " + piece->m_id;
            }
            text += "\n";
        }
    }
    return text;
}

} // namespace

// The ticket alone being whole is not enough: two seconds pass with no completion. Once the letter
// is whole too, the completion has not arrived after 0.9 s but has after 1.1 s, and it is reported
// only once.
TEST(Puzzle, TheLastMergeCompletesASecondLaterOnce)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    auto level = game.make_level<ProbePuzzleLevel>();
    level->build(1400, 900, pictures());
    game.push(level);
    EXPECT_FALSE(level->m_is_hint_enabled);
    EXPECT_EQ(level->m_help_panel, nullptr);
    ASSERT_NE(level->m_table->m_panning_control, nullptr);
    // The panning control starts 190 pixels in and spans the rest of a 1024-wide screen, 1024 -
    // 190 = 834 pixels.
    EXPECT_EQ(level->m_table->m_panning_control->local_transform().e41, 190.0f);
    EXPECT_EQ(level->m_table->m_panning_control->m_width, 1024.0f - 190.0f);
    EXPECT_FALSE(level->m_table->m_panning_control->m_release);

    // A stamp that is no piece stays where the layout put it, and clickable.
    const auto stamp = table_child(*level, "stamp");
    ASSERT_NE(stamp, nullptr);
    EXPECT_TRUE(stamp->m_enabled);
    EXPECT_EQ(stamp->local_transform().e41, 500.0f);
    EXPECT_FALSE(table_child(*level, "border@")->m_enabled);

    // Merging all three ticket groups plays one paper_piece_0.ogg sound, and with no "@volume"
    // suffix its volume is not below 1.
    level->assemble("ticket");
    EXPECT_EQ(level->groups("ticket").size(), 1u);
    EXPECT_EQ(game.take_sounds(), std::vector<std::string>{"paper_piece_0.ogg"});
    game.m_game.run_for(2.0);
    EXPECT_TRUE(game.m_screen->m_completed.empty());

    level->assemble("letter");
    game.m_game.run_for(0.9);
    EXPECT_TRUE(game.m_screen->m_completed.empty());
    // Dragging the whole picture afterwards queues nothing more.
    level->on_piece_drag_end(*level->groups("letter").front());
    game.m_game.run_for(0.2);
    EXPECT_EQ(game.m_screen->m_completed, std::vector<std::string>{"puzzle probe"});
    game.m_game.run_for(2.0);
    // Two more seconds add nothing, so the completion was not queued twice.
    EXPECT_EQ(game.m_screen->m_completed.size(), 1u);
}

// A press and release on a piece of the topmost layer, with no movement, plays no sound and does
// not reorder the layers; a drag that starts on bare table does not pan the plane.
TEST(Puzzle, APressOnTheTopPieceIsSilentAndNoWrongClick)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    auto level = game.make_level<ProbePuzzleLevel>();
    level->build(1400, 900, pictures());
    game.push(level);
    // The test depends on the last child of the plane, the one on top, being a PhotoPiecesLayer
    // with at least one piece.
    const auto top = std::static_pointer_cast<kq::ho_game::PhotoPiecesLayer>(level->m_table->m_plane->children().back());
    top->set_position(500, 300);
    int32_t x = 0;
    int32_t y = 0;
    screen_centre(*top->m_pieces.front()->m_control, x, y);
    // The plane's x is recorded here so the drag on bare table can be shown to leave it unchanged.
    const float table_x = level->m_table->m_plane->local_transform().e41;
    game.press_at(x, y);
    game.release();
    game.m_game.run_for(0.5);
    EXPECT_TRUE(game.take_sounds().empty());
    // The pressed layer is still the last child, so still on top.
    EXPECT_EQ(level->m_table->m_plane->children().back(), top);

    // A press on the bare table does not move it.
    game.press_at(1000, 700);
    game.move_to(900, 650);
    game.release();
    EXPECT_EQ(level->m_table->m_plane->local_transform().e41, table_x);
    EXPECT_TRUE(game.take_sounds().empty());
}

TEST(Puzzle, TheSavedGroupsHangOnTheRootAndRoundTrip)
{
    PhotosGame game;
    ASSERT_TRUE(game.start());
    auto level = game.make_level<ProbePuzzleLevel>();
    level->build(1400, 900, pictures());
    auto& ticket = level->groups("ticket");
    // Dropping the second ticket group 5 pixels to the right of the first still merges them,
    // taking the ticket from three groups to two.
    ticket[1]->set_position(ticket[0]->local_transform().e41 + 5, ticket[0]->local_transform().e42);
    level->on_piece_drag_end(*ticket[1]);
    ASSERT_EQ(ticket.size(), 2u);
    // An x with more digits than the save keeps: it is written back as "12345.7".
    level->groups("letter").front()->set_position(12345.67f, 300.0f);

    const auto saved = level->save_state();
    // A puzzle that is not yet done saves no is_photos_done child.
    EXPECT_EQ(saved->find_child("is_photos_done"), nullptr);
    const auto photos = saved->find_child("photos");
    ASSERT_NE(photos, nullptr);
    // The photos node holds the picture count as its value, and the letter comes first among its
    // children.
    EXPECT_EQ(photos->m_value, "2");
    EXPECT_EQ(photos->m_parameters.front()->m_value, "letter");
    EXPECT_EQ(photos->m_parameters.front()->find_child("layers_count")->m_parameters.front()->find_child("x")->m_value,
              "12345.7");
    // The live group is moved to the rounded x, so it matches what the rebuilt level reads back
    // from the save.
    level->groups("letter").front()->set_position(12345.7f, 300.0f);

    // The random generator is seeded before the rebuild, so the run repeats the same way each
    // time.
    kq::csrand(42);
    auto rebuilt = game.make_level<ProbePuzzleLevel>();
    rebuilt->build(1400, 900, pictures(), saved);
    // A level rebuilt from the save produces the same photos subtree when saved again, and its
    // groups hold the same pieces at the same places.
    EXPECT_EQ(tree_text(*rebuilt->save_state()->find_child("photos")), tree_text(*photos));
    EXPECT_EQ(groups_text(*rebuilt), groups_text(*level));

    // Saved whole, while the completion waited: it ends a second after showing.
    level->assemble("ticket");
    level->assemble("letter");
    // This state is saved while the completion is still waiting; the reloaded level must report it
    // once within 1.2 s of being shown.
    const auto whole = level->save_state();
    auto reloaded = game.make_level<ProbePuzzleLevel>();
    reloaded->build(1400, 900, pictures(), whole);
    game.push(reloaded);
    game.m_screen->m_completed.clear();
    game.m_game.run_for(1.2);
    EXPECT_EQ(game.m_screen->m_completed, std::vector<std::string>{"puzzle probe"});

    // Damaged: counts past the children, an unknown picture, group and piece, a place that is no number.
    auto damaged = std::make_shared<Parameter>(*saved);
    // damaged gets its own list of saved's child nodes, so replacing the photos entry below
    // changes only damaged's list and leaves saved as it was.
    damaged->m_parameters.clear();
    for (const auto& child : saved->m_parameters) {
        damaged->m_parameters.push_back(child);
    }
    // The edited photos node claims 2147483647 pictures but has two children: an unknown
    // "nothing", and a letter whose layers_count is -4. The letter holds a layer with no matching
    // group, and then a group whose x is "inf" and whose pieces_count of 3 covers only two ids,
    // one of them unknown.
    auto edited_photos = std::make_shared<Parameter>("photos", "2147483647");
    auto ghost = std::make_shared<Parameter>("photo_name", "nothing");
    edited_photos->m_parameters.push_back(ghost);
    auto letter = std::make_shared<Parameter>("photo_name", "letter");
    auto layers = std::make_shared<Parameter>("layers_count", "-4");
    auto group = std::make_shared<Parameter>("layer_name", "piece-2 -1");
    group->m_parameters.push_back(std::make_shared<Parameter>("x", "inf"));
    group->m_parameters.push_back(std::make_shared<Parameter>("y", "10"));
    auto pieces = std::make_shared<Parameter>("pieces_count", "3");
    pieces->m_parameters.push_back(std::make_shared<Parameter>("piece_id", "letter9"));
    pieces->m_parameters.push_back(std::make_shared<Parameter>("piece_id", "letter1"));
    group->m_parameters.push_back(pieces);
    layers->m_parameters.push_back(std::make_shared<Parameter>("layer_name", "no group"));
    layers->m_parameters.push_back(group);
    letter->m_parameters.push_back(layers);
    edited_photos->m_parameters.push_back(letter);
    for (auto& child : damaged->m_parameters) {
        if (child->m_name == "photos") {
            child = edited_photos;
        }
    }
    auto repaired = game.make_level<ProbePuzzleLevel>();
    repaired->build(1400, 900, pictures(), damaged);
    // Despite the damage, the letter comes back as a single group holding both of its pieces. The
    // ticket has no entry in the edited tree and keeps three separate groups.
    ASSERT_EQ(repaired->groups("letter").size(), 1u);
    EXPECT_EQ(repaired->groups("letter").front()->m_pieces.size(), 2u);
    EXPECT_EQ(repaired->groups("ticket").size(), 3u);
    game.push(repaired);
    game.m_screen->m_completed.clear();
    // Only the ticket still needs assembling, so the repaired level completes within 1.2 s of it.
    repaired->assemble("ticket");
    game.m_game.run_for(1.2);
    EXPECT_EQ(game.m_screen->m_completed, std::vector<std::string>{"puzzle probe"});
}
