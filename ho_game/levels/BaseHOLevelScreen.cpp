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

const char* const ticket_fragment = "ticket -";
const char* const help_tickets = "help_tickets";
const char* const hint_picture = "kodak_picture";
// The wrong-click counter's whole part picks the sound; it falls 0.5 a second.
constexpr float wrong_click_cap = 5.999f;
constexpr float wrong_click_fall_per_second = 0.5f;
// A layer's hit rectangle shrinks by this much; "all" picks and tickets widen it again.
constexpr int32_t scene_hit_margin = -5;
constexpr int32_t wide_hit_margin = 5;
// Beyond this many pixels (squared) from the press, a press is a drag.
constexpr float drag_distance_squared = 225.0f;
constexpr float scroll_seconds_per_pixel = 0.0045f;

bool contains(const std::string& name, const std::string& part)
{
    return name.find(part) != std::string::npos;
}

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
    if (m_wrong_click_pending) {
        m_wrong_click_pending = false;
        play_wrong_click_sound();
    }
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
        if (!scroll->m_is_active && m_scroll_modifier == scroll) {
            m_scroll_modifier.reset();
        }
    }
    m_wrong_click_counter = std::max(0.0f, m_wrong_click_counter - wrong_click_fall_per_second * dt);
}

void BaseHOLevelScreen::on_show_begin()
{
    SimpleGameLevelScreen::on_show_begin();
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

void BaseHOLevelScreen::on_tickets_phase(int /*restoring*/) {}

void BaseHOLevelScreen::play_wrong_click_sound()
{
    const int32_t n = int32_t(m_wrong_click_counter);
    base_game::play_sound(base_game::effects_volume(), "error_" + std::to_string(n) + ".ogg");
    m_wrong_click_counter += 1.0f;
    if (m_wrong_click_counter >= 6.0f) {
        m_wrong_click_counter = wrong_click_cap;
    }
}

void BaseHOLevelScreen::mark_wrong_click()
{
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
        layer->m_hit_margin = scene_hit_margin;
    }
}

BaseHOLevelScreen::Layer BaseHOLevelScreen::find_scene_layer(const std::string& name) const
{
    return m_scene_layers ? m_scene_layers->find(name) : nullptr;
}

bool BaseHOLevelScreen::is_item_layer(const std::string& name) const
{
    if (contains(name, "-shadow")) {
        return false;
    }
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
    if (count < 0) {
        for (const Layer& layer : layers) {
            layer->m_hit_margin = wide_hit_margin;
        }
    }
    add_layer_group("default");

    const size_t n = layers.size();
    std::vector<bool> chosen(n, false);
    std::vector<size_t> order;
    const auto eligible = [&](size_t index) {
        return !chosen[index] && is_item_layer(layers[index]->m_name) && layers[index]->m_visible;
    };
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
            const size_t index = size_t(crand()) % n;
            if (eligible(index)) {
                accept(index, counter);
            }
        }
    }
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
    if (const auto listed = std::dynamic_pointer_cast<HOItem>(m_items_container->find_item(name))) {
        return listed;
    }
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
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
    ++item->m_remaining_count;
    item->add_layer(layer);
    item->update_text();
    m_items_container->update_count_label();
}

void BaseHOLevelScreen::bind_item_check(const Layer& layer, const std::string& animation)
{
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
    if (m_layer_groups.empty()) {
        add_layer_group("default");
    }
    m_layer_groups.back().m_layers.push_back(layer);
    if (m_layer_groups.size() < 2) {
        count_layer(find_or_add_item(layer, m_show_item_rows, false), layer);
    } else {
        // Clickable once its group is played.
        layer->disable();
    }
    bind_item_check(layer, "item_check");
    const std::weak_ptr<base_game::MaskedControl> clicked = layer;
    layer->m_click = [this, clicked] {
        if (const Layer found = clicked.lock()) {
            on_item_layer_clicked(found);
        }
    };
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
    std::vector<Layer>& layers = m_layer_groups.front().m_layers;
    layers.erase(std::remove_if(layers.begin(), layers.end(), [&](const Layer& l) { return l.get() == layer; }),
                 layers.end());
}

