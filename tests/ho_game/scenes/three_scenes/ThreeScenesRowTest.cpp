#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/BaseItem.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SoundSource.h"
#include "ho_game/levels/SoundSourcesContainer.h"
#include "ho_game/levels/Ticket.h"
#include "ho_game/menus/HelpScreen.h"
#include "ho_game/menus/TutorialPromtDialogScreen.h"
#include "ho_game/scenes/SceneRow.h"
#include "ho_game/scenes/SceneScreens.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/OptionsBoolParameter.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/OptionsFile.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ScreenAnimationType.h"
#include "kq/user_interface/CheckboxControl.h"
#include "support/GameHarness.h"
#include "support/HOPlayer.h"
#include "support/SceneTest.h"

namespace {

using kq::ho_game::BaseHOLevelScreen;
using kq::test_support::GameHarness;
using Names = std::vector<std::string>;
using Build = std::function<std::shared_ptr<BaseHOLevelScreen>(const std::shared_ptr<kq::base_game::Parameter>&)>;

// One game at its main menu for every case: each builds a scene on the
// main thread as its loading job would, and may show it over the menu.
class ThreeScenesTest : public kq::test_support::SceneTest
{
protected:
    void SetUp() override { start(scene_settings(11)); }

    kq::ho_game::GameScreen& screen() { return m_game.game_screen(); }

    template <class Screen>
    Build builder()
    {
        return [this](const std::shared_ptr<kq::base_game::Parameter>& state) {
            std::shared_ptr<BaseHOLevelScreen> level =
                std::make_shared<Screen>(screen().context(), "level_x", &screen());
            level->build_scene(state);
            return level;
        };
    }

    // Finds every row of every group, the tools holding tickets among them,
    // until the tickets phase. Rows come into the list as others go: steps
    // only while some are left.
    bool find_every_row(BaseHOLevelScreen& level)
    {
        for (int round = 0; round < 200; ++round) {
            auto layers = level.m_layer_groups.front().m_layers;
            for (const auto& [host, ticket] : level.m_tickets) {
                const auto tool = level.find_scene_layer(host);
                if (host.find(" -t") != std::string::npos && tool && tool->m_visible) {
                    layers.push_back(tool);
                }
            }
            for (const auto& layer : layers) {
                level.on_item_layer_clicked(layer);
                if (level.m_layer_groups.empty()) {
                    return true;
                }
            }
            if (level.m_layer_groups.empty()) {
                return true;
            }
            m_game.run_for(0.2, 0.1);
        }
        return false;
    }

