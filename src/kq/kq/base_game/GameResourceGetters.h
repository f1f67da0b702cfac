#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kq::graphics {
class DeviceTexture;
}
namespace kq::sound_system {
class BaseSound3D;
}

namespace kq::base_game {

// The logo texture ("rt_logo", device 0) through the texture context; empty
// when there is none.
std::shared_ptr<graphics::DeviceTexture> get_logo(const std::string& name);

// Appends the 3D sound of that name (device 0) when there is one; a name
// without a file is skipped.
void append_sound_3d(std::vector<std::shared_ptr<sound_system::BaseSound3D>>& sounds, const std::string& name);

} // namespace kq::base_game
