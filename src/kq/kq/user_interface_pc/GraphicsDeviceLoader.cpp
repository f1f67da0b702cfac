#include "kq/user_interface_pc/GraphicsDeviceLoader.h"

#include <utility>

#include <dlfcn.h>
#include <unistd.h>

#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/system_tools/Utf8.h"

namespace kq::user_interface_pc {

const char* const GraphicsDeviceLoader::gl_probe_library = "libGL.so.1";
const char* const GraphicsDeviceLoader::gl_device_library = "libkq_gl.so";
const char* const GraphicsDeviceLoader::soft_device_library = "libkq_soft.so";

std::vector<std::string> GraphicsDeviceLoader::device_libraries(const std::string& folder, bool gl_available)
{
    std::vector<std::string> libraries;
    if (gl_available) {
        libraries.push_back(folder + gl_device_library);
    }
    libraries.push_back(folder + soft_device_library);
    return libraries;
}

std::vector<std::string> GraphicsDeviceLoader::default_device_libraries()
{
    // An unknown executable folder gives relative paths, which DLLLoader refuses.
    const std::string folder = system_tools::to_utf8(file_system_pc::executable_folder());
    // The system's OpenGL library and what it pulls in cost a noticeable part
    // of the start: loaded only when there is a device to use it.
    const bool gl_device_present = access((folder + gl_device_library).c_str(), R_OK) == 0;
    return device_libraries(folder, gl_device_present && gl_available());
}

bool GraphicsDeviceLoader::gl_available()
{
    // A system library, found the system's way; only whether it loads matters.
    void* probe = dlopen(gl_probe_library, RTLD_NOW | RTLD_LOCAL);
    if (probe == nullptr) {
        return false;
    }
    dlclose(probe);
    return true;
}

GraphicsDeviceLoader::GraphicsDeviceLoader(std::vector<std::string> libraries)
    : m_libraries(std::move(libraries))
{
}

bool GraphicsDeviceLoader::load(graphics::GraphicsDeviceContext* registry,
                                const graphics::GraphicsDeviceSettings& settings)
{
    for (const std::string& path : m_libraries) {
        drop_device();
        m_library = std::make_shared<DLLLoader>(path);
        const auto create = reinterpret_cast<graphics::CreateGraphicsDeviceFunction>(
            m_library->symbol(graphics::create_graphics_device_entry));
        if (create == nullptr) {
            continue;
        }
        m_device.reset(create(registry));
        if (m_device && m_device->initialize(settings)) {
            return true;
        }
    }
    drop_device();
    return false;
}

void GraphicsDeviceLoader::drop_device()
{
    if (m_device) {
        m_device->release();
        m_device.reset();
    }
    m_library.reset();
}

} // namespace kq::user_interface_pc
