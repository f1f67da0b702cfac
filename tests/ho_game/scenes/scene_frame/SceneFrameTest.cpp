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
#include "ho_game/levels/BaseItem.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SoundSource.h"
#include "ho_game/levels/SoundSourcesContainer.h"
#include "ho_game/menus/HelpScreen.h"
#include "ho_game/menus/TutorialPromtDialogScreen.h"
#include "ho_game/scenes/SceneBuilder.h"
#include "ho_game/scenes/SceneRow.h"
#include "ho_game/scenes/SceneScreen.h"
#include "kq/Exception.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ScreenAnimationType.h"
#include "kq/user_interface/CheckboxControl.h"
#include "support/GameHarness.h"
#include "support/HOPlayer.h"
#include "support/SceneTest.h"

namespace {

using kq::base_game::Parameter;
using kq::ho_game::BaseHOLevelScreen;
using kq::ho_game::SceneBuilder;
using kq::ho_game::SceneScreen;
using kq::ho_game::SceneHandlerRow;
using kq::ho_game::SceneRow;
using kq::test_support::chain_animation;
using kq::test_support::GameHarness;
using kq::test_support::Layer;
using kq::test_support::layout;
using Names = std::vector<std::string>;

// The scenes of these tests, by layout name.
const std::map<std::string, std::shared_ptr<kq::base_game::LevelDesc>>& frame_layouts()
{
    static const std::map<std::string, std::shared_ptr<kq::base_game::LevelDesc>> all = {
        {"frame_narrow", layout(600, 300, {{"back @", 0, 0, 600, 300}, {"cup", 100, 100, 60, 40}})},
        {"frame_tall", layout(1000, 1000, {{"back @", 0, 0, 1000, 1000}, {"cup", 100, 900, 60, 40}})},
        {"frame_things",
         layout(900, 500, {{"back @", 0, 0, 900, 500},
                           {"cup", 100, 100, 60, 40},
                           {"pen", 200, 100, 60, 40},
                           {"lamp", 300, 100, 60, 40},
                           {"particles box", 400, 100, 60, 40},
                           {"box -c", 500, 100, 60, 40},
                           {"note 1 -shadow", 105, 305, 60, 40},
                           {"note 1", 100, 300, 60, 40},
                           {"note 2", 200, 300, 60, 40},
                           {"clock", 300, 300, 60, 40}})},
        // Wider than the view: the player drags to reach the right end.
        {"frame_tickets",
         layout(1500, 500, {{"back @", 0, 0, 1500, 500},
                            {"cup", 100, 100, 60, 40},
                            {"pen", 1300, 300, 60, 40},
                            {"lamp", 700, 200, 60, 40},
                            {"ticket -A [pen]", 1310, 310, 30, 20},
                            {"ticket -B -A [cup]", 110, 110, 30, 20}})},
        // A chain that pulls a statue, which shows the lamp's ticket.
        {"frame_cascade",
         layout(900, 500, {{"back @", 0, 0, 900, 500},
                           {"cup", 100, 100, 60, 40},
                           {"pen", 300, 100, 60, 40},
                           {"lamp", 500, 100, 60, 40},
                           {"box -c", 700, 100, 60, 40},
                           {"statue -c", 700, 300, 60, 40},
                           {"ticket -A [pen]", 310, 110, 30, 20},
                           {"ticket -B -A [cup]", 110, 110, 30, 20},
                           {"ticket -C -B [lamp]", 510, 110, 30, 20}})},
    };
    return all;
}

GameHarness::Settings frame_settings()
{
    GameHarness::Settings settings;
    settings.seed = 11;
    settings.options = {{"config", "game.need_splash", "false"}};
    settings.player = L"Player";
    settings.resource_edits.push_back(
        {"rt_level_desc", [](const kq::resource_manager::ResourceID& id,
                             std::shared_ptr<kq::resource_manager::BaseResource> loaded) {
             const auto found = frame_layouts().find(id.m_name);
             return found == frame_layouts().end() ? loaded
                                             : std::shared_ptr<kq::resource_manager::BaseResource>(found->second);
         }});
    settings.resource_edits.push_back(
        {"rt_layered_animation", [](const kq::resource_manager::ResourceID& id,
                                    std::shared_ptr<kq::resource_manager::BaseResource> loaded) {
             if (id.m_name != "frame_chain") {
                 return loaded;
             }
             static const auto chain = chain_animation();
             return std::shared_ptr<kq::resource_manager::BaseResource>(chain);
         }});
    return settings;
}

SceneRow test_row(const std::string& layout_name)
{
    SceneRow row;
    row.m_music = "terminal_0.ogg";
    row.m_layout = layout_name;
    row.m_input_off = {"post_effect", "particle", "$", "@"};
    row.m_exclude = {" -t", "$", "@", "#", "particle_", "ticket -", " -c"};
    row.m_items.m_story_count = 20;
    row.m_items.m_extra_groups.clear();
    row.m_order = kq::ho_game::standard_scene_order();
    return row;
}

class SceneFrameTest : public kq::test_support::SceneTest
{
protected:
    void SetUp() override { start(frame_settings()); }

