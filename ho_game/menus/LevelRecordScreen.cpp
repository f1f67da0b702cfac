/*
 * Builds the free-play result notice on ClickDialogScreen's "freeplay_info" layout. It adds a bold
 * label holding the time as formatted by record_time_text, and shows either the record layers or
 * the time layer, depending on new_record.
 */
#include "ho_game/menus/LevelRecordScreen.h"

#include <memory>

#include "ho_game/menus/RecordTimeText.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/render_system/FontStyle.h"
#include "kq/user_interface/TextOrigin.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace kq::ho_game {

namespace {

void show_layer(const base_game::LayeredControls& layout, const char* name, bool visible)
{
    // A layer the layout lacks is skipped.
    if (const std::shared_ptr<base_game::MaskedControl> layer = layout.find(name)) {
        layer->m_visible = visible;
    }
}

} // namespace

LevelRecordScreen::LevelRecordScreen(user_interface::UserInterfaceContext* context, float width, float height,
                                     float seconds, bool new_record)
    : ClickDialogScreen(context, "freeplay_info", width, height)
{
    auto label = std::make_shared<user_interface::TrueTypeTextControl>(context, "label", "book antiqua", 30,
                                                                       render_system::fs_bold);
    label->alignment = user_interface::ta_left | user_interface::ta_vertical_centre;
    // The label sits at y 342 with a new record and at y 330 without one.
    label->set_pixel_position(590.0f, new_record ? 342.0f : 330.0f);
    label->set_size(100.0f, 45.0f);
    label->m_color = user_interface::BaseControl::Color(0.0f, 0.0f, 0.0f, 1.0f);
    // Called after m_color is set, so the label draws in black.
    label->update_world_colors();
    label->text = record_time_text(seconds);
    add_child(label);

    show_layer(*m_layered_controls, "record_text", new_record);
    show_layer(*m_layered_controls, "record1", new_record);
    show_layer(*m_layered_controls, "time_text", !new_record);
}

} // namespace kq::ho_game
