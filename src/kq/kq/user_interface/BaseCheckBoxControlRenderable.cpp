/*
 * Defines the check box look's destructor and an on_clone that always throws the unreachable-point
 * exception, so a check box look yields no copy.
 */
#include "kq/user_interface/BaseCheckBoxControlRenderable.h"

#include "kq/Exception.h"

namespace kq::user_interface {

BaseCheckBoxControlRenderable::~BaseCheckBoxControlRenderable() = default;

std::shared_ptr<render_system::BaseRenderable> BaseCheckBoxControlRenderable::on_clone() const
{
    throw_unreachable("BaseCheckBoxControlRenderable", 33, "BaseCheckBoxControlRenderable::on_clone");
}

} // namespace kq::user_interface
