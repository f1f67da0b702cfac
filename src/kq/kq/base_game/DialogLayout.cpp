/*
 * Builds dialog screens from level-description layouts. build adds a shaded background and then
 * each layer as children of the dialog. wire_highlights pairs each button layer with the layer it
 * lights up, giving that layer a highlight animation that enter and leave callbacks drive.
 * wire_button attaches click handlers by layer name. highlight_on and highlight_off only set the
 * playing direction of the stored animation; a named highlight animation that is missing raises an
 * engine exception naming the button.
 */
#include "kq/base_game/DialogLayout.h"

#include "kq/Exception.h"
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/BackShadeRenderable.h"
#include "kq/base_game/BaseScreenControl.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::base_game {

namespace {

// Played through the shared effect volume; a missing file is silent, since find_sound_2d then
// gives an empty pointer.
const char* const answer_sound = "button_0.ogg";

std::shared_ptr<Animation> highlight_animation(const std::string& button_name, const std::string& name)
{
    const std::shared_ptr<Animation> animation = get_layered_animation(name);
    if (!animation) {
        throw Exception(ExceptionMessage("The button {0} needs the missing highlight {1}", ExceptionArgument::text(button_name),
                                         ExceptionArgument::text(name)));
    }
    return animation;
}

} // namespace

std::shared_ptr<LayeredControls> DialogLayout::build(BaseScreenControl& dialog, const std::string& layout_name,
                                                     float width, float height)
{
    user_interface::UserInterfaceContext* context = dialog.context();
    auto background = std::make_shared<user_interface::BaseControl>("background", context);
    background->set_renderable(std::make_shared<BackShadeRenderable>(context->render_context()));
    background->set_size(width, height);
    dialog.add_child(background);

    // The layout is looked up only after the background is added, so when this throws the dialog
    // already holds the background child.
    const std::shared_ptr<LevelDesc> layout = get_level_desc(layout_name);
    if (!layout) {
        throw Exception(ExceptionMessage("The dialog {0} names the missing layout {1}", ExceptionArgument::text(dialog.m_name),
                                         ExceptionArgument::text(layout_name)));
    }
    auto controls = std::make_shared<LayeredControls>(context, nullptr, *layout);
    for (const auto& item : controls->items()) {
        dialog.add_child(item);
    }
    return controls;
}

void DialogLayout::wire_highlights(const LayeredControls& controls)
{
    for (const std::shared_ptr<MaskedControl>& item : controls.items()) {
        const std::string& name = item->m_name;
        // rfind finds the last occurrence. A name holding both markers is treated as a "-b"
        // button, because that branch is tested first.
        const size_t b = name.rfind("-b");
        const size_t n = name.rfind("-n");
        std::shared_ptr<MaskedControl> highlighted;
        const char* animation_name = nullptr;
        if (b != std::string::npos) {
            // "yes -b" highlights "yes": the name before the blank.
            highlighted = b > 0 ? controls.find(name.substr(0, b - 1)) : nullptr;
            animation_name = "main_menu_on_mouse_over";
        } else if (n != std::string::npos) {
            // Here the marker is swapped rather than dropped: "play-n" has n = 4, and the lookup
            // is "play" + "-r", that is "play-r".
            highlighted = controls.find(name.substr(0, n) + "-r");
            animation_name = "new_main_menu_on_mouse_over";
        } else {
            // Such layers are disabled and skipped, so they get neither callbacks nor an
            // animation.
            item->disable();
            continue;
        }
        // A button whose target layer is missing keeps no callbacks, and no exception is raised
        // for it.
        if (!highlighted) {
            continue;
        }
        auto instance = std::make_shared<AnimationInstance>(highlight_animation(name, animation_name));
        instance->bind("control", highlighted);
        instance->m_channels = 16;
        instance->apply(-1.0f);
        // Weak: the layer must not keep its sibling alive.
        const std::weak_ptr<MaskedControl> target = highlighted;
        item->m_enter = [target] {
            if (const auto control = target.lock()) {
                highlight_on(*control);
            }
        };
        item->m_leave = [target] {
            if (const auto control = target.lock()) {
                highlight_off(*control);
            }
        };
        // The instance lives on the highlighted layer, which is where highlight_on and
        // highlight_off read it. A second button naming the same target replaces the earlier
        // instance.
        highlighted->m_animation = instance;
    }
}

void DialogLayout::wire_button(const LayeredControls& controls, const std::string& first, const std::string& second,
                               user_interface::BaseButtonControl::Callback handler)
{
    // A layer named first wins even when second also exists; when neither exists, the handler is
    // dropped without error.
    std::shared_ptr<MaskedControl> button = controls.find(first);
    if (!button) {
        button = controls.find(second);
    }
    if (button) {
        button->m_click = std::move(handler);
    }
}

void DialogLayout::highlight_on(AnimatedControl& control)
{
    if (const std::shared_ptr<AnimationInstance>& instance = control.m_animation) {
        // This differs from highlight_off only in direction; both clear m_stop_time and set
        // playing. A control with no animation is left alone.
        instance->m_is_reversed = false;
        instance->m_stop_time = -1.0f;
        instance->m_is_playing = true;
    }
}

void DialogLayout::highlight_off(AnimatedControl& control)
{
    if (const std::shared_ptr<AnimationInstance>& instance = control.m_animation) {
        instance->m_is_reversed = true;
        instance->m_stop_time = -1.0f;
        instance->m_is_playing = true;
    }
}

void DialogLayout::play_answer_sound()
{
    play_sound(effects_volume(), answer_sound);
}

} // namespace kq::base_game