void BaseHOLevelScreen::on_item_layer_clicked(const Layer& layer)
{
    if (!m_click_valid || !layer) {
        return;
    }
    const std::string name = item_name(layer->m_name);
    const std::shared_ptr<BaseItem> item =
        m_show_item_rows ? m_items_container->find_visible_item(name) : m_items_container->find_item(name);
    if (!item) {
        return;
    }
    m_wrong_click_counter = 0.0f;
    m_wrong_click_pending = false;
    if (m_sound_sources) {
        m_sound_sources->stop_host(layer->m_name);
    }
    m_items_container->on_item_found(layer, item);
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
    on_group_finished(0);
}

bool BaseHOLevelScreen::any_item_left() const
{
    return std::any_of(m_items_container->m_items.begin(), m_items_container->m_items.end(),
                       [](const std::shared_ptr<BaseItem>& item) { return item->m_remaining_count > 0; });
}

void BaseHOLevelScreen::queue_completion()
{
    set_hint_enabled(false);
    set_hint_controls_enabled(false);
    add_action(std::make_shared<base_game::CallbackAction>([this] { show_level_complete(); }), completion_delay);
}

void BaseHOLevelScreen::on_group_finished(int restoring)
{
    // A group that is empty when it becomes current ends at once, so a
    // scene's extra group that matched no layer cannot stop the level.
    while (!any_item_left()) {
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
        if (m_layer_groups.empty()) {
            if (!m_tickets.empty()) {
                start_tickets_phase(restoring);
            } else {
                queue_completion();
            }
            return;
        }
        const std::vector<Layer> layers = m_layer_groups.front().m_layers;
        for (const Layer& layer : layers) {
            count_layer(find_or_add_item(layer, true, contains(layer->m_name, " -t")), layer);
            layer->m_enabled = true;
        }
        if (!layers.empty()) {
            return;
        }
    }
}

// Panning.

void BaseHOLevelScreen::create_panning_control(const Point& position, const Point& size,
                                               const std::shared_ptr<user_interface::BaseControl>& plane)
{
    m_panning_control = std::make_shared<HOLevelPanningControl>("panning control", context());
    m_panning_control->set_position(position.x, position.y);
    m_panning_control->set_size(size.x, size.y);
    m_panning_control->m_press = [this](const Point& point) { on_pan_press(point); };
    m_panning_control->m_release = [this](const Point& point) { on_pan_release(point); };
    m_panning_control->m_drag = [this](const Point& point, const Point& displacement) { pan_by(point, displacement); };
    m_panning_control->m_pass_through = true;
    m_scene_plane = plane;
    add_child(m_panning_control);
    m_scrollable->m_visible = true;
    m_sound_sources = std::make_shared<SoundSourcesContainer>(plane);
}

float BaseHOLevelScreen::clamp_to_view(float value, float view, float view_size, float plane_size)
{
    const float low = view + view_size - plane_size;
    if (value < low) {
        return low;
    }
    if (value > view) {
        return view;
    }
    return value;
}

void BaseHOLevelScreen::pan_by(const Point& point, const Point& displacement)
{
    if (m_scene_plane && m_panning_control) {
        const HOLevelPanningControl& view = *m_panning_control;
        const float x = clamp_to_view(m_scene_plane->local_transform().e41 + displacement.x,
                                      view.local_transform().e41, view.m_width, m_scene_plane->m_width);
        const float y = clamp_to_view(m_scene_plane->local_transform().e42 + displacement.y,
                                      view.local_transform().e42, view.m_height, m_scene_plane->m_height);
        m_scene_plane->set_position(x, y);
    }
    const float dx = point.x - m_press_point.x;
    const float dy = point.y - m_press_point.y;
    if (dx * dx + dy * dy > drag_distance_squared) {
        m_click_valid = false;
    }
}

void BaseHOLevelScreen::on_pan_press(const Point& point)
{
    m_scroll_modifier.reset();
    m_press_point = point;
    m_click_valid = true;
}

void BaseHOLevelScreen::on_pan_release(const Point& /*point*/)
{
    if (m_click_valid) {
        m_wrong_click_pending = true;
    }
}