    static Names names_of(const std::vector<BaseHOLevelScreen::Layer>& layers)
    {
        Names names;
        for (const auto& layer : layers) {
            names.push_back(layer->m_name);
        }
        return names;
    }
};

struct Source
{
    std::string host;
    // A host's source stands at the host's centre; without one at its own x.
    float x;
};

struct Scene
{
    const char* name;
    const kq::ho_game::SceneRow& row;
    Build build;
    float width;
    float height;
    // The plane at rest after the opening glide.
    float rest_x;
    float rest_y;
    bool clones;
    std::vector<Source> sources;
    size_t tickets;
    Names groups;
};

// The Garage, the Underwater and the Yacht on their generated data: the
// plane's size and its place at rest after the opening glide, the ambient
// animation (with the clones it asks for), the sources in the row's order,
// and the story's picks, groups and hidden tickets.
TEST_F(ThreeScenesTest, EachSceneBuildsAndRestsAsItsRowSays)
{
    namespace ho = kq::ho_game;
    const Scene scenes[] = {
        {"Garage", ho::GarageHOLevelScreen::scene_row(), builder<ho::GarageHOLevelScreen>(), 1700.0f, 700.0f, 195.0f,
            34.0f, false,
            {{"radio set", 0.0f}, {"", 700.0f}, {"watch", 0.0f}, {"clock 8", 0.0f}, {"telephone 2", 0.0f},
                {"telephone 1", 0.0f}},
            4, {"default"}},
        {"Underwater", ho::UnderwaterHOLevelScreen::scene_row(), builder<ho::UnderwaterHOLevelScreen>(), 1650.0f,
            900.0f, 195.0f + 813.0f - 1650.0f, 768.0f - 900.0f, true,
            {{"walkie-talkie -t", 0.0f}, {"", 320.0f}, {"", 810.0f}, {"", 680.0f}, {"clock 1", 0.0f}}, 4, {"default"}},
        {"Yacht", ho::YachtHOLevelScreen::scene_row(), builder<ho::YachtHOLevelScreen>(), 1500.0f, 650.0f,
            195.0f + 813.0f - 1500.0f, 59.0f, false,
            {{"cat 5687", 0.0f}, {"", 670.0f}, {"transmitter", 0.0f}, {"clock 2", 0.0f}}, 2, {"default", "number"}},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        const auto level = scene.build(nullptr);
        ASSERT_TRUE(level->m_scene_layers);
        ASSERT_TRUE(level->m_scene_plane);
        EXPECT_EQ(level->m_scene_plane->m_width, scene.width);
        EXPECT_EQ(level->m_scene_plane->m_height, scene.height);

        const auto particles = level->find_animation("particles");
        ASSERT_TRUE(particles);
        EXPECT_TRUE(particles->m_is_playing);
        const auto& layers = level->m_scene_layers->items();
        const bool cloned = std::any_of(layers.begin(), layers.end(), [](const auto& layer) {
            return layer->m_name.rfind("particle_bubble$", 0) == 0;
        });
        EXPECT_EQ(cloned, scene.clones);

        ASSERT_TRUE(level->m_sound_sources);
        const auto& sources = level->m_sound_sources->m_sources;
        ASSERT_EQ(sources.size(), scene.sources.size());
        for (size_t i = 0; i < sources.size(); ++i) {
            SCOPED_TRACE(i);
            const Source& expected = scene.sources[i];
            EXPECT_EQ(sources[i]->m_host_name, expected.host);
            // Every file of the row's list is in the data.
            EXPECT_EQ(sources[i]->m_sounds.size(), scene.row.m_sounds[i].m_files.size());
            float x = expected.x;
            if (!expected.host.empty()) {
                const auto host = level->m_scene_layers->find(expected.host);
                ASSERT_TRUE(host) << expected.host;
                // A host a person can find, which silences its own source only.
                EXPECT_TRUE(level->is_item_layer(expected.host) || expected.host.find(" -t") != std::string::npos);
                x = host->local_transform().e41 + host->m_width / 2.0f;
            }
            EXPECT_FLOAT_EQ(sources[i]->m_position.x, x);
        }

        Names groups;
        for (const auto& group : level->m_layer_groups) {
            groups.push_back(group.m_name);
        }
        EXPECT_EQ(groups, scene.groups);
        const Names picked = names_of(level->m_layer_groups.front().m_layers);
        EXPECT_GE(picked.size(), 35u);
        EXPECT_LE(picked.size(), 36u);
        for (const std::string& name : picked) {
            for (const std::string& fragment : scene.row.m_exclude) {
                EXPECT_EQ(name.find(fragment), std::string::npos) << name;
            }
        }
        if (groups.size() > 1) {
            // The extra group takes the numbers, not a number's shadow.
            EXPECT_EQ(names_of(level->m_layer_groups[1].m_layers),
                      (Names{"number 1", "number 2", "number 3", "number 4", "number 5"}));
        }
        EXPECT_EQ(level->m_tickets.size(), scene.tickets);
        for (const auto& [host, ticket] : level->m_tickets) {
            EXPECT_FALSE(ticket->m_ticket_layer->m_visible) << host;
        }

        ASSERT_TRUE(show(level));
        m_game.run_for(5.0);
        const auto& plane = level->m_scene_plane->local_transform();
        EXPECT_EQ(plane.e41, scene.rest_x);
        EXPECT_EQ(plane.e42, scene.rest_y);
        ASSERT_TRUE(back_to_menu());
    }

    // Free play: the Garage picks 40 without tickets; the others have no
    // free-play form and build as the story does.
    screen().m_is_freeplay_mode = true;
    const auto garage = scenes[0].build(nullptr);
    const auto underwater = scenes[1].build(nullptr);
    screen().m_is_freeplay_mode = false;
    ASSERT_EQ(garage->m_layer_groups.size(), 1u);
    EXPECT_GE(garage->m_layer_groups[0].m_layers.size(), 40u);
    EXPECT_LE(garage->m_layer_groups[0].m_layers.size(), 41u);
    EXPECT_TRUE(garage->m_tickets.empty());
    for (const auto& layer : garage->m_scene_layers->items()) {
        if (layer->m_name.find("ticket -") != std::string::npos) {
            EXPECT_FALSE(layer->m_visible) << layer->m_name;
        }
    }
    EXPECT_EQ(underwater->m_tickets.size(), 4u);
    EXPECT_GE(underwater->m_layer_groups[0].m_layers.size(), 35u);
    EXPECT_LE(underwater->m_layer_groups[0].m_layers.size(), 36u);
}

// The Garage's generated chain: the switcher's ticket pulls it to "chain"
// with its sound; the weight's lets it run on, dropping the weight; its end
// turns the statue, whose end shows the "particle_statue" ticket. Restored,
// the same keys pose all of it at once and play nothing.
TEST_F(ThreeScenesTest, TheGeneratedChainsMoveLiveAndArePosedWhenRestored)
{
    std::vector<std::string> sounds;
    kq::base_game::set_play_sound_observer([&](const std::string& name, float, bool) { sounds.push_back(name); });
    const Build garage = builder<kq::ho_game::GarageHOLevelScreen>();
    const auto statue_ticket = [](const BaseHOLevelScreen& level) {
        return level.find_scene_layer(level.ticket_layer_name("particle_statue"));
    };
    {
        SCOPED_TRACE("Garage live");
        const auto level = garage(nullptr);
        const auto chain = level->find_animation("chain");
        const auto statue = level->find_animation("statue");
        const auto weight = level->m_scene_layers->find("weight -t");
        ASSERT_TRUE(chain && statue && weight && statue_ticket(*level));
        const float weight_y = weight->local_transform().e42;
        ASSERT_TRUE(show(level));
        level->ticket_handlers.at("switcher")(0);
        EXPECT_EQ(sounds, (Names{"switcher.wav"}));
        m_game.run_for(1.5, 0.1);
        EXPECT_FLOAT_EQ(chain->m_time, chain->m_animation->marker_time("chain"));
        EXPECT_FALSE(chain->m_is_playing);
        EXPECT_FALSE(statue->m_is_playing);
        level->ticket_handlers.at("weight")(0);
        m_game.run_for(1.5, 0.1);
        EXPECT_FLOAT_EQ(chain->m_time, chain->m_animation->duration());
        EXPECT_FLOAT_EQ(weight->local_transform().e42, weight_y + 280.0f);
        EXPECT_TRUE(statue->m_is_playing);
        EXPECT_FALSE(statue_ticket(*level)->m_visible);
        m_game.run_for(2.5, 0.1);
        EXPECT_FALSE(statue->m_is_playing);
        EXPECT_TRUE(statue_ticket(*level)->m_visible);
        ASSERT_TRUE(back_to_menu());
    }
    {
        SCOPED_TRACE("Garage: the weight before the chain reached its marker");
        const auto level = garage(nullptr);
        const auto chain = level->find_animation("chain");
        ASSERT_TRUE(show(level));
        level->ticket_handlers.at("switcher")(0);
        m_game.run_for(0.3, 0.1);
        level->ticket_handlers.at("weight")(0);
        m_game.run_for(5.0, 0.1);
        EXPECT_FLOAT_EQ(chain->m_time, chain->m_animation->duration());
        EXPECT_TRUE(statue_ticket(*level)->m_visible);
        ASSERT_TRUE(back_to_menu());
    }
    {
        SCOPED_TRACE("Garage restored");
        sounds.clear();
        const auto level = garage(nullptr);
        level->ticket_handlers.at("plug")(1);
        level->ticket_handlers.at("switcher")(1);
        const auto chain = level->find_animation("chain");
        EXPECT_FLOAT_EQ(chain->m_time, chain->m_animation->marker_time("chain"));
        level->ticket_handlers.at("weight")(1);
        EXPECT_TRUE(sounds.empty());
        for (const char* name : {"plug", "chain", "statue"}) {
            const auto instance = level->find_animation(name);
            EXPECT_FLOAT_EQ(instance->m_time, instance->m_animation->marker_time("default_end")) << name;
            EXPECT_FALSE(instance->m_is_playing) << name;
        }
        EXPECT_TRUE(statue_ticket(*level)->m_visible);
        EXPECT_FALSE(level->find_animation(statue_ticket(*level)->m_name)->m_is_playing);
    }
    kq::base_game::set_play_sound_observer(nullptr);

    // The Underwater's keys, each to its own marker, live and restored.
    const Build underwater = builder<kq::ho_game::UnderwaterHOLevelScreen>();
    const auto live = underwater(nullptr);
    const auto chain = live->find_animation("chain");
    ASSERT_TRUE(chain);
    ASSERT_TRUE(show(live));
    const struct
    {
        const char* key;
        const char* marker;
    } stages[] = {{"walkie", "rope_0"}, {"hook", "hook"}, {"rope", "rope_1"}, {"chest", "default_end"}};
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.key);
        live->ticket_handlers.at(stage.key)(0);
        m_game.run_for(1.5, 0.1);
        EXPECT_FLOAT_EQ(chain->m_time, chain->m_animation->marker_time(stage.marker));
        EXPECT_FALSE(chain->m_is_playing);
        const auto restored = underwater(nullptr);
        restored->ticket_handlers.at(stage.key)(1);
        const auto posed = restored->find_animation("chain");
        EXPECT_FLOAT_EQ(posed->m_time, posed->m_animation->marker_time(stage.marker));
        EXPECT_FALSE(posed->m_is_playing);
    }
    // The chest came up with it.
    EXPECT_LT(live->m_scene_layers->find("chest -t")->local_transform().e42, 780.0f);
    ASSERT_TRUE(back_to_menu());
}

