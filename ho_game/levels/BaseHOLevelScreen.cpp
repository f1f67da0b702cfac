/*
 * Drives a hidden-object level in two stages. pick_items and add_layer_to_group turn scene layers
 * into clickable items, gathered into ordered groups. Only the first group is counted and enabled,
 * and once every listed item is found, on_group_finished runs the finished group's handler and
 * opens the next. When no group remains, the completion is queued; if create_tickets registered
 * tickets, a tickets phase starts first, in which each ticket is checked by a click once the
 * tickets named in its layer name are checked. mark_wrong_click queues wrong clicks and update
 * sounds them, with a counter that rises per click and decays over time.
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

KQ_TYPE_ID_DEFINE(BaseHOLevelScreen)

namespace {

// Every layer whose name contains this is a ticket; its host is named between '[' and ']'.
const char* const ticket_fragment = "ticket -";
const char* const help_tickets = "help_tickets";
// The wrong-click counter's whole part picks the sound; it falls 0.5 a second.
constexpr float wrong_click_cap = 5.999f;
constexpr float wrong_click_fall_per_second = 0.5f;
// A layer's hit rectangle shrinks by this much; "all" picks and tickets widen it again.
constexpr int32_t scene_hit_margin = -5;
constexpr int32_t wide_hit_margin = 5;

bool contains(const std::string& name, const std::string& part)
{
    return name.find(part) != std::string::npos;
}

// Rewinds and plays a check animation; a layer with none is left as it is.
void restart(const std::shared_ptr<base_game::AnimationInstance>& instance)
{
    if (instance) {
        instance->m_time = 0.0f;
        instance->m_is_playing = true;
    }
}

} // namespace

BaseHOLevelScreen::BaseHOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                                     const std::string& level_key, GameScreen* game_screen)
    : SimpleGameLevelScreen(context, level_name, level_key, game_screen, 0.0f)
{
    set_hint_enabled(true);
    set_hint_controls_enabled(true);
    // Loaded with the level, so the tickets phase finds it cached.
    base_game::get_level_desc(help_tickets);
    add_help_layout(help_tickets);
    // Built and dropped: the ticket numbers' font and the hint picture's
    // layout and textures are loaded while the level loads.
    std::make_shared<user_interface::TrueTypeTextControl>(context, "ticket_number", "impact", 24, 2);
    if (const std::shared_ptr<base_game::LevelDesc> picture = base_game::get_level_desc("kodak_picture")) {
        const base_game::LayeredControls preload(context, nullptr, *picture);
    }
}

BaseHOLevelScreen::~BaseHOLevelScreen()
{
    // Clearing these drops any callback that refers back to this screen before the screen is gone.
    if (m_panning_control) {
        m_panning_control->m_press = nullptr;
        m_panning_control->m_release = nullptr;
        m_panning_control->m_drag = nullptr;
    }
    m_sound_sources.reset();
    m_scroll_modifier.reset();
}

void BaseHOLevelScreen::update(float dt)
{
    SimpleGameLevelScreen::update(dt);
    // A wrong click queued during the frame sounds here, once, after the common update; a found
    // item or a checked ticket clears the flag first.
    if (m_wrong_click_pending) {
        m_wrong_click_pending = false;
        play_wrong_click_sound();
    }
    // Ambient sources update even while the screen is inactive; the scroll and the wrong-click
    // decay below do not.
    if (m_sound_sources) {
        m_sound_sources->update(dt);
    }
    if (!m_is_active) {
        return;
    }
    if (m_scroll_modifier) {
        // Held while it runs: a completion may drop it.
        const std::shared_ptr<base_game::MoveControlModifier> scroll = m_scroll_modifier;
        scroll->update(dt);
        // Cleared only if it is still the same move, so a scroll started during the step is kept.
        if (!scroll->m_is_active && m_scroll_modifier == scroll) {
            m_scroll_modifier.reset();
        }
    }
    // A counter of 3.0 is 2.0 two seconds later; it never goes below 0.
    m_wrong_click_counter = std::max(0.0f, m_wrong_click_counter - wrong_click_fall_per_second * dt);
}

void BaseHOLevelScreen::on_show_begin()
{
    SimpleGameLevelScreen::on_show_begin();
    // Ambient sound fades in as the level slides in, and fades out in on_hide_begin.
    if (m_sound_sources) {
        m_sound_sources->fade_to(1.0f);
    }
}

void BaseHOLevelScreen::on_hide_begin()
{
    SimpleGameLevelScreen::on_hide_begin();
    if (m_sound_sources) {
        m_sound_sources->fade_to(0.0f);
    }
}

// A hook for kinds that act when the tickets phase starts; restoring is passed through from
// on_group_finished.
void BaseHOLevelScreen::on_tickets_phase(int /*restoring*/) {}

