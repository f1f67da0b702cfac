/*
 * Drives differences levels both through their drag and hint methods and through a scripted
 * player. The tests cover how a layout made in code becomes pieces, the 30-pixel snap rule with
 * its sound and single completion, and the hint's seeded glide home. The helpers here put a holder
 * at its drop point plus an offset and call on_drag_begin and then on_piece_dropped, the order a
 * pointer drag takes. Each test starts at the main menu with help turned off and builds a level;
 * when frames must pass, it pushes the level and steps the harness.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DifferencesGame.h"
#include "ho_game/flow/LevelRegistry.h"
#include "ho_game/levels/DifferencesLevel.h"
#include "ho_game/levels/SimpleItem.h"
#include "ho_game/menus/HelpScreen.h"
#include "ho_game/minigames/ExcavationsDifferencesLevelScreen.h"
#include "ho_game/minigames/FontainDifferencesLevelScreen.h"
#include "ho_game/minigames/LADifferencesLevelScreen.h"
#include "kq/CRandom.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/MoveControlModifier.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "support/DifferencesPlayer.h"

namespace {

using kq::base_game::DraggingControl;
using kq::base_game::Parameter;
using kq::ho_game::BaseDifferencesLevelScreen;
using kq::ho_game::LADifferencesLevelScreen;
using kq::test_support::CodeBuiltLevel;
using kq::test_support::CodeLayer;
using kq::test_support::DifferencesPlayer;
using kq::test_support::GameHarness;
using kq::test_support::Names;
using kq::test_support::build_level;
using kq::test_support::differences_nodes;
using kq::test_support::holders;
using kq::test_support::item_counts;
using kq::test_support::order_of;
using kq::test_support::position_of;
using kq::test_support::push_level;
using kq::test_support::start_without_help;
using kq::test_support::watching;

// Every drop plays this sound, whether the piece snaps or goes back.
const std::string drop_sound = "statue_piece_2.wav";

// Direct children in child order, which is the drawing order the layout checks compare.
Names child_names(const kq::user_interface::BaseControl& control)
{
    Names names;
    for (const auto& child : control.children()) {
        names.push_back(child->m_name);
    }
    return names;
}

// Holders are keyed by the place's name; at throws for a name with no holder, which ends the test
// there.
DraggingControl& holder_of(const BaseDifferencesLevelScreen& level, const std::string& name)
{
    return *level.m_piece_holders.at(name);
}

// Where the holder belongs, and the holder put there and dropped as a drag would.
void drop_at(BaseDifferencesLevelScreen& level, const std::string& name, float dx, float dy)
{
    DraggingControl& holder = holder_of(level, name);
    // Drag begin has to come first: it lifts the holder to its parent's last child, and the drop
    // puts it back where it was.
    level.on_drag_begin(holder);
    // Drop points are keyed by the holder's name (the "!" piece name), not by the place name
    // passed in.
    const auto point = level.m_drop_points.at(holder.m_name);
    holder.set_position(point.x + dx, point.y + dy);
    level.on_piece_dropped(holder);
}

bool dialog_on_top(GameHarness& game)
{
    // True when the first entry of the harness's screen list is the click dialog.
    return game.screens().front() == "Click Dialog";
}

// The pieces a layout made in code turns into: holders where the pieces
// were, their drop points the place moved by the offset, every other layer
// out of input, one hidden row per item name counting its pieces. A piece
// without its place stays a picture; a piece first in its layout keeps
// its holder first.
TEST(Differences, CreatePiecesOnLayoutsMadeInCode)
{
    GameHarness game;
    ASSERT_TRUE(start_without_help(game));
    auto& screen = game.game_screen();

    // Every "!name" paired with a "name" becomes a piece with its place; "back" has no partner and
    // "!ghost" has no place. The 413 offset moves each drop point right.
    const auto level = std::make_shared<CodeBuiltLevel>(
        &screen,
        std::vector<CodeLayer>{{"back", 0, 0},
                               {"cup 1", 40, 100},
                               {"!cup 1", 40, 100},
                               {"cup 2", 200, 300},
                               {"!cup 2", 200, 300},
                               {"lamp", 100, 500},
                               {"!lamp", 100, 500},
                               {"!ghost", 300, 600}},
        413.0f);
    // Marked as built before building, as build_level does.
    level->m_is_scene_built = true;
    level->build_scene(nullptr);

    // Holders take the pieces' slots, so the plane keeps the layout's order.
    EXPECT_EQ(child_names(*level->m_plane),
              (Names{"back", "cup 1", "!cup 1", "cup 2", "!cup 2", "lamp", "!lamp", "!ghost"}));
    // Places, the background and the orphan all take no input; only holders stay enabled.
    for (const char* name : {"back", "cup 1", "cup 2", "lamp", "!ghost"}) {
        EXPECT_FALSE(level->m_scene->find(name)->m_enabled) << name;
    }
    // The orphan piece is not wrapped in a holder and stays directly on the plane.
    EXPECT_EQ(level->m_scene->find("!ghost")->parent(), level->m_plane.get());
    // One holder per pair, three in all, and the orphan gets no drop point.
    EXPECT_EQ(level->m_piece_holders.size(), 3u);
    EXPECT_EQ(level->m_drop_points.count("!ghost"), 0u);

    const struct
    {
        const char* name;
        float start_x;
        float start_y;
    } pieces[] = {{"cup 1", 40, 100}, {"cup 2", 200, 300}, {"lamp", 100, 500}};
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.name);
        const DraggingControl& holder = holder_of(*level, piece.name);
        // The holder is keyed by the place's name but named after its piece, with the "!".
        EXPECT_EQ(holder.m_name, std::string("!") + piece.name);
        EXPECT_EQ(position_of(holder).x, piece.start_x);
        EXPECT_EQ(position_of(holder).y, piece.start_y);
        EXPECT_EQ(holder.m_width, float(CodeBuiltLevel::piece_width));
        EXPECT_TRUE(holder.m_enabled);
        EXPECT_TRUE(holder.m_pass_through);
        EXPECT_EQ(holder.m_hit_margin, 5);
        ASSERT_EQ(holder.children().size(), 1u);
        const auto& shown = holder.children().front();
        EXPECT_EQ(shown->m_name, holder.m_name);
        EXPECT_EQ(shown->m_hit_margin, 5);
        EXPECT_EQ(position_of(*shown).x, 0.0f);
        const auto point = level->m_drop_points.at(holder.m_name);
        // For example, cup 1 starts at (40, 100), so its point is (453, 100); only x takes the
        // offset.
        EXPECT_EQ(point.x, piece.start_x + 413.0f);
        EXPECT_EQ(point.y, piece.start_y);
    }
    // One loose entry per pair; the place's name is the piece's name without its leading "!".
    ASSERT_EQ(level->m_loose_pieces.size(), 3u);
    for (const auto& loose : level->m_loose_pieces) {
        EXPECT_EQ(loose.place->m_name, loose.piece->m_name.substr(1));
        for (const auto& pulsed : {loose.piece, loose.place}) {
            ASSERT_TRUE(pulsed->m_animation);
            // Both pictures get a 16-channel animation that stays stopped until a hint starts it.
            EXPECT_EQ(pulsed->m_animation->m_channels, 16);
            EXPECT_FALSE(pulsed->m_animation->m_is_playing);
        }
    }

    // Items are grouped by name without the trailing number: "cup 1" and "cup 2" form the row
    // "cup" with count 2, and "lamp" has 1.
    EXPECT_EQ(item_counts(*level), (Names{"cup 2", "lamp 1"}));
    // No row is shown; the label carries the total of three pieces.
    EXPECT_EQ(level->m_items_container->visible_limit(), 0u);
    for (const auto& item : level->m_items_container->m_items) {
        EXPECT_FALSE(item->m_visible) << item->m_name;
    }
    EXPECT_EQ(level->m_items_container->m_count_label->text, L"3");
    EXPECT_EQ(level->remaining_items_count(), 3);
    // No skip button here, and the hint is usable from the start.
    EXPECT_FALSE(level->m_skip_button);
    EXPECT_TRUE(level->m_is_hint_enabled);
    EXPECT_TRUE(level->m_hint_button->m_visible);

    // A layout where the piece comes first and its place comes last.
    const auto first = std::make_shared<CodeBuiltLevel>(
        &screen, std::vector<CodeLayer>{{"!vase", 60, 60}, {"back", 0, 0}, {"vase", 60, 60}}, 404.0f);
    first->build_scene(nullptr);
    EXPECT_EQ(child_names(*first->m_plane), (Names{"!vase", "back", "vase"}));
    // 40 pixels is past the snap distance, so the vase goes back: the order is unchanged and its
    // count stays 1.
    drop_at(*first, "vase", 40.0f, 0.0f);
    EXPECT_EQ(child_names(*first->m_plane), (Names{"!vase", "back", "vase"}));
    EXPECT_EQ(item_counts(*first), (Names{"vase 1"}));
}

// Dropped 29.9 pixels off it snaps and counts; 30 pixels off it goes back
// to where the drag began, in its drawing order. Each drop sounds, at the
// effect volume; the level completes a second after the last, once.
TEST(Differences, DropsSnapInsideThirtyPixelsAndTheLastCompletesOnce)
{
    GameHarness game;
    ASSERT_TRUE(start_without_help(game));
    const auto level = build_level<LADifferencesLevelScreen>(game, "level_3");
    ASSERT_TRUE(push_level(game, level));
    // Clears the sounds played while the level was pushed, so each case sees only its own drop.
    game.take_sounds();

    // Distance is Euclidean and must be under 30: book at (17.9, 24) is about 29.94 away and
    // snaps, while hat at (-18, 24) is exactly 30 and goes back, as do clock and vase.
    const struct
    {
        const char* piece;
        float dx;
        float dy;
        bool snaps;
    } cases[] = {
        {"lamp", 29.9f, 0.0f, true},  {"clock", 30.0f, 0.0f, false}, {"vase", 0.0f, -30.0f, false},
        {"book", 17.9f, 24.0f, true}, {"hat", -18.0f, 24.0f, false},
    };
    // Drops only count down when they snap.
    int remaining = level->remaining_items_count();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        DraggingControl& holder = holder_of(*level, c.piece);
        const auto start = position_of(holder);
        const long order = order_of(holder);
        level->on_drag_begin(holder);
        // Drag begin lifts the holder to the last child, above everything drawn on the plane.
        EXPECT_EQ(order_of(holder), long(holder.parent()->children().size()) - 1);
        const auto point = level->m_drop_points.at(holder.m_name);
        holder.set_position(point.x + c.dx, point.y + c.dy);
        level->on_piece_dropped(holder);
        // Hit or miss, the drop returns the holder to the index it had before the drag.
        EXPECT_EQ(order_of(holder), order);
        EXPECT_EQ(game.take_sounds(), Names{drop_sound});
        const auto at = position_of(holder);
        if (c.snaps) {
            --remaining;
            EXPECT_EQ(at.x, point.x);
            EXPECT_EQ(at.y, point.y);
            EXPECT_FALSE(holder.m_enabled);
            ASSERT_FALSE(level->m_placed_pieces.empty());
            // m_placed_pieces keeps the piece names in the order they were placed.
            EXPECT_EQ(level->m_placed_pieces.back(), c.piece);
        } else {
            EXPECT_EQ(at.x, start.x);
            EXPECT_EQ(at.y, start.y);
            EXPECT_TRUE(holder.m_enabled);
        }
        EXPECT_EQ(level->remaining_items_count(), remaining);
    }
    // Only the two snapped cases were recorded.
    EXPECT_EQ(level->m_placed_pieces, (Names{"lamp", "book"}));

    // Through the pointer: a miss goes back, a hit stays; each sounds.
    DifferencesPlayer player(game);
    // The scripted player drags the hat 40 pixels past its point, which is a miss.
    const auto hat_start = position_of(holder_of(*level, "hat"));
    ASSERT_TRUE(player.drag_piece("hat", 40, 0));
    EXPECT_EQ(position_of(holder_of(*level, "hat")).x, hat_start.x);
    // With no offset the drag ends on the point, so the hat is placed.
    ASSERT_TRUE(player.drag_piece("hat"));
    EXPECT_FALSE(holder_of(*level, "hat").m_enabled);
    EXPECT_EQ(game.take_sounds(), (Names{drop_sound, drop_sound}));

    // Silent at effect volume 0.
    std::vector<float> volumes;
    // Records the volume of each drop sound so a muted drop can be told apart from one that played
    // no sound.
    kq::base_game::set_play_sound_observer(
        [&](const std::string& name, float volume, bool) {
            if (name == drop_sound) {
                volumes.push_back(volume);
            }
        });
    // The drop still plays, at volume 0; the volume is set back right away so later drops play at
    // full volume.
    kq::base_game::effects_volume() = 0.0f;
    ASSERT_TRUE(player.drag_piece("globe"));
    kq::base_game::effects_volume() = 1.0f;
    EXPECT_EQ(volumes, std::vector<float>{0.0f});

    // Every piece but one; the last one's drop ends the level a second later.
    ASSERT_TRUE(player.place_pieces(3));
    EXPECT_EQ(level->remaining_items_count(), 1);
    EXPECT_TRUE(level->m_is_hint_enabled);
    ASSERT_TRUE(player.finish());
    EXPECT_EQ(level->remaining_items_count(), 0);
    EXPECT_FALSE(level->m_is_hint_enabled);
    EXPECT_FALSE(level->m_hint_button->m_visible);
    // At 0.9 s the level is not done and no dialog shows; by 1.1 s both have happened.
    game.run_for(0.9, 0.05);
    EXPECT_FALSE(level->m_is_done);
    EXPECT_FALSE(dialog_on_top(game));
    game.run_for(0.2, 0.05);
    EXPECT_TRUE(level->m_is_done);
    EXPECT_TRUE(dialog_on_top(game));
    // Two more seconds pass, and the completion is still recorded once, as level name and level
    // key.
    game.run_for(2.0, 0.1);
    EXPECT_EQ(watching(game).m_completed, Names{"level_3/differences_level_2"});
}

// The hint: the seeded loose piece pulses with its place, glides 2 s onto
// its point and lands there counted; the last piece disables the map, and
// one long frame near the end of its glide still lands it. With no piece
// loose the hint is not used up.
TEST(Differences, TheHintGlidesARandomPieceHome)
{
    GameHarness game;
    // Seed 11 fixes which loose piece the hint picks.
    ASSERT_TRUE(start_without_help(game, 11));
    const auto level = build_level<LADifferencesLevelScreen>(game, "level_3");
    ASSERT_TRUE(push_level(game, level));
    game.take_sounds();

    // Saves the generator state, draws the same value show_hint will draw, then restores the state
    // so the hint picks exactly this piece.
    const uint32_t state = kq::crand_state();
    const size_t expected = size_t(kq::crand()) % level->m_loose_pieces.size();
    kq::csrand(state);
    const auto picked = level->m_loose_pieces[expected];
    ASSERT_TRUE(level->show_hint());
    // The piece's parent is its holder.
    auto* holder = dynamic_cast<DraggingControl*>(picked.piece->parent());
    ASSERT_TRUE(holder);
    EXPECT_EQ(level->m_hinted_item, holder->m_name);
    EXPECT_FALSE(holder->m_enabled);
    // The hinted holder is lifted to the top, takes no input, and both pictures restart their
    // pulse from time 0.
    EXPECT_EQ(holder->parent()->children().back().get(), holder);
    for (const auto& pulsed : {picked.piece, picked.place}) {
        EXPECT_TRUE(pulsed->m_animation->m_is_playing);
        EXPECT_EQ(pulsed->m_animation->m_time, 0.0f);
    }
    ASSERT_TRUE(level->m_hint_move);
    // The glide lasts 2 s and uses up the hint; the map stays enabled because other pieces are
    // still loose.
    EXPECT_EQ(level->m_hint_move->m_duration, 2.0f);
    EXPECT_FALSE(level->m_is_hint_enabled);
    EXPECT_TRUE(level->m_map_button->m_enabled);

    const auto start = position_of(*holder);
    const auto point = level->m_drop_points.at(holder->m_name);
    const int remaining = level->remaining_items_count();
    // Halfway through, the holder is more than 10 pixels from both the start and the point.
    game.run_for(1.0, 0.05);
    EXPECT_GT(position_of(*holder).x, start.x + 10.0f);
    EXPECT_LT(position_of(*holder).x, point.x - 10.0f);
    // After 2.1 s in total it sits exactly on the point, is counted, clears m_hinted_item,
    // re-enables the hint and plays the drop sound.
    game.run_for(1.1, 0.05);
    EXPECT_EQ(position_of(*holder).x, point.x);
    EXPECT_EQ(position_of(*holder).y, point.y);
    EXPECT_EQ(level->remaining_items_count(), remaining - 1);
    EXPECT_EQ(level->m_hinted_item, "");
    EXPECT_TRUE(level->m_is_hint_enabled);
    EXPECT_EQ(game.take_sounds(), Names{drop_sound});

    DifferencesPlayer player(game);
    // Places all but one piece, so the next hint is given the last piece.
    ASSERT_TRUE(player.place_pieces(int(level->m_loose_pieces.size()) - 1));
    ASSERT_EQ(level->m_loose_pieces.size(), 1u);
    DraggingControl& last = *dynamic_cast<DraggingControl*>(level->m_loose_pieces.front().piece->parent());
    ASSERT_TRUE(level->show_hint());
    // Hinting the last piece disables the map.
    EXPECT_FALSE(level->m_map_button->m_enabled);
    // 1.6 s in it is still some 40 pixels short; one 0.5 s frame ends it.
    game.run_for(1.6, 0.05);
    const auto last_point = level->m_drop_points.at(last.m_name);
    // More than 30 pixels short, so this check is outside snap range.
    EXPECT_GT(std::fabs(last_point.x - position_of(last).x), 30.0f);
    // One 0.5 s frame takes the glide to 2.1 s, past its 2 s, and the holder lands exactly on the
    // point and is counted.
    game.step(0.5);
    EXPECT_EQ(position_of(last).x, last_point.x);
    EXPECT_FALSE(last.m_enabled);
    EXPECT_EQ(level->remaining_items_count(), 0);
    // The completion delay passes, the dialog shows, and the level is recorded once.
    game.run_for(1.1, 0.05);
    EXPECT_TRUE(dialog_on_top(game));
    EXPECT_EQ(watching(game).m_completed, Names{"level_3/differences_level_2"});

    // No piece: nothing to give, and a ready hint stays ready and silent.
    const auto empty = std::make_shared<CodeBuiltLevel>(&game.game_screen(), std::vector<CodeLayer>{{"back", 0, 0}},
                                                        413.0f);
    empty->m_is_scene_built = true;
    empty->build_scene(nullptr);
    // One hundredth of a second short of recharged, so the first step makes the hint ready.
    empty->m_hint_elapsed = empty->m_hint_recharge_time - 0.01f;
    ASSERT_TRUE(push_level(game, empty));
    game.step();
    EXPECT_TRUE(empty->m_hint_button->m_enabled);
    game.take_sounds();
    // With nothing loose, show_hint returns false.
    EXPECT_FALSE(empty->show_hint());
    // Pressing the button plays nothing and uses nothing up: it stays enabled, the elapsed time
    // stays at recharge and "ready" still shows.
    ASSERT_TRUE(game.click("code_level/get_hint -n"));
    EXPECT_EQ(game.take_sounds(), Names{});
    EXPECT_TRUE(empty->m_hint_button->m_enabled);
    EXPECT_EQ(empty->m_hint_elapsed, empty->m_hint_recharge_time);
    EXPECT_TRUE(empty->m_level_menu->find("ready")->m_visible);
}

} // namespace
