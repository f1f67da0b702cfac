/*
 * Checks the Terminal level's build in isolation: its sound sources, its item picks in free play,
 * fresh story and with the developer full-levels option, its help offer, and where its view rests.
 * Each case builds a TerminalHOLevelScreen directly against the game screen of one shared harness
 * that stays at the main menu. A case may show the level over the menu and must then return to the
 * menu with back_to_menu, so the next case starts from the same stack. Flags on the game screen
 * and the options cache are set only around the build that needs them and are reset afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/BaseItem.h"
#include "ho_game/levels/ItemName.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SoundSource.h"
#include "ho_game/levels/SoundSourcesContainer.h"
#include "ho_game/menus/HelpScreen.h"
#include "ho_game/scenes/SceneScreens.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/OptionsBoolParameter.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/OptionsFile.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ScreenAnimationType.h"
#include "support/GameHarness.h"
#include "support/SceneTest.h"

namespace {

using kq::ho_game::TerminalHOLevelScreen;
using kq::test_support::GameHarness;
using Names = std::vector<std::string>;

// One game at its main menu for every case: each builds a Terminal on the
// main thread as its loading job would, and may show it over the menu.
class TerminalRowTest : public kq::test_support::SceneTest
{
protected:
    // Starts the shared game with scene settings 7.
    void SetUp() override { start(scene_settings(7), true); }

    kq::ho_game::GameScreen& screen() { return m_game.game_screen(); }

    // A null state builds a fresh level; a Parameter state is handed to build_scene as the saved
    // layout.
    std::shared_ptr<TerminalHOLevelScreen> build(const std::shared_ptr<kq::base_game::Parameter>& state = nullptr)
    {
        auto level = std::make_shared<TerminalHOLevelScreen>(screen().context(), "level_1", &screen());
        level->build_scene(state);
        return level;
    }

    // Writes developer.full_levels in the cached options file, creating it as false if absent;
    // callers set it back to false right after their build.
    static void set_full_levels(bool full)
    {
        kq::base_game::options_file(kq::base_game::options_cache(), "developer")
            ->bool_parameter("developer.full_levels", false)
            ->m_value = full;
    }

    // The item layers of the layout a build can pick: visible, and not excluded.
    static Names pickable(const TerminalHOLevelScreen& level)
    {
        Names names;
        for (const auto& layer : level.m_scene_layers->items()) {
            if (layer->m_visible && level.is_item_layer(layer->m_name)) {
                names.push_back(layer->m_name);
            }
        }
        return names;
    }

    // Lists layer names in group order, for comparison with expected name lists.
    static Names names_of(const std::vector<kq::ho_game::BaseHOLevelScreen::Layer>& layers)
    {
        Names names;
        for (const auto& layer : layers) {
            names.push_back(layer->m_name);
        }
        return names;
    }
};

// The pieces in the order the ticket group holds them.
const Names ticket_pieces = {"piece of ticket 1", "piece of ticket 2", "piece of ticket 3"};

// Five sources in the row's order: a host's source stands at the host's
// centre plus its offset, a source without a host at its own x; every file
// of the list is found.
TEST_F(TerminalRowTest, TheFiveSourcesStandWhereTheRowPutsThem)
{
    const auto level = build();
    ASSERT_TRUE(level->m_sound_sources);
    const auto& sources = level->m_sound_sources->m_sources;
    ASSERT_EQ(sources.size(), 5u);
    // A host's centre is its x translation plus half its width; a missing host is reported and
    // gives 0.
    const auto centre = [&](const std::string& host) {
        const auto layer = level->m_scene_layers->find(host);
        EXPECT_TRUE(layer) << host;
        return layer ? layer->local_transform().e41 + layer->m_width / 2.0f : 0.0f;
    };
    // Rows in the same order as the level's sources; an empty host means the source stands at its
    // own x.
    const struct
    {
        std::string host;
        float x;
        float y;
        float z;
        size_t files;
        float near;
        float far;
        float min_pause;
        float max_pause;
    } expected[] = {
        {"walkie-talkie 2", centre("walkie-talkie 2"), 0.0f, 600.0f, 5, 500.0f, 1000.0f, 10.0f, 30.0f},
        {"", 540.0f, -100.0f, 600.0f, 2, 450.0f, 1500.0f, 20.0f, 50.0f},
        {"", 1200.0f, -100.0f, 600.0f, 2, 450.0f, 1500.0f, 10.0f, 30.0f},
        {"airplane", centre("airplane"), -40.0f, 400.0f, 1, 200.0f, 4000.0f, 10.0f, 30.0f},
        {"clock 2", centre("clock 2"), 0.0f, 600.0f, 1, 600.0f, 1200.0f, 0.0f, 0.0f},
    };
    // Indexing the table by i relies on the earlier check that there are exactly five sources.
    for (size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(i);
        const kq::ho_game::SoundSource& source = *sources[i];
        EXPECT_EQ(source.m_host_name, expected[i].host);
        EXPECT_FLOAT_EQ(source.m_position.x, expected[i].x);
        EXPECT_FLOAT_EQ(source.m_position.y, expected[i].y);
        EXPECT_FLOAT_EQ(source.m_position.z, expected[i].z);
        EXPECT_EQ(source.m_sounds.size(), expected[i].files);
        EXPECT_FLOAT_EQ(source.m_min_distance, expected[i].near);
        EXPECT_FLOAT_EQ(source.m_max_distance, expected[i].far);
        EXPECT_FLOAT_EQ(source.m_min_pause, expected[i].min_pause);
        EXPECT_FLOAT_EQ(source.m_max_pause, expected[i].max_pause);
    }
    // The hosts are items a person can find.
    for (const char* host : {"walkie-talkie 2", "airplane", "clock 2"}) {
        EXPECT_TRUE(level->is_item_layer(host)) << host;
    }
}

// The three item forms: free play ignores a state, fresh story plays the
// pieces second, the developer option puts every item layer in the first group.
TEST_F(TerminalRowTest, FreePlayFreshStoryAndFullLevelsPickAsTheRowSays)
{
    {
        SCOPED_TRACE("free play");
        // Free play is switched off again before any ASSERT, so a failure here cannot leave the
        // flag on for the later blocks.
        screen().m_is_freeplay_mode = true;
        // A state with an empty "layers" child, which free play must ignore.
        auto state = std::make_shared<kq::base_game::Parameter>("level_1");
        state->m_parameters.push_back(std::make_shared<kq::base_game::Parameter>("layers"));
        const auto level = build(state);
        screen().m_is_freeplay_mode = false;
        ASSERT_EQ(level->m_layer_groups.size(), 1u);
        EXPECT_EQ(level->m_layer_groups[0].m_name, "default");
        // An item of two pieces as the last pick may take one more.
        EXPECT_GE(level->m_layer_groups[0].m_layers.size(), 40u);
        EXPECT_LE(level->m_layer_groups[0].m_layers.size(), 41u);
        EXPECT_TRUE(level->m_tickets.empty());
        // No ticket layer is visible in free play.
        for (const auto& layer : level->m_scene_layers->items()) {
            if (layer->m_name.find("ticket -") != std::string::npos) {
                EXPECT_FALSE(layer->m_visible) << layer->m_name;
            }
        }
        ASSERT_TRUE(show(level));
        m_game.run_for(0.5);
        EXPECT_EQ(m_game.screens().front(), "level_1");
        // Returns the shared game to the main menu before the next block.
        ASSERT_TRUE(back_to_menu());
    }
    {
        SCOPED_TRACE("fresh story");
        const auto level = build();
        ASSERT_EQ(level->m_layer_groups.size(), 2u);
        const Names picked = names_of(level->m_layer_groups[0].m_layers);
        EXPECT_GE(picked.size(), 35u);
        EXPECT_LE(picked.size(), 36u);
        for (const std::string& name : picked) {
            EXPECT_EQ(name.find("piece of ticket"), std::string::npos);
            EXPECT_TRUE(level->is_item_layer(name)) << name;
        }
        EXPECT_EQ(level->m_layer_groups[1].m_name, "ticket");
        EXPECT_EQ(names_of(level->m_layer_groups[1].m_layers), ticket_pieces);
        for (const auto& piece : level->m_layer_groups[1].m_layers) {
            EXPECT_FALSE(piece->m_enabled) << piece->m_name;
        }
        EXPECT_FALSE(level->m_items_container->find_item("piece of ticket"));
        // The total counts only the first group's picks; the pieces' row is not in the container
        // yet.
        EXPECT_EQ(level->m_items_container->total_count(), int32_t(picked.size()));
    }
    {
        SCOPED_TRACE("developer.full_levels");
        // The option is on only for this build.
        set_full_levels(true);
        const auto level = build();
        set_full_levels(false);
        ASSERT_EQ(level->m_layer_groups.size(), 2u);
        Names picked = names_of(level->m_layer_groups[0].m_layers);
        Names every = pickable(*level);
        std::sort(picked.begin(), picked.end());
        std::sort(every.begin(), every.end());
        EXPECT_EQ(picked, every);
        // All 48 pickable item layers go into the first group, while the pieces still form the
        // second.
        EXPECT_EQ(every.size(), 48u);
        EXPECT_EQ(names_of(level->m_layer_groups[1].m_layers), ticket_pieces);
    }
}

// The help offer of a fresh build follows the game screen's two flags;
// the help itself waits until the level is shown.
TEST_F(TerminalRowTest, TheHelpOfferFollowsTheFlags)
{
    struct Case
    {
        const char* name;
        bool prompt;
        bool help;
        Names on_top;
    };
    // The prompt flag wins when both are set; help without a prompt opens the Help Screen straight
    // away.
    const Case cases[] = {
        {"both clear", false, false, {"level_1", "Main Menu"}},
        {"help without prompt", false, true, {"Help Screen", "level_1", "Main Menu"}},
        {"prompt", true, true, {"Yes No Dialog", "level_1", "Main Menu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen().m_need_help_promt = c.prompt;
        screen().m_need_help_screen = c.help;
        const auto level = build();
        // Nothing opens while the level is not shown.
        m_game.run_for(0.2);
        EXPECT_EQ(m_game.screens().front(), "Main Menu");
        ASSERT_TRUE(show(level));
        m_game.run_for(0.5);
        ASSERT_TRUE(m_game.settle());
        const Names stack = m_game.screens();
        // Only the top of the stack is compared, up to the length of the expected list.
        EXPECT_EQ(Names(stack.begin(), stack.begin() + std::min(stack.size(), c.on_top.size())), c.on_top);
        // The Help Screen must list "scrolling" and "visibility" with their flags as shown.
        if (stack.front() == "Help Screen") {
            const auto help = std::dynamic_pointer_cast<kq::ho_game::HelpScreen>(
                m_game.screens_manager().screens().front().screen);
            ASSERT_TRUE(help);
            EXPECT_EQ(help->topic_list(),
                      (std::vector<kq::ho_game::HelpScreen::ListedTopic>{{"scrolling", true}, {"visibility", false}}));
        }
        ASSERT_TRUE(back_to_menu());
    }
}

// At rest after its opening glide the view shows the hall's right end.
TEST_F(TerminalRowTest, AtRestAfterItsGlideTheViewShowsTheHallsRightEnd)
{
    // Both help flags are cleared so no dialog covers the level during the glide.
    screen().m_need_help_promt = false;
    screen().m_need_help_screen = false;
    const auto level = build();
    ASSERT_TRUE(show(level));
    // 787 pixels at 0.0045 s each.
    m_game.run_for(4.0);
    const auto& plane = level->m_background_plane->local_transform();
    // 195 + 813 − 1600 = −592 on x, and (768 − 700) / 2 = 34 on y.
    EXPECT_EQ(plane.e41, 195.0f + 813.0f - 1600.0f);
    EXPECT_EQ(plane.e42, (768.0f - 700.0f) / 2.0f);
    ASSERT_TRUE(back_to_menu());
}

} // namespace
