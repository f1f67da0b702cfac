/*
 * Draws its owner's text through the text primitive. It then finds, with text_origin, the point
 * for the caret's prefix length and places, rebuilds and draws the caret rectangle there each
 * frame. On a colour change, the control's colours are copied into both primitives' material
 * contexts. With an owner that is not an EditControl, both render and on_control_color_changed do
 * nothing.
 */
#include "kq/user_interface/EditControlRenderable.h"

#include <limits>

#include "kq/render_system/FontStyle.h"
#include "kq/render_system/MaterialInstance.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/system_tools/Utf16.h"
#include "kq/user_interface/EditControl.h"
#include "kq/user_interface/RectanglePrimitive.h"
#include "kq/user_interface/SimpleTrueTypeFontPrimitive.h"
#include "kq/user_interface/TextOrigin.h"

namespace kq::user_interface {

KQ_TYPE_ID_DEFINE(EditControlRenderable)

EditControlRenderable::EditControlRenderable(const std::shared_ptr<render_system::RenderContext>& render_context,
                                             const std::string& font_name)
    : m_text_primitive(std::make_shared<SimpleTrueTypeFontPrimitive>(*render_context, font_name, text_size,
                                                                     render_system::fs_regular))
    , m_caret_primitive(std::make_shared<RectanglePrimitive>(render_context, mathematics::Vector2<float>(235, 3),
                                                             mathematics::Vector2<float>(12, 35)))
{
}

EditControlRenderable::~EditControlRenderable() = default;

void EditControlRenderable::render(render_system::RenderParameters& parameters)
{
    auto* edit = dynamic_cast<EditControl*>(owner());
    if (!edit) {
        return;
    }
    const std::wstring& text = edit->text_box()->text();
    m_text_primitive->draw_text(parameters, text, edit->m_width, edit->m_height, text_alignment);

    // The caret's place counts UTF-16 units, as the text is measured.
    const size_t prefix = system_tools::utf16_length(text.substr(0, edit->caret().get_index()));
    // Clamped before the conversion to int32_t, so a prefix longer than 2147483647 units cannot
    // wrap negative.
    const size_t limit = size_t(std::numeric_limits<int32_t>::max());
    const mathematics::Vector2<float> origin =
        text_origin(text_alignment, text, *m_text_primitive->font(), int32_t(prefix < limit ? prefix : limit),
                    edit->m_width, edit->m_height);
    m_caret_primitive->set_position(origin.x - 6, origin.y - 32);
    m_caret_primitive->rebuild();
    m_caret_primitive->render(parameters);
}

void EditControlRenderable::on_control_color_changed()
{
    const auto* edit = dynamic_cast<const EditControl*>(owner());
    if (!edit) {
        return;
    }
    render_system::MaterialContext& text = *m_text_primitive->material_instance()->context;
    // The text takes the product of the world colour and the control's own text colour.
    text.color = BaseControl::Color::multiply(edit->world_color(), edit->text_color());
    text.additive_color = edit->world_additive_color();
    render_system::MaterialContext& caret = *m_caret_primitive->material_instance()->context;
    // The caret follows only the world colours; the text colour does not touch it.
    caret.color = edit->world_color();
    caret.additive_color = edit->world_additive_color();
}

} // namespace kq::user_interface
