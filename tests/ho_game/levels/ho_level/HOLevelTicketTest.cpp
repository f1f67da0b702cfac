/*
 * Checks how a probe level turns ticket layers into tickets and plays them out. Each ticket moves
 * under the host named in its brackets and depends on the tickets whose ids follow its own; the
 * tickets phase after the last group reveals them, accepts checks only once their dependencies are
 * checked, numbers them in check order, runs the matching handlers and completes the level after a
 * delay. The third test covers hosts that are themselves items to find.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HOLevelSupport.h"
#include "ho_game/levels/Ticket.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/MoveControlModifier.h"
#include "kq/sound_system/BaseSound2D.h"
#include "kq/user_interface/TrueTypeTextControl.h"

using kq::test_support::HOLevelGame;
using kq::test_support::number_on;
using kq::test_support::ProbeHOLevel;
using kq::test_support::SceneLayer;
using Names = std::vector<std::string>;

namespace {

// A host and, inside it, its ticket.
void add_host(std::vector<SceneLayer>& layers, const std::string& host, const std::string& ticket, int32_t x)
{
    // An 80 by 80 host at y 200 with its 40 by 40 ticket inset 20 on each side.
    layers.push_back({host, x, 200, 80, 80});
    layers.push_back({ticket, x + 20, 220, 40, 40});
}

Names dependencies(const ProbeHOLevel& level, const std::string& host)
{
    Names names;
    // Dependency names in the order the ticket holds them.
    for (const kq::ho_game::Ticket* dependency : level.m_tickets.at(host)->m_dependencies) {
        names.push_back(dependency->m_name);
    }
    return names;
}

// The number written on the ticket, empty when none.
} // namespace

TEST(HOLevelTicket, TicketsGoUnderTheirHostsAndDependOnTheTicketsTheirNamesList)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.make_level();
    std::vector<SceneLayer> layers;
    add_host(layers, "box", "ticket -A [box]", 100);
    add_host(layers, "bag", "ticket -B -A [bag]", 200);
    add_host(layers, "cup", "ticket -C -A -B [cup]", 300);
    add_host(layers, "dish", "ticket -D -Z [dish]", 400);
    add_host(layers, "egg", "ticket -E [egg]", 500);
    // A second, smaller ticket inside egg's host.
    layers.push_back({"ticket -F -A [egg]", 530, 230, 20, 20});
    // Its bracket names no layer.
    layers.push_back({"ticket -G [nowhere]", 700, 200});
    add_host(layers, "jar -t", "ticket -H [jar -t]", 800);
    // Two tickets on the tool-marked host.
    layers.push_back({"ticket -I [jar -t]", 830, 230, 20, 20});
    level->build(layers, 1600, 600);
    auto& moved = *level->layer("ticket -B -A [bag]");
    // World position read before create_tickets, so the move under the host can be shown to keep
    // it.
    const float world_x = moved.world_transform().e41;
    const float world_y = moved.world_transform().e42;

    level->create_tickets();

    const struct {
        const char* host;
        Names dependencies;
    } cases[] = {
        {"box", {}},
        {"bag", {"box"}},
        {"cup", {"box", "bag"}},
        // An id that names no ticket is dropped.
        {"dish", {}},
        // Two tickets on one host: the later one stays.
        {"egg", {"box"}},
    };
    ASSERT_EQ(level->m_tickets.size(), 6u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(dependencies(*level, c.host), c.dependencies);
    }
    EXPECT_EQ(level->ticket_layer_name("egg"), "ticket -F -A [egg]");
    EXPECT_EQ(level->ticket_layer_name("bag"), "ticket -B -A [bag]");

    // Under its host, hidden, where it was on the screen, its fade ready under its name.
    EXPECT_EQ(moved.parent(), level->layer("bag").get());
    EXPECT_FALSE(moved.m_visible);
    EXPECT_FLOAT_EQ(moved.world_transform().e41, world_x);
    EXPECT_FLOAT_EQ(moved.world_transform().e42, world_y);
    EXPECT_FALSE(level->layer("bag")->m_clip_children);
    // Each ticket's animation is found by its layer name.
    EXPECT_NE(level->find_animation("ticket -B -A [bag]"), nullptr);
    // No host: hidden, out of input, no ticket; asking for a host without a ticket does nothing.
    const auto orphan = level->layer("ticket -G [nowhere]");
    EXPECT_FALSE(orphan->m_visible);
    EXPECT_FALSE(orphan->m_enabled);
    EXPECT_EQ(level->ticket_layer_name("nowhere"), "");
    level->reveal_ticket("nowhere");
    EXPECT_FALSE(orphan->m_visible);
    // Hosts without " -t" are no items; one with it is counted once, however many tickets name it.
    EXPECT_EQ(level->rows(), Names{"jar:1"});
    // The later of jar's two tickets stays, as with egg.
    EXPECT_EQ(level->ticket_layer_name("jar -t"), "ticket -I [jar -t]");
}

TEST(HOLevelTicket, ThePhaseRevealsTheTicketsWhichAreCheckedInTheirOrderAndNumberedUntilTheLevelCompletes)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.make_level();
    std::vector<SceneLayer> layers = {{"lamp", 100, 400, 60, 60}};
    // Hosts out of name order on the plane: box 100, cup 250, statue 400, bag 700.
    add_host(layers, "box", "ticket -A [box]", 100);
    add_host(layers, "bag", "ticket -B -A [bag]", 700);
    add_host(layers, "cup", "ticket -C -A -B [cup]", 250);
    add_host(layers, "particle_statue", "ticket -S [particle_statue]", 400);
    level->build(layers, 1600, 600);
    level->add_layer_group("default");
    level->add_layer_to_group(level->layer("lamp"));
    level->create_tickets();
    level->completion_delay = 4.0f;
    Names handled;
    // Keys sort as "-C", "B", "statue", since '-' comes before letters; a handler runs when the
    // ticket's layer name contains its key.
    for (const char* key : {"B", "-C", "statue"}) {
        level->ticket_handlers[key] = [&handled, key](int restoring) {
            handled.push_back(std::string(key) + ":" + std::to_string(restoring));
        };
    }
    game.push(level);
    const auto ticket = [&](const std::string& host) { return level->m_tickets.at(host)->m_ticket_layer; };
    EXPECT_FALSE(ticket("box")->m_visible);

    game.click_layer(*level, "lamp");
    EXPECT_EQ(level->m_phases, std::vector<int>{0});
    ASSERT_NE(level->m_help_panel, nullptr);
    // lamp found, and the collective row counts all four tickets.
    EXPECT_EQ(level->rows(), (Names{"lamp:0", "ticket:4 hidden"}));
    for (const char* host : {"box", "bag", "cup"}) {
        EXPECT_TRUE(ticket(host)->m_visible) << host;
        EXPECT_TRUE(level->find_animation(ticket(host)->m_name)->m_is_playing) << host;
    }
    // Only the scene's own script shows the statue's ticket.
    EXPECT_FALSE(ticket("particle_statue")->m_visible);
    // The view goes to the first host in name order.
    ASSERT_NE(level->m_scroll_modifier, nullptr);
    // bag is first in name order; its centre 700 + 40 = 740 goes to the view's centre 195 + 406.5,
    // so the target is -138.5.
    EXPECT_EQ(level->m_scroll_modifier->m_target.x, 195.0f + 406.5f - 740.0f);
    game.m_game.run_for(2.0);
    // The settled plane stands at -138.
    EXPECT_EQ(level->m_scene->local_transform().e41, -138.0f);
    // Every host in view.
    level->m_scene->set_position(95.0f, 84.0f);

    const float effects = kq::base_game::effects_volume();
    // The mark sound is checked to play at the effects volume; the old volume is put back after.
    kq::base_game::effects_volume() = 0.25f;
    game.m_game.take_sounds();
    // Before its dependency: nothing but the wrong click.
    const int wrong = level->m_wrong_clicks;
    // bag depends on box, which is still unchecked.
    game.click_layer(*level, "ticket -B -A [bag]");
    EXPECT_FALSE(level->m_tickets.at("bag")->m_checked);
    EXPECT_EQ(level->m_wrong_clicks, wrong + 1);
    EXPECT_EQ(game.count_sounds("ticket_mark.wav"), 0);

    for (const char* name : {"ticket -A [box]", "ticket -B -A [bag]", "ticket -C -A -B [cup]"}) {
        game.click_layer(*level, name);
    }
    EXPECT_EQ(game.count_sounds("ticket_mark.wav"), 3);
    EXPECT_FLOAT_EQ(kq::base_game::find_sound_2d("ticket_mark.wav")->volume(), 0.25f);
    kq::base_game::effects_volume() = effects;
    EXPECT_EQ(level->m_wrong_clicks, wrong + 1);
    EXPECT_EQ(level->m_checked_tickets, (Names{"box", "bag", "cup"}));
    EXPECT_EQ(number_on(*level, "box"), L"1");
    EXPECT_EQ(number_on(*level, "bag"), L"2");
    EXPECT_EQ(number_on(*level, "cup"), L"3");
    // A checked ticket takes no more input.
    EXPECT_FALSE(ticket("box")->m_enabled);
    // Every handler whose key the ticket's layer name contains, in key order.
    EXPECT_EQ(handled, (Names{"B:0", "-C:0", "B:0"}));
    EXPECT_EQ(level->rows().back(), "ticket:1 hidden");
    game.m_game.run_for(2.0);
    // The unrevealed statue ticket still counts, so the level does not complete.
    EXPECT_TRUE(game.m_screen->m_completed.empty());

    level->reveal_ticket("particle_statue");
    EXPECT_TRUE(ticket("particle_statue")->m_visible);
    game.m_game.run_for(0.5);
    game.click_layer(*level, "ticket -S [particle_statue]");
    EXPECT_EQ(number_on(*level, "particle_statue"), L"4");
    // Checking the last ticket turns hints off.
    EXPECT_FALSE(level->m_is_hint_enabled);
    // With completion_delay 4.0, nothing at 3.9 seconds and the report by 4.1.
    game.m_game.run_for(3.9);
    EXPECT_TRUE(game.m_screen->m_completed.empty());
    game.m_game.run_for(0.2);
    EXPECT_EQ(game.m_screen->m_completed, Names{"probe"});
}

TEST(HOLevelTicket, AFoundHostShowsItsTicketOnceTakesNoMoreClicksAndLeavesItsGroup)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.make_level();
    std::vector<SceneLayer> layers = {{"lamp", 100, 400, 60, 60}};
    add_host(layers, "box -t", "ticket -A [box -t]", 100);
    add_host(layers, "crate", "ticket -B [crate]", 300);
    level->build(layers, 1600, 600);
    level->exclude_fragments = {" -t", "ticket -"};
    // Only crate is a picked host; box -t carries the tool fragment.
    level->pick_items(-1);
    level->create_tickets();
    // The " -t" host is an item of the list, marked as a tool, in no group.
    EXPECT_EQ(level->rows(), (Names{"lamp:1", "crate:1", "box:1"}));
    game.push(level);
    const auto box = level->layer("box -t");
    const auto first = level->m_tickets.at("box -t")->m_ticket_layer;

    game.click_layer(*level, "box -t");
    // The tool row is last and reaches zero when its host is found.
    EXPECT_EQ(level->rows().back(), "box:0");
    EXPECT_TRUE(first->m_visible);
    const auto fade = level->find_animation(first->m_name);
    EXPECT_TRUE(fade->m_is_playing);
    EXPECT_TRUE(box->m_visible);
    // The found host stays visible but stops taking clicks, so a second click is a wrong click and
    // its ticket is not revealed twice.
    EXPECT_FALSE(box->m_click);
    EXPECT_EQ(level->m_revealed_ticket_hosts, Names{"box -t"});
    const int wrong = level->m_wrong_clicks;
    game.click_layer(*level, "box -t");
    EXPECT_EQ(level->m_wrong_clicks, wrong + 1);
    EXPECT_EQ(level->m_revealed_ticket_hosts, Names{"box -t"});

    // A picked host is found once as well and leaves its group, so the group can end.
    game.click_layer(*level, "crate");
    EXPECT_TRUE(level->layer("crate")->m_visible);
    EXPECT_TRUE(level->m_tickets.at("crate")->m_ticket_layer->m_visible);
    game.m_game.run_for(1.0);
    // The reveal fade has ended after one second.
    EXPECT_FALSE(fade->m_is_playing);
    game.click_layer(*level, "lamp");
    EXPECT_EQ(level->m_phases, std::vector<int>{0});
    // Finding lamp ends the group, showing that the found crate no longer holds it open.
    EXPECT_TRUE(level->m_layer_groups.empty());
    // Revealed before, it is not played again.
    EXPECT_FALSE(fade->m_is_playing);

    game.m_game.run_for(2.0);
    // A has no dependency and B lists none, so both check at once, in click order.
    game.click_layer(*level, "ticket -A [box -t]");
    game.click_layer(*level, "ticket -B [crate]");
    EXPECT_EQ(level->m_checked_tickets, (Names{"box -t", "crate"}));
    game.m_game.run_for(1.1);
    // Completion follows the last check within 1.1 seconds.
    EXPECT_EQ(game.m_screen->m_completed, Names{"probe"});
}
