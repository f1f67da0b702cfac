#pragma once

// The software device in slot 0 of the device registry and a resource
// context manager over files in memory (the sample shaders and effects of
// the seed corpus), for the targets whose files name other resources.

#include <dirent.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "MemoryStreams.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/graphics/ShaderResourceContext.h"
#include "kq/graphics_soft_pc/SoftGraphicsDevice.h"
#include "kq/render_system/EffectResourceContext.h"
#include "kq/render_system/MaterialResourceContext.h"
#include "kq/resource_manager/ResourceContextManager.h"

namespace fuzz {

// Every file of a seed corpus folder, under its own name.
inline void put_corpus(MemoryStreams& streams, const std::string& folder, const std::string& type)
{
    const std::string path = std::string(KQ_FUZZ_CORPUS) + "/" + folder;
    DIR* dir = opendir(path.c_str());
    if (!dir) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name[0] == '.') {
            continue;
        }
        std::ifstream in(path + "/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        streams.put(type, name, text.str());
    }
    closedir(dir);
}

// Set up once and kept for the whole run (the device's workers included).
inline void set_up_render_data()
{
    static const bool done = [] {
        auto registry = std::make_shared<kq::graphics::GraphicsDeviceContext>();
        // The registry does not own its devices.
        static auto* device = new kq::graphics_soft_pc::SoftGraphicsDevice(registry.get());
        device->set_threads(1);
        registry->add_device(device);
        kq::graphics::GraphicsDeviceContext::set_current(registry);
        auto streams = std::make_shared<MemoryStreams>();
        put_corpus(*streams, "shader_file", "rt_vertex_shader");
        put_corpus(*streams, "shader_file", "rt_pixel_shader");
        put_corpus(*streams, "effect", "rt_effect");
        auto manager = std::make_shared<kq::resource_manager::ResourceContextManager>(streams);
        auto& contexts = manager->contexts();
        const auto shaders = std::make_shared<kq::graphics::ShaderResourceContext>(streams);
        contexts["rt_pixel_shader"] = shaders;
        contexts["rt_vertex_shader"] = shaders;
        contexts["rt_effect"] = std::make_shared<kq::render_system::EffectResourceContext>(streams);
        contexts["rt_material"] = std::make_shared<kq::render_system::MaterialResourceContext>(streams);
        kq::resource_manager::ResourceContextManager::set_current(manager);
        return true;
    }();
    (void)done;
}

} // namespace fuzz