void BaseHOLevelScreen::scroll_to(const Point& point)
{
    if (!m_panning_control || !m_scene_plane) {
        return;
    }
    m_scroll_modifier.reset();
    const HOLevelPanningControl& view = *m_panning_control;
    const float view_x = view.local_transform().e41;
    const float view_y = view.local_transform().e42;
    const float x = clamp_to_view(view_x - point.x + view.m_width / 2.0f, view_x, view.m_width, m_scene_plane->m_width);
    const float y =
        clamp_to_view(view_y - point.y + view.m_height / 2.0f, view_y, view.m_height, m_scene_plane->m_height);
    const float dx = x - m_scene_plane->local_transform().e41;
    const float dy = y - m_scene_plane->local_transform().e42;
    const float squared = dx * dx + dy * dy;
    if (squared > 0.0001f) {
        m_scroll_modifier = std::make_shared<base_game::MoveControlModifier>(
            m_scene_plane.get(), Point(x, y), nullptr, std::sqrt(squared) * scroll_seconds_per_pixel);
    }
}

// Ambient sounds.

void BaseHOLevelScreen::add_sound_source(const mathematics::Vector3<float>& position,
                                         const std::vector<std::shared_ptr<sound_system::BaseSound3D>>& sounds,
                                         const std::string& host_name, float min_distance, float max_distance,
                                         float min_pause, float max_pause)
{
    if (!m_sound_sources) {
        return;
    }
    const Layer host = host_name.empty() ? nullptr : find_scene_layer(host_name);
    m_sound_sources->m_sources.push_back(
        std::make_shared<SoundSource>(position, sounds, host, min_distance, max_distance, min_pause, max_pause));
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
    const std::vector<Layer> layers = m_scene_layers->items();
    for (const Layer& layer : layers) {
        const std::string& name = layer->m_name;
        if (!contains(name, ticket_fragment)) {
            continue;
        }
        std::string host_name = name;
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
        register_ticket_host(host_name, create_ticket(host, layer), false);
    }
    resolve_ticket_dependencies();
}

std::shared_ptr<Ticket> BaseHOLevelScreen::create_ticket(const Layer& host_layer, const Layer& ticket_layer)
{
    auto ticket = std::make_shared<Ticket>();
    ticket->m_name = host_layer->m_name;
    ticket->m_ticket_layer = ticket_layer;

    auto instance = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation("ticket"));
    instance->bind("control", ticket_layer);
    instance->m_channels = 16;
    instance->apply(-1.0f);
    add_animation(ticket_layer->m_name, instance);

    ticket_layer->m_visible = false;
    ticket_layer->m_clip_children = false;
    host_layer->m_clip_children = false;

    // Under its host, where it was on the screen.
    const user_interface::BaseControl::Matrix local = user_interface::BaseControl::Matrix::multiply(
        ticket_layer->world_transform(), host_layer->world_transform().inverse());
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
    count_layer(find_or_add_item(host, true, true), host);
}

void BaseHOLevelScreen::resolve_ticket_dependencies()
{
    const auto after_first_hyphen = [](const std::string& name) {
        const size_t hyphen = name.find('-');
        return hyphen == std::string::npos ? std::string() : name.substr(hyphen + 1);
    };
    std::map<std::string, Ticket*> by_id;
    for (const auto& entry : m_tickets) {
        const std::string rest = after_first_hyphen(entry.second->m_ticket_layer->m_name);
        by_id[rest.substr(0, rest.find(' '))] = entry.second.get();
    }
    for (const auto& entry : m_tickets) {
        Ticket& ticket = *entry.second;
        ticket.m_dependencies.clear();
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
    if (const std::shared_ptr<base_game::AnimationInstance> instance = find_animation(layer->m_name)) {
        instance->m_stop_time = -1.0f;
        instance->m_is_playing = true;
    }
}

std::string BaseHOLevelScreen::ticket_layer_name(const std::string& host_name) const
{
    const auto found = m_tickets.find(host_name);
    return found == m_tickets.end() ? std::string() : found->second->m_ticket_layer->m_name;
}

void BaseHOLevelScreen::start_tickets_phase(int restoring)
{
    on_tickets_phase(restoring);
    create_help_panel(help_tickets, 0);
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
        layer->m_enabled = true;
        count_layer(marks, layer);
    }
    if (!m_tickets.empty()) {
        if (const user_interface::BaseControl* host = m_tickets.begin()->second->m_ticket_layer->parent()) {
            scroll_to(Point(host->local_transform().e41 + host->m_width / 2.0f,
                            host->local_transform().e42 + host->m_height / 2.0f));
        }
    }
}