void BaseHOLevelScreen::play_wrong_click_sound()
{
    // The counter's whole part picks one of error_0.ogg to error_5.ogg: a first wrong click plays
    // error_0, and each quick repeat climbs by one.
    const int32_t n = int32_t(m_wrong_click_counter);
    base_game::play_sound(base_game::effects_volume(), "error_" + std::to_string(n) + ".ogg");
    m_wrong_click_counter += 1.0f;
    // Capped just under 6 so the sound stays at error_5: after the sixth quick wrong click the
    // counter is 5.999 rather than 6.
    if (m_wrong_click_counter >= 6.0f) {
        m_wrong_click_counter = wrong_click_cap;
    }
}

void BaseHOLevelScreen::mark_wrong_click()
{
    // The click is only queued and sounds in the next update; a found item handled later in the
    // same frame cancels it.
    m_wrong_click_pending = true;
}

// Scene layers and items.

void BaseHOLevelScreen::set_scene_layers(const std::shared_ptr<base_game::LayeredControls>& layers)
{
    m_scene_layers = layers;
    if (!layers) {
        return;
    }
    for (const Layer& layer : layers->items()) {
        // Every layer starts with a shrunken hit rectangle; pick_items with a negative count and
        // the tickets phase widen them.
        layer->m_hit_margin = scene_hit_margin;
    }
}

BaseHOLevelScreen::Layer BaseHOLevelScreen::find_scene_layer(const std::string& name) const
{
    // Null when no scene is set or no layer has that name.
    return m_scene_layers ? m_scene_layers->find(name) : nullptr;
}

bool BaseHOLevelScreen::is_item_layer(const std::string& name) const
{
    // Shadows are never items themselves; add_layer_to_group attaches each to its item layer.
    if (contains(name, "-shadow")) {
        return false;
    }
    // A non-empty include list wins: a name must contain one of its fragments, and the exclude
    // list is then ignored.
    if (!include_fragments.empty()) {
        return std::any_of(include_fragments.begin(), include_fragments.end(),
                           [&](const std::string& fragment) { return contains(name, fragment); });
    }
    return std::none_of(exclude_fragments.begin(), exclude_fragments.end(),
                        [&](const std::string& fragment) { return contains(name, fragment); });
}

