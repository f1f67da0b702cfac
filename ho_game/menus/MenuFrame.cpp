/*
 * Static helpers that menu and meta screens call while they build and run. build_layout turns a
 * named level description into layers under a parent, and wire_menu_buttons and wire_click then
 * attach rollover fades and click handlers by layer name. start_decoration and
 * loop_after_random_delay keep animations repeating through the screen's own restart. Screen
 * changes go through the screen's manager, deferred steps through the screen's action queue, and
 * resource loading through named segments. No state is kept here beyond the three name constants.
 */
#include "ho_game/menus/MenuFrame.h"

#include <utility>
#include <vector>

#include "kq/Exception.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/BaseScreenControl.h"
#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceSegmentRecorder.h"
#include "kq/user_interface/CursorManager.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::ho_game {

using base_game::AnimatedControl;
using base_game::AnimationInstance;
using base_game::MaskedControl;

namespace {

const char* const click_sound = "button_0.ogg";
const char* const rollover_animation = "new_main_menu_on_mouse_over";
const char* const highlight_animation = "main_menu_on_mouse_over";

// A plain substring test anywhere in the name, so a mark in the middle of a name counts too, and "
// -n" also matches "-n".
bool contains(const std::string& name, const char* mark)
{
    return name.find(mark) != std::string::npos;
}

// Gives the layer its own colour-only instance of the animation, posed at
// time 0. False when the layer or the animation is missing.
bool attach_rollover(const std::shared_ptr<MaskedControl>& layer, const char* animation_name)
{
    // Each missing piece returns before anything is created, so the layer's m_animation is left as
    // it was.
    if (!layer) {
        return false;
    }
    const std::shared_ptr<base_game::Animation> animation = base_game::get_layered_animation(animation_name);
    if (!animation) {
        return false;
    }
    // A new instance for each layer, so two buttons that share one animation still fade on their
    // own; only this layer is bound, under the name "control".
    auto instance = std::make_shared<AnimationInstance>(animation);
    instance->bind("control", layer);
    instance->m_channels = 16;
    instance->apply(-1.0f);
    // Stored on the layer itself, where rollover_forward and rollover_backward look for it.
    layer->m_animation = instance;
    return true;
}

} // namespace

void MenuFrame::wire_menu_buttons(const base_game::LayeredControls& layout, Marks marks, bool input_off)
{
    // Only marks_b_and_n turns on the "-b" handling; marks_n and marks_n_spaced both spare just
    // the "-n" layers in the input-off pass, since " -n" contains "-n".
    const bool uses_b = marks == marks_b_and_n;
    if (input_off) {
        for (const std::shared_ptr<MaskedControl>& layer : layout.items()) {
            // For example, under marks_n the layers "title" and "play-r" are disabled, while
            // "play-n" keeps its input.
            if (!contains(layer->m_name, "-n") && !(uses_b && contains(layer->m_name, "-b"))) {
                layer->disable();
            }
        }
    }

    for (const std::shared_ptr<MaskedControl>& button : layout.items()) {
        const std::string& name = button->m_name;
        // Weak: a layer must not keep its sibling alive.
        std::vector<std::weak_ptr<MaskedControl>> rollovers;
        const size_t b = name.find("-b");
        // b > 0 keeps substr from being asked for b - 1 at position 0. Example: "start -b" has b =
        // 6, so the highlight layer is "start", five characters with the blank dropped.
        if (uses_b && b != std::string::npos && b > 0) {
            const std::shared_ptr<MaskedControl> layer = layout.find(name.substr(0, b - 1));
            if (attach_rollover(layer, highlight_animation)) {
                rollovers.push_back(layer);
            }
        }
        const size_t n = name.find("-n");
        if (n != std::string::npos) {
            std::shared_ptr<MaskedControl> layer;
            // Example: "play-n" gives n = 4 and the rollover "play-r"; under marks_n_spaced, "help
            // 2 -n" gives "help 2 -r", and a name without " -n" leaves layer empty, so
            // attach_rollover refuses it.
            if (marks != marks_n_spaced) {
                layer = layout.find(name.substr(0, n) + "-r");
            } else if (const size_t spaced = name.find(" -n"); spaced != std::string::npos) {
                layer = layout.find(name.substr(0, spaced) + " -r");
            }
            if (attach_rollover(layer, rollover_animation)) {
                rollovers.push_back(layer);
            }
        }
        // A button with no attached rollover keeps its existing enter and leave handlers.
        if (rollovers.empty()) {
            continue;
        }
        // Both closures copy the weak list, so they reach the same layers; a layer already
        // destroyed is skipped.
        button->m_enter = [rollovers] {
            for (const std::weak_ptr<MaskedControl>& rollover : rollovers) {
                if (const std::shared_ptr<MaskedControl> layer = rollover.lock()) {
                    rollover_forward(*layer);
                }
            }
        };
        button->m_leave = [rollovers] {
            for (const std::weak_ptr<MaskedControl>& rollover : rollovers) {
                if (const std::shared_ptr<MaskedControl> layer = rollover.lock()) {
                    rollover_backward(*layer);
                }
            }
        };
    }
}

