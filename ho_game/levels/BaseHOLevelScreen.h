#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/levels/SimpleGameLevelScreen.h"
#include "kq/mathematics/Vector2.h"
#include "kq/mathematics/Vector3.h"

namespace kq::base_game {
class AnimatedControl;
class AnimationInstance;
class MoveControlModifier;
class Parameter;
} // namespace kq::base_game
namespace kq::sound_system {
class BaseSound3D;
}

namespace kq::ho_game {

class HOItem;
class HOLevelPanningControl;
class SoundSourcesContainer;
struct Ticket;

// The base of every hidden-object scene: the scene's layers and the naming
// rules that make some of them items, the items played group after group,
// the finds, the tickets checked once every group is played, the panning of
// a scene wider than its view and the scene's ambient sounds.
//
// A scene class builds its scene in build_scene: the common build, then
// set_scene_layers, its fragments, create_panning_control (with pan_by at
// zero and a deferred scroll_to), add_sound_source for each ambient sound,
// then pick_items (or add_layer_group and add_layer_to_group) and
// create_tickets. The panning control comes before the items: new rows take
// its view rectangle.
class BaseHOLevelScreen : public SimpleGameLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    using Point = mathematics::Vector2<float>;
    using Layer = std::shared_ptr<base_game::MaskedControl>;
    // Takes 0 in play and 1 while a saved state is restored.
    using Handler = std::function<void(int)>;

    // The layers still to find of one group.
    struct LayerGroup
    {
        std::string m_name;
        std::vector<Layer> m_layers;
    };

