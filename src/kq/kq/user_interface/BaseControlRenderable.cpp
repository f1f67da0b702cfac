/*
 * Defines the control look's destructor and an on_clone that always throws the unreachable-point
 * exception, so this base look yields no copy.
 */
#include "kq/user_interface/BaseControlRenderable.h"

#include "kq/Exception.h"

namespace kq::user_interface {

BaseControlRenderable::~BaseControlRenderable() = default;

std::shared_ptr<render_system::BaseRenderable> BaseControlRenderable::on_clone() const
{
    throw_unreachable("BaseControlRenderable", 75, "BaseControlRenderable::on_clone");
}

} // namespace kq::user_interface
