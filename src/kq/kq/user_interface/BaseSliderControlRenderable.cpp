/*
 * Defines the slider look's destructor and an on_clone that always throws the unreachable-point
 * exception, so a slider look yields no copy.
 */
#include "kq/user_interface/BaseSliderControlRenderable.h"

#include "kq/Exception.h"

namespace kq::user_interface {

BaseSliderControlRenderable::~BaseSliderControlRenderable() = default;

std::shared_ptr<render_system::BaseRenderable> BaseSliderControlRenderable::on_clone() const
{
    throw_unreachable("BaseSliderControlRenderable", 31, "BaseSliderControlRenderable::on_clone");
}

} // namespace kq::user_interface