    // No skip button; the hint and its controls on.
    BaseHOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                      const std::string& level_key, GameScreen* game_screen);
    ~BaseHOLevelScreen() override;

    void update(float dt) override;
    // Then the sounds fade in.
    void on_show_begin() override;
    // Then the sounds fade out.
    void on_hide_begin() override;
    // When the last group is played in a scene with tickets, before the tickets phase starts.
    virtual void on_tickets_phase(int restoring);

    // Scene layers and items.
    void set_scene_layers(const std::shared_ptr<base_game::LayeredControls>& layers);
    bool is_item_layer(const std::string& name) const;
    // count < 0: every visible item layer. Opens the group "default".
    void pick_items(int32_t count);
    void add_layer_group(const std::string& name);
    void add_layer_to_group(const Layer& layer);
    void on_item_layer_clicked(const Layer& layer);
    static void hide_layer(user_interface::BaseControl& control);
    void on_group_finished(int restoring);
    // The clicks a scene counts as wrong.
    void mark_wrong_click();
    // "error_0.ogg" to "error_5.ogg" by the counter, which then rises.
    virtual void play_wrong_click_sound();
    // The scene layer of that name, or empty.
    Layer find_scene_layer(const std::string& name) const;

    // Panning. The view is the panning control's rectangle.
    void create_panning_control(const Point& position, const Point& size,
                                const std::shared_ptr<user_interface::BaseControl>& plane);
    void pan_by(const Point& point, const Point& displacement);
    void on_pan_press(const Point& point);
    void on_pan_release(const Point& point);
    // Glides the plane so that the point of the plane comes to the view's centre.
    void scroll_to(const Point& point);

    // Ambient sounds. A host name that names no scene layer leaves x as given.
    void add_sound_source(const mathematics::Vector3<float>& position,
                          const std::vector<std::shared_ptr<sound_system::BaseSound3D>>& sounds,
                          const std::string& host_name, float min_distance, float max_distance, float min_pause,
                          float max_pause);

    // The hint: a picture around an item of the current group's shown rows;
    // with no row to point at, a ticket host found, or in the tickets phase
    // a ticket checked, for the player. False when there is nothing to give.
    bool show_hint() override;
    void hint_ticket_host(const Layer& host);
    // False when no ticket can be checked.
    bool hint_ticket();
    void show_hint_picture(const std::string& layer_name);
    void on_hint_picture_idle(base_game::AnimationInstance& instance);
    void loop_hint_picture_idle(base_game::AnimationInstance& instance);
    void on_hinted_item_clicked(const Layer& layer, base_game::AnimationInstance& instance,
                                const std::shared_ptr<base_game::AnimatedControl>& back);

    // Saved state: the groups, the finds, the tickets and the hinted item
    // after the common keys. Loading reads what a damaged tree still holds.
    std::shared_ptr<base_game::Parameter> save_state() override;
    void load_state(const std::shared_ptr<base_game::Parameter>& state) override;
    // Whether the tree can restore this scene: it has the groups, and names
    // at least one of this scene's layers when it names any to find.
    bool can_load_state(const base_game::Parameter& state) const;

    // Tickets.
    void create_tickets();
    void hide_ticket_layers();
    // Nothing for a host without a ticket.
    void reveal_ticket(const std::string& host_name);
    // Empty for a host without a ticket.
    std::string ticket_layer_name(const std::string& host_name) const;
    std::shared_ptr<Ticket> create_ticket(const Layer& host_layer, const Layer& ticket_layer);
    void register_ticket_host(const std::string& host_name, const std::shared_ptr<Ticket>& ticket, bool revealed);
    void resolve_ticket_dependencies();
    void start_tickets_phase(int restoring);
    void check_ticket(Ticket& ticket);
    void add_ticket_number(Ticket& ticket);

    // Filled by the scene classes: a layer whose name contains an exclusion
    // fragment is never an item; a non-empty inclusion list makes items of
    // exactly the layers that contain one of its fragments.
    std::vector<std::string> exclude_fragments;
    std::vector<std::string> include_fragments;
    // The groups still to play; the first is the current one.
    std::vector<LayerGroup> m_layer_groups;
    std::map<std::string, std::shared_ptr<Ticket>> m_tickets;
    std::vector<std::string> m_revealed_ticket_hosts;
    std::vector<std::string> m_checked_tickets;
    std::vector<std::string> m_found_item_layers;
    // Cleared when the press became a drag.
    bool m_click_valid = true;
    bool m_hint_allowed = true;
    int32_t m_ticket_counter = 0;
    bool m_wrong_click_pending = false;
    std::string m_hinted_item;
    // False: new rows are hidden and a click may find any listed item.
    bool m_show_item_rows = true;
    // Seconds from the last find or check to the completion dialog.
    float completion_delay = 1.0f;
    std::shared_ptr<base_game::MoveControlModifier> m_scroll_modifier;
    std::shared_ptr<HOLevelPanningControl> m_panning_control;
    std::shared_ptr<user_interface::BaseControl> m_scene_plane;
    Point m_press_point;
    std::shared_ptr<base_game::LayeredControls> m_scene_layers;
    std::shared_ptr<SoundSourcesContainer> m_sound_sources;
    float m_wrong_click_counter = 0.0f;
    // Keyed by group name, respectively by a fragment of the ticket layer's name.
    std::map<std::string, Handler> group_finished_handlers;
    std::map<std::string, Handler> ticket_handlers;

private:
    // The listed item of the layer's item name, made and listed when there is none.
    std::shared_ptr<HOItem> find_or_add_item(const Layer& layer, bool visible, bool tool);
    void count_layer(const std::shared_ptr<HOItem>& item, const Layer& layer);
    void bind_item_check(const Layer& layer, const std::string& animation);
    bool any_item_left() const;
    void queue_completion();
    // Where a coordinate of the plane may go so that the plane covers the view.
    static float clamp_to_view(float value, float view, float view_size, float plane_size);
    void remove_from_current_group(const base_game::MaskedControl* layer);
    // Scrolls so that the layer's centre comes to the view's centre.
    void scroll_to_layer(const user_interface::BaseControl& layer);
    // Whether a click on the layer would find it now.
    bool is_findable(const Layer& layer) const;
    // The deferred picture of a restored level, when its item can still be found.
    void restore_hint_picture(const std::string& layer_name);
};

} // namespace kq::ho_game
