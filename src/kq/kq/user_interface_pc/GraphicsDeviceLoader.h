#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kq/graphics/GraphicsDevice.h"
#include "kq/user_interface_pc/DLLLoader.h"

namespace kq::user_interface_pc {

// Finds the graphics device: tries device libraries in order of preference
// until one yields a device that initialises. A device that fails is released
// and dropped before the next library is loaded.
class GraphicsDeviceLoader
{
public:
    // The device libraries in `folder` (ending with "/"), preferred first: the
    // OpenGL device when the system's OpenGL library loads, then the software
    // one, which always works.
    static std::vector<std::string> device_libraries(const std::string& folder, bool gl_available);
    // The libraries beside the executable; the OpenGL one only when it is there.
    static std::vector<std::string> default_device_libraries();
    // Whether the system's OpenGL library loads (it is unloaded again at once).
    static bool gl_available();

    // Absolute paths, tried in this order.
    explicit GraphicsDeviceLoader(std::vector<std::string> libraries);

    // True when a device initialised; it and its library are then held here
    // for the owner to take (the owner releases the device). On false nothing
    // is held.
    bool load(graphics::GraphicsDeviceContext* registry, const graphics::GraphicsDeviceSettings& settings);

    const std::shared_ptr<graphics::GraphicsDevice>& device() const { return m_device; }
    const std::shared_ptr<DLLLoader>& library() const { return m_library; }

    static const char* const gl_probe_library;
    static const char* const gl_device_library;
    static const char* const soft_device_library;

private:
    void drop_device();

    std::vector<std::string> m_libraries;
    std::shared_ptr<DLLLoader> m_library;
    std::shared_ptr<graphics::GraphicsDevice> m_device;
};

} // namespace kq::user_interface_pc
