/*
 * Builds the toolkit's unlabeled check box and gives it a SimpleCheckBoxRenderable made from the
 * context's render context.
 */
#include "kq/user_interface/CheckboxControl.h"

#include "kq/user_interface/SimpleCheckBoxRenderable.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::user_interface {

CheckboxControl::CheckboxControl(UserInterfaceContext* context)
    : BaseCheckboxControl("", context)
{
    // The context is dereferenced here, so it must not be null.
    set_renderable(std::make_shared<SimpleCheckBoxRenderable>(context->render_context()));
}

CheckboxControl::~CheckboxControl() = default;

} // namespace kq::user_interface