void BaseHOLevelScreen::check_ticket(Ticket& ticket)
{
    for (const Ticket* dependency : ticket.m_dependencies) {
        if (!dependency->m_checked) {
            return;
        }
    }
    ticket.m_checked = true;
    base_game::play_sound(base_game::effects_volume(), "ticket_mark.wav");
    m_checked_tickets.push_back(ticket.m_name);
    const std::string& layer_name = ticket.m_ticket_layer->m_name;
    for (const auto& entry : ticket_handlers) {
        if (entry.second && contains(layer_name, entry.first)) {
            const Handler call = entry.second;
            call(0);
        }
    }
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
    ++m_ticket_counter;
    label->text = std::to_wstring(m_ticket_counter);
    const Layer& layer = ticket.m_ticket_layer;
    layer->add_child(label);
    layer->disable();
    if (const std::shared_ptr<BaseItem> marks = m_items_container->find_item("ticket")) {
        m_items_container->on_item_found(layer, marks);
    }
}

// The hint.

void BaseHOLevelScreen::scroll_to_layer(const user_interface::BaseControl& layer)
{
    scroll_to(Point(layer.local_transform().e41 + layer.m_width / 2.0f,
                    layer.local_transform().e42 + layer.m_height / 2.0f));
}

bool BaseHOLevelScreen::is_findable(const Layer& layer) const
{
    const std::shared_ptr<BaseItem> item = m_show_item_rows ? m_items_container->find_visible_item(item_name(layer->m_name))
                                                            : m_items_container->find_item(item_name(layer->m_name));
    return item && item->m_remaining_count > 0;
}

bool BaseHOLevelScreen::show_hint()
{
    m_click_valid = true;
    if (!m_hint_allowed) {
        return false;
    }
    if (m_layer_groups.empty()) {
        return !m_tickets.empty() && hint_ticket();
    }
    std::vector<Layer> candidates;
    for (const Layer& layer : m_layer_groups.front().m_layers) {
        if (is_findable(layer)) {
            candidates.push_back(layer);
        }
    }
    if (candidates.empty()) {
        // Only hosts not found yet whose row still counts: a found host is
        // still listed while its row leaves, and cannot be found twice.
        std::vector<Layer> hosts;
        for (const auto& entry : m_tickets) {
            const Layer host = find_scene_layer(entry.first);
            if (host && is_findable(host) &&
                std::find(m_revealed_ticket_hosts.begin(), m_revealed_ticket_hosts.end(), entry.first) ==
                    m_revealed_ticket_hosts.end()) {
                hosts.push_back(host);
            }
        }
        if (hosts.empty()) {
            return false;
        }
        hint_ticket_host(hosts[size_t(crand()) % hosts.size()]);
        return true;
    }
    show_hint_picture(candidates[size_t(crand()) % candidates.size()]->m_name);
    return true;
}

void BaseHOLevelScreen::hint_ticket_host(const Layer& host)
{
    on_item_layer_clicked(host);
    scroll_to_layer(*host);
}

bool BaseHOLevelScreen::hint_ticket()
{
    const auto eligible = [](const Ticket& ticket) {
        return !ticket.m_checked && std::all_of(ticket.m_dependencies.begin(), ticket.m_dependencies.end(),
                                                [](const Ticket* dependency) { return dependency->m_checked; });
    };
    // Drawing while none is eligible would never end.
    if (std::none_of(m_tickets.begin(), m_tickets.end(),
                     [&](const auto& entry) { return eligible(*entry.second); })) {
        return false;
    }
    std::shared_ptr<Ticket> ticket;
    while (!ticket) {
        auto entry = m_tickets.begin();
        std::advance(entry, size_t(crand()) % m_tickets.size());
        if (eligible(*entry->second)) {
            ticket = entry->second;
        }
    }
    ticket->m_checked = true;
    if (const user_interface::BaseControl* host = ticket->m_ticket_layer->parent()) {
        scroll_to_layer(*host);
    }
    check_ticket(*ticket);
    return true;
}

