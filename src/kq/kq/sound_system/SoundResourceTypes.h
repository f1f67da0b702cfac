#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kq/low_level_logic/NamedId.h"

namespace kq::sound_system {

class BaseSound2D;
class BaseSound3D;

// The four sound resource types: 2D or 3D, from memory or streamed.
const low_level_logic::NamedId& sound_2d_type_id();
const low_level_logic::NamedId& streamed_sound_2d_type_id();
const low_level_logic::NamedId& sound_3d_type_id();
const low_level_logic::NamedId& streamed_sound_3d_type_id();

// The sound of that file on that device through the current resource
// context manager: the cached one or a new one. Empty when there is none
// (no manager, or a 3D sound on a device without 3D).
std::shared_ptr<BaseSound2D> get_sound_2d(const std::string& name, uint8_t device_index);
// Music and long sounds.
std::shared_ptr<BaseSound2D> get_streamed_sound_2d(const std::string& name, uint8_t device_index);
std::shared_ptr<BaseSound3D> get_sound_3d(const std::string& name, uint8_t device_index);

} // namespace kq::sound_system
