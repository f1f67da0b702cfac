/*
 * Reads the sample textures that the build generated through the whole resource stack: file
 * systems, resource paths, streams, resource contexts and a recording device registered as device
 * 0. Each texture is fetched by name with get_texture, compared pixel by pixel with the formula
 * that made it, and checked for caching under its requested name. A second test checks that the
 * default segment size covers the byte length of the texture files. SetUp makes the resource and
 * device registries current, and TearDown clears both so later tests see neither.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "TextureFiles.h"
#include "support/RecordingGraphicsDevice.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/file_system_pc/PCZipFileSystem.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/graphics/TextureResourceContext.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/resource_manager/GameResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/SegmentSizeResourceContext.h"
#include "kq/resource_manager/StreamLength.h"

using kq::graphics::GraphicsDeviceContext;
using kq::graphics::TextureResourceContext;
using kq::graphics::get_texture;
using kq::test_support::RecordingGraphicsDevice;
using kq::test_support::RecordingTexture;
using namespace kq::resource_manager;
using namespace texture_files;

namespace {

// The sample data the build wrote beside the test programs, mounted the way
// the application's initialisation mounts it, with a recording device.
class GeneratedTextures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The zip file system and the default folders are rooted at the executable's folder, so an
        // empty path fails the test before anything is registered.
        const std::wstring exe = kq::file_system_pc::executable_folder();
        ASSERT_FALSE(exe.empty());
        auto& file_systems = kq::file_system::FileSystemManager::instance();
        file_systems.register_file_system(L"file", std::make_shared<kq::file_system_pc::PCFileSystem>());
        file_systems.register_file_system(L"zip", std::make_shared<kq::file_system_pc::PCZipFileSystem>(exe + L"data/"));
        ResourcePathManager paths;
        // The user folder sits inside the temporary folder that m_user owns for the fixture's
        // lifetime.
        paths.add_default_folders(exe, m_user.path() + L"user");
        m_streams = std::make_shared<GameResourceStreamManager>(paths);
        m_manager = std::make_shared<ResourceContextManager>(m_streams);
        // get_texture and get_segment_size take no manager, so they only reach these contexts once
        // this manager is current.
        ResourceContextManager::set_current(m_manager);
        m_manager->contexts()["rt_texture"] = std::make_shared<TextureResourceContext>(m_streams);
        m_manager->contexts()["rt_segment"] = std::make_shared<SegmentSizeResourceContext>(m_streams);
        // m_device is the first device added, so it takes slot 0, the device index the textures
        // are requested for.
        m_registry->add_device(&m_device);
        GraphicsDeviceContext::set_current(m_registry);
    }

    void TearDown() override
    {
        // Cleared so that no later test reaches m_device or these streams after the fixture is
        // destroyed.
        GraphicsDeviceContext::set_current(nullptr);
        ResourceContextManager::set_current(nullptr);
    }

    std::shared_ptr<RecordingTexture> texture(const std::string& name)
    {
        // Null when the texture is missing or is not a RecordingTexture.
        return std::dynamic_pointer_cast<RecordingTexture>(get_texture(name, 0));
    }

    kq::test::TemporaryFolder m_user;
    std::shared_ptr<GameResourceStreamManager> m_streams;
    std::shared_ptr<ResourceContextManager> m_manager;
    RecordingGraphicsDevice m_device;
    // Declared after m_device, so the registry holding its pointer is destroyed first.
    std::shared_ptr<GraphicsDeviceContext> m_registry = std::make_shared<GraphicsDeviceContext>();
};

// Every pixel of a texture against the generator's formula for it.
template <class Formula>
void expect_pixels(const RecordingTexture& texture, uint32_t width, uint32_t height, int tolerance, Formula formula)
{
    // The size checks use ASSERT, so a wrong size stops the check before any pixel outside the
    // texture is read.
    ASSERT_EQ(texture.width(), width);
    ASSERT_EQ(texture.height(), height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const std::array<int, 4> expected = formula(int(x), int(y));
            // tolerance lets the lossy JPEG samples differ by a few levels per channel; the PNG
            // samples use 0.
            ASSERT_TRUE(near(texture.pixel(x, y), expected, tolerance))
                << x << "," << y << ": " << text(texture.pixel(x, y));
        }
    }
}

} // namespace

TEST_F(GeneratedTextures, EveryFormReadsBackThroughTheResourceManager)
{
    const auto pattern = texture("sample_pattern.png");
    ASSERT_TRUE(pattern);
    // At x 1 and y 2 this gives 32, 128, 223 and 255 - 7 * 17 = 136.
    expect_pixels(*pattern, 8, 4, 0, [](int x, int y) {
        return std::array<int, 4>{32 * x, 64 * y, 255 - 32 * x, 255 - 7 * (x + 8 * y)};
    });

    const auto photo = texture("sample_photo.jpg");
    ASSERT_TRUE(photo);
    // Two flat opaque halves split at x 8, with a tolerance of 3 for JPEG loss.
    expect_pixels(*photo, 16, 8, 3, [](int x, int) {
        return x < 8 ? std::array<int, 4>{200, 40, 40, 255} : std::array<int, 4>{40, 40, 200, 255};
    });

    const auto panel = texture("sample_panel.png");
    ASSERT_TRUE(panel);
    // Alpha grows with x and y and reaches 32 * 7 + 7 = 231 at the far corner.
    expect_pixels(*panel, 8, 8, 0, [](int x, int y) { return std::array<int, 4>{32 * x, 128, 32 * y, 32 * x + y}; });

    const auto glow = texture("sample_glow.jpg");
    ASSERT_TRUE(glow);
    // Alpha is 255 on the left half and 0 on the right half.
    expect_pixels(*glow, 16, 16, 3, [](int x, int) { return std::array<int, 4>{255, 200, 64, x < 8 ? 255 : 0}; });

    // Cached under the name asked for.
    EXPECT_EQ(panel->id(), ResourceID("rt_texture", "sample_panel.png", 0));
    EXPECT_EQ(texture("sample_panel.png"), panel);
    // A missing file gives a null texture rather than an exception.
    EXPECT_FALSE(texture("sample_missing.png"));
}

TEST_F(GeneratedTextures, TheDefaultSegmentCountsTheTextureFiles)
{
    uint64_t texture_bytes = 0;
    // Panel and glow are counted through their separate diffuse and alpha files, which the streams
    // open directly, not through the names the first test asks for.
    for (const char* name : {"sample_pattern.png", "sample_photo.jpg", "sample_panel_diffuse.png",
                             "sample_panel_alpha.png", "sample_glow_diffuse.jpg", "sample_glow_alpha.jpg"}) {
        const auto stream = m_streams->open_input(ResourceID("rt_texture", name, 0));
        ASSERT_TRUE(stream) << name;
        texture_bytes += stream_length(*stream);
    }
    const auto size = get_segment_size("default");
    ASSERT_TRUE(size);
    // The segment may be larger than the files, but not smaller.
    EXPECT_GE(size->m_size, texture_bytes);
}
