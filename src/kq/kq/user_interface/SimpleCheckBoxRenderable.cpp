/*
 * Draws a check box from four RectanglePrimitives laid out from a table indexed by Part, each with
 * its own material instance. render reads the owner's checked and hovered state at every draw to
 * choose which parts show over the frame. on_control_color_changed copies the owner's world
 * colours into all four material contexts, so a colour change reaches every part whether it is
 * showing or not.
 */
#include "kq/user_interface/SimpleCheckBoxRenderable.h"

#include "kq/render_system/MaterialInstance.h"
#include "kq/user_interface/BaseCheckboxControl.h"
#include "kq/user_interface/RectanglePrimitive.h"

namespace kq::user_interface {

KQ_TYPE_ID_DEFINE(SimpleCheckBoxRenderable)

namespace {

struct PartLook
{
    float texture_x;
    float texture_y;
    float size;
    float x;
    float y;
};

// By SimpleCheckBoxRenderable::Part.
const PartLook part_looks[] = {
    {190, 57, 32, 11, 10},
    {183, 167, 46, 4, 3},
    {181, 0, 50, 0, 0},
    {181, 117, 50, 0, 0},
};

} // namespace

SimpleCheckBoxRenderable::SimpleCheckBoxRenderable(const std::shared_ptr<render_system::RenderContext>& render_context)
{
    // part_looks is indexed by the same i, so it must hold an entry for each element of m_parts,
    // in the order of the Part values.
    for (size_t i = 0; i < m_parts.size(); ++i) {
        const PartLook& look = part_looks[i];
        m_parts[i] = std::make_shared<RectanglePrimitive>(
            render_context, mathematics::Vector2<float>(look.texture_x, look.texture_y),
            mathematics::Vector2<float>(look.size, look.size));
        m_parts[i]->set_position(look.x, look.y);
        // The constructor already built the quad at the origin; this second rebuild applies the
        // offset just set.
        m_parts[i]->rebuild();
    }
}

SimpleCheckBoxRenderable::~SimpleCheckBoxRenderable() = default;

void SimpleCheckBoxRenderable::render(render_system::RenderParameters& parameters)
{
    // With no owner, or an owner that is not a check box, both flags stay false and only the frame
    // draws.
    const auto* box = dynamic_cast<const BaseCheckboxControl*>(owner());
    const bool checked = box && box->checked();
    const bool hovered = box && box->hovered();
    // The frame is always drawn first, so the mark, the glow or the lit frame is drawn after it.
    m_parts[p_frame]->render(parameters);
    if (checked) {
        m_parts[p_mark]->render(parameters);
        if (hovered) {
            m_parts[p_mark_glow]->render(parameters);
        }
    } else if (hovered) {
        m_parts[p_hovered_frame]->render(parameters);
    }
}

void SimpleCheckBoxRenderable::on_control_color_changed()
{
    const BaseControl* control = owner();
    if (!control) {
        return;
    }
    for (const auto& part : m_parts) {
        part->material_instance()->context->additive_color = control->world_additive_color();
        part->material_instance()->context->color = control->world_color();
    }
}

} // namespace kq::user_interface
