#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/play_through/EndToEnd.h"
#include "ho_game/levels/SoundSource.h"
#include "ho_game/levels/SoundSourcesContainer.h"
#include "ho_game/levels/Ticket.h"
#include "ho_game/scenes/SceneScreens.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "support/HOPlayer.h"

using kq::ho_game::BaseHOLevelScreen;
using kq::test_support::ChangeLog;
using kq::test_support::GameHarness;
using kq::test_support::HOPlayer;
using kq::test_support::is_complete;
using kq::test_support::open_level;
using kq::test_support::play_on;
using kq::test_support::start_developer_chapter;
using kq::test_support::top_screen;

namespace {

// Finds every row of every group, leaving the tickets.
bool find_all(HOPlayer& player, BaseHOLevelScreen& level, GameHarness& game)
{
    for (int guard = 0; guard < 400 && !level.m_layer_groups.empty(); ++guard) {
        if (!player.find_next()) {
            game.run_for(0.5, 0.1);
        }
    }
    game.run_for(0.5, 0.1);
    for (const auto& group : level.m_layer_groups) {
        for (const auto& layer : group.m_layers) {
            ADD_FAILURE() << "still to find in " << group.m_name << ": " << layer->m_name;
        }
    }
    return level.m_layer_groups.empty();
}

// The level's completion, then the map with it done.
void back_on_the_map(GameHarness& game, const std::string& name, const std::string& key)
{
    ChangeLog log(game);
    ASSERT_TRUE(play_on(game, log));
    EXPECT_EQ(top_screen(game)->m_name, "universal_chapter");
    EXPECT_TRUE(is_complete(game.game_screen(), name, key));
}

// A source with a host plays on until that very layer is found: both
// sources on one host stop together, a bell's find leaves the other bells.
void expect_sources_follow_their_hosts(const BaseHOLevelScreen& level, const std::vector<std::string>& hosts)
{
    const auto& found = level.m_found_item_layers;
    for (const std::string& host : hosts) {
        int sources = 0;
        for (const auto& source : level.m_sound_sources->m_sources) {
            if (source->m_host_name == host) {
                ++sources;
                EXPECT_EQ(source->m_is_active, std::find(found.begin(), found.end(), host) == found.end()) << host;
            }
        }
        EXPECT_GT(sources, 0) << host;
    }
}

void expect_found_layers_hidden(const BaseHOLevelScreen& level)
{
    for (const std::string& name : level.m_found_item_layers) {
        const auto layer = level.find_scene_layer(name);
        ASSERT_TRUE(layer) << name;
        EXPECT_FALSE(layer->m_visible) << name;
    }
}

float marker(const kq::base_game::AnimationInstance& instance, const std::string& name)
{
    return instance.m_animation->marker_time(name);
}

} // namespace

