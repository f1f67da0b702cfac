/*
 * Builds a hidden-object level screen from a SceneRow. build copies the completion delay and runs
 * each SceneStep of m_order in turn through a Build helper. It then applies the pose of every
 * m_pose_last animation. handler returns closures that hold the screen and scene row by raw
 * pointer. Live, they play animations to a marker or to the end. When restoring, they pose them
 * and follow the SceneThen cascade posed. The row passed to build and handler must therefore
 * outlive the screen's handlers and animation callbacks. Steps run only if listed, and the steps
 * that touch the plane or layers need the plane and layout steps earlier.
 */
#include "ho_game/scenes/SceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/levels/Ticket.h"
#include "ho_game/menus/HelpScreen.h"
#include "kq/Exception.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/GameResourceGetters.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/OptionsBoolParameter.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/OptionsFile.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ScreenAnimationType.h"

namespace kq::ho_game {

namespace {

using Point = BaseHOLevelScreen::Point;

// The view starts right of the level menu and leaves its right margin.
constexpr float view_left = 195.0f;
// The panning view is the screen width minus this margin.
constexpr float view_width_margin = 211.0f;
// The ambient animation is registered on the screen under this name.
constexpr const char* ambient_name = "particles";
// Only the saved state of a hidden-object scene has it.
constexpr const char* scene_state_node = "layers";

bool contains(const std::string& text, const std::string& fragment)
{
    return text.find(fragment) != std::string::npos;
}

// Rounds half up: 12.5 gives 13, and -2.5 gives -2.
float whole(float value)
{
    return std::floor(value + 0.5f);
}

// Linear search by screen name. Returns the first match, or nullptr for a null scene or no match.
const SceneAnimationRow* scripted_row(const SceneRow* scene, const std::string& name)
{
    if (scene == nullptr) {
        return nullptr;
    }
    for (const SceneAnimationRow& row : scene->m_scripted) {
        if (row.m_screen_name == name) {
            return &row;
        }
    }
    return nullptr;
}

// A cascade deeper than this is a loop in a row.
constexpr int max_then_depth = 16;

// Declared ahead because completion builds closures that call it.
void follow_thens(BaseHOLevelScreen& screen, const SceneRow* scene, const std::vector<SceneThen>& thens, bool posed,
                  int depth);

// Returns an empty function when nothing follows, so m_on_finished stays unset. Otherwise the
// lambda copies thens and starts a live cascade at depth 0.
std::function<void()> completion(BaseHOLevelScreen& screen, const SceneRow* scene, const std::vector<SceneThen>& thens)
{
    if (thens.empty()) {
        return nullptr;
    }
    BaseHOLevelScreen* level = &screen;
    return [level, scene, thens] { follow_thens(*level, scene, thens, false, 0); };
}

// Stops at the marker's time, or at the full duration without that marker. apply(-1) writes the
// pose at once.
void pose_at_end(base_game::AnimationInstance& instance, const std::string& marker)
{
    const base_game::Animation& animation = *instance.m_animation;
    instance.m_time = animation.has_marker(marker) ? animation.marker_time(marker) : animation.duration();
    instance.m_is_playing = false;
    instance.apply(-1.0f);
}

void follow_thens(BaseHOLevelScreen& screen, const SceneRow* scene, const std::vector<SceneThen>& thens, bool posed,
                  int depth)
{
    // Only posed recursion raises depth. A live cascade goes on through each animation's own
    // m_on_finished, and each of those starts again at 0.
    if (depth > max_then_depth) {
        return;
    }
    for (const SceneThen& then : thens) {
        // Restarts are skipped while posing and when the animation is missing. An empty marker
        // restarts from the beginning.
        if (then.m_kind == SceneThen::Kind::restart) {
            const auto instance = screen.find_animation(then.m_name);
            if (posed || !instance) {
                continue;
            }
            if (then.m_marker.empty()) {
                screen.restart_animation_after_random_delay(instance.get(), then.m_min_delay, then.m_max_delay);
            } else {
                screen.restart_animation_at_marker_after_random_delay(instance.get(), then.m_marker,
                                                                      then.m_min_delay, then.m_max_delay);
            }
            continue;
        }
        // A live run uses reveal_ticket. When posing, an unknown ticket is skipped; otherwise its
        // layer is shown and the animation named after that layer is posed at "default_end".
        if (then.m_kind == SceneThen::Kind::reveal_ticket) {
            if (!posed) {
                screen.reveal_ticket(then.m_name);
                continue;
            }
            const auto found = screen.m_tickets.find(then.m_name);
            if (found == screen.m_tickets.end()) {
                continue;
            }
            found->second->m_ticket_layer->m_visible = true;
            const auto instance = screen.find_animation(found->second->m_ticket_layer->m_name);
            if (instance && instance->m_animation) {
                pose_at_end(*instance, "default_end");
            }
            continue;
        }
        // Any other kind plays the named animation. Live, it plays on from its current time with
        // no stop time. Posed, it is set at its end and the thens of its scripted row are
        // followed.
        const auto instance = screen.find_animation(then.m_name);
        if (!instance || !instance->m_animation) {
            continue;
        }
        if (!posed) {
            instance->m_stop_time = -1.0f;
            instance->m_is_playing = true;
            continue;
        }
        pose_at_end(*instance, "default_end");
        if (const SceneAnimationRow* row = scripted_row(scene, then.m_name)) {
            follow_thens(screen, scene, row->m_then, true, depth + 1);
        }
    }
}

// play_live is skipped on a restore, while play_always runs either way. stop_at_marker poses at
// the marker's time, or at 0 without it.
void make_move(BaseHOLevelScreen& screen, const SceneMove& move, bool restoring)
{
    const auto instance = screen.find_animation(move.m_animation);
    if (!instance || !instance->m_animation) {
        return;
    }
    switch (move.m_kind) {
    case SceneMove::Kind::play_live:
    case SceneMove::Kind::play_always:
        if (restoring && move.m_kind == SceneMove::Kind::play_live) {
            return;
        }
        instance->m_start_delay = move.m_start_delay;
        instance->m_stop_time = -1.0f;
        instance->m_is_playing = true;
        return;
    case SceneMove::Kind::stop_at_marker: {
        const base_game::Animation& animation = *instance->m_animation;
        instance->m_is_playing = false;
        instance->m_time = animation.has_marker(move.m_marker) ? animation.marker_time(move.m_marker) : 0.0f;
        instance->apply(-1.0f);
        return;
    }
    }
}

// A one-shot helper for a single build. m_plane refers to the caller's pointer, so the plane
// created at the plane step is written back to the screen's field. m_layers is set only by the
// layout step.
class Build
{
public:
    Build(BaseHOLevelScreen& screen, const SceneRow& row, std::shared_ptr<user_interface::BaseControl>& plane,
          const std::shared_ptr<base_game::Parameter>& state)
        : m_screen(screen)
        , m_row(row)
        , m_plane(plane)
        , m_state(state)
    {
    }