void MenuFrame::rollover_forward(AnimatedControl& control)
{
    // Only the direction, the stop time and the play flag change; the current time stays as it is,
    // and a control with no instance is ignored.
    if (const std::shared_ptr<AnimationInstance>& instance = control.m_animation) {
        instance->m_is_reversed = false;
        instance->m_stop_time = -1.0f;
        instance->m_is_playing = true;
    }
}

void MenuFrame::rollover_backward(AnimatedControl& control)
{
    if (const std::shared_ptr<AnimationInstance>& instance = control.m_animation) {
        instance->m_is_reversed = true;
        instance->m_stop_time = -1.0f;
        instance->m_is_playing = true;
    }
}

void MenuFrame::play_click_sound()
{
    // The effects volume is passed as it stands, without volume_in_range.
    base_game::play_sound(base_game::effects_volume(), click_sound);
}

void MenuFrame::load_click_sound()
{
    base_game::find_sound_2d(click_sound);
}

bool MenuFrame::wire_click(const base_game::LayeredControls& layout, const std::string& name,
                           std::function<void()> handler)
{
    const std::shared_ptr<MaskedControl> button = layout.find(name);
    if (!button) {
        return false;
    }
    // The handler is moved into the closure, and the sound starts before anything the handler
    // does, such as closing the screen.
    button->m_click = [handler = std::move(handler)] {
        play_click_sound();
        handler();
    };
    return true;
}

std::shared_ptr<base_game::LayeredControls> MenuFrame::build_layout(user_interface::BaseControl& parent,
                                                                    const std::string& name)
{
    const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(name);
    if (!layout) {
        throw Exception(ExceptionMessage("The control {0} needs the missing layout {1}",
                                         ExceptionArgument::text(parent.m_name), ExceptionArgument::text(name)));
    }
    auto layers = std::make_shared<base_game::LayeredControls>(parent.context(), nullptr, *layout);
    for (const std::shared_ptr<MaskedControl>& layer : layers->items()) {
        parent.add_child(layer);
    }
    return layers;
}

void MenuFrame::take_size(base_game::BaseScreenControl& screen, const user_interface::BaseControl& source)
{
    // Both fields are set before notify_size_changed, so one notification carries the full size.
    screen.m_width = source.m_width;
    screen.m_height = source.m_height;
    screen.notify_size_changed();
}

void MenuFrame::open_sub_screen(base_game::BaseScreenControl& opener,
                                const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    // Checked before the size is taken, so a failed open leaves the new screen untouched; the
    // message reads screen->m_name, so screen must not be null.
    if (!opener.m_manager) {
        throw Exception(ExceptionMessage("The screen {0} opens {1} while it is on no screens manager",
                                         ExceptionArgument::text(opener.m_name),
                                         ExceptionArgument::text(screen->m_name)));
    }
    take_size(*screen, opener);
    opener.m_manager->push_screen(screen, base_game::sat_fade, false);
}