// The three scenes from the developer chapter, each played to the map:
// the castle asks for its numbers after its items, and its tickets light it
// in stages; the forest's tools move in three stages and its dialog waits
// four seconds; Malta's letter opener shows the open letter's ticket as the
// chain sets off towards the safe.
TEST(CastleForestMalta, EachSceneIsPlayedToTheMapFromTheDeveloperChapter)
{
    GameHarness game;
    ASSERT_TRUE(start_developer_chapter(game));
    {
        SCOPED_TRACE("castle at night");
        const auto level = open_level<kq::ho_game::Castle1HOLevelScreen>(game, "level_castle_1");
        ASSERT_TRUE(level);
        EXPECT_EQ(game.music().front(), "castle_night_0.ogg");
        ASSERT_EQ(level->m_layer_groups.size(), 2u);
        EXPECT_EQ(level->m_layer_groups[0].m_layers.size(), 35u);
        EXPECT_EQ(level->m_layer_groups[1].m_name, "numbers");
        EXPECT_EQ(level->m_layer_groups[1].m_layers.size(), 5u);
        for (const auto& layer : level->m_layer_groups[0].m_layers) {
            EXPECT_EQ(layer->m_name.find("key"), std::string::npos) << layer->m_name;
            EXPECT_EQ(layer->m_name.find("number"), std::string::npos) << layer->m_name;
        }
        HOPlayer player(game);
        ASSERT_TRUE(find_all(player, *level, game));
        expect_sources_follow_their_hosts(*level, {"telephone", "ring-bell", "radio-station"});
        const auto chain = level->find_animation("chain");
        const auto lighter0 = level->find_animation("lighter0");
        const auto lighter1 = level->find_animation("lighter1");
        const auto shield = level->find_animation("shield");
        ASSERT_TRUE(chain && lighter0 && lighter1 && shield);
        for (int ticket = 0; ticket < 3; ++ticket) {
            ASSERT_TRUE(player.check_next_ticket());
            const std::string checked = player.m_clicked.back();
            SCOPED_TRACE(checked);
            if (checked.find("golden chain") != std::string::npos) {
                EXPECT_TRUE(chain->m_is_playing);
                EXPECT_TRUE(lighter0->m_is_playing);
                game.run_for(0.6, 0.1);
                EXPECT_GT(chain->m_time, 0.0f);
                EXPECT_FLOAT_EQ(lighter0->m_time, 0.0f);
                game.run_for(0.8, 0.1);
                EXPECT_GT(lighter0->m_time, 0.0f);
            } else if (checked.find("flashlight") != std::string::npos) {
                EXPECT_TRUE(lighter1->m_is_playing);
                const auto lamp = level->find_scene_layer("particle_light_off_second");
                ASSERT_TRUE(lamp);
                for (const auto& [control, track] : lighter0->m_bindings) {
                    EXPECT_NE(control.lock(), std::static_pointer_cast<kq::user_interface::BaseControl>(lamp));
                }
            } else {
                EXPECT_TRUE(shield->m_is_playing);
            }
            game.run_for(0.3, 0.1);
        }
        game.run_for(3.0, 0.1);
        for (const auto& instance : {chain, lighter0, lighter1, shield}) {
            EXPECT_FALSE(instance->m_is_playing);
            EXPECT_FLOAT_EQ(instance->m_time, marker(*instance, "default_end"));
        }
        back_on_the_map(game, "level_castle_1", "ho_level_13");
    }
    {
        SCOPED_TRACE("forest");
        const auto level = open_level<kq::ho_game::ForestHOLevelScreen>(game, "level_forest");
        ASSERT_TRUE(level);
        EXPECT_EQ(game.music().front(), "forest_0.ogg");
        EXPECT_FLOAT_EQ(level->completion_delay, 4.0f);
        // Back at the left end after opening at the right: about 1,500
        // pixels at 0.0045 s each.
        game.run_for(7.0, 0.1);
        EXPECT_FLOAT_EQ(level->m_background_plane->local_transform().e41, 195.0f);
        for (const auto& layer : level->m_layer_groups.front().m_layers) {
            EXPECT_EQ(layer->m_name.find("male sign"), std::string::npos) << layer->m_name;
        }
        HOPlayer player(game);
        ASSERT_TRUE(find_all(player, *level, game));
        const auto chain = level->find_animation("chain");
        ASSERT_TRUE(chain);
        // Each ticket depends on the one before: magnet, key, lock.
        const std::vector<std::pair<std::string, std::string>> stages = {
            {"magnet", "magnet"}, {"key", "key"}, {"lock", "default_end"}};
        for (const auto& [tool, stop] : stages) {
            SCOPED_TRACE(tool);
            ASSERT_TRUE(player.check_next_ticket());
            EXPECT_NE(player.m_clicked.back().find(tool + " -t"), std::string::npos);
            game.run_for(1.5, 0.1);
            EXPECT_FALSE(chain->m_is_playing);
            EXPECT_FLOAT_EQ(chain->m_time, marker(*chain, stop));
        }
        // 1.5 s of the four have gone.
        game.run_for(2.0, 0.1);
        EXPECT_EQ(top_screen(game).get(), level.get());
        back_on_the_map(game, "level_forest", "forest_ho_level");
    }
    {
        SCOPED_TRACE("malta");
        const auto level = open_level<kq::ho_game::MaltaHOLevelScreen>(game, "level_malta");
        ASSERT_TRUE(level);
        EXPECT_EQ(game.music().front(), "malta_0.ogg");
        EXPECT_FALSE(level->find_animation("particles"));
        HOPlayer player(game);
        ASSERT_TRUE(find_all(player, *level, game));
        expect_sources_follow_their_hosts(*level, {"kitten", "radio set", "handbell 89", "handbell 1", "handbell 865"});
        const auto chain = level->find_animation("chain");
        ASSERT_TRUE(chain);
        ASSERT_TRUE(player.check_next_ticket());
        EXPECT_NE(player.m_clicked.back().find("flag -t"), std::string::npos);
        game.run_for(1.5, 0.1);
        EXPECT_FLOAT_EQ(chain->m_time, marker(*chain, "flag"));
        const auto open_letter = level->m_tickets.at("!letter_open")->m_ticket_layer;
        const auto reveal = level->find_animation(open_letter->m_name);
        ASSERT_TRUE(reveal);
        reveal->m_is_playing = false;
        reveal->m_time = 0.0f;
        ASSERT_TRUE(player.check_next_ticket());
        EXPECT_NE(player.m_clicked.back().find("letter opener -t"), std::string::npos);
        EXPECT_TRUE(chain->m_is_playing);
        EXPECT_FLOAT_EQ(chain->m_stop_time, marker(*chain, "safe"));
        EXPECT_TRUE(open_letter->m_visible);
        EXPECT_TRUE(reveal->m_is_playing);
        game.run_for(1.5, 0.1);
        ASSERT_TRUE(player.finish(60.0));
        game.run_for(1.5, 0.1);
        EXPECT_FLOAT_EQ(chain->m_time, marker(*chain, "default_end"));
        back_on_the_map(game, "level_malta", "ho_level_malta");
    }
}

