/*
 * Writes and reads the level's progress as a tree of Parameter nodes: the layer groups still to
 * find, found item layers, revealed ticket hosts, tickets with their layers, visibility and
 * dependencies, checked tickets and the hinted item. save_state appends these after the base
 * screen's tree through a ParameterCursor, opening each list with its element count. load_state
 * reads them back in a fixed order and bounds each list with saved_count. can_load_state checks
 * that a saved tree still names layers of this scene. Loading skips missing nodes, unknown names
 * and duplicates instead of failing.
 */
#include "ho_game/levels/BaseHOLevelScreen.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

#include "ho_game/levels/HOItem.h"
#include "ho_game/levels/HOLevelPanningControl.h"
#include "ho_game/levels/ItemName.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SavedCount.h"
#include "ho_game/levels/SoundSource.h"
#include "ho_game/levels/SoundSourcesContainer.h"
#include "ho_game/levels/Ticket.h"
#include "kq/CRandom.h"
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/MoveControlModifier.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterCursor.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace kq::ho_game {

// Saved state.

namespace {

// save_state and load_state share these node names; changing one makes trees written before
// unreadable.
const char* const layers_node = "layers";
const char* const done_items_node = "done_items";
const char* const done_tickets_node = "done_tickets";
const char* const tickets_node = "tickets";
const char* const tickets_deps_node = "tickets_deps";
const char* const checked_tickets_node = "checked_tickets";
const char* const hinted_item_node = "hinted_item";

// The values of a counted node's children.
std::vector<std::string> counted_values(const std::shared_ptr<base_game::Parameter>& node)
{
    std::vector<std::string> values;
    if (!node) {
        return values;
    }
    const size_t n = saved_count(*node);
    for (size_t i = 0; i < n; ++i) {
        if (node->m_parameters[i]) {
            values.push_back(node->m_parameters[i]->m_value);
        }
    }
    return values;
}

// The layer names each group of "layers" lists to find, group by group.
std::vector<std::pair<std::string, std::vector<std::string>>> saved_groups(const base_game::Parameter& state)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    const std::shared_ptr<base_game::Parameter> layers = state.find_child(layers_node);
    if (!layers) {
        return groups;
    }
    const size_t n = saved_count(*layers);
    for (size_t i = 0; i < n; ++i) {
        const std::shared_ptr<base_game::Parameter>& group = layers->m_parameters[i];
        if (!group) {
            continue;
        }
        groups.emplace_back(group->m_value,
                            group->m_parameters.empty() ? std::vector<std::string>()
                                                        : counted_values(group->m_parameters.front()));
    }
    return groups;
}

// An exact, case-sensitive match by linear search.
bool listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

std::shared_ptr<base_game::Parameter> BaseHOLevelScreen::save_state()
{
    // The base screen's state comes first; the cursor then appends this class's nodes to the same
    // root.
    std::shared_ptr<base_game::Parameter> root = SimpleGameLevelScreen::save_state();
    base_game::ParameterCursor cursor(root);

    // Each list node carries its element count as its int value.
    cursor.open_int_child(layers_node, int(m_layer_groups.size()));
    for (const LayerGroup& group : m_layer_groups) {
        cursor.open_string_child("layer_name", group.m_name);
        cursor.open_int_child("items", int(group.m_layers.size()));
        for (const Layer& layer : group.m_layers) {
            cursor.add_string_child("item", layer->m_name);
        }
        // Two closes: the first ends the "items" node, the second ends the group's "layer_name"
        // node.
        cursor.close();
        cursor.close();
    }
    cursor.close();

    // Writes a flat counted list: one node holding the count, then one leaf per name.
    const auto add_names = [&cursor](const char* node, const char* leaf, const std::vector<std::string>& names) {
        cursor.open_int_child(node, int(names.size()));
        for (const std::string& name : names) {
            cursor.add_string_child(leaf, name);
        }
        cursor.close();
    };
    add_names(done_items_node, "item", m_found_item_layers);
    add_names(done_tickets_node, "item", m_revealed_ticket_hosts);

    // Tickets are keyed by host layer name. Each entry records the ticket layer's name and whether
    // that layer is visible now.
    cursor.open_int_child(tickets_node, int(m_tickets.size()));
    for (const auto& entry : m_tickets) {
        cursor.open_string_child("item", entry.first);
        cursor.add_string_child("name", entry.second->m_ticket_layer->m_name);
        cursor.add_bool_child("visible", entry.second->m_ticket_layer->m_visible);
        cursor.close();
    }
    cursor.close();

    // Dependencies are written in a separate list because load_state can resolve them only after
    // every ticket exists.
    cursor.open_int_child(tickets_deps_node, int(m_tickets.size()));
    for (const auto& entry : m_tickets) {
        cursor.open_string_child("name", entry.first);
        cursor.open_int_child("deps", int(entry.second->m_dependencies.size()));
        for (const Ticket* dependency : entry.second->m_dependencies) {
            cursor.add_string_child("dep_name", dependency->m_name);
        }
        cursor.close();
        cursor.close();
    }
    cursor.close();

    add_names(checked_tickets_node, "ticket", m_checked_tickets);
    // Always written, even when empty; load_state treats an empty value as no hint.
    cursor.add_string_child(hinted_item_node, m_hinted_item);
    return root;
}

bool BaseHOLevelScreen::can_load_state(const base_game::Parameter& state) const
{
    // A tree with no "layers" node is refused outright.
    if (!state.find_child(layers_node)) {
        return false;
    }
    bool any_named = false;
    // One listed name that exists in this scene is enough. If every named layer is missing from
    // the scene, the tree is refused.
    for (const auto& group : saved_groups(state)) {
        for (const std::string& name : group.second) {
            if (find_scene_layer(name)) {
                return true;
            }
            any_named = true;
        }
    }
    // A tree that names no layer to find is the tickets phase, or the end.
    return !any_named;
}

void BaseHOLevelScreen::load_state(const std::shared_ptr<base_game::Parameter>& state)
{
    // The base state is restored first; a null state returns only after the base screen has
    // handled it.
    SimpleGameLevelScreen::load_state(state);
    if (!state) {
        return;
    }
    // Found items are read first, so the group loop can leave them out of the groups.
    const std::vector<std::string> done_items = counted_values(state->find_child(done_items_node));

    // The groups; a layer listed twice goes to the first, one also found counts as found.
    std::set<std::string> met;
    // Every saved group is recreated, even one whose layers are all found or missing, so a
    // restored group can be empty.
    for (const auto& group : saved_groups(*state)) {
        add_layer_group(group.first);
        for (const std::string& name : group.second) {
            // met.insert fails for a name already seen in an earlier group, so the first group
            // keeps it. Example: a "key" listed in groups A and B goes only to A.
            if (!met.insert(name).second || listed(done_items, name)) {
                continue;
            }
            if (const Layer layer = find_scene_layer(name)) {
                add_layer_to_group(layer);
            }
        }
    }

    // Names that are already found, including repeats within the saved list, are skipped here.
    for (const std::string& name : done_items) {
        if (listed(m_found_item_layers, name)) {
            continue;
        }
        m_found_item_layers.push_back(name);
        // The name is recorded even when its layer is missing from the scene.
        const Layer layer = find_scene_layer(name);
        if (!layer) {
            continue;
        }
        if (m_sound_sources) {
            m_sound_sources->stop_host(name);
        }
        layer->m_visible = false;
        layer->disable();
        // The restored moves pose after this; none may show it again.
        unbind_from_animations(layer);
        // A layer's shadow is the layer with " -shadow" appended to its name, and it is hidden the
        // same way.
        if (const Layer shadow = find_scene_layer(name + " -shadow")) {
            shadow->m_visible = false;
            shadow->disable();
            unbind_from_animations(shadow);
        }
    }

    for (const std::string& name : counted_values(state->find_child(done_tickets_node))) {
        // Unlike found items, a host name that is missing from the scene is not recorded.
        if (listed(m_revealed_ticket_hosts, name) || !find_scene_layer(name)) {
            continue;
        }
        m_revealed_ticket_hosts.push_back(name);
        // A host found before stays as silent as it was.
        if (m_sound_sources) {
            m_sound_sources->stop_host(name);
        }
    }

    if (const std::shared_ptr<base_game::Parameter> tickets = state->find_child(tickets_node)) {
        // used keeps one ticket layer from serving two hosts; a second host that names the same
        // layer is skipped.
        std::set<const base_game::MaskedControl*> used;
        const size_t n = saved_count(*tickets);
        for (size_t i = 0; i < n; ++i) {
            const std::shared_ptr<base_game::Parameter>& node = tickets->m_parameters[i];
            // A host that already holds a ticket is skipped, so a duplicate entry keeps the first
            // one.
            if (!node || m_tickets.count(node->m_value) != 0) {
                continue;
            }
            const std::shared_ptr<base_game::Parameter> name = node->find_child("name");
            const std::shared_ptr<base_game::Parameter> visible = node->find_child("visible");
            const Layer host = find_scene_layer(node->m_value);
            const Layer layer = name ? find_scene_layer(name->m_value) : nullptr;
            if (!host || !layer || host == layer || !used.insert(layer.get()).second) {
                continue;
            }
            const std::shared_ptr<Ticket> ticket = create_ticket(host, layer);
            // The last argument says whether this host was already revealed. It comes from the
            // list restored just above, so that list must be loaded before the tickets.
            register_ticket_host(node->m_value, ticket, listed(m_revealed_ticket_hosts, node->m_value));
            // Only the literal "true" restores visibility; any other value leaves the layer as
            // create_ticket left it.
            if (visible && visible->m_value == "true") {
                layer->m_visible = true;
                if (const std::shared_ptr<base_game::AnimationInstance> instance = find_animation(layer->m_name)) {
                    if (instance->m_animation && instance->m_animation->has_marker("default_end")) {
                        // A visible ticket jumps to its "default_end" marker when the animation
                        // has one, otherwise it keeps its current time. It is then posed there.
                        instance->m_time = instance->m_animation->marker_time("default_end");
                    }
                    instance->apply(-1.0f);
                }
            }
        }
    }

    if (const std::shared_ptr<base_game::Parameter> dependencies = state->find_child(tickets_deps_node)) {
        const size_t n = saved_count(*dependencies);
        for (size_t i = 0; i < n; ++i) {
            const std::shared_ptr<base_game::Parameter>& node = dependencies->m_parameters[i];
            // A null node or an unknown host skips the whole entry; unknown dependency names are
            // skipped one at a time.
            const auto ticket = node ? m_tickets.find(node->m_value) : m_tickets.end();
            if (ticket == m_tickets.end()) {
                continue;
            }
            for (const std::string& name : counted_values(node->find_child("deps"))) {
                const auto dependency = m_tickets.find(name);
                if (dependency != m_tickets.end()) {
                    ticket->second->m_dependencies.push_back(dependency->second.get());
                }
            }
        }
    }

    // Runs once the groups, found items and tickets have all been restored.
    on_group_finished(1);

    // A check counts only in the tickets phase, once.
    bool replayed = false;
    // The tickets phase means that no layer groups remain and the list has a "ticket" row. Because
    // m_checked is set on the first pass, a name saved twice counts only once.
    for (const std::string& name : counted_values(state->find_child(checked_tickets_node))) {
        const auto entry = m_tickets.find(name);
        if (entry == m_tickets.end() || entry->second->m_checked || !m_layer_groups.empty() ||
            !m_items_container->find_item("ticket")) {
            continue;
        }
        Ticket& ticket = *entry->second;
        ticket.m_checked = true;
        m_checked_tickets.push_back(name);
        // Every handler whose key occurs anywhere in the ticket layer's name is called, so one
        // ticket can fire several handlers.
        for (const auto& handler : ticket_handlers) {
            if (handler.second && ticket.m_ticket_layer->m_name.find(handler.first) != std::string::npos) {
                // The call runs on a local copy of the handler.
                const Handler call = handler.second;
                call(1);
            }
        }
        add_ticket_number(ticket);
        replayed = true;
    }
    // Saved between the last check and the dialog: nothing else would end it.
    if (replayed && !any_item_left()) {
        queue_completion();
    }

    if (const std::shared_ptr<base_game::Parameter> hinted = state->find_child(hinted_item_node)) {
        m_hinted_item = hinted->m_value;
        if (!m_hinted_item.empty()) {
            const std::string name = m_hinted_item;
            // The hint picture is rebuilt through a deferred action with zero delay instead of
            // during loading; it captures the name by value.
            add_deferred_action(std::make_shared<base_game::CallbackAction>([this, name] { restore_hint_picture(name); }),
                                0.0f);
        }
    }
}

} // namespace kq::ho_game
