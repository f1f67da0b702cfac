/*
 * Wraps a click dialog on the given layout under a display name, and keeps its child named
 * "background" at the screen's size each time the size changes.
 */
#include "ho_game/menus/PlaceholderScreen.h"

namespace kq::ho_game {

PlaceholderScreen::PlaceholderScreen(user_interface::UserInterfaceContext* context, const std::string& name,
                                     const std::string& layout)
    : ClickDialogScreen(context, layout, 0.0f, 0.0f)
{
    m_name = name;
}

void PlaceholderScreen::on_size_changed()
{
    // The base resizes first. Only the first child named "background" is stretched, and a layout
    // without one is left as it is.
    ClickDialogScreen::on_size_changed();
    for (const ControlPtr& child : children()) {
        if (child->m_name == "background") {
            child->set_size(m_width, m_height);
            return;
        }
    }
}

} // namespace kq::ho_game