void BaseHOLevelScreen::pick_items(int32_t count)
{
    static const std::vector<Layer> no_layers;
    const std::vector<Layer>& layers = m_scene_layers ? m_scene_layers->items() : no_layers;
    // A negative count takes every eligible layer and widens their hit rectangles.
    if (count < 0) {
        for (const Layer& layer : layers) {
            layer->m_hit_margin = wide_hit_margin;
        }
    }
    // Each call opens a new group named "default", so the layers of a second call form a later
    // group that waits for the first.
    add_layer_group("default");

    const size_t n = layers.size();
    std::vector<bool> chosen(n, false);
    std::vector<size_t> order;
    const auto eligible = [&](size_t index) {
        return !chosen[index] && is_item_layer(layers[index]->m_name) && layers[index]->m_visible;
    };
    // Accepting one layer also takes every other item layer with the same item name, visible or
    // not, and each layer adds one to the counter.
    const auto accept = [&](size_t index, int32_t& counter) {
        chosen[index] = true;
        order.push_back(index);
        const std::string item = item_name(layers[index]->m_name);
        for (size_t j = 0; j < n; ++j) {
            if (!chosen[j] && item_name(layers[j]->m_name) == item && is_item_layer(layers[j]->m_name)) {
                chosen[j] = true;
                order.push_back(j);
                ++counter;
            }
        }
        ++counter;
    };

    // The counter counts layers, not items, and may pass count: with count 3, taking a one-layer
    // item and then a three-layer item ends at 4.
    int32_t counter = 0;
    if (count < 0) {
        for (size_t index = 0; index < n; ++index) {
            if (eligible(index)) {
                accept(index, counter);
            }
        }
    } else {
        while (counter < count) {
            // Fewer eligible layers than asked for (or none) end the draws.
            bool any = false;
            for (size_t index = 0; index < n && !any; ++index) {
                any = eligible(index);
            }
            if (!any) {
                break;
            }
            // An ineligible draw is retried; the scan above has shown that an eligible index
            // exists.
            const size_t index = size_t(crand()) % n;
            if (eligible(index)) {
                accept(index, counter);
            }
        }
    }
    // Layers join the group in the order they were taken, siblings right after the layer that
    // brought them in.
    for (size_t index : order) {
        add_layer_to_group(layers[index]);
    }
}

void BaseHOLevelScreen::add_layer_group(const std::string& name)
{
    m_layer_groups.push_back(LayerGroup{name, {}});
}

std::shared_ptr<HOItem> BaseHOLevelScreen::find_or_add_item(const Layer& layer, bool visible, bool tool)
{
    const std::string name = item_name(layer->m_name);
    // An existing row of the same item name is returned unchanged, whatever visible and tool say.
    if (const auto listed = std::dynamic_pointer_cast<HOItem>(m_items_container->find_item(name))) {
        return listed;
    }
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // A new row takes the panning control's position and size, or zeros without one.
    if (m_panning_control) {
        x = m_panning_control->local_transform().e41;
        y = m_panning_control->local_transform().e42;
        width = m_panning_control->m_width;
        height = m_panning_control->m_height;
    }
    auto item = std::make_shared<HOItem>(context(), width, height, name, "", x, y);
    if (!visible) {
        item->m_visible = false;
    }
    if (tool) {
        item->make_tool();
    }
    m_items_container->add_item(item);
    return item;
}

void BaseHOLevelScreen::count_layer(const std::shared_ptr<HOItem>& item, const Layer& layer)
{
    // Counting a layer is how a group's layers become what any_item_left waits for.
    ++item->m_remaining_count;
    item->add_layer(layer);
    item->update_text();
    m_items_container->update_count_label();
}

void BaseHOLevelScreen::bind_item_check(const Layer& layer, const std::string& animation)
{
    // The check animation is bound as "item" and hides the layer when it finishes.
    auto instance = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation(animation));
    instance->bind("item", layer);
    instance->m_channels = 16;
    // The layer owns the instance: a plain pointer keeps it from owning itself.
    base_game::MaskedControl* hidden = layer.get();
    instance->m_on_finished = [hidden] { hide_layer(*hidden); };
    layer->m_animation = instance;
}

void BaseHOLevelScreen::add_layer_to_group(const Layer& layer)
{
    if (!layer) {
        return;
    }
    // A layer added before any group exists starts the default group.
    if (m_layer_groups.empty()) {
        add_layer_group("default");
    }
    m_layer_groups.back().m_layers.push_back(layer);
    // Only layers of the first group are counted now, as rows shown when m_show_item_rows is set;
    // later groups are counted by on_group_finished when they open.
    if (m_layer_groups.size() < 2) {
        count_layer(find_or_add_item(layer, m_show_item_rows, false), layer);
    } else {
        // Clickable once its group is played.
        layer->disable();
    }
    bind_item_check(layer, "item_check");
    // A weak pointer in the layer's own click keeps the layer from owning itself.
    const std::weak_ptr<base_game::MaskedControl> clicked = layer;
    layer->m_click = [this, clicked] {
        if (const Layer found = clicked.lock()) {
            on_item_layer_clicked(found);
        }
    };
    // The layer's shadow, named with " -shadow", gets its own check animation and takes no clicks.
    if (const Layer shadow = find_scene_layer(layer->m_name + " -shadow")) {
        bind_item_check(shadow, "shadow_check");
        shadow->disable();
    }
}

