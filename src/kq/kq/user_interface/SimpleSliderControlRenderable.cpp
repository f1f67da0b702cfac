/*
 * Draws a slider from a stretched track and two fixed-size quads, each with its own material
 * instance. The track follows the owner's size through on_control_size_changed. The thumb and glow
 * are placed and rebuilt at every render from the owner's width and value, so they need no size
 * callback. Colour changes go to all three material contexts.
 */
#include "kq/user_interface/SimpleSliderControlRenderable.h"

#include "kq/render_system/MaterialInstance.h"
#include "kq/user_interface/BaseSliderControl.h"
#include "kq/user_interface/RectanglePrimitive.h"
#include "kq/user_interface/StretchRectanglePrimitive.h"

namespace kq::user_interface {

KQ_TYPE_ID_DEFINE(SimpleSliderControlRenderable)

using mathematics::Vector2;

SimpleSliderControlRenderable::SimpleSliderControlRenderable(
    const std::shared_ptr<render_system::RenderContext>& render_context)
    : m_track(std::make_shared<StretchRectanglePrimitive>(render_context, Vector2<float>(186, 90),
                                                          Vector2<float>(27, 24), Vector2<float>(13, 12),
                                                          Vector2<float>(0, 0)))
    , m_thumb(std::make_shared<RectanglePrimitive>(render_context, Vector2<float>(190, 57), Vector2<float>(32, 32)))
    , m_thumb_glow(
          std::make_shared<RectanglePrimitive>(render_context, Vector2<float>(183, 167), Vector2<float>(46, 46)))
{
    // The glow is 46 pixels and the thumb 32, so an offset of (46 - 32) / 2 = 7 centres the glow
    // on a thumb at the origin.
    m_thumb_glow->set_position(-7, -7);
    m_thumb_glow->rebuild();
}

SimpleSliderControlRenderable::~SimpleSliderControlRenderable() = default;

void SimpleSliderControlRenderable::render(render_system::RenderParameters& parameters)
{
    const auto* slider = dynamic_cast<const BaseSliderControl*>(owner());
    // With no slider owner the width and value are 0, so the thumb sits at (-1, -2) and no glow is
    // drawn.
    const float width = slider ? slider->m_width : 0.0f;
    const float value = slider ? slider->value() : 0.0f;
    m_track->render(parameters);
    // Example: width 225 and value 0.5 give x = 200 * 0.5 - 1 = 99. Value 1 gives width - 26, so
    // the 32-pixel thumb reaches past the right edge, which is why the control does not clip.
    m_thumb->set_position((width - 25) * value - 1, -2);
    m_thumb->rebuild();
    m_thumb->render(parameters);
    if (slider && slider->hovered()) {
        // The glow stays 7 pixels left of and above the thumb, matching the centring offset set in
        // the constructor.
        m_thumb_glow->set_position((width - 25) * value - 8, -9);
        m_thumb_glow->rebuild();
        m_thumb_glow->render(parameters);
    }
}

void SimpleSliderControlRenderable::on_control_size_changed()
{
    if (const BaseControl* control = owner()) {
        // Subtracting the track's own offset keeps its far edges on the control's right and bottom
        // edges.
        m_track->set_size(control->m_width - m_track->x(), control->m_height - m_track->y());
        m_track->rebuild();
    }
}

void SimpleSliderControlRenderable::on_control_color_changed()
{
    const BaseControl* control = owner();
    if (!control) {
        return;
    }
    for (const auto& context : {m_track->material_instance()->context, m_thumb->material_instance()->context,
                                m_thumb_glow->material_instance()->context}) {
        context->additive_color = control->world_additive_color();
        context->color = control->world_color();
    }
}

} // namespace kq::user_interface