void BaseHOLevelScreen::show_hint_picture(const std::string& layer_name)
{
    const Layer layer = find_scene_layer(layer_name);
    const std::shared_ptr<base_game::LevelDesc> desc = base_game::get_level_desc(hint_picture);
    user_interface::BaseControl* plane = m_scene_plane ? m_scene_plane.get() : (layer ? layer->parent() : nullptr);
    if (!layer || !desc || plane == nullptr || desc->m_original_width <= 0 || desc->m_original_height <= 0) {
        return;
    }
    m_hinted_item = layer_name;
    scroll_to_layer(*layer);

    auto back = std::make_shared<base_game::AnimatedControl>("picture back", context());
    auto picture = std::make_shared<base_game::AnimatedControl>("picture", context());
    back->add_child(picture);
    back->m_clip_children = false;
    picture->m_clip_children = false;
    const base_game::LayeredControls frame(context(), picture, *desc);

    auto instance = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation(hint_picture));
    for (const Layer& part : frame.items()) {
        instance->bind(part->m_name, part);
        part->disable();
    }
    back->m_animation = instance;
    instance->apply(-1.0f);

    const float wk = float(desc->m_original_width);
    const float hk = float(desc->m_original_height);
    const float scale = std::max(layer->m_width / wk, layer->m_height / hk) + 0.25f;
    const float angle = float(int32_t(crand() % 31) - 15) * 3.1415927f / 180.0f;

    // About the picture's centre: turned, and scaled on the cosine terms
    // only, so that it turns a little less than the angle and stays within
    // the back.
    picture->set_size(wk, hk);
    user_interface::BaseControl::Matrix transform(1.0f);
    transform.e11 = scale * std::cos(angle);
    transform.e12 = std::sin(angle);
    transform.e21 = -std::sin(angle);
    transform.e22 = scale * std::cos(angle);
    const float cx = wk / 2.0f;
    const float cy = hk / 2.0f;
    transform.e41 = scale * cx - (cx * transform.e11 + cy * transform.e21);
    transform.e42 = scale * cy - (cx * transform.e12 + cy * transform.e22);
    picture->set_transform(transform);

    const float back_width = scale * wk;
    const float back_height = scale * hk;
    back->set_size(back_width, back_height);
    const float layer_x = layer->local_transform().e41;
    const float layer_y = layer->local_transform().e42;
    back->set_position(layer_x + (layer->m_width - back_width) / 2.0f,
                       layer_y + (layer->m_height - back_height) / 2.0f);

    // The layer goes into the back, over the picture, where it was on the screen.
    layer->remove_from_parent();
    layer->set_position((back_width - layer->m_width) / 2.0f, (back_height - layer->m_height) / 2.0f);
    back->add_child(layer);
    plane->add_child(back);

    const std::shared_ptr<base_game::Animation>& animation = instance->m_animation;
    instance->m_stop_time = animation && animation->has_marker("idle") ? animation->marker_time("idle") : -1.0f;
    instance->m_is_playing = true;
    // The back owns the instance: plain pointers keep the callbacks from owning it.
    base_game::AnimationInstance* playing = instance.get();
    instance->m_on_finished = [this, playing] { on_hint_picture_idle(*playing); };

    const std::weak_ptr<base_game::MaskedControl> hinted = layer;
    const std::weak_ptr<base_game::AnimatedControl> holder = back;
    const auto clicked = [this, hinted, playing, holder] {
        const Layer found = hinted.lock();
        const std::shared_ptr<base_game::AnimatedControl> owner = holder.lock();
        if (found && owner) {
            on_hinted_item_clicked(found, *playing, owner);
        }
    };
    layer->m_click = clicked;
    picture->m_click = clicked;

    set_hint_enabled(false);
    m_hint_allowed = false;
}