// With "developer.full_levels" every visible item layer is in the first
// group, the extra group and the tickets following as in the story. A find
// silences the sources of that very layer: "telephone 1" leaves
// "telephone 2" ringing, and the Yacht's radio, hosted by no layer, plays on
// when everything is found.
TEST_F(ThreeScenesTest, FullLevelsTakeEveryItemAndAFindSilencesOnlyItsOwnSources)
{
    const auto full_levels = kq::base_game::options_file(kq::base_game::options_cache(), "developer")
                                 ->bool_parameter("developer.full_levels", false);
    full_levels->m_value = true;
    const struct
    {
        const char* name;
        Build build;
        Names groups;
        size_t tickets;
    } scenes[] = {
        {"Garage", builder<kq::ho_game::GarageHOLevelScreen>(), {"default"}, 4},
        {"Underwater", builder<kq::ho_game::UnderwaterHOLevelScreen>(), {"default"}, 4},
        {"Yacht", builder<kq::ho_game::YachtHOLevelScreen>(), {"default", "number"}, 2},
    };
    const auto active = [](const BaseHOLevelScreen& level, const std::string& host) {
        for (const auto& source : level.m_sound_sources->m_sources) {
            if (source->m_host_name == host) {
                return source->m_is_active;
            }
        }
        ADD_FAILURE() << "no source on " << host;
        return false;
    };
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.name);
        const auto level = scene.build(nullptr);
        Names items;
        for (const auto& layer : level->m_scene_layers->items()) {
            if (layer->m_visible && level->is_item_layer(layer->m_name)) {
                items.push_back(layer->m_name);
            }
        }
        Names picked = names_of(level->m_layer_groups.front().m_layers);
        std::sort(items.begin(), items.end());
        std::sort(picked.begin(), picked.end());
        EXPECT_EQ(picked, items);
        EXPECT_GT(picked.size(), 40u);
        Names groups;
        for (const auto& group : level->m_layer_groups) {
            groups.push_back(group.m_name);
        }
        EXPECT_EQ(groups, scene.groups);
        EXPECT_EQ(level->m_tickets.size(), scene.tickets);

        ASSERT_TRUE(show(level));
        for (const auto& source : level->m_sound_sources->m_sources) {
            EXPECT_TRUE(source->m_is_active) << source->m_host_name;
        }
        if (std::string(scene.name) == "Garage") {
            // Other rows found until the telephones' row is listed.
            const auto listed = [&] { return level->m_items_container->find_visible_item("telephone") != nullptr; };
            for (int round = 0; round < 100 && !listed(); ++round) {
                const auto layers = level->m_layer_groups.front().m_layers;
                for (const auto& layer : layers) {
                    if (layer->m_name.rfind("telephone", 0) != 0 && !listed()) {
                        level->on_item_layer_clicked(layer);
                    }
                }
                m_game.run_for(0.2, 0.1);
            }
            ASSERT_TRUE(listed());
            level->on_item_layer_clicked(level->find_scene_layer("telephone 1"));
            ASSERT_EQ(level->m_found_item_layers.back(), "telephone 1");
            EXPECT_FALSE(active(*level, "telephone 1"));
            EXPECT_TRUE(active(*level, "telephone 2"));
        }
        ASSERT_TRUE(find_every_row(*level));
        // Every host found, the tools hosting tickets among them.
        for (const auto& source : level->m_sound_sources->m_sources) {
            EXPECT_EQ(source->m_is_active, source->m_host_name.empty()) << source->m_host_name;
        }
        ASSERT_TRUE(back_to_menu());
    }
    full_levels->m_value = false;
}

