#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SoundSource.h"
#include "ho_game/levels/SoundSourcesContainer.h"
#include "ho_game/levels/Ticket.h"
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
#include "support/SceneTest.h"

namespace {

using kq::base_game::Parameter;
using kq::ho_game::BaseHOLevelScreen;
using kq::test_support::GameHarness;
using kq::test_support::HOPlayer;
using Names = std::vector<std::string>;
using Level = std::shared_ptr<BaseHOLevelScreen>;

constexpr float view_left = 195.0f;
// The plane's left edge when the view shows its right end.
constexpr float right_end = 195.0f + 813.0f - 1700.0f;

struct Scene
{
    const char* name;
    std::function<Level(kq::ho_game::GameScreen&)> make;
    const kq::ho_game::SceneRow& row;
};

template <class Screen>
std::function<Level(kq::ho_game::GameScreen&)> maker()
{
    return [](kq::ho_game::GameScreen& screen) -> Level {
        return std::make_shared<Screen>(screen.context(), "level_test", &screen);
    };
}

const std::vector<Scene>& scenes()
{
    static const std::vector<Scene> all = {
        {"fire", maker<kq::ho_game::Colombia1HOLevelScreen>(), kq::ho_game::Colombia1HOLevelScreen::scene_row()},
        {"manuscript", maker<kq::ho_game::Colombia2HOLevelScreen>(), kq::ho_game::Colombia2HOLevelScreen::scene_row()},
        {"birds", maker<kq::ho_game::Colombia3HOLevelScreen>(), kq::ho_game::Colombia3HOLevelScreen::scene_row()},
        {"coast", maker<kq::ho_game::CoastHOLevelScreen>(), kq::ho_game::CoastHOLevelScreen::scene_row()},
    };
    return all;
}

const Scene& scene(const std::string& name)
{
    for (const Scene& s : scenes()) {
        if (name == s.name) {
            return s;
        }
    }
    throw std::logic_error(name);
}

// One game at its main menu: each case builds a scene on the main thread
// as its loading job would, and may show it over the menu.
class ColombiaCoastRowTest : public kq::test_support::SceneTest
{
protected:
    void SetUp() override { start(scene_settings(3)); }

    kq::ho_game::GameScreen& screen() { return m_game.game_screen(); }

    Level build(const std::string& name, const std::shared_ptr<Parameter>& state = nullptr)
    {
        Level level = scene(name).make(screen());
        level->build_scene(state);
        return level;
    }

    // Every listed item and tool found, up to the tickets phase.
    bool find_all()
    {
        HOPlayer player(m_game);
        for (int steps = 0; steps < 2000; ++steps) {
            if (player.find_next()) {
                continue;
            }
            if (HasFailure()) {
                return false;
            }
            if (player.level() && player.level()->m_layer_groups.empty()) {
                return true;
            }
            m_game.step(0.05);
        }
        return false;
    }

    // The player clicks the ticket on the host once it shows.
    bool check(BaseHOLevelScreen& level, const std::string& host)
    {
        const auto& layer = level.m_tickets.at(host)->m_ticket_layer;
        if (!m_game.run_until([&] { return layer->m_visible && layer->m_enabled; }, 5.0)) {
            return false;
        }
        m_game.run_for(0.3, 0.05);
        HOPlayer player(m_game);
        return player.click_in_view(*layer, layer->m_name) && level.m_tickets.at(host)->m_checked;
    }

    static void set_full_levels(bool full)
    {
        kq::base_game::options_file(kq::base_game::options_cache(), "developer")
            ->bool_parameter("developer.full_levels", false)
            ->m_value = full;
    }