void BaseHOLevelScreen::hide_layer(user_interface::BaseControl& control)
{
    control.m_visible = false;
}

void BaseHOLevelScreen::remove_from_current_group(const base_game::MaskedControl* layer)
{
    if (m_layer_groups.empty()) {
        return;
    }
    // Only the first group is searched, as that is the one on_group_finished is playing.
    std::vector<Layer>& layers = m_layer_groups.front().m_layers;
    layers.erase(std::remove_if(layers.begin(), layers.end(), [&](const Layer& l) { return l.get() == layer; }),
                 layers.end());
}

void BaseHOLevelScreen::on_item_layer_clicked(const Layer& layer)
{
    // Clicks are ignored while m_click_valid is off.
    if (!m_click_valid || !layer) {
        return;
    }
    const std::string name = item_name(layer->m_name);
    // With rows shown, only an item whose row is visible can be found; otherwise any row of that
    // name counts. A layer with no such row does nothing.
    const std::shared_ptr<BaseItem> item =
        m_show_item_rows ? m_items_container->find_visible_item(name) : m_items_container->find_item(name);
    if (!item) {
        return;
    }
    // A hit resets the wrong-click counter and cancels a wrong click queued this frame.
    m_wrong_click_counter = 0.0f;
    m_wrong_click_pending = false;
    if (m_sound_sources) {
        m_sound_sources->stop_host(layer->m_name);
    }
    m_items_container->on_item_found(layer, item);
    // An ordinary item is done for good; a ticket host instead reveals its ticket and loses its
    // click, staying in view.
    if (m_tickets.find(layer->m_name) == m_tickets.end()) {
        m_found_item_layers.push_back(layer->m_name);
        layer->disable();
        restart(layer->m_animation);
        // Gone for good: a move still playing or posed later must not show it again.
        unbind_from_animations(layer);
        if (const Layer shadow = find_scene_layer(layer->m_name + " -shadow")) {
            shadow->disable();
            restart(shadow->m_animation);
            unbind_from_animations(shadow);
        }
    } else {
        reveal_ticket(layer->m_name);
        layer->m_click = nullptr;
        m_revealed_ticket_hosts.push_back(layer->m_name);
    }
    // A found host stays visible, but it is found: kept in its group it
    // would keep the group open and be listed again when the group starts.
    remove_from_current_group(layer.get());
    // Always called; it returns at once while any item is left.
    on_group_finished(0);
}

bool BaseHOLevelScreen::any_item_left() const
{
    // True while any row, shown or hidden, still has something left to find.
    return std::any_of(m_items_container->m_items.begin(), m_items_container->m_items.end(),
                       [](const std::shared_ptr<BaseItem>& item) { return item->m_remaining_count > 0; });
}

void BaseHOLevelScreen::queue_completion()
{
    // Reached from on_group_finished when no group and no ticket is left, and from check_ticket
    // when the last ticket is checked.
    set_hint_enabled(false);
    set_hint_controls_enabled(false);
    add_action(std::make_shared<base_game::CallbackAction>([this] { show_level_complete(); }), completion_delay);
}