void BaseHOLevelScreen::on_hint_picture_idle(base_game::AnimationInstance& instance)
{
    const std::shared_ptr<base_game::Animation>& animation = instance.m_animation;
    instance.m_stop_time = animation && animation->has_marker("idle_end") ? animation->marker_time("idle_end") : -1.0f;
    instance.m_is_playing = true;
    base_game::AnimationInstance* playing = &instance;
    instance.m_on_finished = [this, playing] { loop_hint_picture_idle(*playing); };
}

void BaseHOLevelScreen::loop_hint_picture_idle(base_game::AnimationInstance& instance)
{
    const std::shared_ptr<base_game::Animation>& animation = instance.m_animation;
    instance.m_time = animation && animation->has_marker("idle") ? animation->marker_time("idle") : 0.0f;
    instance.m_stop_time = animation && animation->has_marker("idle_end") ? animation->marker_time("idle_end") : -1.0f;
    instance.m_is_playing = true;
}

void BaseHOLevelScreen::on_hinted_item_clicked(const Layer& layer, base_game::AnimationInstance& instance,
                                               const std::shared_ptr<base_game::AnimatedControl>& back)
{
    if (!m_click_valid) {
        return;
    }
    m_hinted_item.clear();
    m_hint_allowed = true;
    set_hint_enabled(true);
    back->disable();
    layer->disable();
    base_game::AnimatedControl* hidden = back.get();
    instance.m_on_finished = [hidden] { hide_layer(*hidden); };
    instance.m_stop_time = -1.0f;
    instance.m_is_playing = true;
    on_item_layer_clicked(layer);
}

void BaseHOLevelScreen::restore_hint_picture(const std::string& layer_name)
{
    const Layer layer = find_scene_layer(layer_name);
    const bool in_group =
        layer && !m_layer_groups.empty() &&
        std::find(m_layer_groups.front().m_layers.begin(), m_layer_groups.front().m_layers.end(), layer) !=
            m_layer_groups.front().m_layers.end();
    const bool found = std::find(m_found_item_layers.begin(), m_found_item_layers.end(), layer_name) !=
                       m_found_item_layers.end();
    if (m_hint_allowed && m_hinted_item == layer_name && in_group && !found && layer->m_visible &&
        is_findable(layer)) {
        show_hint_picture(layer_name);
        return;
    }
    // A changed layout or a damaged tree: no picture over a layer nobody could find.
    if (m_hinted_item == layer_name) {
        m_hinted_item.clear();
    }
    if (m_hint_allowed) {
        set_hint_enabled(true);
    }
}

// Saved state.

namespace {

const char* const layers_node = "layers";
const char* const done_items_node = "done_items";
const char* const done_tickets_node = "done_tickets";
const char* const tickets_node = "tickets";
const char* const tickets_deps_node = "tickets_deps";
const char* const checked_tickets_node = "checked_tickets";
const char* const hinted_item_node = "hinted_item";

// How many children of a counted node to read: the count written, unless it
// is no number, negative or more than the children there are.
size_t counted(const base_game::Parameter& node)
{
    const size_t present = node.m_parameters.size();
    const char* text = node.m_value.c_str();
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || n < 0 || static_cast<unsigned long long>(n) > present) {
        return present;
    }
    return static_cast<size_t>(n);
}

