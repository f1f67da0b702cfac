#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "SceneTestParts.h"
#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/scenes/SceneBuilder.h"
#include "ho_game/scenes/SceneRow.h"
#include "ho_game/scenes/SceneScreen.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ScreenAnimationType.h"
#include "support/GameHarness.h"
#include "support/SceneTest.h"

// The row forms a scene needs beyond the plain moves: a start delay set at
// build, a handler unbinding a track, an animation posed after the items,
// and the extra groups of an inclusion scene.
namespace {

using kq::base_game::Parameter;
using kq::ho_game::BaseHOLevelScreen;
using kq::ho_game::SceneAnimationRow;
using kq::ho_game::SceneBuilder;
using kq::ho_game::SceneScreen;
using kq::ho_game::SceneHandlerRow;
using kq::ho_game::SceneRow;
using kq::test_support::chain_animation;
using kq::test_support::GameHarness;
using kq::test_support::Layer;
using kq::test_support::layout;
using Names = std::vector<std::string>;

const std::map<std::string, std::shared_ptr<kq::base_game::LevelDesc>>& forms_layouts()
{
    static const std::map<std::string, std::shared_ptr<kq::base_game::LevelDesc>> all = {
        {"forms_tools",
         layout(900, 500, {{"back @", 0, 0, 900, 500},
                           {"cup", 100, 100, 60, 40},
                           {"pen", 300, 100, 60, 40},
                           {"lamp", 300, 300, 60, 40},
                           {"box -c", 500, 100, 60, 40},
                           {"glow -c", 600, 300, 60, 40},
                           {"slot -c", 700, 100, 60, 40},
                           {"ticket -A [pen]", 310, 110, 30, 20},
                           {"ticket -B -A [slot -c]", 710, 110, 30, 20}})},
        // Every sword and axe is an item; the collage pieces wait for their group.
        {"forms_collage",
         layout(900, 500, {{"back @", 0, 0, 900, 500},
                           {"sword 1", 100, 100, 60, 40},
                           {"axe", 300, 100, 60, 40},
                           {"collage sword", 500, 100, 60, 40},
                           {"collage", 100, 300, 60, 40},
                           {"collage 2", 300, 300, 60, 40}})},
    };
    return all;
}

GameHarness::Settings forms_settings()
{
    GameHarness::Settings settings;
    settings.seed = 13;
    settings.options = {{"config", "game.need_splash", "false"}};
    settings.player = L"Player";
    settings.resource_edits.push_back(
        {"rt_level_desc", [](const kq::resource_manager::ResourceID& id,
                             std::shared_ptr<kq::resource_manager::BaseResource> loaded) {
             const auto found = forms_layouts().find(id.m_name);
             return found == forms_layouts().end() ? loaded
                                             : std::shared_ptr<kq::resource_manager::BaseResource>(found->second);
         }});
    settings.resource_edits.push_back(
        {"rt_layered_animation", [](const kq::resource_manager::ResourceID& id,
                                    std::shared_ptr<kq::resource_manager::BaseResource> loaded) {
             if (id.m_name != "forms_chain") {
                 return loaded;
             }
             static const auto chain = chain_animation();
             return std::shared_ptr<kq::resource_manager::BaseResource>(chain);
         }});
    return settings;
}

SceneAnimationRow animation(const std::string& name, const std::string& layer)
{
    SceneAnimationRow row;
    row.m_animation = "forms_chain";
    row.m_screen_name = name;
    row.m_bindings = {{"box", layer}};
    return row;
}

SceneHandlerRow to_the_end(const std::string& key, const std::string& animation)
{
    SceneHandlerRow row;
    row.m_key = key;
    row.m_animation = animation;
    row.m_form = SceneHandlerRow::Form::to_the_end;
    return row;
}

// Two lights on one layer: "late" waits a second once played, the torch
// takes the shared layer from it and plays "glow" itself.
SceneRow tools_row()
{
    SceneRow row;
    row.m_music = "terminal_0.ogg";
    row.m_layout = "forms_tools";
    row.m_input_off = {"post_effect", "$", "@"};
    row.m_exclude = {" -t", "$", "@", "#", "particle_", "ticket -", " -c"};
    row.m_items.m_story_count = 20;
    row.m_order = kq::ho_game::standard_scene_order();
    SceneAnimationRow late = animation("late", "glow -c");
    late.m_start_delay = 1.0f;
    row.m_scripted = {animation("lead", "box -c"), late, animation("glow", "glow -c")};
    SceneHandlerRow chain = to_the_end("chain", "lead");
    chain.m_also = {"late"};
    SceneHandlerRow torch = to_the_end("torch", "glow");
    torch.m_unbind = {{"late", "box"}};
    row.m_ticket_handlers = {chain, torch};
    return row;
}

class SceneFormsTest : public kq::test_support::SceneTest
{
protected:
    void SetUp() override { start(forms_settings()); }

