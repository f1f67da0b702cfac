/*
 * Builds an acknowledgement dialog from a named layout and wires its ok button; pressing it runs
 * on_ok, which plays the answer sound, notifies the caller and pops the screen.
 */
#include "kq/base_game/OkDialogScreen.h"

#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/DialogLayout.h"
#include "kq/base_game/LayeredControls.h"

namespace kq::base_game {

OkDialogScreen::OkDialogScreen(user_interface::UserInterfaceContext* context, const std::string& layout_name,
                               float width, float height)
    : BaseScreenControl("Ok Dialog", context)
{
    m_layers = DialogLayout::build(*this, layout_name, width, height);
    DialogLayout::wire_highlights(*m_layers);
    DialogLayout::wire_button(*m_layers, "ok -b", "ok -n", [this] { on_ok(); });
}

void OkDialogScreen::on_ok()
{
    DialogLayout::play_answer_sound();
    if (m_on_ok) {
        m_on_ok();
    }
    // A dialog not shown through a screens manager has nothing to pop.
    if (m_manager) {
        m_manager->pop_screen();
    }
}

} // namespace kq::base_game
