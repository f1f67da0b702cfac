#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MiniGameSupport.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SimpleItem.h"
#include "ho_game/minigames/StatueLevelScreen.h"
#include "ho_game/minigames/StatuePiece.h"
#include "kq/base_game/DraggingControl.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "support/ControlLookup.h"
#include "support/MiniGamePlayer.h"

using kq::ho_game::StatueLevelScreen;
using kq::ho_game::StatuePiece;
using kq::test_support::MiniGameGame;
using kq::test_support::MiniGamePlayer;
using kq::test_support::Names;
using kq::test_support::x_of;
using kq::test_support::y_of;

namespace {

// The index of the control among the plane's children.
long index_in_plane(const StatueLevelScreen& level, const kq::user_interface::BaseControl* control)
{
    const auto& children = level.m_background_plane->children();
    return std::find_if(children.begin(), children.end(), [&](const auto& child) { return child.get() == control; }) -
           children.begin();
}

kq::ho_game::SimpleItem& row(const StatueLevelScreen& level)
{
    return dynamic_cast<kq::ho_game::SimpleItem&>(*level.m_items_container->find_item("piece"));
}

// A drop through the callbacks, with the companion (dx, dy) from its place.
void drop_near_place(StatueLevelScreen& level, const std::string& key, float dx, float dy)
{
    kq::base_game::DraggingControl& holder = *level.m_holders.at(key);
    const auto& place = *level.m_pieces.at(key)->m_place_layer;
    const auto& companion = *level.m_companions.at(key);
    level.on_piece_drag_begin(holder);
    holder.set_position(x_of(place) - x_of(companion) + dx, y_of(place) - y_of(companion) + dy);
    level.on_piece_drag_move(holder);
    level.on_piece_drag_end(holder);
}

} // namespace

TEST(StatuePiece, APlaceLayerNameGivesTheKeyTheNameAndWhatThePieceRestsOn)
{
    struct Case
    {
        std::string name;
        std::string key;
        std::string piece;
        Names dependencies;
    };
    const Case cases[] = {
        {"place[p1] -base", "p1", "base", {}},
        {"place[p2] -body -base", "p2", "body", {"base"}},
        {"place[p3] -head -body -base", "p3", "head", {"body", "base"}},
        {"a[b]", "b", "", {}},
        {"x[k", "k", "", {}},
        {"place[p4] -left_arm -body", "p4", "left_arm", {"body"}},
    };
    for (const Case& c : cases) {
        const StatuePiece::PlaceName read = StatuePiece::read_place_name(c.name);
        EXPECT_EQ(read.m_key, c.key) << c.name;
        EXPECT_EQ(read.m_name, c.piece) << c.name;
        EXPECT_EQ(read.m_dependencies, c.dependencies) << c.name;
    }
}

// The generated statue: five loose pieces in holders below their place
// layers, companions hidden, place layers hidden, decorations disabled, and
// one row counting them all.
TEST(StatueLevel, TheSceneTurnsEveryPlaceLayerIntoAPieceAndOneRowCountsThem)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<StatueLevelScreen>();
    ASSERT_EQ(level->m_pieces.size(), 5u);
    ASSERT_TRUE(level->m_lights);
    EXPECT_FALSE(level->m_lights->m_enabled);
    for (const auto& entry : level->m_pieces) {
        const std::string& key = entry.first;
        const StatuePiece& piece = *entry.second;
        const auto& holder = level->m_holders.at(key);
        EXPECT_FALSE(piece.m_place_layer->m_visible) << key;
        EXPECT_EQ(holder->m_name, key);
        EXPECT_EQ(piece.m_piece_layer->parent(), holder.get());
        EXPECT_EQ(level->m_companions.at(key)->parent(), holder.get());
        EXPECT_FALSE(level->m_companions.at(key)->m_visible);
        // Resting right after its anchor, so just below its place layer.
        EXPECT_EQ(index_in_plane(*level, holder.get()), index_in_plane(*level, level->m_z_anchors.at(key).get()) + 1);
        EXPECT_EQ(index_in_plane(*level, piece.m_place_layer.get()), index_in_plane(*level, holder.get()) + 1);
    }
    EXPECT_EQ(level->m_pieces.at("p1")->m_dependencies.size(), 0u);
    ASSERT_EQ(level->m_pieces.at("p2")->m_dependencies.size(), 1u);
    EXPECT_EQ(level->m_pieces.at("p2")->m_dependencies[0], level->m_pieces.at("p1").get());
    EXPECT_EQ(level->m_pieces.at("p3")->m_dependencies[0], level->m_pieces.at("p2").get());

    game.m_game.run_for(1.0);
    ASSERT_EQ(level->m_items_container->m_items.size(), 1u);
    EXPECT_EQ(row(*level).m_remaining_count, 5);
    EXPECT_EQ(row(*level).m_text->text, L"5 pieces");
    EXPECT_TRUE(row(*level).m_visible);
    EXPECT_EQ(level->remaining_items_count(), 5);
}