    void run(SceneStep step)
    {
        switch (step) {
        case SceneStep::music:
            m_screen.m_music_name = m_row.m_music;
            break;
        case SceneStep::base_build:
            // A qualified call, so the SimpleGameLevelScreen version runs rather than any
            // override.
            m_screen.SimpleGameLevelScreen::build_scene(m_state);
            break;
        case SceneStep::plane:
            m_plane = std::make_shared<user_interface::BaseControl>("background plane", m_screen.context());
            // With a backdrop the plane goes in after it, at its own step.
            if (!runs(SceneStep::plane_attach)) {
                m_screen.m_level_plane->add_child(m_plane);
            }
            break;
        case SceneStep::layout:
            load_layout();
            break;
        case SceneStep::plane_size:
            // The plane takes the layout's original size, and view_height uses it afterwards.
            m_plane->m_width = float(m_layers->original_width());
            m_plane->m_height = float(m_layers->original_height());
            m_plane->notify_size_changed();
            break;
        case SceneStep::input_off:
            switch_input_off();
            break;
        case SceneStep::ambient_animation:
            add_ambient_animation();
            break;
        case SceneStep::scripted_animations:
            for (const SceneAnimationRow& animation : m_row.m_scripted) {
                add_scripted_animation(animation);
            }
            break;
        case SceneStep::item_fragments:
            add_fragments();
            break;
        case SceneStep::plane_position:
            // Centred vertically. For example, screen height 768 and view height 600 give y = 84.
            // x is always view_left.
            m_plane->set_pixel_position(view_left, whole((m_screen.m_height - view_height()) / 2.0f));
            break;
        case SceneStep::panning: {
            // The plane's current translation, taken from e41 and e42, is the panning origin.
            const auto position = m_plane->local_transform();
            m_screen.create_panning_control(Point(position.e41, position.e42),
                                            Point(m_screen.m_width - view_width_margin, view_height()), m_plane);
            break;
        }
        case SceneStep::start_end:
            m_screen.pan_by(Point(0.0f, 0.0f), Point(m_row.m_start_delta_x, m_row.m_start_delta_y));
            break;
        case SceneStep::handlers:
            // Handlers are stored by m_key, so a later row with the same key replaces an earlier
            // one. Group handlers are added here only when the order has no group_handlers step of
            // its own.
            for (const SceneHandlerRow& handler : m_row.m_ticket_handlers) {
                m_screen.ticket_handlers[handler.m_key] = SceneBuilder::handler(m_screen, handler, &m_row);
            }
            if (!runs(SceneStep::group_handlers)) {
                add_group_handlers();
            }
            break;
        case SceneStep::opening_scroll:
            queue_opening_scroll();
            break;
        case SceneStep::sound_sources:
            add_sound_sources();
            break;
        case SceneStep::items:
            add_items();
            break;
        case SceneStep::group_handlers:
            add_group_handlers();
            break;
        case SceneStep::backdrop:
            add_backdrop();
            break;
        case SceneStep::plane_attach:
            m_screen.m_level_plane->add_child(m_plane);
            break;
        }
    }

private:
    // Linear search of m_order.
    bool runs(SceneStep step) const
    {
        return std::find(m_row.m_order.begin(), m_row.m_order.end(), step) != m_row.m_order.end();
    }

