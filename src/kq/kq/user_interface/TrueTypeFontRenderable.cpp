/*
 * Wraps a SimpleTrueTypeFontPrimitive and draws it each frame with the text, width, height and
 * alignment read from the owning text control. The control's world colours are copied into the
 * primitive's material context on attachment and on each colour change. The render pass is that
 * material instance's first pass. A copy clones the primitive.
 */
#include "kq/user_interface/TrueTypeFontRenderable.h"

#include "kq/render_system/MaterialInstance.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "kq/user_interface/UserInterfaceMaterial.h"

namespace kq::user_interface {

KQ_TYPE_ID_DEFINE(TrueTypeFontRenderable)

TrueTypeFontRenderable::TrueTypeFontRenderable(const std::shared_ptr<render_system::RenderContext>& render_context,
                                               const std::string& face, int32_t size, uint32_t style)
    : m_primitive(std::make_shared<SimpleTrueTypeFontPrimitive>(*render_context, face, size, style))
{
}

TrueTypeFontRenderable::TrueTypeFontRenderable(const TrueTypeFontRenderable& other)
    : BaseControlRenderable(other), m_primitive(other.m_primitive->clone())
{
}

TrueTypeFontRenderable::~TrueTypeFontRenderable() = default;

std::shared_ptr<render_system::BaseRenderable> TrueTypeFontRenderable::on_clone() const
{
    return std::shared_ptr<render_system::BaseRenderable>(new TrueTypeFontRenderable(*this));
}

void TrueTypeFontRenderable::render(render_system::RenderParameters& parameters)
{
    // A missing owner also casts to null, so a detached renderable draws nothing.
    const auto* control = dynamic_cast<const TrueTypeTextControl*>(owner());
    if (control == nullptr) {
        return;
    }
    m_primitive->draw_text(parameters, control->text, control->m_width, control->m_height, control->alignment);
}

uint32_t TrueTypeFontRenderable::render_pass() const
{
    return first_pass_id(*m_primitive->material_instance());
}

void TrueTypeFontRenderable::on_attached()
{
    on_control_color_changed();
}

void TrueTypeFontRenderable::on_control_color_changed()
{
    // Without an owner the context keeps its previous colours.
    if (const BaseControl* control = owner()) {
        render_system::MaterialContext& context = *m_primitive->material_instance()->context;
        context.color = control->world_color();
        context.additive_color = control->world_additive_color();
    }
}

} // namespace kq::user_interface
