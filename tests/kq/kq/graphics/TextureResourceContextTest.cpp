/*
 * Tests TextureResourceContext, which decodes a PNG or JPEG from the fake stream manager, creates
 * a texture on the device at the id's index in the current GraphicsDeviceContext, and caches it
 * under the requested id. When the named file is absent it tries name_diffuse.ext plus an optional
 * alpha map, preferring the JPEG map to the PNG one and taking the map's grey as alpha; without a
 * diffuse file it returns null and touches no device. Further tests cover power-of-two sizing, bad
 * device indices, files that fail to decode, and get_texture through the current
 * ResourceContextManager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TextureFiles.h"
#include "support/RecordingGraphicsDevice.h"
#include "kq/Exception.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/graphics/TextureResourceContext.h"
#include "kq/kq/resource_manager/FakeResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"

using kq::graphics::GraphicsDeviceContext;
using kq::graphics::TextureResourceContext;
using kq::resource_manager::ResourceContextManager;
using kq::resource_manager::ResourceID;
using kq::resource_manager::testing::FakeResourceStreamManager;
using kq::test_support::RecordingGraphicsDevice;
using kq::test_support::RecordingTexture;
using namespace texture_files;

namespace {

// A texture context over files in memory, with a recording device in slot 0
// of the current device registry.
class TextureContextTest : public ::testing::Test
{
protected:
    // Slot 0 holds m_device, and the registry must be current before any get.
    void SetUp() override
    {
        m_registry->add_device(&m_device);
        GraphicsDeviceContext::set_current(m_registry);
    }

    void TearDown() override { GraphicsDeviceContext::set_current(nullptr); }

    // Null both when the context returns no texture and when the result is not a RecordingTexture.
    std::shared_ptr<RecordingTexture> get(const ResourceID& id)
    {
        return std::dynamic_pointer_cast<RecordingTexture>(m_context->get_resource(id));
    }

    std::string failure_text(const ResourceID& id)
    {
        try {
            m_context->get_resource(id);
        } catch (const kq::Exception& e) {
            return e.message().format();
        }
        return "(nothing thrown)";
    }

    RecordingGraphicsDevice m_device;
    std::shared_ptr<GraphicsDeviceContext> m_registry = std::make_shared<GraphicsDeviceContext>();
    std::shared_ptr<FakeResourceStreamManager> m_streams = std::make_shared<FakeResourceStreamManager>();
    std::shared_ptr<TextureResourceContext> m_context = std::make_shared<TextureResourceContext>(m_streams);
};

} // namespace

// Each colour marks one file: red is the named file, green the PNG diffuse, blue the JPEG diffuse;
// an alpha of 77 comes from the PNG map, 200 from the JPEG map, and 255 means no map was used.
TEST_F(TextureContextTest, FallbackTable)
{
    // 4x2 files of one colour each, so the texture shows which file it came from.
    const std::string direct = flat_png(4, 2, 250, 0, 0);
    const std::string diffuse_png = flat_png(4, 2, 0, 250, 0);
    const std::string diffuse_jpg = flat_jpeg(4, 2, 0, 0, 250);
    const std::string alpha_png = grey_png(4, 2, 77);
    const std::string alpha_jpg = grey_jpeg(4, 2, 200);
    // A sentinel for cases that must produce no texture at all.
    const std::array<int, 4> none{-1, -1, -1, -1};

    struct Case
    {
        const char* title;
        const char* type;
        const char* requested;
        std::vector<std::pair<const char*, std::string>> files;
        std::array<int, 4> expected; // none: no texture
    };
    // In "b.c.png" the extension is the part after the last dot, so the diffuse name is
    // "b.c_diffuse.png"; picking "b_diffuse.c.png" would show red. A dot found only in a folder,
    // as in "set.1/a", gives no extension and so no fallback.
    const Case cases[] = {
        {"the named file wins", "rt_texture", "a.png",
         {{"a.png", direct}, {"a_diffuse.png", diffuse_png}, {"a_alpha.jpg", alpha_jpg}, {"a_alpha.png", alpha_png}},
         {250, 0, 0, 255}},
        {"diffuse without alpha", "rt_texture", "a.png", {{"a_diffuse.png", diffuse_png}}, {0, 250, 0, 255}},
        {"diffuse with a PNG alpha map", "rt_texture", "a.png",
         {{"a_diffuse.png", diffuse_png}, {"a_alpha.png", alpha_png}}, {0, 250, 0, 77}},
        {"the JPEG alpha map beats the PNG one", "rt_texture", "a.png",
         {{"a_diffuse.png", diffuse_png}, {"a_alpha.jpg", alpha_jpg}, {"a_alpha.png", alpha_png}}, {0, 250, 0, 200}},
        {"JPEG diffuse of a .jpg name", "rt_texture", "a.jpg",
         {{"a_diffuse.jpg", diffuse_jpg}, {"a_alpha.png", alpha_png}}, {0, 0, 250, 77}},
        {"logos fall back the same way", "rt_logo", "a.png",
         {{"a_diffuse.png", diffuse_png}, {"a_alpha.jpg", alpha_jpg}}, {0, 250, 0, 200}},
        {"the extension is the file's, kept on the diffuse name", "rt_texture", "b.c.png",
         {{"b.c_diffuse.png", diffuse_png}, {"b_diffuse.c.png", direct}}, {0, 250, 0, 255}},
        {"an alpha map without its diffuse image", "rt_texture", "a.png", {{"a_alpha.png", alpha_png}}, none},
        {"the diffuse file of another extension", "rt_texture", "a.png", {{"a_diffuse.jpg", diffuse_jpg}}, none},
        {"no file at all", "rt_texture", "a.png", {}, none},
        {"a name without extension", "rt_texture", "a", {{"a_diffuse", diffuse_png}, {"a_diffuse.png", diffuse_png}},
         none},
        {"a dot only in a folder name", "rt_texture", "set.1/a",
         {{"set_diffuse.1/a", diffuse_png}, {"set.1/a_diffuse", diffuse_png}}, none},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Fresh streams and a fresh context per case, so the cache and the open counter start
        // empty; get and is_cached use these new members.
        m_streams = std::make_shared<FakeResourceStreamManager>();
        m_context = std::make_shared<TextureResourceContext>(m_streams);
        bool requested_exists = false;
        for (const auto& [name, bytes] : c.files) {
            m_streams->put(c.type, name, bytes);
            // True only when a file has exactly the requested name, as in the first case.
            requested_exists = requested_exists || name == std::string(c.requested);
        }
        m_device.clear_calls();
        const ResourceID id(c.type, c.requested, 0);

        std::shared_ptr<RecordingTexture> texture;
        // A texture that cannot be found comes back as null, not as an exception.
        ASSERT_NO_THROW(texture = get(id));
        if (c.expected == none) {
            EXPECT_FALSE(texture);
            EXPECT_FALSE(m_context->is_cached(id));
            EXPECT_TRUE(m_device.calls().empty());
            continue;
        }
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->id(), id);
        EXPECT_EQ(texture->size(), 0u); // the texture context leaves the size alone
        EXPECT_EQ(texture->width(), 4u);
        EXPECT_EQ(texture->height(), 2u);
        // Corners (0,0) and (3,1) plus one inner pixel; a tolerance of 3 absorbs JPEG loss.
        for (const auto& [x, y] : {std::pair<uint32_t, uint32_t>{0, 0}, {3, 1}, {2, 0}}) {
            EXPECT_TRUE(near(texture->pixel(x, y), c.expected, 3)) << x << "," << y << ": " << text(texture->pixel(x, y));
        }
        if (requested_exists) {
            // Exactly one open: the requested file itself.
            EXPECT_EQ(m_streams->m_input_opens, 1); // the fallback files were not looked at
        }

        // Cached under the requested id only; asking again opens nothing.
        EXPECT_TRUE(m_context->is_cached(id));
        // Diffuse and alpha files that were read are not cached under their own ids.
        for (const auto& file : c.files) {
            EXPECT_EQ(m_context->is_cached(ResourceID(c.type, file.first, 0)), file.first == std::string(c.requested));
        }
        // A repeated request returns the cached pointer and opens no file.
        const int opens = m_streams->m_input_opens;
        EXPECT_EQ(get(id), texture);
        EXPECT_EQ(m_streams->m_input_opens, opens);
    }
}

// A 300x200 RGBA image goes onto a device that rounds sides up to a power of two, so 300 becomes
// 512 and 200 becomes 256; the pixels are written at the origin from rows of 300 * 4 = 1200 bytes,
// and the rest stays zero.
TEST_F(TextureContextTest, AnImageLandsInTheTopLeftOfAPowerOfTwoTexture)
{
    image_fixtures::PngLayout layout;
    layout.m_width = 300;
    layout.m_height = 200;
    for (uint32_t y = 0; y < 200; ++y) {
        std::vector<uint8_t> row;
        for (uint32_t x = 0; x < 300; ++x) {
            for (uint32_t c = 0; c < 4; ++c) {
                row.push_back(image_fixtures::pattern(x, y, c));
            }
        }
        layout.m_rows.push_back(row);
    }
    m_streams->put("rt_texture", "wide.png", image_fixtures::encode_png(layout));
    // Each side is sized separately, as the two texture_size calls in the log show.
    m_device.set_texture_size_rule(RecordingGraphicsDevice::next_power_of_two);

    const auto texture = get(ResourceID("rt_texture", "wide.png", 0));
    ASSERT_TRUE(texture);
    EXPECT_EQ(m_device.calls(), (std::vector<std::string>{
                                    "create_texture() -> texture#1",
                                    "texture_size(300) -> 512",
                                    "texture_size(200) -> 256",
                                    "allocate(texture#1, 512, 256, 2)",
                                    "lock(texture#1, 0, 0, 512, 256, 1)",
                                    "write_pixels(texture#1, 0, 0, 1200, 0, 0, 300, 200)",
                                    "unlock(texture#1)",
                                }));
    EXPECT_EQ(texture->width(), 512u);
    EXPECT_EQ(texture->height(), 256u);
    EXPECT_FALSE(texture->is_locked());
    for (const auto& [x, y] : {std::pair<uint32_t, uint32_t>{0, 0}, {299, 0}, {0, 199}, {299, 199}, {123, 45}}) {
        const std::array<uint8_t, 4> expected{image_fixtures::pattern(x, y, 0), image_fixtures::pattern(x, y, 1),
                                              image_fixtures::pattern(x, y, 2), image_fixtures::pattern(x, y, 3)};
        EXPECT_EQ(texture->pixel(x, y), expected) << x << "," << y;
    }
    const std::array<uint8_t, 4> untouched{0, 0, 0, 0};
    EXPECT_EQ(texture->pixel(300, 0), untouched);
    EXPECT_EQ(texture->pixel(0, 200), untouched);
    EXPECT_EQ(texture->pixel(511, 255), untouched);
}

TEST_F(TextureContextTest, ATextureSizeSmallerThanTheImageIsRefused)
{
    m_streams->put("rt_texture", "a.png", flat_png(40, 20, 1, 2, 3));
    // Halving gives 20x10 for a 40x20 image, which cannot hold it, so the load is refused before
    // allocate and nothing is cached.
    m_device.set_texture_size_rule([](int32_t side) { return side / 2; });
    EXPECT_THROW(get(ResourceID("rt_texture", "a.png", 0)), kq::Exception);
    EXPECT_TRUE(m_device.calls_starting_with("allocate").empty());
    EXPECT_FALSE(m_context->is_cached(ResourceID("rt_texture", "a.png", 0)));
}

TEST_F(TextureContextTest, ADeviceIndexThatNamesNoDeviceThrowsNamingTheIndex)
{
    m_streams->put("rt_texture", "a.png", flat_png(2, 2, 1, 2, 3));
    m_streams->put("rt_texture", "b_diffuse.png", flat_png(2, 2, 1, 2, 3));
    // "a.png" loads directly and "b.png" through b_diffuse.png; both must reach the device lookup
    // and fail on indices 1 and 200, since only slot 0 is filled.
    for (const char* name : {"a.png", "b.png"}) {
        SCOPED_TRACE(name);
        for (const int index : {1, 200}) {
            const std::string text = failure_text(ResourceID("rt_texture", name, uint8_t(index)));
            EXPECT_NE(text.find("device index " + std::to_string(index)), std::string::npos) << text;
        }
    }
    // Once the device left its slot, its index names nothing either.
    m_registry->remove_device(&m_device);
    EXPECT_NE(failure_text(ResourceID("rt_texture", "a.png", 0)).find("device index 0"), std::string::npos);
    GraphicsDeviceContext::set_current(nullptr);
    // With no current registry the message still names the index.
    EXPECT_NE(failure_text(ResourceID("rt_texture", "a.png", 0)).find("device index 0"), std::string::npos);
    // Every failure happened before any device call.
    EXPECT_TRUE(m_device.calls().empty());

    // A texture that does not exist needs no device.
    EXPECT_FALSE(get(ResourceID("rt_texture", "missing.png", 9)));
}

TEST_F(TextureContextTest, FilesThatDoNotDecodeThrow)
{
    // Covers bytes that are not an image, PNG content under a .tga name, and a 2x2 alpha map
    // beside a 4x2 diffuse image reached through the "mixed.png" fallback.
    m_streams->put("rt_texture", "damaged.png", "not a PNG file");
    m_streams->put("rt_texture", "picture.tga", flat_png(2, 2, 1, 2, 3));
    m_streams->put("rt_texture", "mixed_diffuse.png", flat_png(4, 2, 1, 2, 3));
    m_streams->put("rt_texture", "mixed_alpha.png", grey_png(2, 2, 9)); // not the image's size
    for (const char* name : {"damaged.png", "picture.tga", "mixed.png"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(get(ResourceID("rt_texture", name, 0)), kq::Exception);
        EXPECT_FALSE(m_context->is_cached(ResourceID("rt_texture", name, 0)));
    }
    // Every refusal comes before the device is used.
    EXPECT_TRUE(m_device.calls().empty());
}

TEST_F(TextureContextTest, GetTextureAsksTheCurrentManager)
{
    m_streams->put("rt_texture", "a.png", flat_png(2, 2, 1, 2, 3));
    // get_texture returns null while no ResourceContextManager is current.
    EXPECT_FALSE(kq::graphics::get_texture("a.png", 0)); // no manager

    auto manager = std::make_shared<ResourceContextManager>(m_streams);
    // get_texture builds an "rt_texture" id, so the context must be registered under that type.
    manager->contexts()["rt_texture"] = m_context;
    ResourceContextManager::set_current(manager);
    const auto texture = kq::graphics::get_texture("a.png", 0);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->id(), ResourceID("rt_texture", "a.png", 0));
    EXPECT_EQ(kq::graphics::get_texture("a.png", 0), texture);
    EXPECT_FALSE(kq::graphics::get_texture("missing.png", 0));
    // Clears the current manager so later tests start without one.
    ResourceContextManager::set_current(nullptr);
}