void BaseHOLevelScreen::on_group_finished(int restoring)
{
    // A group that is empty when it becomes current ends at once, so a
    // scene's extra group that matched no layer cannot stop the level.
    while (!any_item_left()) {
        // The handler is looked up by the group's name and copied before the call; it may change
        // the groups, so the front is erased only if one is still there.
        if (!m_layer_groups.empty() && m_layer_groups.front().m_layers.empty()) {
            const auto handler = group_finished_handlers.find(m_layer_groups.front().m_name);
            if (handler != group_finished_handlers.end() && handler->second) {
                const Handler call = handler->second;
                call(restoring);
            }
            if (!m_layer_groups.empty()) {
                m_layer_groups.erase(m_layer_groups.begin());
            }
        }
        // With every group done, the tickets phase starts if there are tickets; otherwise the
        // level completes.
        if (m_layer_groups.empty()) {
            if (!m_tickets.empty()) {
                start_tickets_phase(restoring);
            } else {
                queue_completion();
            }
            return;
        }
        // The next group opens: its layers are counted as visible rows, as tools when their name
        // holds " -t", and enabled. After the last default layer is found, for example, that group
        // empties, its handler runs, it is erased, and a following group of two layers gives two
        // counts and returns.
        const std::vector<Layer> layers = m_layer_groups.front().m_layers;
        for (const Layer& layer : layers) {
            count_layer(find_or_add_item(layer, true, contains(layer->m_name, " -t")), layer);
            layer->m_enabled = true;
        }
        // An empty group loops back and is ended at once by the branch above.
        if (!layers.empty()) {
            return;
        }
    }
}

// Tickets.

void BaseHOLevelScreen::hide_ticket_layers()
{
    if (!m_scene_layers) {
        return;
    }
    for (const Layer& layer : m_scene_layers->items()) {
        if (contains(layer->m_name, ticket_fragment)) {
            layer->m_visible = false;
        }
    }
}

void BaseHOLevelScreen::create_tickets()
{
    if (!m_scene_layers) {
        return;
    }
    // A copy of the layer list is walked while tickets are moved under their hosts.
    const std::vector<Layer> layers = m_scene_layers->items();
    for (const Layer& layer : layers) {
        const std::string& name = layer->m_name;
        if (!contains(name, ticket_fragment)) {
            continue;
        }
        std::string host_name = name;
        // The host is named between '[' and ']', or up to the end when ']' is missing: "ticket -3
        // [vase -t]" has the host "vase -t". Without '[', the host name is the ticket's own name,
        // which is rejected below.
        const size_t open = name.find('[');
        if (open != std::string::npos) {
            const size_t close = name.find(']', open + 1);
            host_name = name.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        }
        const Layer host = find_scene_layer(host_name);
        if (!host || host == layer) {
            // A ticket nobody can reach would keep the level from ending.
            layer->m_visible = false;
            layer->disable();
            continue;
        }
        // Every ticket is registered before dependencies are resolved, so an id can point at a
        // ticket found later in the list.
        register_ticket_host(host_name, create_ticket(host, layer), false);
    }
    resolve_ticket_dependencies();
}

std::shared_ptr<Ticket> BaseHOLevelScreen::create_ticket(const Layer& host_layer, const Layer& ticket_layer)
{
    auto ticket = std::make_shared<Ticket>();
    // Named after its host, the name m_checked_tickets records.
    ticket->m_name = host_layer->m_name;
    ticket->m_ticket_layer = ticket_layer;

    auto instance = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation("ticket"));
    instance->bind("control", ticket_layer);
    instance->m_channels = 16;
    instance->apply(-1.0f);
    // Registered under the ticket layer's name, where reveal_ticket finds it.
    add_animation(ticket_layer->m_name, instance);

    ticket_layer->m_visible = false;
    // Clipping is off on both, so the ticket can show outside its host's bounds.
    ticket_layer->m_clip_children = false;
    host_layer->m_clip_children = false;

    // Under its host, where it was on the screen.
    const user_interface::BaseControl::Matrix local = user_interface::BaseControl::Matrix::multiply(
        ticket_layer->world_transform(), host_layer->world_transform().inverse());
    // Multiplying by the inverse of the host's world transform keeps the ticket's screen position
    // once it is a child of the host.
    ticket_layer->remove_from_parent();
    ticket_layer->set_transform(local);
    host_layer->add_child(ticket_layer);
    return ticket;
}