    void add_group_handlers()
    {
        for (const SceneHandlerRow& handler : m_row.m_group_handlers) {
            m_screen.group_finished_handlers[handler.m_key] = SceneBuilder::handler(m_screen, handler, &m_row);
        }
    }

    // The backdrop's layers live on as children of the level's plane; the
    // screen keeps no other hold on them. A missing backdrop is left out.
    void add_backdrop()
    {
        if (m_row.m_backdrop.empty()) {
            return;
        }
        const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(m_row.m_backdrop);
        if (!layout) {
            return;
        }
        const base_game::LayeredControls backdrop(m_screen.context(), m_screen.m_level_plane, *layout);
        for (const auto& layer : backdrop.items()) {
            switch_off(*layer);
        }
    }

    // An enabled layer drops its hover and pressed state before it is disabled.
    static void switch_off(base_game::MaskedControl& layer)
    {
        if (layer.m_enabled) {
            layer.reset_hover();
            layer.reset_pressed();
        }
        layer.disable();
    }

    // The smaller of the two heights. A plane 900 high on a 768 screen gives 768.
    float view_height() const { return std::min(m_plane->m_height, m_screen.m_height); }

    void load_layout()
    {
        const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(m_row.m_layout);
        if (!layout) {
            // A missing layout is fatal, unlike a missing animation or backdrop, which is skipped.
            throw Exception(ExceptionMessage("The scene {0} needs the missing layout {1}",
                                             ExceptionArgument::text(m_screen.m_level_key),
                                             ExceptionArgument::text(m_row.m_layout)));
        }
        m_layers = std::make_shared<base_game::LayeredControls>(m_screen.context(), m_plane, *layout);
        m_screen.set_scene_layers(m_layers);
    }