// The switcher's handler must run before the weight's, or the chain that
// shows the last ticket breaks: the Garage's generated prerequisites make the
// weight's ticket wait for the switcher's, so no play can check them the
// other way round.
TEST_F(ThreeScenesTest, TheGaragesWeightTicketAlwaysWaitsForTheSwitchersTicket)
{
    const Build garage = builder<kq::ho_game::GarageHOLevelScreen>();
    const auto level = garage(nullptr);
    level->completion_delay = 100.0f;
    const auto& tickets = level->m_tickets;
    ASSERT_EQ(tickets.count("switcher -t"), 1u);
    ASSERT_EQ(tickets.count("weight -t"), 1u);
    const kq::ho_game::Ticket* switcher = tickets.at("switcher -t").get();
    // Everything the weight's ticket waits for, however deep.
    std::vector<const kq::ho_game::Ticket*> waits = {tickets.at("weight -t").get()};
    for (size_t i = 0; i < waits.size(); ++i) {
        for (const kq::ho_game::Ticket* before : waits[i]->m_dependencies) {
            if (std::find(waits.begin(), waits.end(), before) == waits.end()) {
                waits.push_back(before);
            }
        }
    }
    EXPECT_NE(std::find(waits.begin() + 1, waits.end(), switcher), waits.end());

    ASSERT_TRUE(show(level));
    ASSERT_TRUE(find_every_row(*level));
    level->check_ticket(*tickets.at("weight -t"));
    EXPECT_FALSE(tickets.at("weight -t")->m_checked);
    level->check_ticket(*tickets.at("switcher -t"));
    level->check_ticket(*tickets.at("weight -t"));
    EXPECT_TRUE(tickets.at("weight -t")->m_checked);
    ASSERT_TRUE(back_to_menu());
}

