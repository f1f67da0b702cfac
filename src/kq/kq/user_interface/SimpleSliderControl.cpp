/*
 * Builds a slider on the slider base with an empty name, gives it its own
 * SimpleSliderControlRenderable and turns off clipping for its subtree.
 */
#include "kq/user_interface/SimpleSliderControl.h"

#include "kq/user_interface/SimpleSliderControlRenderable.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::user_interface {

SimpleSliderControl::SimpleSliderControl(UserInterfaceContext* context)
    : BaseSliderControl("", context)
{
    set_renderable(std::make_shared<SimpleSliderControlRenderable>(context->render_context()));
    m_clip_children = false;
}

SimpleSliderControl::~SimpleSliderControl() = default;

} // namespace kq::user_interface