    void switch_input_off()
    {
        // Substring test. The first matching fragment disables the layer, and the break stops
        // further checks.
        for (const auto& layer : m_layers->items()) {
            for (const std::string& fragment : m_row.m_input_off) {
                if (contains(layer->m_name, fragment)) {
                    switch_off(*layer);
                    break;
                }
            }
        }
    }

    void add_ambient_animation()
    {
        if (m_row.m_ambient_animation.empty()) {
            return;
        }
        const std::shared_ptr<base_game::Animation> animation =
            base_game::get_layered_animation(m_row.m_ambient_animation);
        if (!animation) {
            return;
        }
        if (m_row.m_ambient_clones) {
            m_layers->instantiate_clones(*animation);
        }
        auto instance = std::make_shared<base_game::AnimationInstance>(animation);
        for (const auto& layer : m_layers->items()) {
            instance->bind(layer->m_name, layer);
        }
        BaseHOLevelScreen* screen = &m_screen;
        base_game::AnimationInstance* looped = instance.get();
        // On each finish the animation restarts with zero delay, so it loops. The raw pointer
        // refers to the instance the screen keeps by name.
        instance->m_on_finished = [screen, looped] {
            screen->restart_animation_after_random_delay(looped, 0.0f, 0.0f);
        };
        // Poses the first frame before play starts.
        instance->apply(-1.0f);
        instance->m_stop_time = -1.0f;
        instance->m_is_playing = true;
        m_screen.add_animation(ambient_name, instance);
    }

    void add_scripted_animation(const SceneAnimationRow& row)
    {
        const std::shared_ptr<base_game::Animation> animation = base_game::get_layered_animation(row.m_animation);
        if (!animation) {
            return;
        }
        auto instance = std::make_shared<base_game::AnimationInstance>(animation);
        if (row.m_bind_every_layer) {
            for (const auto& layer : m_layers->items()) {
                instance->bind(layer->m_name, layer);
            }
        }
        for (const auto& [track, layer_name] : row.m_bindings) {
            // A missing layer or track leaves the binding out.
            if (const auto layer = m_layers->find(layer_name)) {
                instance->bind(track, layer);
            }
        }
        instance->m_start_delay = row.m_start_delay;
        // A pose_last animation is applied by SceneBuilder::build after all steps instead.
        if (!row.m_pose_last) {
            instance->apply(-1.0f);
        }
        instance->m_on_finished = completion(m_screen, &m_row, row.m_then);
        // Otherwise it waits until a handler or a then starts it.
        if (row.m_plays_from_build) {
            instance->m_stop_time = -1.0f;
            instance->m_is_playing = true;
        }
        m_screen.add_animation(row.m_screen_name, instance);
    }

    void add_fragments()
    {
        auto& exclude = m_screen.exclude_fragments;
        // Appended, so fragments already on the screen stay.
        exclude.insert(exclude.end(), m_row.m_exclude.begin(), m_row.m_exclude.end());
        // A layer that takes no input must never be an item nobody can click.
        for (const std::string& fragment : m_row.m_input_off) {
            // Input_off fragments are added only if absent, keeping the list free of duplicates.
            if (std::find(exclude.begin(), exclude.end(), fragment) == exclude.end()) {
                exclude.push_back(fragment);
            }
        }
        auto& include = m_screen.include_fragments;
        include.insert(include.end(), m_row.m_include.begin(), m_row.m_include.end());
    }