// Played with the pointer in dependency order: each fit hides the holder,
// shows the place layer and lowers the row; the dialog comes a second after
// the last, once.
TEST(StatueLevel, EachFitLowersTheRowAndTheLastOneCompletesTheLevelASecondLaterOnce)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<StatueLevelScreen>();
    game.m_game.take_sounds();
    int left = 5;
    for (const std::string key : {"p1", "p2", "p3", "p4", "p5"}) {
        ASSERT_TRUE(MiniGamePlayer::drag_piece(game.m_game, *level, key)) << key;
        --left;
        EXPECT_TRUE(level->m_pieces.at(key)->m_placed) << key;
        EXPECT_FALSE(level->m_holders.at(key)->m_visible) << key;
        EXPECT_TRUE(level->m_pieces.at(key)->m_place_layer->m_visible) << key;
        EXPECT_EQ(level->remaining_items_count(), left) << key;
        EXPECT_EQ(game.count_sounds("statue_piece_4.wav"), 1) << key;
    }
    EXPECT_EQ(level->m_placed_keys, (Names{"p1", "p2", "p3", "p4", "p5"}));
    game.m_game.run_for(0.9);
    EXPECT_EQ(game.m_screen->m_completed, Names{});
    game.m_game.run_for(0.2);
    EXPECT_EQ(game.m_screen->m_completed, Names{"level_mini/statue_level_0"});
    game.m_game.run_for(2.0, 0.1);
    EXPECT_EQ(game.m_screen->m_completed.size(), 1u);
    EXPECT_EQ(game.m_screen->m_finished, Names{});
}

// Only closer than 30 px: 900 squared does not fit; with the sound either way.
TEST(StatueLevel, ADropFitsBelowNineHundredSquaredAndOnlyOnceWhatItRestsOnIsPlaced)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    struct Case
    {
        float dx;
        float dy;
        bool fits;
    };
    const Case cases[] = {{0.0f, 0.0f, true},    {29.98f, 0.0f, true},  {0.0f, -29.98f, true}, {30.0f, 0.0f, false},
                          {-18.0f, 24.0f, false}, {21.2f, 21.2f, true}, {40.0f, 40.0f, false}};
    for (const Case& c : cases) {
        const auto level = std::make_shared<StatueLevelScreen>(game.m_screen->context(), "level_mini", game.m_screen);
        level->m_is_scene_built = true;
        level->build_scene(nullptr);
        const auto& holder = *level->m_holders.at("p1");
        const float start_x = x_of(holder);
        const float start_y = y_of(holder);
        game.m_game.take_sounds();
        drop_near_place(*level, "p1", c.dx, c.dy);
        EXPECT_EQ(level->m_pieces.at("p1")->m_placed, c.fits) << c.dx << ", " << c.dy;
        EXPECT_EQ(level->remaining_items_count(), c.fits ? 4 : 5);
        EXPECT_EQ(game.count_sounds("statue_piece_4.wav"), 1);
        if (!c.fits) {
            EXPECT_EQ(x_of(holder), start_x);
            EXPECT_EQ(y_of(holder), start_y);
        }
    }

    // The body rests on the base: on its place it goes back while the base is loose.
    const auto level = std::make_shared<StatueLevelScreen>(game.m_screen->context(), "level_mini", game.m_screen);
    level->m_is_scene_built = true;
    level->build_scene(nullptr);
    const auto& body = *level->m_holders.at("p2");
    const float start_x = x_of(body);
    game.m_game.take_sounds();
    drop_near_place(*level, "p2", 0.0f, 0.0f);
    EXPECT_FALSE(level->m_pieces.at("p2")->m_placed);
    EXPECT_EQ(x_of(body), start_x);
    EXPECT_EQ(game.count_sounds("statue_piece_4.wav"), 1);
    drop_near_place(*level, "p1", 0.0f, 0.0f);
    drop_near_place(*level, "p2", 0.0f, 0.0f);
    EXPECT_TRUE(level->m_pieces.at("p2")->m_placed);
    EXPECT_EQ(level->m_placed_keys, (Names{"p1", "p2"}));
}