// The values of a counted node's children.
std::vector<std::string> counted_values(const std::shared_ptr<base_game::Parameter>& node)
{
    std::vector<std::string> values;
    if (!node) {
        return values;
    }
    const size_t n = counted(*node);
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
    const size_t n = counted(*layers);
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

bool listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

std::shared_ptr<base_game::Parameter> BaseHOLevelScreen::save_state()
{
    std::shared_ptr<base_game::Parameter> root = SimpleGameLevelScreen::save_state();
    base_game::ParameterCursor cursor(root);

    cursor.open_int_child(layers_node, int(m_layer_groups.size()));
    for (const LayerGroup& group : m_layer_groups) {
        cursor.open_string_child("layer_name", group.m_name);
        cursor.open_int_child("items", int(group.m_layers.size()));
        for (const Layer& layer : group.m_layers) {
            cursor.add_string_child("item", layer->m_name);
        }
        cursor.close();
        cursor.close();
    }
    cursor.close();

    const auto add_names = [&cursor](const char* node, const char* leaf, const std::vector<std::string>& names) {
        cursor.open_int_child(node, int(names.size()));
        for (const std::string& name : names) {
            cursor.add_string_child(leaf, name);
        }
        cursor.close();
    };
    add_names(done_items_node, "item", m_found_item_layers);
    add_names(done_tickets_node, "item", m_revealed_ticket_hosts);

    cursor.open_int_child(tickets_node, int(m_tickets.size()));
    for (const auto& entry : m_tickets) {
        cursor.open_string_child("item", entry.first);
        cursor.add_string_child("name", entry.second->m_ticket_layer->m_name);
        cursor.add_bool_child("visible", entry.second->m_ticket_layer->m_visible);
        cursor.close();
    }
    cursor.close();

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
    cursor.add_string_child(hinted_item_node, m_hinted_item);
    return root;
}

bool BaseHOLevelScreen::can_load_state(const base_game::Parameter& state) const
{
    if (!state.find_child(layers_node)) {
        return false;
    }
    bool any_named = false;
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
    SimpleGameLevelScreen::load_state(state);
    if (!state) {
        return;
    }
    const std::vector<std::string> done_items = counted_values(state->find_child(done_items_node));

    // The groups; a layer listed twice goes to the first, one also found counts as found.
    std::set<std::string> met;
    for (const auto& group : saved_groups(*state)) {
        add_layer_group(group.first);
        for (const std::string& name : group.second) {
            if (!met.insert(name).second || listed(done_items, name)) {
                continue;
            }
            if (const Layer layer = find_scene_layer(name)) {
                add_layer_to_group(layer);
            }
        }
    }

    for (const std::string& name : done_items) {
        if (listed(m_found_item_layers, name)) {
            continue;
        }
        m_found_item_layers.push_back(name);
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
        if (const Layer shadow = find_scene_layer(name + " -shadow")) {
            shadow->m_visible = false;
            shadow->disable();
            unbind_from_animations(shadow);
        }
    }

    for (const std::string& name : counted_values(state->find_child(done_tickets_node))) {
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
        std::set<const base_game::MaskedControl*> used;
        const size_t n = counted(*tickets);
        for (size_t i = 0; i < n; ++i) {
            const std::shared_ptr<base_game::Parameter>& node = tickets->m_parameters[i];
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
            register_ticket_host(node->m_value, ticket, listed(m_revealed_ticket_hosts, node->m_value));
            if (visible && visible->m_value == "true") {
                layer->m_visible = true;
                if (const std::shared_ptr<base_game::AnimationInstance> instance = find_animation(layer->m_name)) {
                    if (instance->m_animation && instance->m_animation->has_marker("default_end")) {
                        instance->m_time = instance->m_animation->marker_time("default_end");
                    }
                    instance->apply(-1.0f);
                }
            }
        }
    }

    if (const std::shared_ptr<base_game::Parameter> dependencies = state->find_child(tickets_deps_node)) {
        const size_t n = counted(*dependencies);
        for (size_t i = 0; i < n; ++i) {
            const std::shared_ptr<base_game::Parameter>& node = dependencies->m_parameters[i];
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

    on_group_finished(1);

    // A check counts only in the tickets phase, once.
    bool replayed = false;
    for (const std::string& name : counted_values(state->find_child(checked_tickets_node))) {
        const auto entry = m_tickets.find(name);
        if (entry == m_tickets.end() || entry->second->m_checked || !m_layer_groups.empty() ||
            !m_items_container->find_item("ticket")) {
            continue;
        }
        Ticket& ticket = *entry->second;
        ticket.m_checked = true;
        m_checked_tickets.push_back(name);
        for (const auto& handler : ticket_handlers) {
            if (handler.second && contains(ticket.m_ticket_layer->m_name, handler.first)) {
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
            add_deferred_action(std::make_shared<base_game::CallbackAction>([this, name] { restore_hint_picture(name); }),
                                0.0f);
        }
    }
}

} // namespace kq::ho_game