// The Garage's tickets checked one by one, each time saved at rest and the
// scene built anew from the state: the plug, the chain, the weight, the
// statue and the last ticket stand as they stood live, and nothing plays
// (the weight's check restores the statue turned and its ticket shown).
TEST_F(ThreeScenesTest, EachGarageCheckIsRestoredAsItStoodLive)
{
    const Build garage = builder<kq::ho_game::GarageHOLevelScreen>();
    const auto level = garage(nullptr);
    // The test's level has no chapter to report its end to.
    level->completion_delay = 100.0f;
    ASSERT_TRUE(show(level));
    ASSERT_TRUE(find_every_row(*level));
    const std::string statue_ticket = level->ticket_layer_name("particle_statue");
    const Names posed = {"plug -t -c", "$chain -c", "weight -t", "$knight -c", "particle_statue", statue_ticket};
    const auto pose_of = [&](const BaseHOLevelScreen& scene) {
        std::vector<float> pose;
        for (const std::string& name : posed) {
            const auto layer = scene.find_scene_layer(name);
            EXPECT_TRUE(layer) << name;
            if (!layer) {
                continue;
            }
            const auto& m = layer->local_transform();
            pose.insert(pose.end(), {layer->m_visible ? 1.0f : 0.0f, m.e11, m.e12, m.e41, m.e42});
        }
        return pose;
    };
    for (const char* host : {"plug -t -c", "switcher -t", "weight -t", "particle_statue"}) {
        SCOPED_TRACE(host);
        ASSERT_TRUE(level->find_scene_layer(level->ticket_layer_name(host))->m_visible);
        level->check_ticket(*level->m_tickets.at(host));
        m_game.run_for(5.0, 0.1);
        const auto restored = garage(level->save_state());
        const std::vector<float> live = pose_of(*level);
        const std::vector<float> back = pose_of(*restored);
        ASSERT_EQ(back.size(), live.size());
        for (size_t i = 0; i < live.size(); ++i) {
            EXPECT_NEAR(back[i], live[i], 0.01f) << posed[i / 5] << " value " << i % 5;
        }
        for (const std::string& name : Names{"plug", "chain", "statue", statue_ticket}) {
            const auto instance = restored->find_animation(name);
            ASSERT_TRUE(instance) << name;
            EXPECT_FALSE(instance->m_is_playing) << name;
        }
    }
    EXPECT_EQ(level->m_checked_tickets.size(), 4u);
}

