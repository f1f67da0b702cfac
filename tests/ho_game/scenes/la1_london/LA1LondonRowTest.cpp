#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/BaseItem.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SoundSource.h"
#include "ho_game/levels/SoundSourcesContainer.h"
#include "ho_game/scenes/SceneScreens.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/OptionsBoolParameter.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/OptionsFile.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ScreenAnimationType.h"
#include "support/GameHarness.h"
#include "support/HOPlayer.h"
#include "support/Picture.h"
#include "support/SceneTest.h"

namespace {

using kq::base_game::Parameter;
using kq::ho_game::BaseHOLevelScreen;
using kq::test_support::GameHarness;
using Names = std::vector<std::string>;

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// One game at its main menu for every case: each builds a scene on the main
// thread as its loading job would, and may show it over the menu.
class LA1LondonRowTest : public kq::test_support::SceneTest
{
protected:
    void SetUp() override { start(scene_settings(5)); }

    void TearDown() override { set_full_levels(false); }

    template <class Scene>
    std::shared_ptr<Scene> build(const std::shared_ptr<Parameter>& state = nullptr)
    {
        auto level = std::make_shared<Scene>(m_game.game_screen().context(), "level_9", &m_game.game_screen());
        level->build_scene(state);
        return level;
    }

    static void set_full_levels(bool full)
    {
        kq::base_game::options_file(kq::base_game::options_cache(), "developer")
            ->bool_parameter("developer.full_levels", false)
            ->m_value = full;
    }

    static Names names_of(const std::vector<BaseHOLevelScreen::Layer>& layers)
    {
        Names names;
        for (const auto& layer : layers) {
            names.push_back(layer->m_name);
        }
        return names;
    }

    // The scene's layers holding the fragment.
    static Names layers_with(const BaseHOLevelScreen& level, const std::string& fragment)
    {
        Names names;
        for (const auto& layer : level.m_scene_layers->items()) {
            if (has(layer->m_name, fragment)) {
                names.push_back(layer->m_name);
            }
        }
        return names;
    }

