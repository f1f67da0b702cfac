/*
 * Saves a probe hidden-object level at several stages, restores each tree into a new level built
 * from the same scene, and expects the same dump and the same player-visible snapshot. A second
 * test damages saved trees and checks that the restored level lists sensible rows, leaves hints
 * usable and can still be finished. The helpers build the scene, set up groups and tickets, scroll
 * a layer into view before clicking it, and drive a level through its groups and then its tickets.
 * A restored level is pushed over the original, so each check pops it, or pops back to the main
 * menu, before going on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HOLevelSupport.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/BaseItem.h"
#include "ho_game/levels/ItemName.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SoundSource.h"
#include "ho_game/levels/SoundSourcesContainer.h"
#include "ho_game/levels/Ticket.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"
#include "kq/user_interface/TrueTypeTextControl.h"

using kq::base_game::Parameter;
using kq::test_support::HOLevelGame;
using kq::test_support::ProbeHOLevel;
using kq::test_support::SceneLayer;
using Names = std::vector<std::string>;
using Tree = std::shared_ptr<Parameter>;

namespace {

// The tree below the common keys, a line a node.
void dump(const Parameter& node, int depth, std::ostringstream& out)
{
    // Only root children named base_hint or starting with base_skip are skipped; deeper nodes with
    // those names are still written. rfind(prefix, 0) == 0 is the starts-with test.
    for (const auto& child : node.m_parameters) {
        if (depth == 0 && (child->m_name == "base_hint" || child->m_name.rfind("base_skip", 0) == 0)) {
            continue;
        }
        // Indentation is two spaces per depth, so a grandchild of the root starts with two spaces
        // and its own children with four.
        out << std::string(size_t(depth) * 2, ' ') << child->m_name << "=" << child->m_value << "\n";
        // Children follow their parent at once, so two dumps match only when the trees have the
        // same nodes, values, nesting and order.
        dump(*child, depth + 1, out);
    }
}

// The root's own name and value are not written; dumping starts with its children at depth zero.
std::string dump(const Tree& tree)
{
    std::ostringstream out;
    dump(*tree, 0, out);
    return out.str();
}

// Joins the text of the layer's direct TrueType text children only; a layer without one gives an
// empty string.
std::wstring number_on(const kq::base_game::MaskedControl& layer)
{
    std::wstring text;
    for (const auto& child : layer.children()) {
        if (auto label = std::dynamic_pointer_cast<kq::user_interface::TrueTypeTextControl>(child)) {
            text += label->text;
        }
    }
    return text;
}

// What a player sees and can do: rows and counts, every layer's visibility,
// input, opacity and number, and the hosted sources still sounding.
Names snapshot(const ProbeHOLevel& level)
{
    // The item rows come first, then one line for each scene layer in container order, then one
    // for each sound source.
    Names lines = level.rows();
    for (const auto& layer : level.m_scene_layers->items()) {
        std::ostringstream line;
        line << layer->m_name << (layer->m_enabled ? " on" : " off");
        // A hidden layer's opacity is nobody's concern.
        if (layer->m_visible) {
            // Alpha becomes a rounded percentage: 0.996 gives 99.6 + 0.5 = 100.1, truncated to
            // 100, so small float drift between two levels does not change the line.
            line << " shown a" << int(layer->m_color.a * 100.0f + 0.5f);
        }
        const std::wstring number = number_on(*layer);
        // The wide text is copied character by character into a narrow string so it can sit in the
        // line.
        line << " #" << std::string(number.begin(), number.end());
        lines.push_back(line.str());
    }
    // Sources appear in container order and by state only, so a round trip must bring back which
    // of them are active.
    for (const auto& source : level.m_sound_sources->m_sources) {
        lines.push_back(std::string("source ") + (source->m_is_active ? "on" : "off"));
    }
    return lines;
}

// A scene of two groups and three tickets, wider than the view: a
// two-piece item with a shadow and a hosted sound, a " -t" host with a
// sound, a plain host and the statue's.
void build_scene(ProbeHOLevel& level, Names& handled)
{
    // Entries with only a position take SceneLayer's 40 by 40 default. The plane is 1600 wide,
    // while the view is 813, so the right-hand hosts and tickets need scrolling.
    level.build({{"cup 1", 300, 200, 60, 60},
                 {"cup 1 -shadow", 310, 260, 60, 20},
                 {"cup 2", 700, 200, 60, 60},
                 {"lamp", 400, 350},
                 {"vase", 500, 350},
                 {"clock", 800, 400},
                 {"box -t", 900, 200, 80, 80},
                 {"ticket -A [box -t]", 920, 220},
                 {"bag", 1100, 200, 80, 80},
                 {"ticket -B [bag]", 1120, 220},
                 {"particle_statue", 1300, 200, 80, 80},
                 {"ticket -C [particle_statue]", 1320, 220}},
                1600, 600);
    // The three sources share their settings and differ only in the layer named as their host.
    level.add_sound_source({0.0f, 0.0f, 600.0f}, {}, "cup 1", 100.0f, 300.0f, 1.0f, 2.0f);
    level.add_sound_source({0.0f, 0.0f, 600.0f}, {}, "box -t", 100.0f, 300.0f, 1.0f, 2.0f);
    level.add_sound_source({0.0f, 0.0f, 600.0f}, {}, "lamp", 100.0f, 300.0f, 1.0f, 2.0f);
    // A layer whose name contains any of these fragments is set apart from the plain items; here
    // that covers the tool-marked host, every ticket layer and the statue.
    level.exclude_fragments = {" -t", "ticket -", "particle_"};
    for (const char* key : {"A", "B", "C"}) {
        // Each handler logs its key with the restoring flag, "A:0" for a live check and "A:1" when
        // a restore replays it. The log is captured by reference, so it must outlive the level;
        // restore() keeps it beside the level for that reason.
        level.ticket_handlers[key] = [&handled, key](int restoring) {
            handled.push_back(std::string(key) + ":" + std::to_string(restoring));
        };
    }
}

void fresh(ProbeHOLevel& level)
{
    // add_layer_to_group names no group, so each layer goes with the add_layer_group call before
    // it: cups, lamp and vase first, then the clock alone.
    level.add_layer_group("default");
    for (const char* name : {"cup 1", "cup 2", "lamp", "vase"}) {
        level.add_layer_to_group(level.layer(name));
    }
    level.add_layer_group("two");
    level.add_layer_to_group(level.layer("clock"));
    // Tickets are made after the groups, as in a newly started level; a restored level takes them
    // from the tree instead.
    level.create_tickets();
}

void bring_into_view(ProbeHOLevel& level, const std::string& name)
{
    // A ticket moved under its host has a transform local to that host, so the host's offset is
    // added to get the layer's x on the plane.
    const auto layer = level.layer(name);
    const auto* parent = layer->parent();
    float x = layer->local_transform().e41;
    if (parent != level.m_scene.get()) {
        x += parent->local_transform().e41;
    }
    // Puts plane x at screen 600, clamped between 195 (plane's left edge at the view's left) and
    // 195 + 813 - 1600 = -592 (right edge at the view's right). The clock at 800 gives 600 - 800 =
    // -200, inside the range; the cup at 300 gives 300, clamped to 195.
    level.m_scene->set_position(std::min(195.0f, std::max(195.0f + 813.0f - 1600.0f, 600.0f - x)),
                                level.m_scene->local_transform().e42);
}

void click(HOLevelGame& game, ProbeHOLevel& level, const std::string& name)
{
    // A glide under way would move the layer from under the pointer.
    game.m_game.run_until([&] { return !level.m_scroll_modifier; }, 5.0);
    bring_into_view(level, name);
    // click_layer aims at the centre taken from the world transform, so it must come after the
    // scroll.
    game.click_layer(level, name);
}

void pop_to_menu(HOLevelGame& game)
{
    // Pops one screen at a time and settles after each so the transition ends before the next
    // check; it needs the main menu somewhere below.
    while (game.m_game.screens().front() != "Main Menu") {
        game.m_game.screens_manager().pop_screen();
        game.m_game.settle();
    }
}

// Clicks what is listed, then the tickets, until the level reports itself complete.
bool finish(HOLevelGame& game, ProbeHOLevel& level)
{
    // Success is one more entry in the completion list than at the start; the guard stops after 40
    // rounds. Each round clicks at most one thing.
    const size_t completed = game.m_screen->m_completed.size();
    for (int guard = 0; guard < 40 && game.m_screen->m_completed.size() == completed; ++guard) {
        bool clicked = false;
        // First choice: the first layer of the current group whose row is shown and still has
        // something to find.
        if (!level.m_layer_groups.empty()) {
            for (const auto& layer : level.m_layer_groups.front().m_layers) {
                const auto row = level.m_items_container->find_visible_item(kq::ho_game::item_name(layer->m_name));
                if (row && row->m_remaining_count > 0) {
                    click(game, level, layer->m_name);
                    clicked = true;
                    break;
                }
            }
        }
        // Next, a host whose own row is shown and still counts, which excludes the collective
        // ticket row; item_name turns the host layer name into its row name.
        for (const auto& entry : level.m_tickets) {
            const auto row = level.m_items_container->find_visible_item(kq::ho_game::item_name(entry.first));
            if (!clicked && row && row->m_remaining_count > 0 && row->m_name != "ticket") {
                click(game, level, entry.first);
                clicked = true;
            }
        }
        for (const auto& entry : level.m_tickets) {
            const auto& ticket = *entry.second;
            // A ticket is ready when nothing was clicked this round, it is shown and unchecked,
            // and every ticket it depends on is checked, so checks follow dependency order.
            bool ready = !clicked && !ticket.m_checked && ticket.m_ticket_layer->m_visible;
            for (const auto* dependency : ticket.m_dependencies) {
                ready = ready && dependency->m_checked;
            }
            if (ready && level.m_layer_groups.empty()) {
                // The glide is dropped and the plane set to its right end, -592, where the tickets
                // at plane x 920 to 1320 are in view.
                level.m_scroll_modifier.reset();
                level.m_scene->set_position(195.0f + 813.0f - 1600.0f, level.m_scene->local_transform().e42);
                game.click_layer(level, ticket.m_ticket_layer->m_name);
                clicked = true;
            }
        }
        // The statue's ticket is not shown by the level here, so once no group remains the helper
        // reveals it as the scene's script would.
        if (level.m_layer_groups.empty() && !level.m_tickets.at("particle_statue")->m_ticket_layer->m_visible) {
            level.reveal_ticket("particle_statue");
        }
        // A short wait after a click lets the check run; a longer one when nothing was clickable
        // lets fades or a completion delay pass.
        game.m_game.run_for(clicked ? 0.1 : 0.6);
    }
    return game.m_screen->m_completed.size() > completed;
}

// Keeps a restored level with the log its ticket handlers write to.
struct Restored
{
    std::shared_ptr<ProbeHOLevel> level;
    Names handled;
};

// A new level built from the tree, shown over the first.
std::unique_ptr<Restored> restore(HOLevelGame& game, const Tree& tree)
{
    auto restored = std::make_unique<Restored>();
    restored->level = game.make_level();
    // Built like the original but without fresh(): groups and tickets are left to the loaded tree.
    build_scene(*restored->level, restored->handled);
    // State is loaded before the push, so the level is shown already in its restored form; the 1.5
    // seconds let the fade-in and any replayed reveals run.
    restored->level->load_state(tree);
    game.push(restored->level);
    game.m_game.run_for(1.5);
    return restored;
}

// Saved, restored, saved again: the same tree and the same scene.
void expect_round_trip(HOLevelGame& game, ProbeHOLevel& level)
{
    // Three seconds first, so fades and glides from the last click have ended before the save.
    game.m_game.run_for(3.0);
    const Tree saved = level.save_state();
    const auto restored = restore(game, saved);
    EXPECT_EQ(dump(restored->level->save_state()), dump(saved));
    // Both levels still exist here; the pop afterwards removes only the restored one.
    EXPECT_EQ(snapshot(*restored->level), snapshot(level));
    game.m_game.screens_manager().pop_screen();
    game.m_game.settle();
}

Parameter& child(const Tree& tree, const std::string& name)
{
    // The named child must exist; nothing is checked.
    return *tree->find_child(name);
}

void append(Parameter& node, const std::string& leaf, const std::string& value)
{
    // The parent's value is kept equal to its child count, the form the saved list nodes use: a
    // node with 2 children gets "3" after the append.
    node.m_parameters.push_back(std::make_shared<Parameter>(leaf, value));
    node.m_value = std::to_string(node.m_parameters.size());
}

} // namespace

TEST(HOLevelState, ALevelSavedAtEachStageComesBackAsItWasLeft)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    Names handled;
    auto level = game.make_level();
    build_scene(*level, handled);
    fresh(*level);
    game.push(level);
    {
        SCOPED_TRACE("no find");
        expect_round_trip(game, *level);
    }

    // cup 1 is one piece of the two-piece cup; finding box -t reveals its ticket, which the next
    // assert checks.
    click(game, *level, "cup 1");
    click(game, *level, "box -t");
    ASSERT_EQ(level->m_revealed_ticket_hosts, Names{"box -t"});
    {
        SCOPED_TRACE("half of a two-piece item and a host found");
        expect_round_trip(game, *level);
    }

    // The picture comes back over the same layer once the level shows.
    level->show_hint_picture("lamp");
    {
        SCOPED_TRACE("a picture showing");
        const Tree saved = level->save_state();
        // The tree records the hinted item by its layer name.
        EXPECT_EQ(saved->find_child("hinted_item")->m_value, "lamp");
        const auto restored = restore(game, saved);
        const auto& again = *restored->level;
        EXPECT_EQ(again.m_hinted_item, "lamp");
        // The restored lamp is put back under the picture's backing layer.
        EXPECT_EQ(again.layer("lamp")->parent()->m_name, "picture back");
        // While a picture shows, hints stay off in the restored level as well.
        EXPECT_FALSE(again.m_hint_allowed);
        EXPECT_FALSE(again.m_is_hint_enabled);
        EXPECT_EQ(dump(restored->level->save_state()), dump(saved));
        game.m_game.screens_manager().pop_screen();
        game.m_game.settle();
    }
    click(game, *level, "lamp");
    // Finding the hinted item lets hints be asked for again.
    EXPECT_TRUE(level->m_hint_allowed);
    // These two end the first group, so the second becomes current.
    for (const char* name : {"cup 2", "vase"}) {
        click(game, *level, name);
    }
    ASSERT_EQ(level->m_layer_groups.front().m_name, "two");
    {
        SCOPED_TRACE("the second group current");
        expect_round_trip(game, *level);
    }

    click(game, *level, "clock");
    // The clock ends the last group, which starts the tickets phase.
    ASSERT_TRUE(level->m_layer_groups.empty());
    game.m_game.run_for(3.0);
    // Right end of the plane, -592, so all tickets are in view.
    level->m_scene->set_position(195.0f + 813.0f - 1600.0f, level->m_scene->local_transform().e42);
    // B before A, against key order; the handler log follows click order.
    game.click_layer(*level, "ticket -B [bag]");
    game.click_layer(*level, "ticket -A [box -t]");
    ASSERT_EQ(level->m_checked_tickets, (Names{"bag", "box -t"}));
    ASSERT_EQ(handled, (Names{"B:0", "A:0"}));
    {
        SCOPED_TRACE("the tickets phase, two checked out of key order, the statue's hidden");
        game.m_game.run_for(3.0);
        const Tree saved = level->save_state();
        const auto restored = restore(game, saved);
        const auto& again = *restored->level;
        // On restore the handlers replay in check order with restoring 1.
        EXPECT_EQ(restored->handled, (Names{"B:1", "A:1"}));
        // Numbers follow check order: bag was checked first, box -t second.
        EXPECT_EQ(number_on(*again.m_tickets.at("bag")->m_ticket_layer), L"1");
        EXPECT_EQ(number_on(*again.m_tickets.at("box -t")->m_ticket_layer), L"2");
        EXPECT_FALSE(again.m_tickets.at("particle_statue")->m_ticket_layer->m_visible);
        EXPECT_NE(again.m_help_panel, nullptr);
        EXPECT_EQ(dump(restored->level->save_state()), dump(saved));
        EXPECT_EQ(snapshot(again), snapshot(*level));
        // Still to finish: the statue's ticket, once its scene shows it.
        EXPECT_TRUE(finish(game, *restored->level));
        // Pops the restored level and the original back to the menu.
        pop_to_menu(game);
    }
}

TEST(HOLevelState, ADamagedTreeRestoresWhatItStillHoldsAndTheLevelCanBeFinished)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    Names handled;
    auto original = game.make_level();
    build_scene(*original, handled);
    fresh(*original);
    // cup counts two for its pieces cup 1 and cup 2; box comes from the tool-marked host; the
    // clock's group is not current, so it is not listed.
    const Names fresh_rows = {"cup:2", "lamp:1", "vase:1", "box:1"};

    // Empties the groups and marks every group layer found plus the box -t ticket done, which
    // leaves the tree in the tickets phase.
    const auto no_groups = [](const Tree& tree) {
        auto& layers = child(tree, "layers");
        layers.m_parameters.clear();
        layers.m_value = "0";
        for (const char* name : {"cup 1", "cup 2", "lamp", "vase", "clock"}) {
            append(child(tree, "done_items"), "item", name);
        }
        append(child(tree, "done_tickets"), "item", "box -t");
    };
    // Each case damages a fresh save of the original; rows are what the restored level lists right
    // after the push.
    const struct
    {
        const char* name;
        std::function<void(const Tree&)> damage;
        Names rows;
        // Shown: the level completes without a click.
        bool completes = false;
    } cases[] = {
        {"counts far above the children",
         [](const Tree& tree) {
             // Counts far larger than the lists they head; the expected fresh rows show the
             // children decide.
             child(tree, "layers").m_value = "2147483647";
             child(tree, "layers").m_parameters[0]->m_parameters[0]->m_value = "2147483647";
             child(tree, "tickets").m_value = "2147483647";
         },
         fresh_rows},
        {"negative counts",
         [](const Tree& tree) {
             // Negative counts are likewise expected to change nothing.
             child(tree, "layers").m_value = "-3";
             child(tree, "tickets_deps").m_value = "-1";
             child(tree, "done_items").m_value = "-7";
         },
         fresh_rows},
        {"names without their layer or ticket",
         [](const Tree& tree) {
             // Names of layers, items, tickets and dependencies that the scene lacks; the rows
             // stay fresh, so the unknown names are passed over.
             append(*child(tree, "layers").m_parameters[0]->m_parameters[0], "item", "ghost");
             append(child(tree, "done_items"), "item", "phantom");
             append(child(tree, "done_tickets"), "item", "nowhere");
             auto ticket = std::make_shared<Parameter>("item", "ghost host");
             ticket->m_parameters.push_back(std::make_shared<Parameter>("name", "ticket -Z [ghost host]"));
             child(tree, "tickets").m_parameters.push_back(ticket);
             append(*child(tree, "tickets_deps").m_parameters[0]->find_child("deps"), "dep_name", "ghost");
             append(child(tree, "checked_tickets"), "ticket", "ghost");
         },
         fresh_rows},
        {"a layer to find and found, one in two groups",
         [](const Tree& tree) {
             // vase marked found while still in its group, and lamp listed in the second group
             // too: the vase row goes and lamp is still listed once.
             append(child(tree, "done_items"), "item", "vase");
             append(*child(tree, "layers").m_parameters[1]->m_parameters[0], "item", "lamp");
         },
         {"cup:2", "lamp:1", "box:1"}},
        {"checks while a group remains",
         [](const Tree& tree) {
             // A ticket checked while groups remain, twice; the rows stay fresh.
             append(child(tree, "checked_tickets"), "ticket", "bag");
             append(child(tree, "checked_tickets"), "ticket", "bag");
         },
         fresh_rows},
        {"a hinted item that names no layer", [](const Tree& tree) { child(tree, "hinted_item").m_value = "ghost"; },
         fresh_rows},
        {"a hinted item of a later group", [](const Tree& tree) { child(tree, "hinted_item").m_value = "clock"; },
         fresh_rows},
        {"a hinted item found before",
         [](const Tree& tree) {
             // The hint names a layer already found: its row is gone and, as every case checks, no
             // hint is restored.
             append(child(tree, "done_items"), "item", "lamp");
             child(tree, "hinted_item").m_value = "lamp";
         },
         {"cup:2", "vase:1", "box:1"}},
        {"no layer to find: the tickets phase", no_groups, {"ticket:3 hidden"}},
        {"no layer to find and no ticket: the end",
         [no_groups](const Tree& tree) {
             no_groups(tree);
             for (const char* node : {"tickets", "tickets_deps"}) {
                 child(tree, node).m_parameters.clear();
                 child(tree, node).m_value = "0";
             }
         },
         {},
         true},
        {"every check saved before the dialog",
         [no_groups](const Tree& tree) {
             // Every ticket checked, bag twice: nothing is left to count and the level completes
             // on its own.
             no_groups(tree);
             for (const char* host : {"bag", "box -t", "particle_statue", "bag"}) {
                 append(child(tree, "checked_tickets"), "ticket", host);
             }
         },
         {"ticket:0 hidden"},
         true},
    };
    // Every damaged tree must still be accepted; each is loaded into a new level built without
    // fresh().
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Tree tree = original->save_state();
        c.damage(tree);
        auto level = game.make_level();
        Names ignored;
        build_scene(*level, ignored);
        ASSERT_TRUE(level->can_load_state(*tree));
        level->load_state(tree);
        // The completion count is read before the push, so only this level's report is counted.
        const size_t completed = game.m_screen->m_completed.size();
        game.push(level);
        EXPECT_EQ(level->rows(), c.rows);
        EXPECT_TRUE(level->m_hinted_item.empty());
        EXPECT_TRUE(level->m_hint_allowed);
        if (c.completes) {
            // Cases left with nothing to do must report completion within 1.2 seconds without a
            // click.
            game.m_game.run_for(1.2);
            EXPECT_EQ(game.m_screen->m_completed.size(), completed + 1);
        } else {
            EXPECT_TRUE(level->m_is_hint_enabled);
            EXPECT_TRUE(finish(game, *level));
        }
        pop_to_menu(game);
    }

    // Trees the scene cannot restore take the fresh form.
    auto level = game.make_level();
    build_scene(*level, handled);
    Tree tree = original->save_state();
    EXPECT_TRUE(level->can_load_state(*tree));
    // The fourth child is the layers node, as the next assert confirms; without it the tree is
    // refused.
    tree->m_parameters.erase(tree->m_parameters.begin() + 3);
    ASSERT_FALSE(tree->find_child("layers"));
    EXPECT_FALSE(level->can_load_state(*tree));
    tree = original->save_state();
    // Each group's first child lists its item names; renaming all of them, unlike the single
    // unknown names above, makes the tree refused.
    for (const auto& group : child(tree, "layers").m_parameters) {
        for (const auto& item : group->m_parameters[0]->m_parameters) {
            item->m_value += " of another layout";
        }
    }
    EXPECT_FALSE(level->can_load_state(*tree));
}