void BaseHOLevelScreen::register_ticket_host(const std::string& host_name, const std::shared_ptr<Ticket>& ticket,
                                             bool revealed)
{
    // A second ticket on one host replaces the first; the host is an item once.
    const bool known_host = m_tickets.find(host_name) != m_tickets.end();
    m_tickets[host_name] = ticket;
    // Only a new, unrevealed host whose name holds " -t" becomes a clickable tool item here.
    if (revealed || known_host || !contains(host_name, " -t")) {
        return;
    }
    const Layer host = find_scene_layer(host_name);
    if (!host) {
        return;
    }
    bind_item_check(host, "item_check");
    const std::weak_ptr<base_game::MaskedControl> clicked = host;
    host->m_click = [this, clicked] {
        if (const Layer found = clicked.lock()) {
            on_item_layer_clicked(found);
        }
    };
    // Counted as a visible tool row, so it must be found before the groups can end.
    count_layer(find_or_add_item(host, true, true), host);
}

void BaseHOLevelScreen::resolve_ticket_dependencies()
{
    // The id is the text after the first hyphen, up to the first blank.
    const auto after_first_hyphen = [](const std::string& name) {
        const size_t hyphen = name.find('-');
        return hyphen == std::string::npos ? std::string() : name.substr(hyphen + 1);
    };
    // Maps ids to tickets; two tickets with one id leave only the one whose host name sorts last.
    std::map<std::string, Ticket*> by_id;
    for (const auto& entry : m_tickets) {
        const std::string rest = after_first_hyphen(entry.second->m_ticket_layer->m_name);
        by_id[rest.substr(0, rest.find(' '))] = entry.second.get();
    }
    for (const auto& entry : m_tickets) {
        Ticket& ticket = *entry.second;
        ticket.m_dependencies.clear();
        // For example, "ticket -3 -1 -2 [vase]" has the id 3; cutting at " [" leaves "3 -1 -2",
        // and the loop reads the ids 1 and 2, so ticket 3 waits for tickets 1 and 2. "ticket -3
        // [vase]" has no further hyphen and no dependencies.
        std::string rest = after_first_hyphen(ticket.m_ticket_layer->m_name);
        const size_t host = rest.find(" [");
        if (rest.size() >= 2 && host != std::string::npos) {
            rest.erase(host);
        }
        const size_t hyphen = rest.find('-');
        if (hyphen == std::string::npos) {
            continue;
        }
        rest.erase(0, hyphen);
        while (!rest.empty()) {
            // Each pass drops the leading hyphen, then takes the text up to the next blank as one
            // id.
            rest.erase(0, 1);
            const size_t blank = rest.find(' ');
            const std::string id = rest.substr(0, blank);
            rest.erase(0, blank == std::string::npos ? rest.size() : blank + 1);
            // An id that names no ticket is a data error; waiting for it would never end.
            const auto dependency = by_id.find(id);
            if (dependency != by_id.end()) {
                ticket.m_dependencies.push_back(dependency->second);
            }
        }
    }
}

void BaseHOLevelScreen::reveal_ticket(const std::string& host_name)
{
    const auto found = m_tickets.find(host_name);
    if (found == m_tickets.end()) {
        return;
    }
    const Layer& layer = found->second->m_ticket_layer;
    layer->m_visible = true;
    // A ticket whose animation is missing is only made visible.
    if (const std::shared_ptr<base_game::AnimationInstance> instance = find_animation(layer->m_name)) {
        instance->m_stop_time = -1.0f;
        instance->m_is_playing = true;
    }
}

std::string BaseHOLevelScreen::ticket_layer_name(const std::string& host_name) const
{
    const auto found = m_tickets.find(host_name);
    // Empty for a host with no ticket.
    return found == m_tickets.end() ? std::string() : found->second->m_ticket_layer->m_name;
}

