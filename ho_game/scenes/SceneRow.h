#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kq::ho_game {

// The steps a hidden-object scene is built in. A scene gives them in an
// order of its own; check_scene_order says whether that order keeps what
// each step needs done before it.
enum class SceneStep
{
    music,
    base_build,
    plane,
    layout,
    plane_size,
    input_off,
    ambient_animation,
    scripted_animations,
    item_fragments,
    plane_position,
    panning,
    start_end,
    handlers,
    opening_scroll,
    sound_sources,
    items,
    // The steps below are a scene's own: an order without them keeps the
    // common build (the group handlers registered with the ticket handlers,
    // the plane appended where it is made).
    // Registers the group-finished handlers in every mode.
    group_handlers,
    // The backdrop layout, built into the level's own plane.
    backdrop,
    // Appends the scene plane to the level's plane, after the backdrop.
    plane_attach,
};

// One positional sound of a scene. With a host layer x is an offset from the
// host's horizontal centre; without one it is a place in the plane.
struct SceneSoundRow
{
    std::string m_host;
    std::vector<std::string> m_files;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 600.0f;
    float m_min_distance = 0.0f;
    float m_max_distance = 0.0f;
    float m_min_pause = 0.0f;
    float m_max_pause = 0.0f;
};

// What follows a move when it completes: another animation played to its
// end, or a host's ticket revealed. Restoring, it is posed instead: the
// animation at "default_end", the ticket at the end of its reveal.
struct SceneThen
{
    enum class Kind
    {
        play,
        reveal_ticket,
        // The animation starts again after a delay drawn in [min, max]: from
        // time 0, or from the marker to its end. Never while restoring.
        restart,
    };

    Kind m_kind = Kind::play;
    // The animation's screen name, or the ticket's host layer.
    std::string m_name;
    // Brace-initialised rows may leave the restart's fields out.
    std::string m_marker = {};
    float m_min_delay = 0.0f;
    float m_max_delay = 0.0f;
};

// One more move a handler makes before its own: an animation played to its
// end after a start delay, live only or also when restoring, or one stopped
// and posed at a marker (both ways).
struct SceneMove
{
    enum class Kind
    {
        play_live,
        play_always,
        stop_at_marker,
    };

    Kind m_kind = Kind::play_live;
    std::string m_animation;
    float m_start_delay = 0.0f;
    std::string m_marker;
};

// An animation a scene's handlers play, bound when the scene is built.
struct SceneAnimationRow
{
    // The layered animation, and the name the screen keeps it under.
    std::string m_animation;
    std::string m_screen_name;
    // (track, whole layer name) pairs.
    std::vector<std::pair<std::string, std::string>> m_bindings;
    // Also binds every scene layer to the track of its own name.
    bool m_bind_every_layer = false;
    // Runs whenever the animation completes in play.
    std::vector<SceneThen> m_then;
    // Plays to its end from the build on (a loop, with a restart "then").
    bool m_plays_from_build = false;
    // Set at build; counted down when the animation first plays.
    float m_start_delay = 0.0f;
    // Not posed at its step: posed once the items are in, so a restored
    // scene shows it where the restored handlers left it.
    bool m_pose_last = false;
};

// A ticket or group handler in one of its two common forms: the chain form
// plays the animation on from where it stands up to the marker (its end
// without one), or poses it there when restoring; the to-the-end form plays
// to the end, or poses at "default_end".
struct SceneHandlerRow
{
    enum class Form
    {
        chain,
        to_the_end,
    };

