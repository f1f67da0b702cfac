/*
 * Adds a dialog to a screen that already exists: its children are appended to that screen, and the
 * caller keeps the returned layout to reach its other layers. The shade takes the screen's size at
 * the moment of the call, so the screen must be sized first; a later size change does not reach
 * the shade. With both "-b" and "-n" present, only "-b" gets the handler, and "-n" keeps whatever
 * wire_menu_buttons gave it.
 */
#include "ho_game/menus/ShadedDialog.h"

#include <utility>

#include "ho_game/menus/MenuFrame.h"
#include "kq/base_game/BackShadeRenderable.h"
#include "kq/base_game/BaseScreenControl.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::ho_game {

std::shared_ptr<base_game::LayeredControls> build_shaded_dialog(base_game::BaseScreenControl& screen,
                                                                const std::string& layout_name,
                                                                const std::string& button,
                                                                std::function<void()> on_click)
{
    user_interface::UserInterfaceContext* context = screen.context();
    auto background = std::make_shared<user_interface::BaseControl>("background", context);
    background->set_renderable(std::make_shared<base_game::BackShadeRenderable>(context->render_context()));
    background->set_size(screen.m_width, screen.m_height);
    screen.add_child(background);

    std::shared_ptr<base_game::LayeredControls> layout = MenuFrame::build_layout(screen, layout_name);
    MenuFrame::wire_menu_buttons(*layout, MenuFrame::marks_b_and_n, true);
    std::shared_ptr<base_game::MaskedControl> layer = layout->find(button + " -b");
    if (!layer) {
        layer = layout->find(button + " -n");
    }
    if (layer) {
        // Moved in only when a layer was found; otherwise the handler is dropped along with the
        // parameter.
        layer->m_click = std::move(on_click);
    }
    return layout;
}

} // namespace kq::ho_game