    void queue_opening_scroll()
    {
        // to_far_end aims at the plane's width and height; any other value aims at (0, 0). The
        // scroll runs as a deferred action.
        const Point target = m_row.m_opening_scroll == SceneRow::OpeningScroll::to_far_end
                                 ? Point(m_plane->m_width, m_plane->m_height)
                                 : Point(0.0f, 0.0f);
        BaseHOLevelScreen* screen = &m_screen;
        m_screen.add_deferred_action(std::make_shared<base_game::CallbackAction>([screen, target] {
                                         screen->scroll_to(target);
                                     }),
                                     0.0f);
    }

    void add_sound_sources()
    {
        for (const SceneSoundRow& source : m_row.m_sounds) {
            std::vector<std::shared_ptr<sound_system::BaseSound3D>> sounds;
            // Every file becomes one 3D sound of the same source.
            for (const std::string& file : source.m_files) {
                base_game::append_sound_3d(sounds, file);
            }
            m_screen.add_sound_source(mathematics::Vector3<float>(source.m_x, source.m_y, source.m_z), sounds,
                                      source.m_host, source.m_min_distance, source.m_max_distance,
                                      source.m_min_pause, source.m_max_pause);
        }
    }

    void add_items()
    {
        const SceneItemPolicy& items = m_row.m_items;
        const GameScreen* game = m_screen.m_game_screen;
        // Freeplay needs the row's flag, a game screen and freeplay mode. It then returns without
        // looking at the saved state.
        if (items.m_has_freeplay && game != nullptr && game->m_is_freeplay_mode) {
            m_screen.pick_items(items.m_freeplay_count);
            if (items.m_freeplay_hides_tickets) {
                m_screen.hide_ticket_layers();
            }
            return;
        }
        // A tree from before the scene kept its groups, or one naming only
        // layers this scene lacks, would restore a level with nothing to
        // find that ends a second after it shows.
        if (m_state && m_screen.can_load_state(*m_state)) {
            load_state_replaying_group_ends();
            // A restored tickets phase keeps the tickets as the state left them.
            if (items.m_state_hides_tickets && !m_screen.m_layer_groups.empty()) {
                m_screen.hide_ticket_layers();
            }
            return;
        }
        // Such a tree: the common keys, then the scene afresh, so a resumed
        // level still has its items.
        if (m_state) {
            m_screen.SimpleGameLevelScreen::load_state(m_state);
        }
        // A scene that takes every item never asks.
        const bool full = items.m_story_count >= 0 &&
                          base_game::options_file(base_game::options_cache(), "developer")
                              ->bool_parameter("developer.full_levels", false)
                              ->m_value;
        m_screen.pick_items(full ? -1 : items.m_story_count);
        // Each extra group is added after the picked items, so its layers come last.
        for (const SceneGroupRow& group : items.m_extra_groups) {
            m_screen.add_layer_group(group.m_name);
            for (const auto& layer : m_layers->items()) {
                // A shadow goes with its item; listed on its own it could never be found.
                // A layer already in a group stays in the first: listed in a
                // second too, its find there would never come and the level never end.
                if (contains(layer->m_name, group.m_fragment) && !contains(layer->m_name, "-shadow") &&
                    !in_a_group(layer)) {
                    m_screen.add_layer_to_group(layer);
                }
            }
        }
        if (items.m_create_tickets) {
            m_screen.create_tickets();
        }
        // Offered only when there is no state tree at all.
        if (items.m_offer_help && !m_state) {
            m_screen.offer_help();
        }
    }

    bool in_a_group(const BaseHOLevelScreen::Layer& layer) const
    {
        for (const auto& group : m_screen.m_layer_groups) {
            if (std::find(group.m_layers.begin(), group.m_layers.end(), layer) != group.m_layers.end()) {
                return true;
            }
        }
        return false;
    }