    // The ticket key, or the group's name.
    std::string m_key;
    std::string m_animation;
    std::string m_marker;
    Form m_form = Form::chain;
    // The move's completion; without one a scripted animation keeps its own.
    std::vector<SceneThen> m_then;
    // An effect sound played with the move, never while restoring.
    std::string m_sound;
    // A scene layer brought to the front of its siblings before the move,
    // live and restoring; none when empty or missing.
    std::string m_bring_to_front{};
    // Seconds the move waits, live, before its animation runs.
    float m_start_delay = 0.0f;
    // Made first, in order.
    std::vector<SceneMove> m_moves = {};
    // Further animations moved in the same form with the move.
    std::vector<std::string> m_also{};
    // (animation, track) pairs unbound before the move, live and restoring.
    std::vector<std::pair<std::string, std::string>> m_unbind{};
    // Hosts whose tickets are revealed as the move starts, live and restoring.
    std::vector<std::string> m_reveal{};
};

// A layer group after "default": every item layer holding the fragment.
struct SceneGroupRow
{
    std::string m_name;
    std::string m_fragment;
};

// Which layers become items, in the three forms a build tests in order.
// The defaults are the common form of a scene with tickets.
struct SceneItemPolicy
{
    bool m_has_freeplay = true;
    int32_t m_freeplay_count = 40;
    bool m_freeplay_hides_tickets = true;
    // After a saved state: the scenes without a free-play form hide them
    // then, while a layer group remains (a restored tickets phase keeps them).
    bool m_state_hides_tickets = false;
    int32_t m_story_count = 35;
    std::vector<SceneGroupRow> m_extra_groups;
    bool m_create_tickets = true;
    bool m_offer_help = false;
    // Offers the help when the tickets phase begins in play.
    bool m_offer_help_at_tickets = false;
};

// A hidden-object scene as data: what each build step takes, and the order
// the scene runs them in. One interpreter (SceneBuilder) builds every scene
// from its row; only what a scene scripts beyond these forms is code.
struct SceneRow
{
    enum class OpeningScroll
    {
        // The view glides to the right and bottom end (the point is the plane's size).
        to_far_end,
        // It glides back to the left and top end.
        to_origin,
    };

    enum class HelpQueue
    {
        // Waits until the level screen is next activated.
        deferred,
        // Runs on the level's next update while the level is on the stack
        // and active; otherwise waits as the deferred form does.
        running,
    };

    std::string m_music;
    std::string m_layout;
    // Layers holding any of these take no input, in this test order.
    std::vector<std::string> m_input_off;
    // Empty: the scene has no ambient animation.
    std::string m_ambient_animation;
    bool m_ambient_clones = false;
    std::vector<SceneAnimationRow> m_scripted;
    std::vector<std::string> m_exclude;
    std::vector<std::string> m_include;
    float m_start_delta_x = 0.0f;
    float m_start_delta_y = 0.0f;
    OpeningScroll m_opening_scroll = OpeningScroll::to_far_end;
    std::vector<SceneHandlerRow> m_ticket_handlers;
    std::vector<SceneHandlerRow> m_group_handlers;
    std::vector<SceneSoundRow> m_sounds;
    SceneItemPolicy m_items;
    std::vector<std::string> m_help_topics;
    HelpQueue m_help_queue = HelpQueue::deferred;
    float m_completion_delay = 1.0f;
    std::vector<SceneStep> m_order;
    // A layout laid behind the scene in the level's own plane, every layer
    // out of input; it stays while the scene pans. Empty: none.
    std::string m_backdrop{};
    // The level menu's "scrollable" shows from construction on.
    bool m_shows_scrollable = false;
};

// The build order of most scenes.
std::vector<SceneStep> standard_scene_order();

// Empty when the order runs every step once and each after what it needs:
// music before the base build, the plane before the layout, the layout
// before every step from the plane's size on, the plane's place before the
// panning, the panning (which makes the sounds' container) before the start
// end, the opening scroll and the sounds, the fragments and the handlers
// before the items (picking reads the fragments, restoring calls the
// handlers). A scene's own steps keep their places too: the group handlers
// before the items, the backdrop after the plane and before its attaching,
// both before the layout, and neither without the other. Otherwise the
// first rule broken, for a person.
std::string check_scene_order(const std::vector<SceneStep>& order);

// The step's name, for messages.
const char* scene_step_name(SceneStep step);

} // namespace kq::ho_game
