/*
 * Plays every screen change with one shared animation on a slide control that sits right beneath
 * the manager in its parent. init_transitions builds that control, and each start_*_transition
 * binds the outgoing and incoming screens to the tracks. It also picks the Transition for the kind
 * of change and sets a completion that calls the base class's *_finished. Each on_*_finished then
 * goes through on_transition_finished, which finishes an animation cut short, unbinds the screens
 * and hides the control. init_transitions must run before any transition; the destructor detaches
 * the animation because the control stays in the parent's tree.
 */
#include "ho_game/flow/ScreensManager.h"

#include <functional>

#include "kq/Exception.h"
#include "kq/ExceptionArgument.h"
#include "kq/ExceptionMessage.h"
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/BaseScreenControl.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"

namespace kq::ho_game {

namespace {

using base_game::AnimationInstance;
using base_game::BaseScreenControl;
using base_game::ScreenAnimationType;

// Asset and track names that the layout and the animation must provide.
const char* const slide_layout_name = "menu_slide";
const char* const slide_animation_name = "slide_up";
const char* const from_track = "from";
const char* const to_track = "to";

// Where the slide control's animation starts and stops for one kind of change.
struct Transition
{
    // Time 0 without one.
    const char* m_start_marker;
    const char* m_stop_marker;
    // When set, the animation plays backwards from the start marker to the stop marker.
    bool m_reversed;
    // Only slides show the slide control's own layers.
    bool m_shows_slide_control;
};

// A slide plays from time 0 to "slide" with the control visible.
const Transition slide{nullptr, "slide", false, true};
const Transition fade_push{"fade_in", "fade_out", false, false};
// The push's fade backwards, the screens exchanged.
const Transition fade_pop{"fade_out", "fade_in", true, false};
// A fade replace plays its own section between the swap markers.
const Transition swap{"swap_start", "swap_end", false, false};

Exception missing_asset(const char* what, const char* name)
{
    return Exception(ExceptionMessage("The screen transitions need the missing {0} {1}", ExceptionArgument::text(what),
                                      ExceptionArgument::text(name)));
}

// Where the instance would stop; the end (or the start backwards) without a stop time.
float stop_time_of(const AnimationInstance& instance)
{
    // A negative stop time means no stop time was set.
    if (instance.m_stop_time >= 0.0f) {
        return instance.m_stop_time;
    }
    // Reversed, the instance ends at 0; forward on a 2-second animation, it ends at 2.
    return instance.m_is_reversed || !instance.m_animation ? 0.0f : instance.m_animation->duration();
}

// The manager's transitions exist only once they are built.
base_game::AnimatedControl& built(const std::shared_ptr<base_game::AnimatedControl>& slide_control)
{
    // Before init_transitions the control is null; this turns calling in the wrong order into the
    // engine exception.
    if (!slide_control) {
        throw Exception(ExceptionMessage("The screens manager plays no transition before init_transitions"));
    }
    return *slide_control;
}

void start_transition(const std::shared_ptr<base_game::AnimatedControl>& control, const Transition& transition,
                      const std::shared_ptr<BaseScreenControl>& from, const std::shared_ptr<BaseScreenControl>& to,
                      std::function<void()> completion)
{
    base_game::AnimatedControl& slide_control = built(control);
    AnimationInstance& instance = *slide_control.m_animation;
    const base_game::Animation& animation = *instance.m_animation;
    instance.bind(from_track, from);
    instance.bind(to_track, to);
    // The start is the marker's time, or 0 for a slide.
    instance.m_time = transition.m_start_marker ? animation.marker_time(transition.m_start_marker) : 0.0f;
    instance.m_is_reversed = transition.m_reversed;
    instance.play_to_marker(transition.m_stop_marker);
    // The completion runs once the instance finishes, and leads to the base class's finishing step
    // for this kind of change.
    instance.m_on_finished = std::move(completion);
    slide_control.m_visible = transition.m_shows_slide_control;
    // The screens are posed at once, so they show the start pose rather than their last one.
    instance.apply(-1.0f);
}

} // namespace

ScreensManager::ScreensManager(const std::string& name, user_interface::UserInterfaceContext* context,
                               const std::shared_ptr<base_game::BaseScreenControl>& first_screen)
    : BaseScreensManager(name, context, first_screen)
{
}

ScreensManager::~ScreensManager()
{
    // The slide control stays in the tree of the manager's parent and may
    // outlive the manager: its animation must no longer reach it.
    if (m_slide_control && m_slide_control->m_animation) {
        m_slide_control->m_animation->m_on_finished = nullptr;
        m_slide_control->m_animation->m_is_playing = false;
        m_slide_control->m_animation->clear_bindings();
    }
    m_slide_control.reset();
}

void ScreensManager::init_transitions()
{
    BaseControl* parent = this->parent();
    if (!parent) {
        // The control is inserted among the parent's children, so it cannot be built before the
        // manager has joined the parent.
        throw Exception(ExceptionMessage("The screens manager needs its parent before its transitions"));
    }
    // Both assets first, so that a missing one leaves nothing half-built.
    const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(slide_layout_name);
    if (!layout) {
        throw missing_asset("level description", slide_layout_name);
    }
    const std::shared_ptr<base_game::Animation> animation = base_game::get_layered_animation(slide_animation_name);
    if (!animation) {
        throw missing_asset("animation", slide_animation_name);
    }

    auto slide_control = std::make_shared<base_game::AnimatedControl>("slide control", context());
    slide_control->set_size(m_width, m_height);
    // Not clipped, so the layers can move past the control's edges.
    slide_control->m_clip_children = false;
    const base_game::LayeredControls layers(context(), slide_control, *layout);

    auto instance = std::make_shared<AnimationInstance>(animation);
    // The whole-pixel channel is added to what the animation drives.
    instance->m_channels |= base_game::HierarchyAnimationTrack::ch_whole_pixels;
    for (const std::shared_ptr<base_game::MaskedControl>& layer : layers.items()) {
        instance->bind(layer->m_name, layer);
    }
    slide_control->m_animation = instance;
    // The control stays hidden until a slide shows it.
    slide_control->m_visible = false;

    // Right beneath the manager: a push or a pop brings it to the front.
    ControlPtr self;
    // The parent's own pointer to the manager is the insertion point; if none matches, self stays
    // empty.
    for (const ControlPtr& sibling : parent->children()) {
        if (sibling.get() == this) {
            self = sibling;
        }
    }
    parent->add_child(slide_control, self);
    m_slide_control = slide_control;
}

void ScreensManager::start_push_transition(ScreenAnimationType type)
{
    // Raised above the screens before the animation starts.
    built(m_slide_control).bring_to_front();
    // A fade push plays the fade section; every other kind slides.
    start_transition(m_slide_control, type == base_game::sat_fade ? fade_push : slide, m_outgoing, m_incoming,
                     [this] { push_finished(); });
}

void ScreensManager::start_pop_transition(ScreenAnimationType type)
{
    // No transition here means popping a screen that was pushed without one, which raises the
    // engine exception.
    if (type == base_game::sat_none) {
        throw_unreachable("ScreensManager.cpp", 102, "animation_type == sat_none");
    }
    built(m_slide_control).bring_to_front();
    const std::function<void()> completion = [this] { pop_finished(); };
    if (type == base_game::sat_fade) {
        // The screens are exchanged: the incoming screen takes the "from" track, so the push's
        // fade played backwards brings it back.
        start_transition(m_slide_control, fade_pop, m_incoming, m_outgoing, completion);
    } else {
        start_transition(m_slide_control, slide, m_outgoing, m_incoming, completion);
    }
}

void ScreensManager::start_replace_transition(ScreenAnimationType type)
{
    // A replace without transition slides too.
    start_transition(m_slide_control, type == base_game::sat_fade ? swap : slide, m_outgoing, m_incoming,
                     [this] { replace_finished(); });
}

void ScreensManager::on_push_finished()
{
    // All three kinds of change end the same way.
    on_transition_finished();
}

void ScreensManager::on_pop_finished()
{
    on_transition_finished();
}

void ScreensManager::on_replace_finished()
{
    on_transition_finished();
}

void ScreensManager::on_transition_finished()
{
    AnimationInstance& instance = *built(m_slide_control).m_animation;
    if (instance.m_is_playing) {
        // Cut short by the next change: the screens take the pose the
        // transition would have ended on.
        instance.m_time = stop_time_of(instance);
        instance.m_is_playing = false;
        instance.apply(-1.0f);
    }
    // Unbound so that later poses of the shared animation no longer move these screens.
    instance.unbind(from_track);
    instance.unbind(to_track);
    // The control is hidden after every kind of change, including slides.
    m_slide_control->m_visible = false;
}

} // namespace kq::ho_game