    // The load replays a group's end only when the saved tree still holds
    // the group, empty; a tree saved after it ended would leave the
    // handler's move at its start. Each handler whose group is gone and
    // that the load did not call is posed once after it.
    void load_state_replaying_group_ends()
    {
        // Each handler is wrapped to record its name when load_state calls it. The originals are
        // restored afterwards. Then every handler whose group is no longer on the screen, and that
        // the load did not call, runs once with restoring = 1. For example, a group that had ended
        // before the save gets its move posed here.
        auto& handlers = m_screen.group_finished_handlers;
        const std::map<std::string, BaseHOLevelScreen::Handler> kept = handlers;
        auto called = std::make_shared<std::set<std::string>>();
        for (auto& [name, handler] : handlers) {
            if (!handler) {
                continue;
            }
            const BaseHOLevelScreen::Handler call = handler;
            handler = [called, name = name, call](int restoring) {
                called->insert(name);
                call(restoring);
            };
        }
        m_screen.load_state(m_state);
        handlers = kept;
        for (const auto& [name, handler] : kept) {
            // A structured binding cannot be captured in C++17 under clang.
            const std::string& group_name = name;
            // A group still on the screen is handled by the load itself.
            const bool held = std::any_of(m_screen.m_layer_groups.begin(), m_screen.m_layer_groups.end(),
                                          [&](const auto& group) { return group.m_name == group_name; });
            if (handler && !held && called->count(name) == 0) {
                handler(1);
            }
        }
    }