// The collage scene lists every sword and axe; the last of them brings the
// layer "collage" to the front and plays the collage, and its pieces are
// asked for then. Closed with pieces still to find, the next run restores
// the collage assembled with "collage" in front, the pieces found before
// still gone, and it can be finished.
TEST(CastleForestMalta, TheCollageClosedInItsSecondGroupIsFinishedInASecondRun)
{
    kq::test_support::Files files;
    {
        GameHarness game;
        ASSERT_TRUE(start_developer_chapter(game));
        const auto level = open_level<kq::ho_game::Castle2HOLevelScreen>(game, "level_castle_2");
        ASSERT_TRUE(level);
        EXPECT_EQ(game.music().front(), "castle_night_0.ogg");
        ASSERT_EQ(level->m_layer_groups.size(), 2u);
        size_t swords_and_axes = 0;
        for (const auto& layer : level->m_scene_layers->items()) {
            const std::string& name = layer->m_name;
            if ((name.find("sword") != std::string::npos || name.find("axe") != std::string::npos) &&
                name.find("-shadow") == std::string::npos) {
                ++swords_and_axes;
            }
        }
        EXPECT_EQ(level->m_layer_groups[0].m_layers.size(), swords_and_axes);
        EXPECT_GE(swords_and_axes, 45u);
        EXPECT_EQ(level->m_layer_groups[1].m_name, "collage");
        const auto collage = level->find_animation("collage");
        ASSERT_TRUE(collage);
        HOPlayer player(game);
        while (level->m_layer_groups.size() == 2u) {
            ASSERT_TRUE(player.find_next());
        }
        EXPECT_TRUE(collage->m_is_playing);
        EXPECT_EQ(level->m_background_plane->children().back()->m_name, "collage");
        // A piece found while the collage still moves it stays gone after.
        game.run_for(0.3, 0.1);
        ASSERT_TRUE(collage->m_is_playing);
        const auto piece = level->find_scene_layer("collage 1");
        ASSERT_TRUE(piece);
        ASSERT_TRUE(player.click_in_view(*piece, piece->m_name));
        ASSERT_EQ(level->m_found_item_layers.back(), "collage 1");
        ASSERT_EQ(level->m_layer_groups.size(), 1u);
        game.run_for(2.0, 0.1);
        EXPECT_FALSE(collage->m_is_playing);
        expect_found_layers_hidden(*level);
        game.close_window();
        files = kq::test_support::saved_profiles(game);
    }
    GameHarness game;
    ASSERT_TRUE(kq::test_support::continue_from(game, files));
    const auto level = open_level<kq::ho_game::Castle2HOLevelScreen>(game, "level_castle_2");
    ASSERT_TRUE(level);
    ASSERT_EQ(level->m_layer_groups.size(), 1u);
    EXPECT_EQ(level->m_layer_groups[0].m_name, "collage");
    const auto collage = level->find_animation("collage");
    EXPECT_FALSE(collage->m_is_playing);
    EXPECT_FLOAT_EQ(collage->m_time, marker(*collage, "default_end"));
    EXPECT_EQ(level->m_background_plane->children().back()->m_name, "collage");
    // The collage posed at its end shows no piece found before.
    ASSERT_FALSE(level->m_found_item_layers.empty());
    expect_found_layers_hidden(*level);
    HOPlayer player(game);
    ASSERT_TRUE(player.finish(60.0));
    back_on_the_map(game, "level_castle_2", "ho_level_14");
}

