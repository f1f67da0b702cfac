/*
 * Holds the primitive base class's destructor, defined out of line as the default.
 */
#include "kq/user_interface/BasePrimitive.h"

namespace kq::user_interface {

BasePrimitive::~BasePrimitive() = default;

} // namespace kq::user_interface