    BaseHOLevelScreen& m_screen;
    const SceneRow& m_row;
    std::shared_ptr<user_interface::BaseControl>& m_plane;
    std::shared_ptr<base_game::Parameter> m_state;
    std::shared_ptr<base_game::LayeredControls> m_layers;
};

} // namespace

void SceneBuilder::build(BaseHOLevelScreen& screen, const SceneRow& row,
                         std::shared_ptr<user_interface::BaseControl>& plane,
                         const std::shared_ptr<base_game::Parameter>& state)
{
    // Set before any step, so handlers created later see it.
    screen.completion_delay = row.m_completion_delay;
    Build build(screen, row, plane, state);
    for (const SceneStep step : row.m_order) {
        build.run(step);
    }
    // Runs after every step, including any state load, so the pose reflects the time the handlers
    // set.
    for (const SceneAnimationRow& animation : row.m_scripted) {
        if (animation.m_pose_last) {
            if (const auto instance = screen.find_animation(animation.m_screen_name)) {
                instance->apply(-1.0f);
            }
        }
    }
}

void SceneBuilder::construct(BaseHOLevelScreen& screen, const SceneRow& row)
{
    // The scrollable is shown only if the row asks and the screen has one.
    if (row.m_shows_scrollable && screen.m_scrollable) {
        screen.m_scrollable->m_visible = true;
    }
}

void SceneBuilder::show_help(BaseHOLevelScreen& screen, const SceneRow& row)
{
    // Does nothing without topics or a game screen.
    if (row.m_help_topics.empty() || screen.m_game_screen == nullptr) {
        return;
    }
    auto help = std::make_shared<HelpScreen>(screen.m_game_screen);
    help->show_topic(row.m_help_topics);
    BaseHOLevelScreen* level = &screen;
    // The manager is checked when the push runs, not when it is queued.
    const std::function<void()> push = [level, help] {
        if (level->m_manager != nullptr) {
            level->m_manager->push_screen(help, base_game::sat_fade, false);
        }
    };
    if (row.m_help_queue == SceneRow::HelpQueue::deferred) {
        screen.add_deferred_action(std::make_shared<base_game::CallbackAction>(push), 0.0f);
    } else {
        queue_on_level(screen, push);
    }
}

// A managed, active screen runs the step as a normal action. Otherwise the step waits as a
// deferred action.
void SceneBuilder::queue_on_level(base_game::BaseScreenControl& screen, const std::function<void()>& step)
{
    auto action = std::make_shared<base_game::CallbackAction>(step);
    if (screen.m_manager != nullptr && screen.m_is_active) {
        screen.add_action(action, 0.0f);
    } else {
        screen.add_deferred_action(action, 0.0f);
    }
}

void SceneBuilder::on_tickets_phase(BaseHOLevelScreen& screen, const SceneRow& row, int restoring)
{
    // Offered only on a live tickets phase.
    if (row.m_items.m_offer_help_at_tickets && restoring == 0) {
        screen.offer_help();
    }
}

BaseHOLevelScreen::Handler SceneBuilder::handler(BaseHOLevelScreen& screen, const SceneHandlerRow& row,
                                                 const SceneRow* scene)
{
    BaseHOLevelScreen* level = &screen;
    // The row is copied into the closure, while the scene is held by raw pointer.
    return [level, row, scene](int restoring) {
        // Unbinding, bringing to front and the moves all happen even when the main animation is
        // missing.
        for (const auto& [name, track] : row.m_unbind) {
            if (const auto bound = level->find_animation(name)) {
                bound->unbind(track);
            }
        }
        if (!row.m_bring_to_front.empty()) {
            if (const auto layer = level->find_scene_layer(row.m_bring_to_front)) {
                layer->bring_to_front();
            }
        }
        for (const SceneMove& move : row.m_moves) {
            make_move(*level, move, restoring != 0);
        }
        const std::shared_ptr<base_game::AnimationInstance> instance = level->find_animation(row.m_animation);
        if (!instance || !instance->m_animation) {
            return;
        }
        const bool chain = row.m_form == SceneHandlerRow::Form::chain;
        // The chain form uses the row's marker; any other form uses "default_end".
        const std::string marker = chain ? row.m_marker : std::string("default_end");
        std::vector<std::shared_ptr<base_game::AnimationInstance>> moved = {instance};
        for (const std::string& name : row.m_also) {
            const auto other = level->find_animation(name);
            if (other && other->m_animation) {
                moved.push_back(other);
            }
        }
        // Each animation is posed at the marker's time, or at 0 when it lacks that marker. The
        // thens are followed posed, and the reveals come last.
        if (restoring != 0) {
            for (const auto& each : moved) {
                const base_game::Animation& animation = *each->m_animation;
                each->m_time = animation.has_marker(marker) ? animation.marker_time(marker) : 0.0f;
                each->apply(-1.0f);
            }
            follow_thens(*level, scene, row.m_then, true, 0);
            for (const std::string& host : row.m_reveal) {
                level->reveal_ticket(host);
            }
            return;
        }
        for (const std::string& host : row.m_reveal) {
            level->reveal_ticket(host);
        }
        if (!row.m_sound.empty()) {
            base_game::play_sound(base_game::effects_volume(), row.m_sound);
        }
        const SceneAnimationRow* scripted = scripted_row(scene, row.m_animation);
        // The handler's own thens win. Otherwise the scripted row's thens are used. A scene with
        // neither sets no m_on_finished callback.
        instance->m_on_finished = completion(*level, scene, !row.m_then.empty() || scripted == nullptr
                                                                 ? row.m_then
                                                                 : scripted->m_then);
        instance->m_start_delay = row.m_start_delay;
        for (const auto& each : moved) {
            const base_game::Animation& moved_animation = *each->m_animation;
            // A chain handler whose marker exists stops there. Anything else plays to the end
            // (-1). For example, the forest magnet stops at "magnet", and lock plays the rest.
            each->m_stop_time =
                chain && moved_animation.has_marker(row.m_marker) ? moved_animation.marker_time(row.m_marker) : -1.0f;
            each->m_is_playing = true;
        }
    };
}

bool SceneBuilder::has_scene_state(const base_game::Parameter& state)
{
    // A state tree counts as a scene state only if it has a "layers" child.
    return state.find_child(scene_state_node) != nullptr;
}

} // namespace kq::ho_game
