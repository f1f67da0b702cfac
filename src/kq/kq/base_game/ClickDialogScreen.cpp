/*
 * Builds a dialog screen from a named layout and closes it on a left-button release. Once the
 * screen is active, the first such release anywhere runs the click callback and then asks the
 * screen manager to pop the top screen.
 */
#include "kq/base_game/ClickDialogScreen.h"

#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/DialogLayout.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/user_interface/UserInterfaceMessage.h"

namespace kq::base_game {

namespace {

const int32_t left_button_up = 1;

} // namespace

ClickDialogScreen::ClickDialogScreen(user_interface::UserInterfaceContext* context, const std::string& layout_name,
                                     float width, float height)
    : BaseScreenControl("Click Dialog", context)
    , m_layered_controls(DialogLayout::build(*this, layout_name, width, height))
{
}

ClickDialogScreen::~ClickDialogScreen() = default;

void ClickDialogScreen::on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t state)
{
    // The base class handles the message first, so its own routing has already run before the
    // screen may close.
    BaseScreenControl::on_cursor_message(message, state);
    // m_is_active gates the close, so a release that reaches an inactive screen does nothing.
    if (message.type == left_button_up && m_is_active) {
        if (m_on_click) {
            m_on_click();
        }
        // The callback runs before pop_screen; with no manager the callback still runs but the
        // screen stays.
        if (m_manager) {
            m_manager->pop_screen();
        }
    }
}

} // namespace kq::base_game
