/*
 * Builds the castle collage, castle night, forest and Malta scenes in one game started at its main
 * menu, each in its free-play, fresh story, developer full_levels and saved-state forms. Their
 * groups, picks, tickets, shadows, opening glide and sound sources are checked against each
 * scene's SceneRow. Two further tests play the castle's lighting tickets in both orders and
 * rebuild from the saved state, and check that finding a sound's host silences only that host's
 * sources. The name helpers sort, so picks compare regardless of order, except group_names, which
 * keeps group order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/ItemName.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SoundSource.h"
#include "ho_game/levels/SoundSourcesContainer.h"
#include "ho_game/levels/Ticket.h"
#include "ho_game/scenes/SceneScreens.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/LayeredControls.h"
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

// The visible stretch of the scene plane, from x 195 to 195 + 813 = 1008.
constexpr float view_left = 195.0f;
constexpr float view_width = 813.0f;

// A factory that builds a new scene of the given screen type named "level_test", so each form
// starts from a fresh screen.
template <class Screen>
std::function<Level(kq::ho_game::GameScreen&)> maker()
{
    return [](kq::ho_game::GameScreen& screen) -> Level {
        return std::make_shared<Screen>(screen.context(), "level_test", &screen);
    };
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

Names names_of(const std::vector<BaseHOLevelScreen::Layer>& layers)
{
    Names names;
    for (const auto& layer : layers) {
        names.push_back(layer->m_name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Names of the visible layers the level counts as items, sorted so they compare with a group's
// names.
Names pickable(const BaseHOLevelScreen& level)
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

// Kept in group order, since "default" must come first.
Names group_names(const BaseHOLevelScreen& level)
{
    Names names;
    for (const auto& group : level.m_layer_groups) {
        names.push_back(group.m_name);
    }
    return names;
}

// The plane is the parent of the scene layers and is reached through the first of them.
const kq::user_interface::BaseControl& plane(const BaseHOLevelScreen& level)
{
    return *level.m_scene_layers->items().front()->parent();
}

float plane_x(const BaseHOLevelScreen& level)
{
    // e41 is the x translation of the plane's transform.
    return plane(level).local_transform().e41;
}

// No group lists a shadow: found with its item, it could never be found itself.
void expect_no_shadow_listed(const BaseHOLevelScreen& level)
{
    for (const auto& group : level.m_layer_groups) {
        for (const auto& layer : group.m_layers) {
            EXPECT_FALSE(contains(layer->m_name, "-shadow")) << group.m_name << ": " << layer->m_name;
        }
    }
}

void expect_ticket_layers_hidden(const BaseHOLevelScreen& level)
{
    for (const auto& layer : level.m_scene_layers->items()) {
        if (contains(layer->m_name, "ticket -")) {
            EXPECT_FALSE(layer->m_visible) << layer->m_name;
        }
    }
}

// The sources stand at their host's centre plus the offset, or at their own
// x, and hold every file their row names.
void expect_sources_as_the_row_says(const BaseHOLevelScreen& level, const kq::ho_game::SceneRow& row)
{
    // There must be one source per row sound, in the row's sound order.
    const auto& sources = level.m_sound_sources->m_sources;
    ASSERT_EQ(sources.size(), row.m_sounds.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        const auto& wanted = row.m_sounds[i];
        SCOPED_TRACE(wanted.m_files.front());
        float x = wanted.m_x;
        if (!wanted.m_host.empty()) {
            const auto host = level.m_scene_layers->find(wanted.m_host);
            ASSERT_TRUE(host) << wanted.m_host;
            // A hosted sound's x is an offset from the host's centre: a host at x 100 with width
            // 60 and an x of -5 puts the source at 100 + 30 - 5 = 125.
            x += host->local_transform().e41 + host->m_width / 2.0f;
        }
        EXPECT_EQ(sources[i]->m_host_name, wanted.m_host);
        EXPECT_FLOAT_EQ(sources[i]->m_position.x, x);
        EXPECT_FLOAT_EQ(sources[i]->m_position.y, wanted.m_y);
        EXPECT_EQ(sources[i]->m_sounds.size(), wanted.m_files.size());
    }
}

// One game at its main menu: each scene is built on the main thread as its
// loading job would, in each of its forms, and shown once for its glide.
class CastleForestMaltaTableTest : public kq::test_support::SceneTest
{
protected:
    void SetUp() override { start(scene_settings(5)); }

    kq::ho_game::GameScreen& screen() { return m_game.game_screen(); }

    // Looked up on each call in the developer options file, with false as its default.
    static std::shared_ptr<kq::base_game::OptionsBoolParameter> full_levels()
    {
        return kq::base_game::options_file(kq::base_game::options_cache(), "developer")
            ->bool_parameter("developer.full_levels", false);
    }

    // The option's text as the file would give it; a parameter takes it
    // when first asked for.
    static void set_full_levels_text(const std::string& value)
    {
        std::istringstream text("developer.full_levels=" + value);
        kq::base_game::options_file(kq::base_game::options_cache(), "developer")->load(text);
    }
};

TEST_F(CastleForestMaltaTableTest, EachSceneBuildsItsFourFormsGlidesAndPlacesItsSources)
{
    struct Case
    {
        const char* scene;
        std::function<Level(kq::ho_game::GameScreen&)> make;
        const kq::ho_game::SceneRow& row;
        int free_picks;  // -1: every pickable layer
        int story_picks; // -1: every pickable layer
        size_t tickets;
        // The group names the story forms must have, in order.
        Names groups;
        // Whether the opening glide starts at the right end and runs back to view_left.
        bool from_right;
    };
    // The collage comes first: it takes every sword and axe, so building it
    // must not be what creates the developer option. Created while its text
    // says "true", the option would keep that after the text says "false".
    set_full_levels_text("true");
    const Case cases[] = {
        {"castle collage", maker<kq::ho_game::Castle2HOLevelScreen>(), kq::ho_game::Castle2HOLevelScreen::scene_row(),
            -1, -1, 0, {"default", "collage"}, false},
        {"castle night", maker<kq::ho_game::Castle1HOLevelScreen>(), kq::ho_game::Castle1HOLevelScreen::scene_row(), 40,
            35, 3, {"default", "numbers"}, false},
        {"forest", maker<kq::ho_game::ForestHOLevelScreen>(), kq::ho_game::ForestHOLevelScreen::scene_row(), 40, 35, 3,
            {"default"}, true},
        {"malta", maker<kq::ho_game::MaltaHOLevelScreen>(), kq::ho_game::MaltaHOLevelScreen::scene_row(), 40, 35, 4,
            {"default"}, false},
    };
    // Each form is built on a new screen from the given state, where null means a fresh story.
    const auto build = [&](const Case& c, const std::shared_ptr<Parameter>& state) {
        Level level = c.make(screen());
        level->build_scene(state);
        return level;
    };
    // With wanted 35, a count of 35 or 36 passes; with wanted -1, the count must equal every
    // pickable layer.
    const auto in_range = [](size_t count, int wanted, size_t every) {
        // An item of two pieces as the last pick may take one more.
        return wanted < 0 ? count == every : count >= size_t(wanted) && count <= size_t(wanted) + 1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        {
            SCOPED_TRACE("free play");
            // Free play is on only while this build runs, so the later forms build as story.
            screen().m_is_freeplay_mode = true;
            // A state naming the level, with an empty "layers" entry.
            auto state = std::make_shared<Parameter>("level_test");
            state->m_parameters.push_back(std::make_shared<Parameter>("layers"));
            const Level level = build(c, state);
            screen().m_is_freeplay_mode = false;
            ASSERT_FALSE(level->m_layer_groups.empty());
            EXPECT_EQ(level->m_layer_groups[0].m_name, "default");
            EXPECT_TRUE(in_range(level->m_layer_groups[0].m_layers.size(), c.free_picks, pickable(*level).size()))
                << level->m_layer_groups[0].m_layers.size();
            EXPECT_TRUE(level->m_tickets.empty());
            // Free play has no tickets, and their layers stay hidden.
            expect_ticket_layers_hidden(*level);
            expect_no_shadow_listed(*level);
        }
        Level fresh;
        {
            SCOPED_TRACE("fresh story");
            // Kept for the saved-state and glide checks below.
            fresh = build(c, nullptr);
            EXPECT_EQ(group_names(*fresh), c.groups);
            const Names picked = names_of(fresh->m_layer_groups.at(0).m_layers);
            EXPECT_TRUE(in_range(picked.size(), c.story_picks, pickable(*fresh).size())) << picked.size();
            for (const std::string& name : picked) {
                EXPECT_TRUE(fresh->is_item_layer(name)) << name;
            }
            EXPECT_EQ(fresh->m_tickets.size(), c.tickets);
            // Every ticket's host must be a scene layer.
            for (const auto& ticket : fresh->m_tickets) {
                EXPECT_TRUE(fresh->m_scene_layers->find(ticket.first)) << ticket.first;
            }
            expect_no_shadow_listed(*fresh);
            // level_14 is the collage layout. Its first group takes every non-shadow sword and
            // axe, and its second group holds only collage pieces, none of which are among those
            // picks.
            if (c.row.m_layout == "level_14") {
                // Every sword and every axe, each once, and nothing else.
                Names swords_and_axes;
                for (const auto& layer : fresh->m_scene_layers->items()) {
                    const std::string& name = layer->m_name;
                    if ((contains(name, "sword") || contains(name, "axe")) && !contains(name, "-shadow")) {
                        swords_and_axes.push_back(name);
                    }
                }
                std::sort(swords_and_axes.begin(), swords_and_axes.end());
                EXPECT_GE(swords_and_axes.size(), 45u);
                EXPECT_EQ(picked, swords_and_axes);
                const Names pieces = names_of(fresh->m_layer_groups.at(1).m_layers);
                EXPECT_GE(pieces.size(), 4u);
                for (const std::string& name : pieces) {
                    EXPECT_TRUE(contains(name, "collage")) << name;
                    EXPECT_EQ(std::count(picked.begin(), picked.end(), name), 0) << name;
                }
            }
            // For level_13, the second group holds five layers, and no key or number layer is
            // among the first group's picks.
            if (c.row.m_layout == "level_13") {
                EXPECT_EQ(names_of(fresh->m_layer_groups.at(1).m_layers).size(), 5u);
                for (const std::string& name : picked) {
                    EXPECT_FALSE(contains(name, "key") || contains(name, "number")) << name;
                }
            }
        }
        // Runs only after the collage case, the first in the table, so the builds before it have
        // had their chance to create the option.
        if (c.row.m_layout == "level_14") {
            set_full_levels_text("false");
            EXPECT_FALSE(full_levels()->m_value) << "the collage created the option";
        }
        {
            SCOPED_TRACE("developer.full_levels");
            // With the option on, the first group lists every pickable layer, while groups and
            // tickets stay as in the story.
            full_levels()->m_value = true;
            const Level level = build(c, nullptr);
            // Turned off at once, so later builds use the normal picks.
            full_levels()->m_value = false;
            EXPECT_EQ(names_of(level->m_layer_groups.at(0).m_layers), pickable(*level));
            EXPECT_EQ(group_names(*level), c.groups);
            EXPECT_EQ(level->m_tickets.size(), c.tickets);
            expect_no_shadow_listed(*level);
        }
        {
            SCOPED_TRACE("saved state");
            // Building from the fresh form's saved state must restore its groups layer for layer.
            const Level level = build(c, fresh->save_state());
            ASSERT_EQ(group_names(*level), group_names(*fresh));
            for (size_t i = 0; i < level->m_layer_groups.size(); ++i) {
                EXPECT_EQ(names_of(level->m_layer_groups[i].m_layers), names_of(fresh->m_layer_groups[i].m_layers));
            }
            EXPECT_EQ(level->m_tickets.size(), c.tickets);
            expect_no_shadow_listed(*level);
        }
        {
            SCOPED_TRACE("start end, glide and sources");
            EXPECT_EQ(c.row.m_opening_scroll == kq::ho_game::SceneRow::OpeningScroll::to_origin, c.from_right);
            // The plane's x when its right edge meets the view's right edge: a plane 1500 wide
            // gives 195 + 813 - 1500 = -492.
            const float right_end = view_left + view_width - plane(*fresh).m_width;
            EXPECT_GT(plane(*fresh).m_width, view_width);
            // Before showing, the plane stands at its start end: the right end for a scene gliding
            // from the right, otherwise view_left.
            EXPECT_FLOAT_EQ(plane_x(*fresh), c.from_right ? right_end : view_left);
            expect_sources_as_the_row_says(*fresh, c.row);
            ASSERT_TRUE(show(fresh));
            // At most 1,500 pixels at 0.0045 s each.
            m_game.run_for(7.0, 0.1);
            // 1,500 × 0.0045 s is 6.75 s, so after seven seconds any glide has reached the other
            // end.
            EXPECT_FLOAT_EQ(plane_x(*fresh), c.from_right ? view_left : right_end);
            ASSERT_TRUE(back_to_menu());
        }
    }
}


// Finds every row of every group as a person would, the tools among them.
bool find_every_group(GameHarness& game, BaseHOLevelScreen& level)
{
    // Each round either finds the next item or waits half a second, for up to 400 rounds.
    HOPlayer player(game);
    for (int guard = 0; guard < 400 && !level.m_layer_groups.empty(); ++guard) {
        if (!player.find_next()) {
            game.run_for(0.5, 0.1);
        }
    }
    return level.m_layer_groups.empty();
}

// Finds listed layers of other items until the host's row shows, then the
// host alone of its item's layers.
bool find_host_first_of_its_item(GameHarness& game, BaseHOLevelScreen& level, const std::string& host)
{
    const std::string item = kq::ho_game::item_name(host);
    for (int guard = 0; guard < 200 && !level.m_layer_groups.empty(); ++guard) {
        if (level.m_items_container->find_visible_item(item)) {
            // The host is clicked directly, and success means it ended up among the found layers.
            level.on_item_layer_clicked(level.find_scene_layer(host));
            const auto& found = level.m_found_item_layers;
            return std::find(found.begin(), found.end(), host) != found.end();
        }
        const auto layers = level.m_layer_groups.front().m_layers;
        for (const auto& layer : layers) {
            const std::string other = kq::ho_game::item_name(layer->m_name);
            // Each round clicks at most one enabled layer of another item whose row is visible,
            // then 0.2 s passes.
            if (other != item && layer->m_enabled && level.m_items_container->find_visible_item(other)) {
                level.on_item_layer_clicked(layer);
                break;
            }
        }
        game.run_for(0.2, 0.1);
    }
    // False if the host's row never shows within 200 rounds.
    return false;
}

// The castle's four lightings, each standing still at "default_end".
void expect_lit(const BaseHOLevelScreen& level)
{
    // Each animation must exist, be stopped, and rest at "default_end".
    for (const char* name : {"chain", "lighter0", "lighter1", "shield"}) {
        const auto instance = level.find_animation(name);
        ASSERT_TRUE(instance && instance->m_animation) << name;
        EXPECT_FALSE(instance->m_is_playing) << name;
        EXPECT_FLOAT_EQ(instance->m_time, instance->m_animation->marker_time("default_end")) << name;
    }
}

} // namespace

// The castle's first two tickets in either order: the lamp both lightings
// pose is left where "lighter1" put it, also by a "lighter0" that plays
// after it. Built again from either state, all four lightings stand at
// their end without playing and the lamp shows the same.
TEST_F(CastleForestMaltaTableTest, TheCastleIsLitInEitherOrderAndComesBackLit)
{
    // The first two tickets swap between the orders, and the shield always comes last.
    const std::vector<Names> orders = {{"flashlight -t", "golden chain -t", "golden shield -t"},
                                       {"golden chain -t", "flashlight -t", "golden shield -t"}};
    std::vector<float> lamp_heights;
    for (const Names& order : orders) {
        SCOPED_TRACE(order.front());
        std::shared_ptr<Parameter> saved;
        {
            const Level level = maker<kq::ho_game::Castle1HOLevelScreen>()(screen());
            level->build_scene(nullptr);
            ASSERT_TRUE(show(level));
            ASSERT_TRUE(find_every_group(m_game, *level));
            const auto lamp = level->find_scene_layer("particle_light_off_second");
            ASSERT_TRUE(lamp);
            // No map to go back to here: the completion must not come while the lights play.
            level->completion_delay = 60.0f;
            float lit = 0.0f;
            for (const std::string& host : order) {
                // Tickets are checked directly; after the flashlight's ticket, "lighter1" plays at
                // once.
                level->check_ticket(*level->m_tickets.at(host));
                if (host == "flashlight -t") {
                    EXPECT_TRUE(level->find_animation("lighter1")->m_is_playing);
                }
                m_game.run_for(3.0, 0.1);
                if (host == "flashlight -t") {
                    // The lamp's y, e42, is recorded once the flashlight's lighting has run for
                    // its three seconds.
                    lit = lamp->local_transform().e42;
                }
            }
            // Whatever plays after the flashlight's ticket, the lamp must end at the recorded
            // height.
            EXPECT_FLOAT_EQ(lamp->local_transform().e42, lit);
            expect_lit(*level);
            lamp_heights.push_back(lit);
            saved = level->save_state();
            ASSERT_TRUE(back_to_menu());
        }
        // Rebuilt from the saved state, the level must have three checked tickets, every lighting
        // at its end, and the lamp at the same height.
        const Level level = maker<kq::ho_game::Castle1HOLevelScreen>()(screen());
        level->build_scene(saved);
        EXPECT_EQ(level->m_checked_tickets.size(), 3u);
        expect_lit(*level);
        EXPECT_FLOAT_EQ(level->find_scene_layer("particle_light_off_second")->local_transform().e42,
                        lamp_heights.back());
    }
    ASSERT_EQ(lamp_heights.size(), 2u);
    // Both orders must leave the lamp at the same height.
    EXPECT_FLOAT_EQ(lamp_heights[0], lamp_heights[1]);
}

// A find silences the sources of that very host and no other: the castle's
// telephone both of its own, Malta's "handbell 1" only its own bell.
TEST_F(CastleForestMaltaTableTest, AFoundHostSilencesOnlyItsOwnSources)
{
    const struct
    {
        const char* scene;
        std::function<Level(kq::ho_game::GameScreen&)> make;
        const char* host;
        int sources;
    } cases[] = {
        {"castle night", maker<kq::ho_game::Castle1HOLevelScreen>(), "telephone", 2},
        {"malta", maker<kq::ho_game::MaltaHOLevelScreen>(), "handbell 1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Every item in play, so the host is surely one.
        full_levels()->m_value = true;
        const Level level = c.make(screen());
        level->build_scene(nullptr);
        // Reset at once, so later builds pick normally.
        full_levels()->m_value = false;
        ASSERT_TRUE(show(level));
        // Items of other kinds are found first, so the host is found before any other layer of its
        // own item.
        ASSERT_TRUE(find_host_first_of_its_item(m_game, *level, c.host));
        const auto& found = level->m_found_item_layers;
        int silenced = 0;
        for (const auto& source : level->m_sound_sources->m_sources) {
            const std::string& name = source->m_host_name;
            // A source is active exactly when its host has not been found.
            EXPECT_EQ(source->m_is_active, std::find(found.begin(), found.end(), name) == found.end()) << name;
            // Counts the host's own silenced sources: two are expected for the telephone and one
            // for the bell.
            silenced += name == c.host && !source->m_is_active ? 1 : 0;
        }
        EXPECT_EQ(silenced, c.sources);
        if (std::string(c.host) == "handbell 1") {
            // Other handbell sources must stay active after "handbell 1" is found.
            for (const auto& source : level->m_sound_sources->m_sources) {
                if (source->m_host_name.find("handbell") != std::string::npos && source->m_host_name != c.host) {
                    EXPECT_TRUE(source->m_is_active) << source->m_host_name;
                }
            }
        }
        ASSERT_TRUE(back_to_menu());
    }
}
