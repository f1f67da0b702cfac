/*
 * Exercises how a hidden-object level handles finds made by clicks on a built scene. A click on an
 * enabled layer of a listed row finds it: the row's count drops, the layer and its shadow play
 * their checks and then hide, and a sound source on that layer stops. A click on a found layer, a
 * queued layer or empty scene counts as a wrong click. A press that moves pans the plane and finds
 * only within fifteen pixels. Layer groups list their items one group at a time, and the last find
 * reports completion after a delay.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HOLevelSupport.h"
#include "ho_game/levels/SoundSource.h"
#include "ho_game/levels/SoundSourcesContainer.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"

using kq::test_support::HOLevelGame;
using kq::test_support::ProbeHOLevel;
using kq::test_support::SceneLayer;
using Names = std::vector<std::string>;

namespace {

// Eight rows shown ("cup" first), the ninth queued; the plane wider than the view.
std::shared_ptr<ProbeHOLevel> nine_items(HOLevelGame& game)
{
    auto level = game.make_level();
    std::vector<SceneLayer> layers = {{"cup 1", 300, 200, 60, 60}, {"cup 1 -shadow", 310, 260, 60, 20},
                                      {"cup 2", 700, 200, 60, 60}};
    // The eight one-layer items sit 80 pixels apart at y 400, from x 60 to 620; "cup 1" and "cup
    // 2" share one row because both name the item cup, and the -shadow layer goes with "cup 1".
    const char* const others[] = {"b", "c", "d", "e", "f", "g", "h", "queued"};
    int32_t x = 60;
    for (const char* name : others) {
        layers.push_back({name, x, 400, 50, 50});
        x += 80;
    }
    level->build(layers, 1600, 600);
    level->pick_items(-1);
    // Sources on "cup 1" and "b" let the first test see one silenced and one left playing.
    level->add_sound_source({0.0f, 0.0f, 0.0f}, {}, "cup 1", 100.0f, 300.0f, 1.0f, 2.0f);
    level->add_sound_source({0.0f, 0.0f, 0.0f}, {}, "b", 100.0f, 300.0f, 1.0f, 2.0f);
    game.push(level);
    return level;
}

} // namespace

TEST(HOLevelFind, AShownRowsLayerIsFoundOnceAQueuedRowsOnlyMakesAWrongClick)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = nine_items(game);
    // Rows read name:remaining, so cup starts at 2 for its two layers.
    ASSERT_EQ(level->rows().front(), "cup:2");
    ASSERT_EQ(level->rows().back(), "queued:1");
    const auto cup = level->layer("cup 1");
    const auto shadow = level->layer("cup 1 -shadow");

    game.click_layer(*level, "cup 1");
    EXPECT_EQ(level->rows().front(), "cup:1");
    EXPECT_EQ(level->m_found_item_layers, Names{"cup 1"});
    EXPECT_EQ(level->m_wrong_clicks, 0);
    EXPECT_FALSE(cup->m_enabled);
    ASSERT_TRUE(cup->m_animation && shadow->m_animation);
    EXPECT_TRUE(cup->m_animation->m_is_playing);
    EXPECT_TRUE(shadow->m_animation->m_is_playing);
    // The source on the found layer is silent for good; the other plays on.
    EXPECT_FALSE(level->m_sound_sources->m_sources[0]->m_is_active);
    EXPECT_TRUE(level->m_sound_sources->m_sources[1]->m_is_active);
    // The checks fade the layer and its shadow out, then hide them.
    EXPECT_TRUE(cup->m_visible);
    game.m_game.run_for(1.0);
    EXPECT_FALSE(cup->m_visible);
    EXPECT_FALSE(shadow->m_visible);
    EXPECT_TRUE(level->layer("cup 2")->m_visible);
    // Found: a second click there finds nothing.
    game.click_layer(*level, "cup 1");
    EXPECT_EQ(level->rows().front(), "cup:1");

    game.click_layer(*level, "queued");
    EXPECT_EQ(level->rows().back(), "queued:1");
    EXPECT_TRUE(level->layer("queued")->m_enabled);
    // Two wrong clicks so far: the repeat on the found "cup 1" and the click on the queued layer,
    // which stays enabled.
    EXPECT_EQ(level->m_wrong_clicks, 2);
    // A click on the scene where no layer is.
    game.m_game.click_at(900, 600);
    EXPECT_EQ(level->m_wrong_clicks, 3);
}

TEST(HOLevelFind, APressThatMovesFifteenPixelsStillFindsOneOfSixteenIsADragThatFindsNothing)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = nine_items(game);
    const struct {
        const char* layer;
        int32_t dx;
        int32_t dy;
        bool found;
    } cases[] = {{"cup 1", -15, 0, true}, {"b", -16, 0, false}, {"c", -9, -12, true}, {"d", -10, -13, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        const float plane_x = level->m_scene->local_transform().e41;
        const std::string row = level->rows()[c.layer == std::string("cup 1") ? 0 : 1];
        int32_t x = 0;
        int32_t y = 0;
        HOLevelGame::centre(*level, c.layer, x, y);
        const int wrong = level->m_wrong_clicks;
        game.press_at(x, y);
        game.move_to(x + c.dx, y + c.dy);
        game.release();
        // The plane followed the cursor, so the release is over the same layer.
        EXPECT_EQ(level->m_scene->local_transform().e41, plane_x + float(c.dx));
        EXPECT_EQ(level->layer(c.layer)->m_enabled, !c.found);
        EXPECT_EQ(level->m_wrong_clicks, wrong);
        // Puts the plane back so the next case measures its centre from the same place.
        level->m_scene->set_position(plane_x, level->m_scene->local_transform().e42);
    }
    EXPECT_EQ(level->m_found_item_layers, (Names{"cup 1", "c"}));
}

TEST(HOLevelFind, GroupsPlayInTurnAnEmptyOneEndsAtOnceAndTheLastFindCompletesOnceAfterTheDelay)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    auto level = game.make_level();
    level->build({{"a", 300, 200}, {"c", 400, 200}, {"d", 500, 200}, {"e", 600, 200}}, 1000, 600);
    std::vector<std::string> finished;
    for (const char* name : {"one", "two", "empty", "three"}) {
        // The handler's argument is recorded too; every find in this test passes 0.
        level->group_finished_handlers[name] = [&finished, name](int restoring) {
            finished.push_back(std::string(name) + ":" + std::to_string(restoring));
        };
    }
    level->add_layer_group("one");
    level->add_layer_to_group(level->layer("a"));
    level->add_layer_group("two");
    level->add_layer_to_group(level->layer("c"));
    level->add_layer_to_group(level->layer("d"));
    // A scene's extra group whose fragment matched no layer.
    level->add_layer_group("empty");
    level->add_layer_group("three");
    level->add_layer_to_group(level->layer("e"));
    game.push(level);
    // Only the first group is listed and clickable.
    EXPECT_EQ(level->rows(), Names{"a:1"});
    EXPECT_FALSE(level->layer("c")->m_enabled);
    // Layers of later groups are disabled, so clicking "c" before "a" is found counts as a wrong
    // click.
    game.click_layer(*level, "c");
    EXPECT_EQ(level->m_wrong_clicks, 1);

    game.click_layer(*level, "a");
    EXPECT_EQ(finished, Names{"one:0"});
    EXPECT_EQ(level->rows(), (Names{"a:0", "c:1", "d:1"}));
    EXPECT_TRUE(level->layer("c")->m_enabled);
    EXPECT_TRUE(level->layer("d")->m_enabled);
    game.click_layer(*level, "c");
    EXPECT_EQ(finished, Names{"one:0"});
    game.click_layer(*level, "d");
    // Finishing "d" ends "two", and then "empty" at once since it has nothing to find, leaving
    // "three" as the only group.
    EXPECT_EQ(finished, (Names{"one:0", "two:0", "empty:0"}));
    ASSERT_EQ(level->m_layer_groups.size(), 1u);
    EXPECT_EQ(level->m_layer_groups.front().m_name, "three");
    EXPECT_TRUE(level->layer("e")->m_enabled);
    EXPECT_TRUE(level->m_is_hint_enabled);

    game.click_layer(*level, "e");
    EXPECT_EQ(finished, (Names{"one:0", "two:0", "empty:0", "three:0"}));
    EXPECT_TRUE(level->m_layer_groups.empty());
    // No tickets: no tickets phase; the hint goes off at once.
    EXPECT_TRUE(level->m_phases.empty());
    EXPECT_FALSE(level->m_is_hint_enabled);
    EXPECT_FALSE(level->m_hint_button->m_visible);
    // Completion lands between 0.9 and 1.1 seconds after the last find, and the two extra seconds
    // show it is reported only once.
    game.m_game.run_for(0.9);
    EXPECT_TRUE(game.m_screen->m_completed.empty());
    game.m_game.run_for(0.2);
    EXPECT_EQ(game.m_screen->m_completed, Names{"probe"});
    game.m_game.run_for(2.0);
    EXPECT_EQ(game.m_screen->m_completed, Names{"probe"});
}
