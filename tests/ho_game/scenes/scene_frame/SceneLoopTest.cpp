/*
 * Tests scene screens built from rows that script one shared two-track animation over a fixed
 * five-layer layout. The harness settings swap the resources named "loop_scene" and "loop_anim"
 * for the in-memory layout and animation. Each test builds a scene from a SceneRow, finds its
 * animation instances by screen name and reads layer x positions off the scene's layers. The first
 * test poses instances by hand; the second advances game time through restart loops; the third
 * calls a ticket handler live and restoring and steps past its delays.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/scenes/SceneBuilder.h"
#include "ho_game/scenes/SceneRow.h"
#include "ho_game/scenes/SceneScreen.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ScreenAnimationType.h"
#include "support/GameHarness.h"
#include "support/SceneTest.h"

// Looping animations, delayed moves and the shown "scrollable" on rows
// written here.
namespace {

using kq::base_game::Parameter;
using kq::ho_game::BaseHOLevelScreen;
using kq::ho_game::SceneAnimationRow;
using kq::ho_game::SceneBuilder;
using kq::ho_game::SceneScreen;
using kq::ho_game::SceneHandlerRow;
using kq::ho_game::SceneMove;
using kq::ho_game::SceneRow;
using kq::ho_game::SceneThen;
using kq::test_support::GameHarness;

// Builds a 900 by 500 layout of five layers on the demo texture, each 60 wide and 40 high at its
// own x; for example "box" spans x 500 to 560 and y 100 to 140.
std::shared_ptr<kq::base_game::LevelDesc> loop_layout()
{
    auto desc = std::make_shared<kq::base_game::LevelDesc>();
    desc->m_original_width = 900;
    desc->m_original_height = 500;
    const std::vector<std::tuple<std::string, int32_t, int32_t>> layers = {
        {"back @", 0, 0}, {"cup", 100, 100}, {"pen", 300, 100}, {"box", 500, 100}, {"box -c", 700, 100}};
    for (const auto& [name, x, y] : layers) {
        kq::base_game::LevelDescItem item;
        item.m_name = name;
        item.m_bounds = {{x, y}, {x + 60, y + 40}};
        item.m_texture_bounds = {{0, 0}, {64, 64}};
        item.m_opacity = 255.0f;
        item.m_texture_resource = kq::resource_manager::ResourceID("rt_texture", "demo_back.png", 0);
        item.m_mask_resource = kq::resource_manager::ResourceID("rt_selection_mask", "", 0);
        desc->m_items.push_back(item);
    }
    return desc;
}

// The track "box" runs x from 10 at 0 s to 210 at 2 s; the track "box -c"
// stands at x 500. Markers: "mid" at 1 s, "default_end" at 2 s.
std::shared_ptr<kq::base_game::Animation> loop_animation()
{
    using kq::base_game::HierarchyAnimationTrack;
    auto animation = std::make_shared<kq::base_game::Animation>();
    for (const char* name : {"box", "box -c"}) {
        auto track = std::make_shared<HierarchyAnimationTrack>();
        track->m_name = name;
        for (const float t : {0.0f, 2.0f}) {
            HierarchyAnimationTrack::Matrix place(1.0f);
            // Only "box" moves: its keys sit at 10 and 210, which the tests read as 110 when posed
            // at 1 s; "box -c" holds 500 at both keys.
            place.e41 = std::string(name) == "box" ? 10.0f + 100.0f * t : 500.0f;
            place.e42 = 20.0f;
            track->m_transformation.add_key(place, t);
            track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), t);
        }
        // A single visibility key at 0 s keeps both tracks shown for the whole run.
        track->m_visibility.add_key(true, 0.0f);
        animation->m_tracks.push_back(track);
    }
    animation->add_marker(1.0f, "mid");
    animation->add_marker(2.0f, "default_end");
    return animation;
}

// Same seed, no splash and a named player for every test, with two resource edits that replace a
// loaded resource only when its name matches.
GameHarness::Settings loop_settings()
{
    GameHarness::Settings settings;
    settings.seed = 5;
    settings.options = {{"config", "game.need_splash", "false"}};
    settings.player = L"Player";
    settings.resource_edits.push_back(
        {"rt_level_desc", [](const kq::resource_manager::ResourceID& id,
                             std::shared_ptr<kq::resource_manager::BaseResource> loaded) {
             // Static, so every load of "loop_scene" in the process gets the same layout object;
             // any other level description passes through as loaded.
             static const auto desc = loop_layout();
             return id.m_name == "loop_scene" ? std::shared_ptr<kq::resource_manager::BaseResource>(desc) : loaded;
         }});
    settings.resource_edits.push_back(
        {"rt_layered_animation", [](const kq::resource_manager::ResourceID& id,
                                    std::shared_ptr<kq::resource_manager::BaseResource> loaded) {
             // Likewise one shared animation for every "loop_anim" load; other layered animations
             // are returned unchanged.
             static const auto animation = loop_animation();
             return id.m_name == "loop_anim" ? std::shared_ptr<kq::resource_manager::BaseResource>(animation)
                                             : loaded;
         }});
    return settings;
}

// The screen name is the key the tests later pass to find_animation.
SceneAnimationRow scripted(const std::string& screen_name)
{
    SceneAnimationRow row;
    row.m_animation = "loop_anim";
    row.m_screen_name = screen_name;
    return row;
}

// The delay is drawn between min and max, so equal values make the wait fixed; an empty marker
// restarts from 0 s.
SceneThen restart(const std::string& name, const std::string& marker, float min, float max)
{
    SceneThen then;
    then.m_kind = SceneThen::Kind::restart;
    then.m_name = name;
    then.m_marker = marker;
    then.m_min_delay = min;
    then.m_max_delay = max;
    return then;
}

// Base row every test starts from; the tests add scripted animations and ticket handlers on top of
// it.
SceneRow loop_row()
{
    SceneRow row;
    row.m_music = "terminal_0.ogg";
    row.m_layout = "loop_scene";
    row.m_input_off = {"@"};
    row.m_exclude = {"box", "ticket -"};
    row.m_items.m_create_tickets = false;
    row.m_order = kq::ho_game::standard_scene_order();
    return row;
}

class SceneLoopTest : public kq::test_support::SceneTest
{
protected:
    void SetUp() override { start(loop_settings()); }

    // Builds with no parent and checks that showing succeeded, yet returns the scene either way so
    // later expectations still run.
    std::shared_ptr<SceneScreen> show(const SceneRow& row)
    {
        auto scene = row_scene(row, "loop_level", "loop_key");
        scene->build_scene(nullptr);
        EXPECT_TRUE(SceneTest::show(scene));
        return scene;
    }

    // Reads e41, the x translation of the layer's local transform; the layer must exist, since the
    // find result is used without a check.
    static float x_of(const BaseHOLevelScreen& scene, const std::string& layer)
    {
        return scene.m_scene_layers->find(layer)->local_transform().e41;
    }
};

// Every layer is bound to the track of its own name, then the named pairs
// rebind: "box -c" follows the track "box", not its own standing one. A
// scene's "scrollable" shows from construction only when its row says so.
TEST_F(SceneLoopTest, NamedBindingsFollowEveryLayerAndTheScrollableShowsOnRequest)
{
    SceneRow row = loop_row();
    SceneAnimationRow both = scripted("both");
    both.m_bind_every_layer = true;
    both.m_bindings = {{"box", "box -c"}};
    row.m_scripted = {both};
    row.m_shows_scrollable = true;
    {
        auto scene = row_scene(row, "loop_level", "loop_key");
        // Checked before build_scene, so visibility comes from construction alone.
        EXPECT_TRUE(scene->m_scrollable->m_visible);
        scene->build_scene(nullptr);
        const auto instance = scene->find_animation("both");
        ASSERT_TRUE(instance);
        // Not played from the build, so the instance stays idle until posed.
        EXPECT_FALSE(instance->m_is_playing);
        instance->m_time = 1.0f;
        // Posed at 1 s: "box" gives 10 + 100 × 1 = 110, and "box -c", rebound to the track "box",
        // lands on the same 110.
        instance->apply(-1.0f);
        EXPECT_FLOAT_EQ(x_of(*scene, "box"), 110.0f);
        EXPECT_FLOAT_EQ(x_of(*scene, "box -c"), 110.0f);
    }
    row.m_shows_scrollable = false;
    // With the bindings gone, bind-every-layer alone ties "box -c" to its own standing track at
    // 500.
    row.m_scripted[0].m_bindings.clear();
    auto scene = row_scene(row, "loop_level", "loop_key");
    EXPECT_FALSE(scene->m_scrollable->m_visible);
    scene->build_scene(nullptr);
    const auto instance = scene->find_animation("both");
    instance->m_time = 1.0f;
    instance->apply(-1.0f);
    EXPECT_FLOAT_EQ(x_of(*scene, "box -c"), 500.0f);
}

// Played from the build, an animation with a restart "then" loops for ever:
// from 0 or from its marker, after its delay; one without plays once.
TEST_F(SceneLoopTest, RestartsLoopFromTheStartOrAMarkerAfterTheirDelay)
{
    SceneRow row = loop_row();
    SceneAnimationRow from_start = scripted("from_start");
    from_start.m_bindings = {{"box", "box"}};
    from_start.m_plays_from_build = true;
    from_start.m_then = {restart("from_start", "", 0.5f, 0.5f)};
    SceneAnimationRow from_mid = scripted("from_mid");
    from_mid.m_bindings = {{"box", "box -c"}};
    from_mid.m_plays_from_build = true;
    from_mid.m_then = {restart("from_mid", "mid", 0.0f, 0.0f)};
    SceneAnimationRow once = scripted("once");
    once.m_plays_from_build = true;
    row.m_scripted = {from_start, from_mid, once};
    const auto scene = show(row);
    const auto start = scene->find_animation("from_start");
    const auto mid = scene->find_animation("from_mid");
    const auto one = scene->find_animation("once");
    ASSERT_TRUE(start && mid && one);
    EXPECT_TRUE(start->m_is_playing && mid->m_is_playing && one->m_is_playing);
    // Some animation time has already passed while the scene was shown; subtracting it makes the
    // run end at 2.2 s of animation time.
    const float played = start->m_time;
    // Past the end: "from_start" waits its half second at 0.
    m_game.run_for(2.2 - played, 0.01);
    EXPECT_TRUE(start->m_is_playing);
    EXPECT_NEAR(start->m_time, 0.0f, 1e-4f);
    EXPECT_NEAR(x_of(*scene, "box"), 10.0f, 0.5f);
    EXPECT_TRUE(mid->m_is_playing);
    EXPECT_NEAR(mid->m_time, 1.2f, 0.03f);
    EXPECT_FALSE(one->m_is_playing);
    // 0.8 s past the end: 0.5 s of waiting, then 0.3 s of play, so x is 10 + 100 × 0.3 = 40.
    m_game.run_for(0.6, 0.01);
    EXPECT_NEAR(start->m_time, 0.3f, 0.03f);
    EXPECT_NEAR(x_of(*scene, "box"), 40.0f, 3.0f);
    // Many rounds later both still run; the marker loop never falls below it.
    for (int i = 0; i < 40; ++i) {
        // About ten seconds of coarser steps; each time "from_mid" reaches 2 s it restarts at 1 s,
        // so its time stays at 1 or above.
        m_game.run_for(0.25, 0.05);
        EXPECT_GE(mid->m_time, 1.0f);
    }
    EXPECT_TRUE(start->m_is_playing);
    EXPECT_TRUE(mid->m_is_playing);
    ASSERT_TRUE(back_to_menu());
}

// A handler's own moves come before its move: a looping animation stopped
// posed at a marker (both ways), one played after a start delay also when
// restoring, one played live only; its own move waits its start delay live
// and is posed at once restoring.
TEST_F(SceneLoopTest, HandlerMovesPlayLiveOrAlsoRestoringAfterTheirDelays)
{
    SceneRow row = loop_row();
    SceneAnimationRow looping = scripted("looping");
    looping.m_bindings = {{"box", "box"}};
    looping.m_plays_from_build = true;
    looping.m_then = {restart("looping", "", 0.0f, 0.0f)};
    SceneAnimationRow main = scripted("main");
    main.m_bindings = {{"box", "box -c"}};
    row.m_scripted = {looping, main, scripted("always"), scripted("live")};
    SceneHandlerRow handler;
    handler.m_key = "lens";
    handler.m_animation = "main";
    handler.m_form = SceneHandlerRow::Form::to_the_end;
    handler.m_start_delay = 1.0f;
    handler.m_moves = {{SceneMove::Kind::stop_at_marker, "looping", 0.0f, "mid"},
                       {SceneMove::Kind::play_always, "always", 0.5f, ""},
                       {SceneMove::Kind::play_live, "live", 0.0f, ""},
                       {SceneMove::Kind::play_live, "no such animation", 0.0f, ""}};
    row.m_ticket_handlers = {handler};
    // Runs the same row twice, live (0) and restoring (1), on a fresh scene each time, and returns
    // to the menu at the end of each pass.
    for (const int restoring : {0, 1}) {
        SCOPED_TRACE(restoring ? "restoring" : "live");
        const auto scene = show(row);
        const auto looping_instance = scene->find_animation("looping");
        const auto main_instance = scene->find_animation("main");
        const auto always = scene->find_animation("always");
        const auto live = scene->find_animation("live");
        // Waits 0.3 s first so "looping" is partway through play when the handler stops it.
        m_game.run_for(0.3, 0.05);
        // The handler's argument is the restoring flag; the last of its moves names no scripted
        // animation, and the expectations below still hold.
        scene->ticket_handlers.at("lens")(restoring);
        EXPECT_FALSE(looping_instance->m_is_playing);
        // stop_at_marker poses "looping" at "mid", 1 s, so x 110, in both passes.
        EXPECT_FLOAT_EQ(looping_instance->m_time, 1.0f);
        EXPECT_FLOAT_EQ(x_of(*scene, "box"), 110.0f);
        EXPECT_TRUE(always->m_is_playing);
        EXPECT_EQ(live->m_is_playing, restoring == 0);
        // Live, "main" waits out its 1 s start delay at time 0; restoring, the to_the_end form
        // poses it at once at its 2 s end, putting "box -c" on the "box" track at 210.
        EXPECT_EQ(main_instance->m_is_playing, restoring == 0);
        if (restoring) {
            EXPECT_FLOAT_EQ(main_instance->m_time, 2.0f);
            EXPECT_FLOAT_EQ(x_of(*scene, "box -c"), 210.0f);
        }
        m_game.run_for(0.4, 0.05);
        // 0.7 s after the handler, still under the 0.5 s delay of "always" counted from its call
        // plus the earlier 0.3 s run, so its time is 0.
        EXPECT_FLOAT_EQ(always->m_time, 0.0f);
        EXPECT_FLOAT_EQ(main_instance->m_time, restoring ? 2.0f : 0.0f);
        m_game.run_for(0.4, 0.05);
        EXPECT_GT(always->m_time, 0.0f);
        EXPECT_FLOAT_EQ(main_instance->m_time, restoring ? 2.0f : 0.0f);
        // 1.6 s after the handler, past the 1 s start delay, so live "main" has begun advancing.
        m_game.run_for(0.5, 0.05);
        if (!restoring) {
            EXPECT_GT(main_instance->m_time, 0.0f);
            EXPECT_TRUE(main_instance->m_is_playing);
        }
        // The stopped loop stays where it was posed.
        EXPECT_FALSE(looping_instance->m_is_playing);
        EXPECT_FLOAT_EQ(looping_instance->m_time, 1.0f);
        ASSERT_TRUE(back_to_menu());
    }
}

} // namespace
