/*
 * Gives the player a hint in a hidden-object scene. The hint frames a findable item of the current
 * group in an animated picture, or clicks a ticket host for the player, or, once every group is
 * played, checks a ticket. show_hint_picture puts the item layer inside a new "back" control over
 * the picture and turns the hint off. The picture's animation runs to its "idle" marker, then
 * loops between "idle" and "idle_end" until the item is clicked. on_hinted_item_clicked then turns
 * the hint back on, plays the rest of the animation and passes the click on as a find.
 * restore_hint_picture shows the saved picture again after loading, and only while its item can
 * still be found.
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

namespace {

// Names both the level description that builds the frame and the layered animation that moves it.
const char* const hint_picture = "kodak_picture";

} // namespace

// The hint.

void BaseHOLevelScreen::scroll_to_layer(const user_interface::BaseControl& layer)
{
    // The local transform's e41 and e42 are the layer's top-left corner in the plane, so adding
    // half the size gives its centre: a layer at (100, 50) of size 40 by 20 scrolls to (120, 60).
    scroll_to(Point(layer.local_transform().e41 + layer.m_width / 2.0f,
                    layer.local_transform().e42 + layer.m_height / 2.0f));
}

// With rows shown, only an item of a visible row counts; otherwise any listed item does. An item
// with no remaining count is never findable.
bool BaseHOLevelScreen::is_findable(const Layer& layer) const
{
    const std::shared_ptr<BaseItem> item = m_show_item_rows ? m_items_container->find_visible_item(item_name(layer->m_name))
                                                            : m_items_container->find_item(item_name(layer->m_name));
    return item && item->m_remaining_count > 0;
}

bool BaseHOLevelScreen::show_hint()
{
    // A drag may have left the flag cleared; the hint starts from a valid click.
    m_click_valid = true;
    // While a hint picture is up, no further hint is given.
    if (!m_hint_allowed) {
        return false;
    }
    // Every group is played, so only tickets are left; false when the scene has none or none can
    // be checked.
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
        // The host is found as if the player clicked it.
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

// A ticket can be checked when it is unchecked and every ticket it depends on is checked.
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
    // Random draws until an eligible ticket comes up; the check above ensures one exists. With
    // three tickets and one of them eligible, each draw hits with a chance of one in three.
    while (!ticket) {
        auto entry = m_tickets.begin();
        std::advance(entry, size_t(crand()) % m_tickets.size());
        if (eligible(*entry->second)) {
            ticket = entry->second;
        }
    }
    ticket->m_checked = true;
    // The host is the ticket layer's parent; the view scrolls to it only when there is one.
    if (const user_interface::BaseControl* host = ticket->m_ticket_layer->parent()) {
        scroll_to_layer(*host);
    }
    check_ticket(*ticket);
    return true;
}

void BaseHOLevelScreen::show_hint_picture(const std::string& layer_name)
{
    // The picture is given up without any change of state when the layer, the description, a plane
    // or a positive picture size is missing; the hint then stays allowed.
    const Layer layer = find_scene_layer(layer_name);
    const std::shared_ptr<base_game::LevelDesc> desc = base_game::get_level_desc(hint_picture);
    user_interface::BaseControl* plane = m_scene_plane ? m_scene_plane.get() : (layer ? layer->parent() : nullptr);
    if (!layer || !desc || plane == nullptr || desc->m_original_width <= 0 || desc->m_original_height <= 0) {
        return;
    }
    // Kept so that the saved state can bring the picture back.
    m_hinted_item = layer_name;
    scroll_to_layer(*layer);

    auto back = std::make_shared<base_game::AnimatedControl>("picture back", context());
    auto picture = std::make_shared<base_game::AnimatedControl>("picture", context());
    back->add_child(picture);
    back->m_clip_children = false;
    picture->m_clip_children = false;
    const base_game::LayeredControls frame(context(), picture, *desc);

    auto instance = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation(hint_picture));
    // Every part of the frame is bound by name to the animation instance.
    for (const Layer& part : frame.items()) {
        instance->bind(part->m_name, part);
        part->disable();
    }
    back->m_animation = instance;
    instance->apply(-1.0f);

    const float wk = float(desc->m_original_width);
    const float hk = float(desc->m_original_height);
    // The picture is scaled to cover the layer's larger side, plus a quarter: a 120 by 60 layer
    // and a 200 by 100 picture give 0.6 + 0.25 = 0.85.
    const float scale = std::max(layer->m_width / wk, layer->m_height / hk) + 0.25f;
    // A whole number of degrees from -15 to 15, in radians.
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
    // Chosen so that the picture's centre (cx, cy) maps to (scale * cx, scale * cy), the centre of
    // the back.
    transform.e41 = scale * cx - (cx * transform.e11 + cy * transform.e21);
    transform.e42 = scale * cy - (cx * transform.e12 + cy * transform.e22);
    picture->set_transform(transform);

    const float back_width = scale * wk;
    const float back_height = scale * hk;
    back->set_size(back_width, back_height);
    const float layer_x = layer->local_transform().e41;
    const float layer_y = layer->local_transform().e42;
    // The back is centred on the layer: a layer at x 300 of width 120 and a back of width 170 give
    // 300 + (120 - 170) / 2 = 275.
    back->set_position(layer_x + (layer->m_width - back_width) / 2.0f,
                       layer_y + (layer->m_height - back_height) / 2.0f);

    // The layer goes into the back, over the picture, where it was on the screen.
    layer->remove_from_parent();
    // Centred within the back, so the layer stays where it was: 275 + (170 - 120) / 2 = 300.
    layer->set_position((back_width - layer->m_width) / 2.0f, (back_height - layer->m_height) / 2.0f);
    back->add_child(layer);
    plane->add_child(back);

    const std::shared_ptr<base_game::Animation>& animation = instance->m_animation;
    // The animation plays up to its "idle" marker, and the finish callback starts the idle loop.
    instance->m_stop_time = animation && animation->has_marker("idle") ? animation->marker_time("idle") : -1.0f;
    instance->m_is_playing = true;
    // The back owns the instance: plain pointers keep the callbacks from owning it.
    base_game::AnimationInstance* playing = instance.get();
    instance->m_on_finished = [this, playing] { on_hint_picture_idle(*playing); };

    // Weak captures: the callbacks are stored in the layer and the picture, which the back holds,
    // so strong captures would make the controls own themselves. Once either is gone, a click does
    // nothing.
    const std::weak_ptr<base_game::MaskedControl> hinted = layer;
    const std::weak_ptr<base_game::AnimatedControl> holder = back;
    const auto clicked = [this, hinted, playing, holder] {
        const Layer found = hinted.lock();
        const std::shared_ptr<base_game::AnimatedControl> owner = holder.lock();
        if (found && owner) {
            on_hinted_item_clicked(found, *playing, owner);
        }
    };
    // A click on the frame counts the same as a click on the item.
    layer->m_click = clicked;
    picture->m_click = clicked;

    // The hint stays off until the hinted item is clicked.
    set_hint_enabled(false);
    m_hint_allowed = false;
}

// Starts the loop from "idle" to "idle_end", with loop_hint_picture_idle as the callback for each
// later pass.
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
    // Rewinds to "idle", or to the start when that marker is missing, and plays to "idle_end"
    // again. It does not set m_on_finished itself and relies on the callback set in
    // on_hint_picture_idle.
    instance.m_time = animation && animation->has_marker("idle") ? animation->marker_time("idle") : 0.0f;
    instance.m_stop_time = animation && animation->has_marker("idle_end") ? animation->marker_time("idle_end") : -1.0f;
    instance.m_is_playing = true;
}

void BaseHOLevelScreen::on_hinted_item_clicked(const Layer& layer, base_game::AnimationInstance& instance,
                                               const std::shared_ptr<base_game::AnimatedControl>& back)
{
    // A press that became a drag over the picture is not a find.
    if (!m_click_valid) {
        return;
    }
    m_hinted_item.clear();
    m_hint_allowed = true;
    set_hint_enabled(true);
    // Both are disabled so that a second click cannot find the item twice while the animation
    // ends.
    back->disable();
    layer->disable();
    base_game::AnimatedControl* hidden = back.get();
    // The animation plays to its end without a stop, and then the back is hidden.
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
    // Every condition must hold: hint allowed, the saved name, a layer of the current group, not
    // found yet, visible and still findable.
    if (m_hint_allowed && m_hinted_item == layer_name && in_group && !found && layer->m_visible &&
        is_findable(layer)) {
        show_hint_picture(layer_name);
        return;
    }
    // A changed layout or a damaged tree: no picture over a layer nobody could find.
    if (m_hinted_item == layer_name) {
        m_hinted_item.clear();
    }
    // Turns the hint button back on, which the game left off while loading.
    if (m_hint_allowed) {
        set_hint_enabled(true);
    }
}

} // namespace kq::ho_game