    // The option's text as the file would give it; a parameter takes it
    // when first asked for.
    static void set_full_levels_text(const std::string& value)
    {
        std::istringstream text("developer.full_levels=" + value);
        kq::base_game::options_file(kq::base_game::options_cache(), "developer")->load(text);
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

    static Names pickable(const BaseHOLevelScreen& level)
    {
        Names names;
        for (const auto& layer : level.m_scene_layers->items()) {
            if (layer->m_visible && level.is_item_layer(layer->m_name)) {
                names.push_back(layer->m_name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static bool contains(const std::string& text, const std::string& part)
    {
        return text.find(part) != std::string::npos;
    }

    static float plane_x(const BaseHOLevelScreen& level)
    {
        return level.m_scene_layers->items().front()->parent()->local_transform().e41;
    }
};

// Each scene in its four forms: free play, a fresh story, the story with
// "developer.full_levels" and a saved state; picks, tickets and groups.
TEST_F(ColombiaCoastRowTest, EachSceneBuildsItsFourFormsAsItsTableSays)
{
    struct Case
    {
        const char* scene;
        size_t free_picks;  // 0: every pickable layer
        size_t story_picks; // 0: every pickable layer
        size_t tickets;
        Names groups;
    };
    const Case cases[] = {
        {"fire", 40, 20, 3, {"default"}},
        {"manuscript", 40, 35, 0, {"default", "manuscript"}},
        {"birds", 0, 0, 0, {"default"}},
        {"coast", 40, 35, 2, {"default"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const auto in_range = [](size_t count, size_t wanted, size_t every) {
            // An item of two pieces as the last pick may take one more.
            return wanted == 0 ? count == every : count >= wanted && count <= wanted + 1;
        };
        {
            SCOPED_TRACE("free play");
            screen().m_is_freeplay_mode = true;
            auto state = std::make_shared<Parameter>("level_test");
            state->m_parameters.push_back(std::make_shared<Parameter>("layers"));
            const Level level = build(c.scene, state);
            screen().m_is_freeplay_mode = false;
            ASSERT_EQ(level->m_layer_groups.size(), 1u);
            EXPECT_TRUE(in_range(level->m_layer_groups[0].m_layers.size(), c.free_picks, pickable(*level).size()))
                << level->m_layer_groups[0].m_layers.size();
            EXPECT_TRUE(level->m_tickets.empty());
            for (const auto& layer : level->m_scene_layers->items()) {
                if (contains(layer->m_name, "ticket -")) {
                    EXPECT_FALSE(layer->m_visible) << layer->m_name;
                }
            }
        }
        Level fresh;
        {
            SCOPED_TRACE("fresh story");
            fresh = build(c.scene);
            Names groups;
            for (const auto& group : fresh->m_layer_groups) {
                groups.push_back(group.m_name);
            }
            EXPECT_EQ(groups, c.groups);
            const Names picked = names_of(fresh->m_layer_groups[0].m_layers);
            EXPECT_TRUE(in_range(picked.size(), c.story_picks, pickable(*fresh).size())) << picked.size();
            for (const std::string& name : picked) {
                EXPECT_TRUE(fresh->is_item_layer(name)) << name;
                EXPECT_FALSE(contains(name, "manuscript")) << name;
            }
            EXPECT_EQ(fresh->m_tickets.size(), c.tickets);
        }
        {
            SCOPED_TRACE("developer.full_levels");
            set_full_levels(true);
            const Level level = build(c.scene);
            set_full_levels(false);
            EXPECT_EQ(names_of(level->m_layer_groups[0].m_layers), pickable(*level));
            EXPECT_EQ(level->m_tickets.size(), c.tickets);
            EXPECT_EQ(level->m_layer_groups.size(), c.groups.size());
        }
        {
            SCOPED_TRACE("saved state");
            const Level level = build(c.scene, fresh->save_state());
            ASSERT_EQ(level->m_layer_groups.size(), fresh->m_layer_groups.size());
            for (size_t i = 0; i < level->m_layer_groups.size(); ++i) {
                EXPECT_EQ(names_of(level->m_layer_groups[i].m_layers), names_of(fresh->m_layer_groups[i].m_layers));
            }
            EXPECT_EQ(level->m_tickets.size(), c.tickets);
        }
    }
}

// The particular picks: the birds and flowers are every one of them, never
// a shadow and nothing else, in free play as in the story, and building them
// never asks for "developer.full_levels"; the manuscripts wait in their
// group, each once and without its shadow.
TEST_F(ColombiaCoastRowTest, TheManuscriptsWaitAndEveryBirdAndFlowerIsListed)
{
    // Created while its text says "true", the option would keep that after
    // the text says "false".
    set_full_levels_text("true");
    for (const bool free_play : {false, true}) {
        SCOPED_TRACE(free_play ? "free play" : "story");
        screen().m_is_freeplay_mode = free_play;
        const Level birds = build("birds");
        screen().m_is_freeplay_mode = false;
        const Names picked = names_of(birds->m_layer_groups[0].m_layers);
        EXPECT_EQ(picked.size(), 48u);
        size_t shadows = 0;
        for (const auto& layer : birds->m_scene_layers->items()) {
            const std::string& name = layer->m_name;
            const bool wanted = (contains(name, "bird") || contains(name, "flower")) && !contains(name, "-shadow");
            shadows += contains(name, "-shadow") ? 1 : 0;
            EXPECT_EQ(std::count(picked.begin(), picked.end(), name), wanted ? 1 : 0) << name;
        }
        EXPECT_GT(shadows, 0u);
    }
    set_full_levels_text("false");
    EXPECT_FALSE(kq::base_game::options_file(kq::base_game::options_cache(), "developer")
                     ->bool_parameter("developer.full_levels", false)
                     ->m_value)
        << "the birds created the option";

    const Level manuscripts = build("manuscript");
    ASSERT_EQ(manuscripts->m_layer_groups.size(), 2u);
    EXPECT_EQ(names_of(manuscripts->m_layer_groups[1].m_layers),
              (Names{"manuscript letter", "manuscript map 1", "manuscript map 2", "manuscript page",
                     "manuscript scroll"}));
    ASSERT_TRUE(manuscripts->m_scene_layers->find("manuscript scroll -shadow"));
}

// Where the view starts and where it glides; the sound sources stand at
// their host's centre plus the offset, or at their own x, and every file
// they name was found; the fire scene shows "scrollable" from construction.
TEST_F(ColombiaCoastRowTest, ViewsGlideFromTheirStartEndAndSourcesStandWhereTheRowPutsThem)
{
    {
        const Level fire = scene("fire").make(screen());
        EXPECT_TRUE(fire->m_scrollable->m_visible);
        const Level coast = scene("coast").make(screen());
        EXPECT_FALSE(coast->m_scrollable->m_visible);
    }
    for (const Scene& s : scenes()) {
        SCOPED_TRACE(s.name);
        const Level level = build(s.name);
        const bool from_right = s.row.m_opening_scroll == kq::ho_game::SceneRow::OpeningScroll::to_origin;
        EXPECT_FLOAT_EQ(plane_x(*level), from_right ? right_end : view_left);
        const auto& sources = level->m_sound_sources->m_sources;
        ASSERT_EQ(sources.size(), s.row.m_sounds.size());
        for (size_t i = 0; i < sources.size(); ++i) {
            const auto& wanted = s.row.m_sounds[i];
            SCOPED_TRACE(wanted.m_files.front());
            float x = wanted.m_x;
            if (!wanted.m_host.empty()) {
                const auto host = level->m_scene_layers->find(wanted.m_host);
                ASSERT_TRUE(host) << wanted.m_host;
                x += host->local_transform().e41 + host->m_width / 2.0f;
            }
            EXPECT_EQ(sources[i]->m_host_name, wanted.m_host);
            EXPECT_FLOAT_EQ(sources[i]->m_position.x, x);
            EXPECT_FLOAT_EQ(sources[i]->m_position.y, wanted.m_y);
            EXPECT_EQ(sources[i]->m_sounds.size(), wanted.m_files.size());
        }
        ASSERT_TRUE(show(level));
        // 892 pixels at 0.0045 s each.
        m_game.run_for(5.0);
        EXPECT_FLOAT_EQ(plane_x(*level), from_right ? view_left : right_end);
        ASSERT_TRUE(back_to_menu());
    }
}

// The fire scene's chain in play: the loupe's ticket stops the monkey's
// sparks at "default", the fire starts 2 s later and keeps burning from
// "start_fire", the rays light up, the monkey runs 4 s later and the key's
// ticket shows at its end, not before; the wood's ticket lays the wood.
// Restored after the loupe: the monkey at its end, the key's ticket shown,
// the fire 2 s later, the rays as built; after the wood alone: the wood
// laid and the sparks still looping.
TEST_F(ColombiaCoastRowTest, TheFireChainPlaysLiveAndComesBackPosed)
{
    std::shared_ptr<Parameter> after_loupe;
    std::shared_ptr<Parameter> after_wood;
    {
        const Level level = build("fire");
        const auto sparks = level->find_animation("level4_monkey_particles");
        const auto smoke = level->find_animation("level4_particles");
        const auto fire = level->find_animation("fire_smoke");
        const auto monkey = level->find_animation("monkey");
        const auto rays = level->find_animation("rays");
        const auto wood = level->find_animation("wood");
        ASSERT_TRUE(sparks && smoke && fire && monkey && rays && wood);
        const auto key = level->m_scene_layers->find("key");
        ASSERT_TRUE(key);
        EXPECT_FALSE(key->m_visible);
        ASSERT_TRUE(show(level));
        // The two loops run for ever.
        m_game.run_for(6.0, 0.1);
        EXPECT_TRUE(sparks->m_is_playing);
        EXPECT_TRUE(smoke->m_is_playing);
        EXPECT_FALSE(fire->m_is_playing || monkey->m_is_playing || rays->m_is_playing || wood->m_is_playing);
        ASSERT_TRUE(find_all());
        ASSERT_TRUE(check(*level, "loupe -t"));
        EXPECT_FALSE(sparks->m_is_playing);
        EXPECT_FLOAT_EQ(sparks->m_time, 0.0f);
        EXPECT_TRUE(rays->m_is_playing);
        after_loupe = level->save_state();
        m_game.run_for(1.9, 0.02);
        EXPECT_FLOAT_EQ(fire->m_time, 0.0f);
        m_game.run_for(0.2, 0.02);
        EXPECT_GT(fire->m_time, 0.0f);
        EXPECT_FLOAT_EQ(monkey->m_time, 0.0f);
        m_game.run_for(2.0, 0.02);
        EXPECT_GT(monkey->m_time, 0.0f);
        EXPECT_FALSE(key->m_visible);
        // The monkey's 3 s end 7 s after the check.
        m_game.run_for(2.8, 0.02);
        EXPECT_TRUE(monkey->m_is_playing);
        EXPECT_FALSE(key->m_visible);
        m_game.run_for(0.3, 0.02);
        EXPECT_FALSE(monkey->m_is_playing);
        EXPECT_TRUE(key->m_visible);
        EXPECT_TRUE(level->m_tickets.at("key")->m_ticket_layer->m_visible);
        // The fire (3 s) loops from "start_fire" (1 s) ever after.
        for (int i = 0; i < 30; ++i) {
            m_game.run_for(0.2, 0.05);
            EXPECT_TRUE(fire->m_is_playing);
            EXPECT_GE(fire->m_time, 1.0f);
        }
        EXPECT_FALSE(sparks->m_is_playing);
        const float wood_x = level->m_scene_layers->find("wood -t")->local_transform().e41;
        ASSERT_TRUE(check(*level, "wood -t"));
        EXPECT_TRUE(wood->m_is_playing);
        m_game.run_for(1.5, 0.05);
        EXPECT_FLOAT_EQ(level->m_scene_layers->find("wood -t")->local_transform().e41, wood_x + 290.0f);
        ASSERT_TRUE(back_to_menu());
    }
    {
        const Level level = build("fire");
        ASSERT_TRUE(show(level));
        ASSERT_TRUE(find_all());
        ASSERT_TRUE(check(*level, "wood -t"));
        after_wood = level->save_state();
        ASSERT_TRUE(back_to_menu());
    }
    {
        SCOPED_TRACE("restored after the loupe");
        const Level level = build("fire", after_loupe);
        const auto monkey = level->find_animation("monkey");
        const auto fire = level->find_animation("fire_smoke");
        const auto rays = level->find_animation("rays");
        const auto sparks = level->find_animation("level4_monkey_particles");
        EXPECT_FLOAT_EQ(monkey->m_time, 3.0f);
        EXPECT_FALSE(monkey->m_is_playing);
        EXPECT_TRUE(level->m_scene_layers->find("key")->m_visible);
        EXPECT_TRUE(level->m_tickets.at("key")->m_ticket_layer->m_visible);
        EXPECT_FALSE(sparks->m_is_playing);
        EXPECT_FLOAT_EQ(sparks->m_time, 0.0f);
        EXPECT_FALSE(rays->m_is_playing);
        EXPECT_FLOAT_EQ(rays->m_time, 0.0f);
        EXPECT_TRUE(fire->m_is_playing);
        EXPECT_FLOAT_EQ(fire->m_start_delay, 2.0f);
    }
    {
        SCOPED_TRACE("restored after the wood");
        const Level level = build("fire", after_wood);
        const auto wood = level->find_animation("wood");
        EXPECT_FLOAT_EQ(wood->m_time, wood->m_animation->marker_time("default_end"));
        EXPECT_FALSE(wood->m_is_playing);
        EXPECT_TRUE(level->find_animation("level4_monkey_particles")->m_is_playing);
        EXPECT_FALSE(level->find_animation("fire_smoke")->m_is_playing);
        EXPECT_FALSE(level->m_scene_layers->find("key")->m_visible);
    }
}

// The coast's chain in two stages: the net's ticket runs it to "net", the
// bottle's on to its end; restored after the net alone it stands at "net",
// after both at its end.
TEST_F(ColombiaCoastRowTest, TheCoastChainRunsInTwoStagesAndComesBackPosed)
{
    std::shared_ptr<Parameter> after_net;
    std::shared_ptr<Parameter> after_both;
    {
        const Level level = build("coast");
        const auto chain = level->find_animation("chain");
        ASSERT_TRUE(chain && chain->m_animation);
        const float net = chain->m_animation->marker_time("net");
        const float end = chain->m_animation->duration();
        ASSERT_LT(net, end);
        EXPECT_FALSE(level->m_scene_layers->find("!svitok")->m_visible);
        ASSERT_TRUE(show(level));
        ASSERT_TRUE(find_all());
        ASSERT_TRUE(check(*level, "particle_net"));
        m_game.run_for(end + 0.5, 0.05);
        EXPECT_FLOAT_EQ(chain->m_time, net);
        EXPECT_FALSE(chain->m_is_playing);
        EXPECT_TRUE(level->m_scene_layers->find("!svitok")->m_visible);
        EXPECT_FALSE(level->m_scene_layers->find("!bottle_part_1")->m_visible);
        after_net = level->save_state();
        // The last ticket ends the level; the test's level has no chapter to report to.
        level->completion_delay = 100.0f;
        ASSERT_TRUE(check(*level, "bottle -t"));
        m_game.run_for(end + 0.5, 0.05);
        EXPECT_FLOAT_EQ(chain->m_time, end);
        EXPECT_TRUE(level->m_scene_layers->find("!bottle_part_1")->m_visible);
        after_both = level->save_state();
        ASSERT_TRUE(back_to_menu());
    }
    const struct
    {
        const char* name;
        std::shared_ptr<Parameter> state;
        const char* marker;
        bool parts;
    } cases[] = {{"net", after_net, "net", false}, {"both", after_both, "default_end", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Level level = build("coast", c.state);
        const auto chain = level->find_animation("chain");
        EXPECT_FLOAT_EQ(chain->m_time, chain->m_animation->marker_time(c.marker));
        EXPECT_FALSE(chain->m_is_playing);
        EXPECT_EQ(level->m_scene_layers->find("!bottle_part_2")->m_visible, c.parts);
    }
}

} // namespace

// Layouts lacking what the scripts name still end: the fire scene without
// the key's ticket, without the monkey, or with fewer items than its story
// asks for (every one is listed); the river camp without any manuscript (its
// empty group ends at once).
TEST(ColombiaCoastLackingLayers, ScenesWithoutTheirScriptedLayersStillEnd)
{
    const struct
    {
        const char* name;
        const char* layout;
        std::vector<std::string> dropped;
        const char* scene;
    } cases[] = {
        {"no key ticket", "level_4", {"ticket -3"}, "fire"},
        {"no monkey", "level_4", {"monkey -c"}, "fire"},
        {"fifteen items for twenty",
         "level_4",
         {"hat", "boot", "cup", "pan", "spoon", "rope", "lamp", "map", "compass", "machete", "hammock", "bucket",
          "basket", "candle", "pipe", "bell", "drum", "flute", "shell", "feather", "banana", "pineapple", "coconut",
          "mango", "axe", "saw", "shovel", "kettle", "pot", "tent"},
         "fire"},
        {"no manuscript", "ho_colombia", {"manuscript"}, "manuscript"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        GameHarness::Settings settings;
        settings.seed = 3;
        settings.options = {{"config", "game.need_splash", "false"}};
        settings.player = L"Player";
        const std::string layout = c.layout;
        const std::vector<std::string> dropped = c.dropped;
        settings.resource_edits.push_back(GameHarness::layers_without(layout, dropped));
        ASSERT_TRUE(game.start_at_main_menu(settings, 300.0));
        game.game_screen().m_need_help_promt = false;
        game.game_screen().m_need_help_screen = false;
        const Level level = scene(c.scene).make(game.game_screen());
        level->build_scene(nullptr);
        for (const std::string& part : dropped) {
            for (const auto& layer : level->m_scene_layers->items()) {
                EXPECT_EQ(layer->m_name.find(part), std::string::npos) << layer->m_name;
            }
        }
        if (dropped.size() > 1) {
            Names items;
            for (const auto& layer : level->m_scene_layers->items()) {
                if (layer->m_visible && level->is_item_layer(layer->m_name)) {
                    items.push_back(layer->m_name);
                }
            }
            Names picked;
            for (const auto& layer : level->m_layer_groups.at(0).m_layers) {
                picked.push_back(layer->m_name);
            }
            std::sort(items.begin(), items.end());
            std::sort(picked.begin(), picked.end());
            ASSERT_LT(items.size(), 20u);
            EXPECT_EQ(picked, items);
        }
        // The test's level has no chapter to report to.
        level->completion_delay = 100.0f;
        game.screens_manager().push_screen(level, kq::base_game::sat_fade, false);
        ASSERT_TRUE(game.settle());
        HOPlayer player(game);
        ASSERT_TRUE(player.finish(120.0));
        EXPECT_TRUE(level->m_layer_groups.empty());
        for (const auto& [host, ticket] : level->m_tickets) {
            EXPECT_TRUE(ticket->m_checked) << host;
        }
        EXPECT_FALSE(level->m_is_hint_enabled);
    }
}