    // Finds the current group's layers as a person does, row by listed row.
    void find_group(BaseHOLevelScreen& level)
    {
        kq::test_support::HOPlayer player(m_game);
        const std::string group = level.m_layer_groups.front().m_name;
        for (double t = 0.0; t < 60.0 && !level.m_layer_groups.empty() && level.m_layer_groups.front().m_name == group;
             t += 0.1) {
            if (!player.find_next()) {
                m_game.run_for(0.1);
            }
        }
        ASSERT_TRUE(level.m_layer_groups.empty() || level.m_layer_groups.front().m_name != group);
        m_game.run_for(0.2, 0.1);
    }
};

// LA1 fresh in the story: 35 picks (a two-piece clock may make 36) among
// the items, then the round paper and its scraps waiting out of input; the
// sparkles keep their input and, like the brushes and the fan, are never
// picked; the collage stands at its start; the four sources sit on their hosts.
TEST_F(LA1LondonRowTest, LA1PicksItsItemsAndHoldsTheRoundPaperForLast)
{
    const auto level = build<kq::ho_game::LA1HOLevelScreen>();
    ASSERT_EQ(level->m_layer_groups.size(), 2u);
    const Names picked = names_of(level->m_layer_groups[0].m_layers);
    EXPECT_GE(picked.size(), 35u);
    EXPECT_LE(picked.size(), 36u);
    for (const std::string& name : picked) {
        for (const char* never : {"particle_", "brush", "paper_round", "$"}) {
            EXPECT_FALSE(has(name, never)) << name;
        }
    }
    EXPECT_EQ(level->m_layer_groups[1].m_name, "collage");
    const Names papers = {"paper_round", "paper_round 2", "paper_round 3"};
    EXPECT_EQ(names_of(level->m_layer_groups[1].m_layers), papers);
    for (const std::string& name : papers) {
        EXPECT_FALSE(level->find_scene_layer(name)->m_enabled) << name;
        EXPECT_FALSE(level->m_items_container->find_item(name)) << name;
    }
    const Names sparkles = layers_with(*level, "particle_");
    ASSERT_EQ(sparkles.size(), 4u);
    for (const std::string& name : sparkles) {
        EXPECT_TRUE(level->find_scene_layer(name)->m_enabled) << name;
        EXPECT_FALSE(level->is_item_layer(name)) << name;
    }
    ASSERT_EQ(layers_with(*level, "brush").size(), 2u);
    for (const std::string& name : layers_with(*level, "brush")) {
        EXPECT_FALSE(level->is_item_layer(name)) << name;
    }
    EXPECT_FALSE(level->find_scene_layer("$Layer 69")->m_enabled);

    const auto collage = level->find_animation("collage");
    ASSERT_TRUE(collage);
    EXPECT_FALSE(collage->m_is_playing);
    EXPECT_FLOAT_EQ(collage->m_time, 0.0f);
    ASSERT_TRUE(level->find_animation("particles"));
    EXPECT_TRUE(level->find_animation("particles")->m_is_playing);
    EXPECT_TRUE(level->m_tickets.empty());

    ASSERT_TRUE(level->m_sound_sources);
    Names hosts;
    for (const auto& source : level->m_sound_sources->m_sources) {
        hosts.push_back(source->m_host_name);
        EXPECT_FALSE(source->m_sounds.empty()) << source->m_host_name;
    }
    EXPECT_EQ(hosts, (Names{"typewriter", "clock 1", "telephone", "$Layer 69"}));
    for (const char* host : {"typewriter", "clock 1", "telephone"}) {
        EXPECT_TRUE(level->is_item_layer(host)) << host;
    }

    // Every item layer with the developer option, the papers still last.
    set_full_levels(true);
    const auto full = build<kq::ho_game::LA1HOLevelScreen>();
    ASSERT_EQ(full->m_layer_groups.size(), 2u);
    EXPECT_GE(full->m_layer_groups[0].m_layers.size(), 45u);
    EXPECT_EQ(names_of(full->m_layer_groups[1].m_layers), papers);
}

// The last find of "default" brings the round paper in front of every layer
// and plays the collage; the papers become the rows. A tree saved in
// "default" comes back as it was; one saved in "collage", or in the
// completion delay, has the collage posed at its end and the paper in front
// (the delay also queues the completion).
TEST_F(LA1LondonRowTest, LA1TheCollageFollowsDefaultAndComesBackPosedAfterIt)
{
    using kq::ho_game::LA1HOLevelScreen;
    const auto last_in_plane = [](const LA1HOLevelScreen& level) {
        return level.m_background_plane->children().back()->m_name;
    };
    std::shared_ptr<Parameter> in_default;
    std::shared_ptr<Parameter> in_collage;
    std::shared_ptr<Parameter> in_delay;
    float end = 0.0f;
    {
        const auto level = build<LA1HOLevelScreen>();
        EXPECT_NE(last_in_plane(*level), "paper_round");
        ASSERT_TRUE(show(level));
        in_default = level->save_state();
        find_group(*level);
        EXPECT_EQ(last_in_plane(*level), "paper_round");
        const auto collage = level->find_animation("collage");
        EXPECT_TRUE(collage->m_is_playing);
        end = collage->m_animation->marker_time("default_end");
        const auto row = level->m_items_container->find_item("paper_round");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->m_remaining_count, 3);
        EXPECT_TRUE(level->find_scene_layer("paper_round")->m_enabled);
        in_collage = level->save_state();
        m_game.run_for(2.0, 0.1);
        EXPECT_FALSE(collage->m_is_playing);
        find_group(*level);
        in_delay = level->save_state();
        ASSERT_TRUE(back_to_menu());
    }
    ASSERT_GT(end, 0.0f);
    const struct
    {
        const char* name;
        std::shared_ptr<Parameter> state;
        float time;
        bool in_front;
        Names groups;
    } cases[] = {
        {"in default", in_default, 0.0f, false, {"default", "collage"}},
        {"in collage", in_collage, end, true, {"collage"}},
        {"in the delay", in_delay, end, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto level = build<LA1HOLevelScreen>(c.state);
        const auto collage = level->find_animation("collage");
        EXPECT_FLOAT_EQ(collage->m_time, c.time);
        EXPECT_FALSE(collage->m_is_playing);
        EXPECT_EQ(last_in_plane(*level) == "paper_round", c.in_front);
        Names groups;
        for (const auto& group : level->m_layer_groups) {
            groups.push_back(group.m_name);
        }
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(level->m_is_hint_enabled, !c.groups.empty());
    }
}

// London: the scrolls take no click and have no row while items of
// "default" remain; then they are the rows. Free play picks 40 and no scroll.
TEST_F(LA1LondonRowTest, LondonAsksForItsScrollsAfterItsItems)
{
    using kq::ho_game::LondonHOLevelScreen;
    const Names scrolls = {"paper scroll 1", "paper scroll 2", "paper scroll 3", "paper scroll 4"};
    {
        const auto level = build<LondonHOLevelScreen>();
        ASSERT_EQ(level->m_layer_groups.size(), 2u);
        EXPECT_EQ(level->m_layer_groups[1].m_name, "paper scroll");
        EXPECT_EQ(names_of(level->m_layer_groups[1].m_layers), scrolls);
        for (const std::string& name : scrolls) {
            EXPECT_FALSE(level->find_scene_layer(name)->m_enabled) << name;
        }
        EXPECT_FALSE(level->m_items_container->find_item("paper scroll"));
        for (const std::string& name : layers_with(*level, "particle_")) {
            EXPECT_FALSE(level->find_scene_layer(name)->m_enabled) << name;
        }
        Names hosts;
        for (const auto& source : level->m_sound_sources->m_sources) {
            hosts.push_back(source->m_host_name);
        }
        EXPECT_EQ(hosts, (Names{"cat", "clock", "crow 1", "motocycle"}));
        ASSERT_TRUE(show(level));
        find_group(*level);
        const auto row = level->m_items_container->find_item("paper scroll");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->m_remaining_count, 4);
        for (const std::string& name : scrolls) {
            EXPECT_TRUE(level->find_scene_layer(name)->m_enabled) << name;
        }
        ASSERT_TRUE(back_to_menu());
    }
    {
        SCOPED_TRACE("free play");
        m_game.game_screen().m_is_freeplay_mode = true;
        const auto level = build<LondonHOLevelScreen>();
        m_game.game_screen().m_is_freeplay_mode = false;
        ASSERT_EQ(level->m_layer_groups.size(), 1u);
        EXPECT_GE(level->m_layer_groups[0].m_layers.size(), 40u);
        EXPECT_LE(level->m_layer_groups[0].m_layers.size(), 41u);
        for (const std::string& name : names_of(level->m_layer_groups[0].m_layers)) {
            EXPECT_FALSE(has(name, "paper scroll")) << name;
        }
    }
}

