/*
 * Shows loading progress over a running job. The constructor centres the "loading_screen" layout
 * in a plain holder child, binds the "loading_screen" animation to its layers, and adds a
 * full-size cursor holder with the wait cursor. The job's thread hands progress over through one
 * atomic float, which update takes on the interface thread, so set_progress never touches a
 * control. Hiding the screen drops any waiting value and poses the bar full.
 */
#include "ho_game/flow/LoadingScreen.h"

#include <algorithm>
#include <string>

#include "kq/Exception.h"
#include "kq/ExceptionArgument.h"
#include "kq/ExceptionMessage.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/CursorHolderControl.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/user_interface/CursorManager.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::ho_game {

namespace {

const char* const layout_name = "loading_screen";
const char* const animation_name = "loading_screen";
const char* const loading_wait_cursor = "wait.ani";
// Any negative value means nothing waits; update puts this mark back each time it takes a value.
const float no_progress = -1.0f;

} // namespace

LoadingScreen::LoadingScreen(float width, float height, user_interface::UserInterfaceContext* context)
    : BaseScreenControl("Loading Screen", context)
{
    set_size(width, height);

    // The layers go into a plain child so they can be centred as one group while the screen itself
    // keeps the full size.
    auto dummy = std::make_shared<user_interface::BaseControl>("dummy", context);
    add_child(dummy);
    const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(layout_name);
    if (!layout) {
        throw Exception(ExceptionMessage("The screen {0} needs the missing layout {1}", ExceptionArgument::text(m_name),
                                         ExceptionArgument::text(layout_name)));
    }
    const base_game::LayeredControls layers(context, dummy, *layout);

    const float layout_width = float(layers.original_width());
    const float layout_height = float(layers.original_height());
    dummy->set_size(layout_width, layout_height);
    // Centred on the screen: a 1024 by 768 screen and an 800 by 600 layout put the group at (112,
    // 84).
    dummy->set_position((width - layout_width) * 0.5f, (height - layout_height) * 0.5f);

    const std::shared_ptr<base_game::Animation> animation = base_game::get_layered_animation(animation_name);
    if (!animation) {
        throw Exception(ExceptionMessage("The screen {0} needs the missing animation {1}",
                                         ExceptionArgument::text(m_name), ExceptionArgument::text(animation_name)));
    }
    m_progress_animation = std::make_shared<base_game::AnimationInstance>(animation);
    for (const std::shared_ptr<base_game::MaskedControl>& layer : layers.items()) {
        m_progress_animation->bind(layer->m_name, layer);
    }
    m_progress_animation->apply(-1.0f);

    for (const std::shared_ptr<base_game::MaskedControl>& layer : layers.items()) {
        // The layers are only pictures; disabled, they take no input.
        layer->disable();
    }

    auto holder = std::make_shared<base_game::CursorHolderControl>(context, "default_cursor_holder");
    holder->set_size(width, height);
    holder->m_cursor_name = loading_wait_cursor;
    // The holder covers the whole screen and starts in the inside state, so its wait cursor
    // applies at once.
    holder->m_state = user_interface::cs_inside;
    add_child(holder);
}

LoadingScreen::~LoadingScreen()
{
    m_progress_animation.reset();
}

void LoadingScreen::update(float dt)
{
    BaseScreenControl::update(dt);
    // The exchange takes the value and leaves the no-progress mark in one step, so a value the
    // worker stores during the take is not lost.
    const float progress = m_pending_progress.exchange(no_progress);
    if (progress >= 0.0f) {
        pose(progress);
    }
}

void LoadingScreen::on_show_begin()
{
    if (context() && context()->cursor_manager()) {
        context()->cursor_manager()->set_cursor(loading_wait_cursor);
    }
}

void LoadingScreen::on_hide_begin()
{
    // A value still waiting must not pull the bar back at the next update.
    m_pending_progress.store(no_progress);
    pose(1.0f);
}

void LoadingScreen::set_progress(uint32_t loaded, uint32_t expected)
{
    // Nothing expected would mean dividing by zero; the bar then keeps its last pose.
    if (expected == 0) {
        return;
    }
    const double fraction = double(loaded) / double(expected);
    // Clamped to 1, so 150 loaded of 100 expected shows a full bar. The division is done in double
    // before the value is narrowed to float.
    m_pending_progress.store(float(std::min(fraction, 1.0)));
}

void LoadingScreen::pose(float progress)
{
    // The time is stored as well as applied, so progress_animation reports the progress that is
    // shown.
    m_progress_animation->m_time = progress;
    m_progress_animation->apply(progress);
}

} // namespace kq::ho_game