// Free play on the second page: the castle at night, the forest and Malta
// each pick 40 items and no ticket, move nothing, and end with the record
// dialog (the forest four seconds after its last find).
TEST(CastleForestMalta, FreePlayPicksFortyAndEndsWithTheRecord)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings(), 60.0));
    auto& screen = kq::test_support::counting(game);
    ChangeLog log(game);
    screen.m_is_freeplay_mode_available = true;
    screen.start_freeplay();
    ASSERT_TRUE(play_on(game, log));
    screen.switch_freeplay_page();
    ASSERT_TRUE(play_on(game, log));
    const struct
    {
        const char* slot;
        float delay;
    } slots[] = {{"level17", 1.0f}, {"level13", 4.0f}, {"level22", 1.0f}};
    for (const auto& slot : slots) {
        SCOPED_TRACE(slot.slot);
        ASSERT_EQ(top_screen(game)->m_name, "freeplay_chapter_1");
        ASSERT_TRUE(game.click(std::string("freeplay_chapter_1/") + slot.slot + "_img -n"));
        ASSERT_TRUE(play_on(game, log));
        const auto level = std::dynamic_pointer_cast<BaseHOLevelScreen>(top_screen(game));
        ASSERT_TRUE(level);
        ASSERT_EQ(level->m_layer_groups.size(), 1u);
        EXPECT_EQ(level->m_layer_groups[0].m_layers.size(), 40u);
        EXPECT_TRUE(level->m_tickets.empty());
        HOPlayer player(game);
        ASSERT_TRUE(player.finish());
        if (const auto chain = level->find_animation("chain")) {
            EXPECT_FLOAT_EQ(chain->m_time, 0.0f);
        }
        game.run_for(slot.delay - 0.2f);
        EXPECT_EQ(top_screen(game), level);
        ASSERT_TRUE(kq::test_support::step_until(
            game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 2.0));
        ASSERT_TRUE(play_on(game, log));
        ASSERT_TRUE(kq::test_support::step_until(
            game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 5.0));
        EXPECT_EQ(screen.m_level_timings.count(slot.slot), 1u);
        ASSERT_TRUE(play_on(game, log));
    }
}

// Each scene closed in its tickets phase with some tickets checked comes
// back in the next run with its moves where they stood, and is finished:
// the castle after the golden chain, the forest after the key, Malta after
// the letter opener (the open letter's ticket shown, the chain at the safe).
TEST(CastleForestMalta, EachSceneClosedAmongItsTicketsIsFinishedInASecondRun)
{
    const struct
    {
        const char* slot;
        const char* key;
        std::vector<std::string> checked;
        // Animation and the marker it stands at once restored.
        std::vector<std::pair<std::string, std::string>> posed;
    } cases[] = {
        {"level_castle_1", "ho_level_13", {"golden chain -t"}, {{"chain", "default_end"}, {"lighter0", "default_end"}}},
        {"level_forest", "forest_ho_level", {"magnet -t", "key -t"}, {{"chain", "key"}}},
        {"level_malta", "ho_level_malta", {"flag -t", "letter opener -t"}, {{"chain", "safe"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        kq::test_support::Files files;
        {
            GameHarness game;
            ASSERT_TRUE(start_developer_chapter(game));
            const auto level = open_level<BaseHOLevelScreen>(game, c.slot);
            ASSERT_TRUE(level);
            HOPlayer player(game);
            ASSERT_TRUE(find_all(player, *level, game));
            for (const std::string& host : c.checked) {
                const auto ticket = level->m_tickets.at(host)->m_ticket_layer;
                ASSERT_TRUE(player.click_in_view(*ticket, ticket->m_name));
                game.run_for(3.5, 0.1);
            }
            ASSERT_EQ(level->m_checked_tickets, c.checked);
            game.close_window();
            files = kq::test_support::saved_profiles(game);
        }
        GameHarness game;
        ASSERT_TRUE(kq::test_support::continue_from(game, files));
        const auto level = open_level<BaseHOLevelScreen>(game, c.slot);
        ASSERT_TRUE(level);
        EXPECT_TRUE(level->m_layer_groups.empty());
        EXPECT_EQ(level->m_checked_tickets, c.checked);
        for (const auto& [name, stop] : c.posed) {
            const auto instance = level->find_animation(name);
            ASSERT_TRUE(instance) << name;
            EXPECT_FALSE(instance->m_is_playing) << name;
            EXPECT_FLOAT_EQ(instance->m_time, marker(*instance, stop)) << name;
        }
        if (level->m_tickets.count("!letter_open") != 0) {
            EXPECT_TRUE(level->m_tickets.at("!letter_open")->m_ticket_layer->m_visible);
        }
        HOPlayer player(game);
        ASSERT_TRUE(player.finish(60.0));
        back_on_the_map(game, c.slot, c.key);
    }
}