// A layout without any scroll: the scene keeps no scroll layer, and the
// last find of "default" ends the level (the empty scroll group ends at once).
TEST(LA1LondonLackingLayers, LondonWithoutScrollsEndsAfterDefault)
{
    GameHarness game;
    GameHarness::Settings settings;
    settings.seed = 5;
    settings.options = {{"config", "game.need_splash", "false"}, {"config", "system.custom_cursors", "false"}};
    settings.player = L"Player";
    settings.resource_edits.push_back(GameHarness::layers_without("london_x2", {"paper scroll"}));
    ASSERT_TRUE(game.start_at_main_menu(settings, 300.0));
    game.game_screen().m_need_help_promt = false;
    game.game_screen().m_need_help_screen = false;
    auto level = std::make_shared<kq::ho_game::LondonHOLevelScreen>(game.game_screen().context(), "level_9",
                                                                     &game.game_screen());
    level->build_scene(nullptr);
    for (const auto& layer : level->m_scene_layers->items()) {
        EXPECT_FALSE(has(layer->m_name, "paper scroll")) << layer->m_name;
    }
    ASSERT_FALSE(level->m_layer_groups.empty());
    EXPECT_EQ(level->m_layer_groups.front().m_name, "default");
    EXPECT_GE(level->m_layer_groups.front().m_layers.size(), 35u);
    // The test's level has no chapter to report to.
    level->completion_delay = 100.0f;
    game.screens_manager().push_screen(level, kq::base_game::sat_fade, false);
    ASSERT_TRUE(game.settle());
    kq::test_support::HOPlayer player(game);
    ASSERT_TRUE(player.finish(120.0));
    EXPECT_TRUE(level->m_layer_groups.empty());
    EXPECT_FALSE(level->m_items_container->find_item("paper scroll"));
    EXPECT_FALSE(level->m_is_hint_enabled);
}

