/*
 * Builds the notice dialog on top of the ok dialog: when the layout has a "message" layer, a bold
 * text control sized to that layer shows the dictionary's words for the key, centred both ways.
 */
#include "kq/base_game/NoticeDialogScreen.h"

#include "kq/base_game/Dictionary.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/render_system/FontStyle.h"
#include "kq/user_interface/TextOrigin.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace kq::base_game {

NoticeDialogScreen::NoticeDialogScreen(user_interface::UserInterfaceContext* context, const std::string& layout_name,
                                       const std::string& key, float width, float height)
    : OkDialogScreen(context, layout_name, width, height)
    , m_key(key)
{
    // Without this layer the screen stays a plain ok dialog, and message() returns an empty
    // pointer.
    const std::shared_ptr<MaskedControl> area = layers()->find("message");
    if (!area) {
        return;
    }
    // A size the data ships rendered: rendering a font now costs seconds, and
    // on a full disk it could not be stored.
    m_message = std::make_shared<user_interface::TrueTypeTextControl>(context, "message text", "book antiqua", 20,
                                                                      render_system::fs_bold);
    m_message->text = Dictionary::instance().lookup(key, 1);
    // The text fills the whole layer, so the centre alignment centres it on the layer.
    m_message->set_size(area->m_width, area->m_height);
    m_message->alignment = user_interface::ta_horizontal_centre | user_interface::ta_vertical_centre;
    m_message->m_color = user_interface::BaseControl::Color(0.19f, 0.125f, 0.063f, 1.0f);
    area->add_child(m_message);
    m_message->update_world_colors();
}

} // namespace kq::base_game