void BaseHOLevelScreen::start_tickets_phase(int restoring)
{
    // The hook runs before anything of the phase is set up.
    on_tickets_phase(restoring);
    create_help_panel(help_tickets, 0);
    // One hidden row tagged "mark" counts every ticket; add_ticket_number reports each checked
    // ticket against it.
    auto marks = std::make_shared<HOItem>(context(), 0.0f, 0.0f, "ticket", "", 0.0f, 0.0f);
    marks->m_tag = "mark";
    marks->m_visible = false;
    m_items_container->add_item(marks);
    for (const auto& entry : m_tickets) {
        const std::shared_ptr<Ticket>& ticket = entry.second;
        const Layer& layer = ticket->m_ticket_layer;
        layer->m_hit_margin = wide_hit_margin;
        Ticket* checked = ticket.get();
        layer->m_click = [this, checked] { check_ticket(*checked); };
        if (user_interface::BaseControl* host = layer->parent()) {
            host->m_catch_all = true;
            host->m_enabled = true;
        }
        // Only the scene's own script shows the statue's ticket.
        if (entry.first != "particle_statue" && !layer->m_visible) {
            reveal_ticket(entry.first);
        }
        // Every ticket becomes clickable and counted, shown or not.
        layer->m_enabled = true;
        count_layer(marks, layer);
    }
    // The view scrolls to the centre of the host that sorts first by name; a host at (400, 100)
    // sized 200 by 80 gives the point (500, 140).
    if (!m_tickets.empty()) {
        if (const user_interface::BaseControl* host = m_tickets.begin()->second->m_ticket_layer->parent()) {
            scroll_to(Point(host->local_transform().e41 + host->m_width / 2.0f,
                            host->local_transform().e42 + host->m_height / 2.0f));
        }
    }
}

void BaseHOLevelScreen::check_ticket(Ticket& ticket)
{
    // A ticket whose dependencies are not all checked ignores the click: no sound and no wrong
    // click.
    for (const Ticket* dependency : ticket.m_dependencies) {
        if (!dependency->m_checked) {
            return;
        }
    }
    ticket.m_checked = true;
    base_game::play_sound(base_game::effects_volume(), "ticket_mark.wav");
    m_checked_tickets.push_back(ticket.m_name);
    const std::string& layer_name = ticket.m_ticket_layer->m_name;
    // Every handler whose key appears in the ticket layer's name runs, with 0 for restoring.
    for (const auto& entry : ticket_handlers) {
        if (entry.second && contains(layer_name, entry.first)) {
            const Handler call = entry.second;
            call(0);
        }
    }
    // The number and the mark's credit come before the completion check, so checking the last
    // ticket can end the level.
    add_ticket_number(ticket);
    m_wrong_click_counter = 0.0f;
    m_wrong_click_pending = false;
    if (!any_item_left()) {
        queue_completion();
    }
}

void BaseHOLevelScreen::add_ticket_number(Ticket& ticket)
{
    auto label = std::make_shared<user_interface::TrueTypeTextControl>(context(), "ticket_number", "impact", 24, 2);
    label->alignment = user_interface::ta_horizontal_centre | user_interface::ta_vertical_centre;
    label->m_color = user_interface::BaseControl::Color(0, 0, 0, 1);
    label->set_pixel_position(8.0f, 3.0f);
    label->set_size(15.0f, 45.0f);
    // Numbers count up from 1 in checking order across the phase.
    ++m_ticket_counter;
    label->text = std::to_wstring(m_ticket_counter);
    const Layer& layer = ticket.m_ticket_layer;
    layer->add_child(label);
    // Disabled so the same ticket cannot be checked twice.
    layer->disable();
    if (const std::shared_ptr<BaseItem> marks = m_items_container->find_item("ticket")) {
        m_items_container->on_item_found(layer, marks);
    }
}

} // namespace kq::ho_game
