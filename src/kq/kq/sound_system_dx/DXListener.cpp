/*
 * Default construction and destruction of the platform listener layer.
 */
#include "kq/sound_system_dx/DXListener.h"

namespace kq::sound_system_dx {

DXListener::DXListener() = default;

DXListener::~DXListener() = default;

} // namespace kq::sound_system_dx
