/*
 * Holds the button look's destructor, defined out of line as the default.
 */
#include "kq/user_interface/BaseButtonControlRenderable.h"

namespace kq::user_interface {

BaseButtonControlRenderable::~BaseButtonControlRenderable() = default;

} // namespace kq::user_interface