// The pictures: the backdrop's layers lie in the level's own plane before
// the picture's, none takes input, and a drag pans the picture over them;
// the narrow Colombia picture stands at the view's right edge and never
// glides. "!" and "paper circle" layers are picked only in Colombia.
TEST_F(LA1LondonRowTest, PicturesLieOverAFixedBackdrop)
{
    set_full_levels(true);
    const auto check = [&](const std::shared_ptr<BaseHOLevelScreen>& level,
                           const std::shared_ptr<kq::user_interface::BaseControl>& plane, bool marks_picked,
                           bool glides) {
        const auto& children = level->m_level_plane->children();
        const auto plane_at = std::find(children.begin(), children.end(), plane);
        ASSERT_NE(plane_at, children.end());
        std::vector<std::shared_ptr<kq::user_interface::BaseControl>> backdrop;
        for (auto it = children.begin(); it != plane_at; ++it) {
            if ((*it)->m_name == "leather") {
                backdrop.push_back(*it);
            }
        }
        ASSERT_EQ(backdrop.size(), 1u);
        EXPECT_FALSE(backdrop[0]->m_enabled);
        EXPECT_EQ(level->m_layer_groups.size(), 1u);
        const Names picked = names_of(level->m_layer_groups[0].m_layers);
        EXPECT_GE(picked.size(), 25u);
        for (const char* mark : {"!stamp", "paper circle 1"}) {
            EXPECT_EQ(std::count(picked.begin(), picked.end(), mark), marks_picked ? 1 : 0) << mark;
        }
        const auto place = [](const kq::user_interface::BaseControl& control) {
            return std::make_pair(control.local_transform().e41, control.local_transform().e42);
        };
        const auto backdrop_at = place(*backdrop[0]);
        const auto start = place(*plane);
        ASSERT_TRUE(show(level));
        m_game.run_for(3.0, 0.1);
        const auto rest = place(*plane);
        EXPECT_EQ(rest != start, glides);
        if (glides) {
            m_game.drag(300, 400, 600, 400);
            EXPECT_NE(place(*plane), rest);
        } else {
            EXPECT_FLOAT_EQ(rest.first, 195.0f + 813.0f - plane->m_width);
        }
        EXPECT_EQ(place(*backdrop[0]), backdrop_at);
        ASSERT_TRUE(back_to_menu());
    };
    {
        SCOPED_TRACE("LA");
        const auto level = build<kq::ho_game::LAPictureHOLevelScreen>();
        check(level, level->m_background_plane, false, true);
    }
    {
        SCOPED_TRACE("London");
        const auto level = build<kq::ho_game::LondonPictureHOLevelScreen>();
        check(level, level->m_background_plane, false, true);
    }
    {
        SCOPED_TRACE("Colombia");
        const auto level = build<kq::ho_game::ColombiaPictureHOLevelScreen>();
        check(level, level->m_background_plane, true, false);
    }
}

// At rest after its opening glide each scene shows its right end, and the
// leather shows where a picture leaves the screen bare: left of the narrow
// Colombia picture, above the low LA picture, right of the London picture's end.
TEST_F(LA1LondonRowTest, AtRestAfterTheGlideEachSceneShowsItsEndAndTheLeather)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<BaseHOLevelScreen> level;
        std::shared_ptr<kq::user_interface::BaseControl> plane;
        // A point of bare leather; none for the streets.
        int32_t leather_x;
        int32_t leather_y;
    };
    const auto la1 = build<kq::ho_game::LA1HOLevelScreen>();
    const auto london = build<kq::ho_game::LondonHOLevelScreen>();
    const auto la_picture = build<kq::ho_game::LAPictureHOLevelScreen>();
    const auto colombia = build<kq::ho_game::ColombiaPictureHOLevelScreen>();
    const auto london_picture = build<kq::ho_game::LondonPictureHOLevelScreen>();
    const Case cases[] = {
        {"la_1", la1, la1->m_background_plane, -1, -1},
        {"london_x2", london, london->m_background_plane, -1, -1},
        {"level_add1", la_picture, la_picture->m_background_plane, 600, 26},
        {"level_add2_done", colombia, colombia->m_background_plane, 222, 384},
        {"level_add3", london_picture, london_picture->m_background_plane, 1016, 384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(show(c.level));
        // At most 837 pixels at 0.0045 s each.
        m_game.run_for(4.5, 0.1);
        const auto& plane = c.plane->local_transform();
        EXPECT_EQ(plane.e41, 195.0f + 813.0f - c.plane->m_width);
        const kq::test_support::Picture frame = m_game.capture_frame();
        if (std::getenv("KQ_KEEP_SCENE_FRAMES") != nullptr) {
            kq::test_support::save_png(frame, kq::test_support::test_output_folder() + "/" + c.name + ".png");
        }
        if (c.leather_x >= 0) {
            // Leather: a warm brown.
            const uint32_t pixel = frame.at(uint32_t(c.leather_x), uint32_t(c.leather_y));
            const uint32_t r = (pixel >> 16) & 0xff;
            const uint32_t g = (pixel >> 8) & 0xff;
            const uint32_t b = pixel & 0xff;
            EXPECT_GT(r, 60u);
            EXPECT_GT(r, g);
            EXPECT_GT(g, b);
        }
        ASSERT_TRUE(back_to_menu());
    }
}

} // namespace