    std::shared_ptr<SceneScreen> build(const SceneRow& row, const std::shared_ptr<Parameter>& state = nullptr)
    {
        auto scene = row_scene(row);
        scene->build_scene(state);
        return scene;
    }

    static float x_of(const SceneScreen& scene, const std::string& layer)
    {
        return scene.m_scene_layers->find(layer)->local_transform().e41;
    }
};

// The delay set at build waits while the animation idles and is counted
// from its first play; its companion in the same move starts at once.
// Restoring poses both at "default_end" and leaves both still.
TEST_F(SceneFormsTest, ABuildTimeDelayCountsFromTheFirstPlay)
{
    {
        SCOPED_TRACE("live");
        const auto scene = build(tools_row());
        const auto lead = scene->find_animation("lead");
        const auto late = scene->find_animation("late");
        ASSERT_TRUE(lead && late);
        EXPECT_FLOAT_EQ(late->m_start_delay, 1.0f);
        EXPECT_FLOAT_EQ(lead->m_start_delay, 0.0f);
        ASSERT_TRUE(show(scene));
        m_game.run_for(1.5, 0.1);
        EXPECT_FLOAT_EQ(late->m_start_delay, 1.0f);
        scene->ticket_handlers.at("chain")(0);
        EXPECT_TRUE(lead->m_is_playing);
        EXPECT_TRUE(late->m_is_playing);
        m_game.run_for(0.8, 0.1);
        EXPECT_NEAR(lead->m_time, 0.8f, 1e-4f);
        EXPECT_FLOAT_EQ(late->m_time, 0.0f);
        m_game.run_for(0.7, 0.1);
        EXPECT_NEAR(lead->m_time, 1.5f, 1e-4f);
        EXPECT_NEAR(late->m_time, 0.5f, 1e-4f);
        m_game.run_for(2.0, 0.1);
        EXPECT_FALSE(lead->m_is_playing);
        EXPECT_FALSE(late->m_is_playing);
        EXPECT_FLOAT_EQ(late->m_time, 2.0f);
        ASSERT_TRUE(back_to_menu());
    }
    {
        SCOPED_TRACE("restoring");
        const auto scene = build(tools_row());
        scene->ticket_handlers.at("chain")(1);
        for (const char* name : {"lead", "late"}) {
            const auto instance = scene->find_animation(name);
            EXPECT_FLOAT_EQ(instance->m_time, 2.0f) << name;
            EXPECT_FALSE(instance->m_is_playing) << name;
        }
        EXPECT_FLOAT_EQ(x_of(*scene, "box -c"), 210.0f);
        EXPECT_FLOAT_EQ(x_of(*scene, "glow -c"), 210.0f);
    }
}

// The torch takes the shared layer from "late" before "glow" moves, live
// and restoring, so a later "late" leaves the layer where "glow" posed it,
// whichever order the handlers ran in.
TEST_F(SceneFormsTest, AHandlerUnbindsATrackLiveAndRestoring)
{
    for (const int restoring : {0, 1}) {
        SCOPED_TRACE(restoring);
        const auto scene = build(tools_row());
        const auto late = scene->find_animation("late");
        const auto glow = scene->find_animation("glow");
        ASSERT_EQ(late->m_bindings.size(), 1u);
        ASSERT_TRUE(show(scene));
        scene->ticket_handlers.at("torch")(restoring);
        EXPECT_TRUE(late->m_bindings.empty());
        EXPECT_EQ(glow->m_bindings.size(), 1u);
        EXPECT_EQ(glow->m_is_playing, restoring == 0);
        m_game.run_for(2.5, 0.1);
        EXPECT_FLOAT_EQ(x_of(*scene, "glow -c"), 210.0f);
        // "glow" pulled back by hand; "late" playing on must not move the layer.
        glow->m_time = 1.0f;
        glow->apply(-1.0f);
        scene->ticket_handlers.at("chain")(restoring);
        m_game.run_for(3.5, 0.1);
        EXPECT_FLOAT_EQ(late->m_time, 2.0f);
        EXPECT_FLOAT_EQ(x_of(*scene, "glow -c"), 110.0f);
        EXPECT_FLOAT_EQ(x_of(*scene, "box -c"), 210.0f);
        ASSERT_TRUE(back_to_menu());
    }
}

// An animation posed last is not posed at its row's step but once the items
// are in: fresh at its start, restored where the restored handler left it.
// The handler's reveal shows the slot's ticket as the move starts, and again
// when restoring.
TEST_F(SceneFormsTest, ALatePosedAnimationStandsWhereRestoredHandlersLeftIt)
{
    SceneRow row = tools_row();
    row.m_scripted = {animation("chain", "box -c")};
    row.m_scripted[0].m_pose_last = true;
    SceneHandlerRow pen;
    pen.m_key = "pen";
    pen.m_animation = "chain";
    pen.m_marker = "stage_1";
    pen.m_reveal = {"slot -c"};
    row.m_ticket_handlers = {pen};
    std::shared_ptr<Parameter> saved;
    {
        const auto scene = build(row);
        EXPECT_FLOAT_EQ(x_of(*scene, "box -c"), 10.0f);
        // The reveal comes with the move, not at its end.
        const auto slot_ticket = scene->find_scene_layer(scene->ticket_layer_name("slot -c"));
        ASSERT_TRUE(slot_ticket);
        ASSERT_FALSE(slot_ticket->m_visible);
        scene->ticket_handlers.at("pen")(0);
        EXPECT_TRUE(slot_ticket->m_visible);
        EXPECT_TRUE(scene->find_animation(slot_ticket->m_name)->m_is_playing);
        EXPECT_LT(scene->find_animation("chain")->m_time, 1.0f);
        scene->find_animation("chain")->m_is_playing = false;
        scene->find_animation("chain")->m_time = 0.0f;
        ASSERT_TRUE(show(scene));
        const auto layers = scene->m_layer_groups.front().m_layers;
        for (const auto& layer : layers) {
            scene->on_item_layer_clicked(layer);
        }
        m_game.run_for(0.2, 0.1);
        ASSERT_TRUE(scene->m_layer_groups.empty());
        scene->check_ticket(*scene->m_tickets.at("pen"));
        ASSERT_TRUE(scene->find_animation("chain")->m_is_playing);
        saved = scene->save_state();
        ASSERT_TRUE(back_to_menu());
    }
    const auto scene = build(row, saved);
    const auto chain = scene->find_animation("chain");
    EXPECT_FALSE(chain->m_is_playing);
    EXPECT_FLOAT_EQ(chain->m_time, 1.0f);
    EXPECT_FLOAT_EQ(x_of(*scene, "box -c"), 110.0f);
    EXPECT_TRUE(scene->find_scene_layer(scene->ticket_layer_name("slot -c"))->m_visible);
}

// A layer holding both an item fragment and an extra group's fragment is
// picked into "default" and stays out of the group: found once, it is never
// asked for again and the level ends after the collage pieces.
TEST_F(SceneFormsTest, ALayerInTheFirstGroupIsNeverAskedForAgain)
{
    SceneRow row;
    row.m_music = "terminal_0.ogg";
    row.m_layout = "forms_collage";
    row.m_input_off = {"post_effect", "$", "@"};
    row.m_include = {"sword", "axe"};
    row.m_items.m_story_count = -1;
    row.m_items.m_create_tickets = false;
    row.m_items.m_extra_groups = {{"collage", "collage"}};
    row.m_order = kq::ho_game::standard_scene_order();
    const auto scene = build(row);
    ASSERT_EQ(scene->m_layer_groups.size(), 2u);
    const auto names = [](const std::vector<BaseHOLevelScreen::Layer>& layers) {
        Names list;
        for (const auto& layer : layers) {
            list.push_back(layer->m_name);
        }
        std::sort(list.begin(), list.end());
        return list;
    };
    EXPECT_EQ(names(scene->m_layer_groups[0].m_layers), (Names{"axe", "collage sword", "sword 1"}));
    EXPECT_EQ(names(scene->m_layer_groups[1].m_layers), (Names{"collage", "collage 2"}));
    ASSERT_TRUE(show(scene));
    for (int group = 0; group < 2; ++group) {
        const auto layers = scene->m_layer_groups.front().m_layers;
        for (const auto& layer : layers) {
            scene->on_item_layer_clicked(layer);
            m_game.run_for(0.1);
        }
        m_game.run_for(0.3);
    }
    EXPECT_TRUE(scene->m_layer_groups.empty());
    EXPECT_FALSE(scene->m_is_hint_enabled);
    ASSERT_TRUE(back_to_menu());
}

} // namespace