// While carried the piece is drawn just below "$lights" and fades into its
// companion over the first 100 px from where the drag began; let go, it rests
// after its anchor again with its loose look.
TEST(StatueLevel, ACarriedPieceFadesByItsDistanceFromTheStartBelowTheLights)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<StatueLevelScreen>();
    const auto& holder = level->m_holders.at("p3");
    const auto& piece = *level->m_pieces.at("p3")->m_piece_layer;
    const auto& companion = *level->m_companions.at("p3");
    const float start_x = x_of(*holder);
    const float start_y = y_of(*holder);
    int32_t x = 0;
    int32_t y = 0;
    kq::test_support::centre_of(const_cast<kq::user_interface::BaseControl&>(piece), x, y);
    game.m_game.take_sounds();

    // Towards the bottom-left, away from the place.
    game.m_game.press_at(x, y);
    ASSERT_TRUE(holder->m_is_dragging);
    EXPECT_EQ(index_in_plane(*level, holder.get()) + 1, index_in_plane(*level, level->m_lights.get()));
    EXPECT_TRUE(companion.m_visible);
    EXPECT_FLOAT_EQ(companion.world_color().a, 0.0f);
    struct Step
    {
        int32_t distance;
        float piece_alpha;
    };
    // Back towards the start the loose look returns (the pointer's truncation may cost a pixel).
    for (const Step& step : {Step{50, 0.5f}, Step{100, 0.0f}, Step{150, 0.0f}, Step{50, 0.5f}, Step{0, 1.0f}}) {
        game.m_game.move_pointer(x, y + step.distance);
        EXPECT_NEAR(piece.world_color().a, step.piece_alpha, 0.011f) << step.distance;
        EXPECT_NEAR(companion.world_color().a, 1.0f - step.piece_alpha, 0.011f) << step.distance;
    }
    game.m_game.move_pointer(x - 120, y + 300);
    game.m_game.release();
    EXPECT_FALSE(level->m_pieces.at("p3")->m_placed);
    EXPECT_FALSE(companion.m_visible);
    EXPECT_FLOAT_EQ(piece.world_color().a, 1.0f);
    EXPECT_EQ(x_of(*holder), start_x);
    EXPECT_EQ(y_of(*holder), start_y);
    EXPECT_EQ(index_in_plane(*level, holder.get()), index_in_plane(*level, level->m_z_anchors.at("p3").get()) + 1);
    EXPECT_EQ(game.count_sounds("statue_piece_4.wav"), 1);

    // Pressed and let go in place: a drop at the start, far from the place.
    const auto& base = level->m_holders.at("p1");
    kq::test_support::centre_of(*level->m_pieces.at("p1")->m_piece_layer, x, y);
    game.m_game.press_at(x, y);
    ASSERT_TRUE(base->m_is_dragging);
    game.m_game.release();
    EXPECT_FALSE(level->m_pieces.at("p1")->m_placed);
    EXPECT_TRUE(base->m_visible);
    EXPECT_EQ(game.count_sounds("statue_piece_4.wav"), 1);
}
