/*
 * Sets up, for one object's lifetime, a resource system a render test can load from: the file and
 * zip file systems are registered by scheme, paths cover the executable folder and a user folder
 * inside a per-instance temporary folder, and one stream manager feeds a context manager and each
 * resource context. The manager becomes current at the end of construction and is cleared by the
 * destructor. Copying is deleted.
 */
#pragma once

// The sample data the build wrote beside the test programs, mounted the way
// the application's initialisation mounts it, with the contexts of shaders,
// textures, effects and materials; the caller registers the device.

#include <memory>
#include <string>

#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/file_system_pc/PCZipFileSystem.h"
#include "kq/graphics/ShaderResourceContext.h"
#include "kq/graphics/TextureResourceContext.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/render_system/EffectResourceContext.h"
#include "kq/render_system/MaterialResourceContext.h"
#include "kq/resource_manager/GameResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"

namespace kq::test_support {

class GeneratedRenderData
{
public:
    GeneratedRenderData()
    {
        const std::wstring exe = file_system_pc::executable_folder();
        auto& file_systems = file_system::FileSystemManager::instance();
        file_systems.register_file_system(L"file", std::make_shared<file_system_pc::PCFileSystem>());
        file_systems.register_file_system(L"zip", std::make_shared<file_system_pc::PCZipFileSystem>(exe + L"data/"));
        resource_manager::ResourcePathManager paths;
        // The user folder comes from m_user, which is declared before the streams and manager, so
        // it exists while they are built and outlives them on destruction.
        paths.add_default_folders(exe, m_user.path() + L"user");
        m_streams = std::make_shared<resource_manager::GameResourceStreamManager>(paths);
        m_manager = std::make_shared<resource_manager::ResourceContextManager>(m_streams);
        auto& contexts = m_manager->contexts();
        const auto shaders = std::make_shared<graphics::ShaderResourceContext>(m_streams);
        // Both shader kinds map to one context object, so pixel and vertex shaders are served by
        // the same instance.
        contexts["rt_pixel_shader"] = shaders;
        contexts["rt_vertex_shader"] = shaders;
        contexts["rt_texture"] = std::make_shared<graphics::TextureResourceContext>(m_streams);
        contexts["rt_effect"] = std::make_shared<render_system::EffectResourceContext>(m_streams);
        contexts["rt_material"] = std::make_shared<render_system::MaterialResourceContext>(m_streams);
        // Made current only after every context is in place.
        resource_manager::ResourceContextManager::set_current(m_manager);
    }

    // Sets the current manager to null outright rather than restoring whatever was current before
    // construction.
    ~GeneratedRenderData() { resource_manager::ResourceContextManager::set_current(nullptr); }

    GeneratedRenderData(const GeneratedRenderData&) = delete;
    GeneratedRenderData& operator=(const GeneratedRenderData&) = delete;

    const std::shared_ptr<resource_manager::ResourceContextManager>& manager() const { return m_manager; }

private:
    // Declared first on purpose: members are built in declaration order, and the constructor reads
    // its path.
    test::TemporaryFolder m_user;
    std::shared_ptr<resource_manager::GameResourceStreamManager> m_streams;
    std::shared_ptr<resource_manager::ResourceContextManager> m_manager;
};

} // namespace kq::test_support