void MenuFrame::close_screen(base_game::BaseScreenControl& screen)
{
    if (screen.m_manager) {
        screen.m_manager->pop_screen();
    }
}

void MenuFrame::defer(base_game::BaseScreenControl& screen, std::function<void()> step)
{
    // A delay of 0.0f adds no timer: the step waits only for the screen to become active.
    screen.add_deferred_action(std::make_shared<base_game::CallbackAction>(std::move(step)), 0.0f);
}

void MenuFrame::loop_after_random_delay(base_game::BaseScreenControl& screen,
                                        const std::shared_ptr<AnimationInstance>& instance, float min, float max)
{
    // Plain pointers: the instance must not own itself, and the screen's
    // destructor clears the completion of the instances it registered.
    base_game::BaseScreenControl* owner = &screen;
    AnimationInstance* looping = instance.get();
    instance->m_on_finished = [owner, looping, min, max] {
        owner->restart_animation_after_random_delay(looping, min, max);
    };
}

std::shared_ptr<AnimationInstance> MenuFrame::start_decoration(base_game::BaseScreenControl& screen,
                                                              base_game::LayeredControls& layout,
                                                              const std::string& animation_name, bool clones,
                                                              float min, float max)
{
    const std::shared_ptr<base_game::Animation> animation = base_game::get_layered_animation(animation_name);
    if (!animation) {
        return nullptr;
    }
    auto instance = std::make_shared<AnimationInstance>(animation);
    // The restart is hooked up before the instance plays, so even its first completion loops.
    loop_after_random_delay(screen, instance, min, max);
    if (clones) {
        // Before binding, so that the clones' tracks find their layers.
        layout.instantiate_clones(*animation);
    }
    // Binding covers every layer, including any clones just instantiated.
    for (const std::shared_ptr<MaskedControl>& layer : layout.items()) {
        instance->bind(layer->m_name, layer);
    }
    instance->apply(-1.0f);
    // The same stop time and play flag as rollover_forward, with the direction left at its
    // default.
    instance->m_stop_time = -1.0f;
    instance->m_is_playing = true;
    // Registering the instance on the screen ties it to the cleanup that the plain pointers in
    // loop_after_random_delay rely on.
    screen.add_animation(animation_name, instance);
    return instance;
}

void MenuFrame::show_default_cursor(const user_interface::BaseControl& screen)
{
    // The context and its cursor manager may each be absent; the cursor then stays as it is.
    if (user_interface::UserInterfaceContext* context = screen.context()) {
        if (const std::shared_ptr<user_interface::CursorManager>& cursors = context->cursor_manager()) {
            cursors->set_cursor("default.cur");
        }
    }
}

std::unique_ptr<resource_manager::ResourceSegmentRecorder> MenuFrame::record_segment(const std::string& name)
{
    // Releasing the returned pointer ends the recording; after that, unload_segment can drop the
    // segment by name.
    return std::make_unique<resource_manager::ResourceSegmentRecorder>(name, nullptr);
}

void MenuFrame::unload_segment(const std::string& name)
{
    // Without a current ResourceContextManager nothing is unloaded and no error is raised.
    if (const std::shared_ptr<resource_manager::ResourceContextManager> manager =
            resource_manager::ResourceContextManager::current()) {
        manager->unload_segment(name);
    }
}

void MenuFrame::pass_cursor_message(base_game::BaseScreenControl& screen,
                                    const user_interface::UserInterfaceMessage& message, int32_t state)
{
    // The qualified call skips virtual dispatch and the BaseScreenControl level, so a screen
    // override that forwards here does not call itself again.
    screen.user_interface::BaseButtonControl::on_cursor_message(message, state);
}

} // namespace kq::ho_game