    std::shared_ptr<SceneScreen> build(const SceneRow& row, const std::shared_ptr<Parameter>& state = nullptr)
    {
        auto scene = row_scene(row);
        scene->build_scene(state);
        return scene;
    }

    static std::pair<float, float> place_of(const kq::user_interface::BaseControl& control)
    {
        return {control.local_transform().e41, control.local_transform().e42};
    }

    static Names names_of(const std::vector<BaseHOLevelScreen::Layer>& layers)
    {
        Names names;
        for (const auto& layer : layers) {
            names.push_back(layer->m_name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A plane narrower and lower than the view stands at the view's right edge,
// centred in height, and its opening glide finds nothing to do; a plane
// taller than the screen starts at y 0, glides to its far corner and pans
// up and down with a drag.
TEST_F(SceneFrameTest, ThePlaneStandsAndGlidesAsItsSizeAllows)
{
    {
        SCOPED_TRACE("narrow");
        const auto scene = build(test_row("frame_narrow"));
        using Place = std::pair<float, float>;
        EXPECT_EQ(place_of(*scene->m_background_plane), (Place{195.0f + 813.0f - 600.0f, (768.0f - 300.0f) / 2.0f}));
        ASSERT_TRUE(show(scene));
        m_game.run_for(2.0);
        EXPECT_EQ(place_of(*scene->m_background_plane), (Place{408.0f, 234.0f}));
        ASSERT_TRUE(back_to_menu());
    }
    {
        SCOPED_TRACE("tall");
        const auto scene = build(test_row("frame_tall"));
        using Place = std::pair<float, float>;
        EXPECT_EQ(place_of(*scene->m_background_plane), (Place{195.0f, 0.0f}));
        ASSERT_TRUE(show(scene));
        // 0.0045 s a pixel over the diagonal from the near to the far corner.
        m_game.run_for(2.0);
        EXPECT_EQ(place_of(*scene->m_background_plane), (Place{195.0f + 813.0f - 1000.0f, 768.0f - 1000.0f}));
        m_game.drag(600, 300, 600, 400);
        EXPECT_EQ(place_of(*scene->m_background_plane), (Place{8.0f, -132.0f}));
        m_game.drag(600, 400, 600, 100);
        EXPECT_EQ(place_of(*scene->m_background_plane), (Place{8.0f, -232.0f}));
        ASSERT_TRUE(back_to_menu());
    }
}

// The two handler forms on a scripted animation: live they play on from
// where the animation stands, to the marker (its end without one, or in the
// to-the-end form); restoring they pose it at the marker (at its start
// without one, at "default_end" in the to-the-end form) and play nothing.
TEST_F(SceneFrameTest, ChainAndToTheEndHandlersPlayLiveAndPoseWhenRestoring)
{
    SceneRow row = test_row("frame_things");
    row.m_scripted = {{"frame_chain", "chain", {{"box", "box -c"}, {"box", "no such layer"}}, false, {}}};
    row.m_ticket_handlers = {{"plug", "chain", "stage_1", SceneHandlerRow::Form::chain, {}, ""},
                             {"wire", "chain", "no such marker", SceneHandlerRow::Form::chain, {}, ""},
                             {"door", "chain", "", SceneHandlerRow::Form::to_the_end, {}, ""}};
    row.m_group_handlers = {{"default", "chain", "stage_1", SceneHandlerRow::Form::chain, {}, ""}};
    const auto scene = build(row);
    const auto chain = scene->find_animation("chain");
    ASSERT_TRUE(chain);
    const auto box = scene->m_scene_layers->find("box -c");
    ASSERT_TRUE(box);
    // Posed at its start, not playing.
    EXPECT_FALSE(chain->m_is_playing);
    EXPECT_FLOAT_EQ(box->local_transform().e41, 10.0f);
    ASSERT_EQ(scene->ticket_handlers.size(), 3u);
    ASSERT_EQ(scene->group_finished_handlers.count("default"), 1u);

    struct Case
    {
        const char* handler;
        int restoring;
        float time_before;
        bool playing;
        float stop_time;
        float time_after;
        float box_x;
    };
    const Case cases[] = {
        // Live: on from where it stands.
        {"plug", 0, 0.5f, true, 1.0f, 0.5f, 60.0f},
        {"wire", 0, 0.5f, true, -1.0f, 0.5f, 60.0f},
        {"door", 0, 1.5f, true, -1.0f, 1.5f, 160.0f},
        // Restoring: posed, nothing plays.
        {"plug", 1, 0.0f, false, -1.0f, 1.0f, 110.0f},
        {"wire", 1, 1.5f, false, -1.0f, 0.0f, 10.0f},
        {"door", 1, 0.0f, false, -1.0f, 2.0f, 210.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + (c.restoring ? " restoring" : " live"));
        chain->m_is_playing = false;
        chain->m_stop_time = -1.0f;
        chain->m_time = c.time_before;
        chain->apply(-1.0f);
        scene->ticket_handlers.at(c.handler)(c.restoring);
        EXPECT_EQ(chain->m_is_playing, c.playing);
        EXPECT_FLOAT_EQ(chain->m_stop_time, c.stop_time);
        EXPECT_FLOAT_EQ(chain->m_time, c.time_after);
        EXPECT_FLOAT_EQ(box->local_transform().e41, c.box_x);
    }
    // A group handler takes the same forms.
    chain->m_is_playing = false;
    chain->m_time = 0.0f;
    scene->group_finished_handlers.at("default")(1);
    EXPECT_FLOAT_EQ(chain->m_time, 1.0f);
    EXPECT_FALSE(chain->m_is_playing);
}

// The cascade row: a switch pulls the chain to "stage_1" with its sound; the
// weight lets it run to its end, then the statue plays, and the statue's own
// completion (from the build) shows the lamp's ticket.
SceneRow cascade_row()
{
    using kq::ho_game::SceneThen;
    SceneRow row = test_row("frame_cascade");
    row.m_scripted = {{"frame_chain", "chain", {{"box", "box -c"}}, false, {}},
                      {"frame_chain", "statue", {{"box", "statue -c"}}, false,
                       {{SceneThen::Kind::reveal_ticket, "lamp"}}}};
    SceneHandlerRow pull{"switch", "chain", "stage_1", SceneHandlerRow::Form::chain, {}, "switcher.wav"};
    SceneHandlerRow weight{"weight", "chain", "", SceneHandlerRow::Form::to_the_end,
                           {{SceneThen::Kind::play, "statue"}}, ""};
    row.m_ticket_handlers = {pull, weight};
    return row;
}

// Live, a move carries its sound and its "then": the weight checked before
// the chain reaches its marker runs it on to the end, the statue follows and
// ends showing the lamp's ticket. Restoring, the same moves pose every step
// of the cascade at its end, play nothing and sound nothing.
TEST_F(SceneFrameTest, CompletionCascadesPlayLiveAndArePosedWhenRestoring)
{
    std::vector<std::string> sounds;
    kq::base_game::set_play_sound_observer(
        [&](const std::string& name, float, bool) { sounds.push_back(name); });
    const auto ticket_of_lamp = [](const SceneScreen& scene) {
        return scene.find_scene_layer(scene.ticket_layer_name("lamp"));
    };
    {
        SCOPED_TRACE("live");
        const auto scene = build(cascade_row());
        const auto chain = scene->find_animation("chain");
        const auto statue = scene->find_animation("statue");
        ASSERT_TRUE(chain && statue);
        ASSERT_TRUE(ticket_of_lamp(*scene));
        ASSERT_FALSE(ticket_of_lamp(*scene)->m_visible);
        ASSERT_TRUE(show(scene));
        scene->ticket_handlers.at("switch")(0);
        EXPECT_EQ(sounds, (Names{"switcher.wav"}));
        m_game.run_for(0.5, 0.1);
        ASSERT_TRUE(chain->m_is_playing);
        ASSERT_LT(chain->m_time, 1.0f);
        scene->ticket_handlers.at("weight")(0);
        m_game.run_for(1.8, 0.1);
        EXPECT_FLOAT_EQ(chain->m_time, 2.0f);
        EXPECT_FALSE(chain->m_is_playing);
        EXPECT_TRUE(statue->m_is_playing);
        EXPECT_FALSE(ticket_of_lamp(*scene)->m_visible);
        m_game.run_for(2.2, 0.1);
        EXPECT_FALSE(statue->m_is_playing);
        EXPECT_FLOAT_EQ(statue->m_time, 2.0f);
        EXPECT_TRUE(ticket_of_lamp(*scene)->m_visible);
        // Pulled back to the marker, the chain stops there and starts nothing.
        chain->m_time = 0.0f;
        scene->ticket_handlers.at("switch")(0);
        statue->m_time = 0.0f;
        m_game.run_for(1.5, 0.1);
        EXPECT_FLOAT_EQ(chain->m_time, 1.0f);
        EXPECT_FALSE(statue->m_is_playing);
        ASSERT_TRUE(back_to_menu());
    }
    {
        SCOPED_TRACE("restoring");
        sounds.clear();
        const auto scene = build(cascade_row());
        const auto chain = scene->find_animation("chain");
        const auto statue = scene->find_animation("statue");
        scene->ticket_handlers.at("switch")(1);
        EXPECT_FLOAT_EQ(chain->m_time, 1.0f);
        scene->ticket_handlers.at("weight")(1);
        EXPECT_TRUE(sounds.empty());
        EXPECT_FLOAT_EQ(chain->m_time, 2.0f);
        EXPECT_FLOAT_EQ(statue->m_time, 2.0f);
        EXPECT_FALSE(chain->m_is_playing);
        EXPECT_FALSE(statue->m_is_playing);
        EXPECT_FLOAT_EQ(scene->m_scene_layers->find("statue -c")->local_transform().e41, 210.0f);
        const auto ticket = ticket_of_lamp(*scene);
        EXPECT_TRUE(ticket->m_visible);
        const auto reveal = scene->find_animation(ticket->m_name);
        ASSERT_TRUE(reveal);
        EXPECT_FALSE(reveal->m_is_playing);
        EXPECT_GT(reveal->m_time, 0.0f);
    }
    kq::base_game::set_play_sound_observer(nullptr);
}

// The help offered when the tickets phase begins in play: the prompt shows
// at the level's next update (the level is on top and active, so nothing
// would ever activate it again), a yes opens the help once the prompt has
// gone; without the prompt flag the help itself opens at the next update;
// a restored tickets phase offers nothing.
TEST_F(SceneFrameTest, TheTicketsPhaseOffersHelpInPlayOnly)
{
    SceneRow row = test_row("frame_tickets");
    row.m_items.m_offer_help_at_tickets = true;
    row.m_help_topics = {"tickets"};
    row.m_help_queue = SceneRow::HelpQueue::running;
    const auto find_all = [&](const std::shared_ptr<SceneScreen>& scene) {
        const auto layers = scene->m_layer_groups.front().m_layers;
        for (const auto& layer : layers) {
            scene->on_item_layer_clicked(layer);
        }
    };
    const auto front_is = [&](const std::string& name) { return m_game.screens().front() == name; };
    const struct
    {
        bool prompt;
        bool help;
        bool box_ticked;
    } cases[] = {{true, false, false}, {true, false, true}, {false, true, false}, {false, false, false}};
    std::shared_ptr<Parameter> saved;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.prompt) + std::to_string(c.help) + std::to_string(c.box_ticked));
        m_game.game_screen().m_need_help_promt = c.prompt;
        m_game.game_screen().m_need_help_screen = c.help;
        const auto scene = build(row);
        ASSERT_TRUE(show(scene));
        find_all(scene);
        m_game.run_for(0.05, 0.05);
        if (c.prompt) {
            const auto prompt = std::dynamic_pointer_cast<kq::ho_game::TutorialPromtDialogScreen>(
                m_game.screens_manager().screens().front().screen);
            ASSERT_TRUE(prompt);
            m_game.settle();
            if (c.box_ticked) {
                prompt->ask_again_box()->m_unchecked = 0;
            }
            ASSERT_TRUE(m_game.click(m_game.screens().front() + "/yes -n"));
            ASSERT_TRUE(m_game.run_until([&] { return front_is("Help Screen"); }, 3.0));
            EXPECT_EQ(m_game.game_screen().m_need_help_promt, !c.box_ticked);
        } else if (c.help) {
            m_game.settle();
            EXPECT_TRUE(front_is("Help Screen"));
        } else {
            m_game.run_for(0.5, 0.1);
            EXPECT_TRUE(front_is("test_level"));
            saved = scene->save_state();
        }
        if (front_is("Help Screen")) {
            const auto help = std::dynamic_pointer_cast<kq::ho_game::HelpScreen>(
                m_game.screens_manager().screens().front().screen);
            ASSERT_TRUE(help);
            ASSERT_FALSE(help->topic_list().empty());
            EXPECT_EQ(help->topic_list().front().first, "tickets");
        }
        ASSERT_TRUE(back_to_menu());
    }
    SCOPED_TRACE("restored");
    ASSERT_TRUE(saved);
    m_game.game_screen().m_need_help_promt = true;
    m_game.game_screen().m_need_help_screen = true;
    const auto scene = build(row, saved);
    ASSERT_TRUE(show(scene));
    m_game.run_for(0.5, 0.1);
    EXPECT_TRUE(front_is("test_level"));
    ASSERT_TRUE(back_to_menu());
    m_game.game_screen().m_need_help_promt = false;
    m_game.game_screen().m_need_help_screen = false;
}

// A scene that hides its tickets after a restore does so only while a group
// remains: a state saved in the tickets phase with one ticket checked comes
// back with the other visible and can be finished; one saved earlier keeps
// a revealed ticket hidden until the phase shows it.
TEST_F(SceneFrameTest, ARestoredTicketsPhaseKeepsItsTickets)
{
    SceneRow row = test_row("frame_tickets");
    row.m_items.m_has_freeplay = false;
    row.m_items.m_state_hides_tickets = true;
    const auto find_all = [&](const std::shared_ptr<SceneScreen>& scene) {
        const auto layers = scene->m_layer_groups.front().m_layers;
        for (const auto& layer : layers) {
            scene->on_item_layer_clicked(layer);
        }
    };
    std::shared_ptr<Parameter> early;
    std::shared_ptr<Parameter> in_phase;
    {
        const auto scene = build(row);
        ASSERT_TRUE(show(scene));
        scene->reveal_ticket("pen");
        ASSERT_TRUE(scene->find_scene_layer("ticket -A [pen]")->m_visible);
        early = scene->save_state();
        find_all(scene);
        m_game.run_for(0.2, 0.1);
        ASSERT_TRUE(scene->m_layer_groups.empty());
        scene->check_ticket(*scene->m_tickets.at("pen"));
        in_phase = scene->save_state();
        ASSERT_TRUE(back_to_menu());
    }
    {
        SCOPED_TRACE("in the phase");
        const auto scene = build(row, in_phase);
        EXPECT_TRUE(scene->find_scene_layer("ticket -B -A [cup]")->m_visible);
        ASSERT_TRUE(show(scene));
        kq::test_support::HOPlayer player(m_game);
        ASSERT_TRUE(player.finish(30.0));
        EXPECT_EQ(scene->m_checked_tickets, (Names{"pen", "cup"}));
        EXPECT_FALSE(scene->m_is_hint_enabled);
        ASSERT_TRUE(back_to_menu());
    }
    {
        SCOPED_TRACE("earlier");
        const auto scene = build(row, early);
        EXPECT_FALSE(scene->find_scene_layer("ticket -A [pen]")->m_visible);
        ASSERT_TRUE(show(scene));
        find_all(scene);
        m_game.run_for(0.2, 0.1);
        EXPECT_TRUE(scene->find_scene_layer("ticket -A [pen]")->m_visible);
        EXPECT_TRUE(scene->find_scene_layer("ticket -B -A [cup]")->m_visible);
        ASSERT_TRUE(back_to_menu());
    }
}

// What the frame picks: never a layer its input-off step switched off
// ("particles box" holds "particle" but not "particle_"), never a shadow
// into an extra group; what the data lacks is left out, except the layout.
TEST_F(SceneFrameTest, PicksOnlyWhatAPersonCanClickAndSkipsWhatTheDataLacks)
{
    SceneRow row = test_row("frame_things");
    // The notes are never picked: they wait for their own group.
    row.m_exclude.push_back("note");
    row.m_items.m_extra_groups = {{"notes", "note"}};
    row.m_ambient_animation = "no_such_particles";
    row.m_scripted = {{"no_such_animation", "chain", {{"box", "box -c"}}, false, {}}};
    kq::ho_game::SceneSoundRow clock;
    clock.m_host = "clock";
    clock.m_files = {"src/clock_1.ogg", "src/no_such_tone.ogg"};
    clock.m_min_distance = 600.0f;
    clock.m_max_distance = 1200.0f;
    row.m_sounds = {clock};
    const auto scene = build(row);

    const auto particles_box = scene->m_scene_layers->find("particles box");
    ASSERT_TRUE(particles_box);
    EXPECT_FALSE(particles_box->m_enabled);
    EXPECT_FALSE(scene->is_item_layer("particles box"));
    ASSERT_EQ(scene->m_layer_groups.size(), 2u);
    // Fewer layers than the count: all of them, and the picking ends.
    EXPECT_EQ(names_of(scene->m_layer_groups[0].m_layers), (Names{"clock", "cup", "lamp", "pen"}));
    EXPECT_EQ(scene->m_layer_groups[1].m_name, "notes");
    EXPECT_EQ(names_of(scene->m_layer_groups[1].m_layers), (Names{"note 1", "note 2"}));

    EXPECT_FALSE(scene->find_animation("particles"));
    EXPECT_FALSE(scene->find_animation("chain"));
    ASSERT_EQ(scene->m_sound_sources->m_sources.size(), 1u);
    EXPECT_EQ(scene->m_sound_sources->m_sources[0]->m_sounds.size(), 1u);

    // The level plays to its end.
    ASSERT_TRUE(show(scene));
    for (int group = 0; group < 2; ++group) {
        const auto layers = scene->m_layer_groups.front().m_layers;
        for (const auto& layer : layers) {
            scene->on_item_layer_clicked(layer);
            m_game.run_for(0.1);
        }
        m_game.run_for(0.3);
    }
    // Its completion is queued (the hint goes off with it); the test's
    // level has no chapter to report to, so it goes before the dialog.
    EXPECT_TRUE(scene->m_layer_groups.empty());
    EXPECT_FALSE(scene->m_is_hint_enabled);
    ASSERT_TRUE(back_to_menu());

    SceneRow lost = test_row("no_such_layout");
    try {
        build(lost);
        ADD_FAILURE() << "a missing layout built";
    } catch (const kq::Exception& e) {
        const kq::ExceptionMessage& message = e.message();
        EXPECT_EQ(message.m_pattern, "The scene {0} needs the missing layout {1}");
        EXPECT_EQ(message.m_arguments[1].m_text, "no_such_layout");
    }
}

// A saved tree without the scene's own nodes (one written before the scene
// kept them) takes the common keys and plays the scene afresh, without a
// help offer; a tree with them is the saved state's to restore.
TEST_F(SceneFrameTest, ATreeWithoutSceneNodesBuildsFresh)
{
    m_game.game_screen().m_need_help_promt = true;
    SceneRow row = test_row("frame_things");
    row.m_items.m_offer_help = true;
    row.m_help_topics = {"scrolling"};
    auto state = std::make_shared<Parameter>("test_level");
    // The common level keys, as every level writes them.
    auto hint = std::make_shared<Parameter>("base_hint", 3.5f);
    hint->m_parameters.push_back(std::make_shared<Parameter>("hint_enabled", false));
    state->m_parameters.push_back(hint);
    EXPECT_FALSE(SceneBuilder::has_scene_state(*state));
    const auto scene = build(row, state);
    EXPECT_FALSE(scene->m_is_hint_enabled);
    ASSERT_EQ(scene->m_layer_groups.size(), 1u);
    EXPECT_EQ(scene->m_layer_groups[0].m_layers.size(), 6u);
    EXPECT_EQ(scene->m_items_container->total_count(), 6);
    ASSERT_TRUE(show(scene));
    m_game.run_for(0.5);
    EXPECT_EQ(m_game.screens().front(), "test_level");
    ASSERT_TRUE(back_to_menu());

    state->m_parameters.push_back(std::make_shared<Parameter>("layers"));
    EXPECT_TRUE(SceneBuilder::has_scene_state(*state));
}

// The harness's player ends a scene as a person does: it drags the scene to
// each listed layer and clicks it, then checks the tickets, a ticket only
// after the ones it depends on ("B" on "cup" waits for "A" on "pen",
// though "cup" comes first by name).
TEST_F(SceneFrameTest, ThePlayerFindsEveryRowThenChecksTheTicketsInDependencyOrder)
{
    const auto scene = build(test_row("frame_tickets"));
    ASSERT_EQ(scene->m_tickets.size(), 2u);
    ASSERT_TRUE(show(scene));
    kq::test_support::HOPlayer player(m_game);
    ASSERT_TRUE(player.finish(60.0));
    Names found(player.m_clicked.begin(), player.m_clicked.begin() + 3);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (Names{"cup", "lamp", "pen"}));
    EXPECT_EQ(Names(player.m_clicked.begin() + 3, player.m_clicked.end()),
              (Names{"ticket -A [pen]", "ticket -B -A [cup]"}));
    EXPECT_EQ(scene->m_checked_tickets, (Names{"pen", "cup"}));
    EXPECT_FALSE(scene->m_is_hint_enabled);
    ASSERT_TRUE(back_to_menu());
}

// The group handler of a collage: its own step registers it; it brings its
// layer to the front of the plane before its move, live and restoring. A
// tree saved after its group ended (in the next group, or in the completion
// delay) still has the move posed at its end and the layer in front, and the
// completion queued; one saved in the group leaves both as they stand.
TEST_F(SceneFrameTest, AGroupHandlerBringsItsLayerForwardAndIsReplayedAfterItsGroupEnded)
{
    SceneRow row = test_row("frame_things");
    row.m_exclude.push_back("note");
    row.m_items.m_extra_groups = {{"notes", "note 1"}};
    row.m_scripted = {{"frame_chain", "chain", {{"box", "box -c"}}, false, {}}};
    row.m_group_handlers = {{"default", "chain", "", SceneHandlerRow::Form::to_the_end, {}, "", "note 1"}};
    row.m_order.insert(row.m_order.end() - 1, kq::ho_game::SceneStep::group_handlers);
    const auto last_of = [](const SceneScreen& scene) { return scene.m_background_plane->children().back()->m_name; };
    const auto find_group = [&](const std::shared_ptr<SceneScreen>& scene) {
        const auto layers = scene->m_layer_groups.front().m_layers;
        for (const auto& layer : layers) {
            scene->on_item_layer_clicked(layer);
        }
        m_game.run_for(0.2, 0.1);
    };
    std::shared_ptr<Parameter> in_default;
    std::shared_ptr<Parameter> in_notes;
    std::shared_ptr<Parameter> in_delay;
    {
        const auto scene = build(row);
        ASSERT_EQ(scene->group_finished_handlers.count("default"), 1u);
        EXPECT_EQ(last_of(*scene), "clock");
        ASSERT_TRUE(show(scene));
        in_default = scene->save_state();
        find_group(scene);
        EXPECT_EQ(last_of(*scene), "note 1");
        EXPECT_TRUE(scene->find_animation("chain")->m_is_playing);
        ASSERT_EQ(scene->m_layer_groups.size(), 1u);
        in_notes = scene->save_state();
        find_group(scene);
        in_delay = scene->save_state();
        ASSERT_TRUE(back_to_menu());
    }
    const struct
    {
        const char* name;
        std::shared_ptr<Parameter> state;
        float time;
        const char* last;
        size_t groups;
    } cases[] = {
        {"in default", in_default, 0.0f, "clock", 2},
        {"in notes", in_notes, 2.0f, "note 1", 1},
        {"in the delay", in_delay, 2.0f, "note 1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto scene = build(row, c.state);
        const auto chain = scene->find_animation("chain");
        EXPECT_FLOAT_EQ(chain->m_time, c.time);
        EXPECT_FALSE(chain->m_is_playing);
        EXPECT_EQ(last_of(*scene), c.last);
        EXPECT_EQ(scene->m_layer_groups.size(), c.groups);
        // The completion is queued (the hint goes off with it) only in the delay.
        EXPECT_EQ(scene->m_is_hint_enabled, c.groups != 0);
    }

    // A layer the data lacks is skipped; the move still plays.
    const auto scene = build(row);
    SceneBuilder::handler(*scene, {"x", "chain", "", SceneHandlerRow::Form::to_the_end, {}, "", "no such layer"})(0);
    EXPECT_TRUE(scene->find_animation("chain")->m_is_playing);
    EXPECT_EQ(last_of(*scene), "clock");
}

// A backdrop is laid into the level's own plane before the scene plane,
// every layer out of input; a drag pans the scene over it and leaves it
// standing.
TEST_F(SceneFrameTest, ABackdropLiesUnderTheSceneOutOfInputAndStaysWhenTheScenePans)
{
    using kq::ho_game::SceneStep;
    SceneRow row = test_row("frame_tall");
    row.m_backdrop = "frame_narrow";
    for (const SceneStep step : {SceneStep::backdrop, SceneStep::plane_attach}) {
        row.m_order.insert(std::find(row.m_order.begin(), row.m_order.end(), SceneStep::layout), step);
    }
    const auto scene = build(row);
    const auto& children = scene->m_level_plane->children();
    const auto index_of = [&](const std::string& name) {
        return std::find_if(children.begin(), children.end(), [&](const auto& c) { return c->m_name == name; }) -
               children.begin();
    };
    const auto plane = std::find(children.begin(), children.end(), scene->m_background_plane) - children.begin();
    ASSERT_LT(plane, std::ptrdiff_t(children.size()));
    std::vector<std::shared_ptr<kq::user_interface::BaseControl>> backdrop;
    for (const std::string name : {"back @", "cup"}) {
        SCOPED_TRACE(name);
        ASSERT_LT(index_of(name), plane);
        backdrop.push_back(children[index_of(name)]);
        EXPECT_FALSE(backdrop.back()->m_enabled);
    }
    // Only the scene's own cup is an item.
    EXPECT_EQ(scene->m_scene_layers->find("cup")->parent(), scene->m_background_plane.get());
    ASSERT_TRUE(show(scene));
    m_game.run_for(2.0);
    const auto backdrop_places = [&] {
        std::vector<std::pair<float, float>> places;
        for (const auto& layer : backdrop) {
            places.push_back(place_of(*layer));
        }
        return places;
    };
    const auto before = backdrop_places();
    const auto plane_before = place_of(*scene->m_background_plane);
    m_game.drag(600, 300, 600, 400);
    EXPECT_NE(place_of(*scene->m_background_plane), plane_before);
    EXPECT_EQ(backdrop_places(), before);
    ASSERT_TRUE(back_to_menu());
}

} // namespace