// The generated Garage's help offer as its tickets phase begins in play:
// the prompt at the level's next update, a yes opens the help once the
// prompt has gone (a ticked box stops the next prompts); without the prompt
// flag the help itself at the next update; a restored tickets phase offers
// nothing.
TEST_F(ThreeScenesTest, TheGaragesTicketsPhaseOffersHelpInPlayOnly)
{
    const Build garage = builder<kq::ho_game::GarageHOLevelScreen>();
    const auto front_is = [&](const std::string& name) { return m_game.screens().front() == name; };
    const auto prompt_shown = [&] {
        const auto& screens = m_game.screens_manager().screens();
        return std::any_of(screens.begin(), screens.end(), [](const auto& entry) {
            return std::dynamic_pointer_cast<kq::ho_game::TutorialPromtDialogScreen>(entry.screen) != nullptr;
        });
    };
    const struct
    {
        bool prompt;
        bool help;
        bool box_ticked;
    } cases[] = {{true, false, false}, {true, true, true}, {false, true, false}, {false, false, false}};
    std::shared_ptr<kq::base_game::Parameter> saved;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.prompt) + std::to_string(c.help) + std::to_string(c.box_ticked));
        screen().m_need_help_promt = c.prompt;
        screen().m_need_help_screen = c.help;
        const auto level = garage(nullptr);
        ASSERT_TRUE(show(level));
        ASSERT_TRUE(front_is("level_x"));
        ASSERT_TRUE(find_every_row(*level));
        EXPECT_FALSE(prompt_shown());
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
            EXPECT_FALSE(front_is("Help Screen"));
            ASSERT_TRUE(m_game.run_until([&] { return front_is("Help Screen"); }, 3.0));
            EXPECT_FALSE(prompt_shown());
            EXPECT_EQ(screen().m_need_help_promt, !c.box_ticked);
        } else if (c.help) {
            EXPECT_FALSE(prompt_shown());
            m_game.settle();
            EXPECT_TRUE(front_is("Help Screen"));
        } else {
            m_game.run_for(0.5, 0.1);
            EXPECT_TRUE(front_is("level_x"));
            saved = level->save_state();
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
    screen().m_need_help_promt = true;
    screen().m_need_help_screen = true;
    const auto level = garage(saved);
    ASSERT_TRUE(show(level));
    m_game.run_for(0.5, 0.1);
    EXPECT_TRUE(front_is("level_x"));
    EXPECT_FALSE(prompt_shown());
    ASSERT_TRUE(back_to_menu());
}

// A yacht whose layout has no "number" layer: its empty group ends as it
// comes, so the tickets follow the first group's items and the level ends.
TEST(ThreeScenesLacking, AYachtWithoutNumbersEndsAfterItsItemsAndTickets)
{
    GameHarness::Settings settings;
    settings.seed = 11;
    settings.options = {{"config", "game.need_splash", "false"}, {"config", "system.custom_cursors", "false"}};
    settings.player = L"Player";
    settings.resource_edits.push_back(GameHarness::layers_without("yacht", {"number"}));
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(settings, 300.0));
    game.game_screen().m_need_help_promt = false;
    game.game_screen().m_need_help_screen = false;
    const auto level = std::make_shared<kq::ho_game::YachtHOLevelScreen>(game.game_screen().context(), "level_x",
                                                                         &game.game_screen());
    level->build_scene(nullptr);
    ASSERT_FALSE(level->find_scene_layer("number 1"));
    ASSERT_EQ(level->m_layer_groups.size(), 2u);
    EXPECT_TRUE(level->m_layer_groups[1].m_layers.empty());
    // The test's level has no chapter to report its end to.
    level->completion_delay = 100.0f;
    game.screens_manager().push_screen(level, kq::base_game::sat_fade, false);
    ASSERT_TRUE(game.settle());
    kq::test_support::HOPlayer player(game);
    ASSERT_TRUE(player.finish());
    EXPECT_TRUE(level->m_layer_groups.empty());
    EXPECT_EQ(level->m_checked_tickets, (Names{"anchor -t", "binoculars -t"}));
    EXPECT_EQ(player.m_clicked.back(), level->ticket_layer_name("binoculars -t"));
    EXPECT_FALSE(level->m_is_hint_enabled);
}

} // namespace
