/*
 * Tests ShaderResourceContext, which reads shader description files from a fake stream manager,
 * creates a pixel or vertex shader on the device that the resource id's device index picks in the
 * current GraphicsDeviceContext, loads the file's program and register count into it, and caches
 * the result. The fixture registers two recording devices and makes the registry current before
 * any get_resource; TearDown clears it again. Failures are checked by searching the formatted
 * exception message for a fragment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/RecordingGraphicsDevice.h"
#include "kq/Exception.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/graphics/ShaderResourceContext.h"
#include "kq/kq/resource_manager/FakeResourceStreamManager.h"

using kq::graphics::GraphicsDeviceContext;
using kq::graphics::ShaderResourceContext;
using kq::resource_manager::ResourceID;
using kq::resource_manager::testing::FakeResourceStreamManager;
using kq::test_support::RecordingGraphicsDevice;
using kq::test_support::RecordingShader;

namespace {

// Each file gives a format header, a stage, a program name and a register count, and its byte
// length is what the loaded shader must report as its size.
const char* const pixel_file = "kq_shader 1\nstage pixel\nprogram textured\nregisters 4\n";
const char* const vertex_file = "kq_shader 1\nstage vertex\nprogram transform_2d\nregisters 8\n";

class ShaderContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order of these calls sets the slots: m_other_device takes slot 0, so every id with
        // device index 1 reaches m_device and slot 0 must stay silent.
        m_registry->add_device(&m_other_device);
        m_registry->add_device(&m_device);
        // get_resource finds its devices through the current registry, so this must run before any
        // load.
        GraphicsDeviceContext::set_current(m_registry);
        // Each file sits under its own resource type; the Failures test adds copies under other
        // types.
        m_streams->put("rt_pixel_shader", "textured.psh", pixel_file);
        m_streams->put("rt_vertex_shader", "transform_2d.vsh", vertex_file);
    }

    void TearDown() override { GraphicsDeviceContext::set_current(nullptr); }

    // Returns the message of the kq::Exception that get_resource throws for id, or a marker text
    // when it returns normally, so a case that loads still fails the text search; other exception
    // types pass through and fail the test.
    std::string failure_text(const ResourceID& id)
    {
        try {
            m_context->get_resource(id);
        } catch (const kq::Exception& e) {
            return e.message().format();
        }
        return "(nothing thrown)";
    }

    RecordingGraphicsDevice m_other_device;
    RecordingGraphicsDevice m_device; // slot 1
    std::shared_ptr<GraphicsDeviceContext> m_registry = std::make_shared<GraphicsDeviceContext>();
    std::shared_ptr<FakeResourceStreamManager> m_streams = std::make_shared<FakeResourceStreamManager>();
    // Members initialise in declaration order, so m_streams already exists when the context is
    // built over it.
    std::shared_ptr<ShaderResourceContext> m_context = std::make_shared<ShaderResourceContext>(m_streams);
};

} // namespace

// Both shaders go to device index 1, so m_device's log shows a create then a load per shader in
// request order, with names numbered across both stages (#1, #2).
TEST_F(ShaderContextTest, ShadersOfBothStagesLoadOnTheDeviceOfTheirId)
{
    const ResourceID pixel_id("rt_pixel_shader", "textured.psh", 1);
    const ResourceID vertex_id("rt_vertex_shader", "transform_2d.vsh", 1);
    const auto pixel = std::dynamic_pointer_cast<RecordingShader>(m_context->get_resource(pixel_id));
    const auto vertex = std::dynamic_pointer_cast<RecordingShader>(m_context->get_resource(vertex_id));
    ASSERT_TRUE(pixel);
    ASSERT_TRUE(vertex);

    EXPECT_EQ(pixel->stage(), kq::graphics::shs_pixel);
    EXPECT_EQ(pixel->id(), pixel_id);
    EXPECT_EQ(pixel->size(), std::string(pixel_file).size());
    EXPECT_EQ(pixel->file().m_program, "textured");
    EXPECT_EQ(vertex->stage(), kq::graphics::shs_vertex);
    EXPECT_EQ(vertex->size(), std::string(vertex_file).size());
    EXPECT_EQ(vertex->file().m_registers, 8u);
    EXPECT_EQ(m_device.calls(), (std::vector<std::string>{
                                    "create_pixel_shader() -> pixel_shader#1",
                                    "load(pixel_shader#1, textured, 4)",
                                    "create_vertex_shader() -> vertex_shader#2",
                                    "load(vertex_shader#2, transform_2d, 8)",
                                }));
    EXPECT_TRUE(m_other_device.calls().empty());
    // A second request hits the cache and returns the very same object.
    EXPECT_EQ(m_context->get_resource(pixel_id), pixel);
}

TEST_F(ShaderContextTest, Failures)
{
    struct Case
    {
        ResourceID id;
        const char* text; // part of the exception's text
    };
    // These copies make the last two cases fail on the resource type and on the file's stage
    // rather than on a missing file.
    m_streams->put("rt_texture", "textured.psh", pixel_file);
    m_streams->put("rt_vertex_shader", "textured.psh", pixel_file);
    // Indices 2, 7 and 255 name no device because only slots 0 and 1 are filled.
    const Case cases[] = {
        {ResourceID("rt_pixel_shader", "missing.psh", 1), "Shader resource not found"},
        {ResourceID("rt_pixel_shader", "textured.psh", 2), "device index 2"},
        {ResourceID("rt_pixel_shader", "textured.psh", 255), "device index 255"},
        {ResourceID("rt_vertex_shader", "transform_2d.vsh", 7), "device index 7"},
        {ResourceID("rt_texture", "textured.psh", 1), "rt_texture"},
        // A pixel shader file asked for as a vertex shader: the file's stage is checked.
        {ResourceID("rt_vertex_shader", "textured.psh", 1), "where a vertex shader was created"},
    };
    for (const Case& c : cases) {
        // Labels each failing case with its file name and device index.
        SCOPED_TRACE(c.id.m_name + " on " + std::to_string(c.id.device_index()));
        const std::string text = failure_text(c.id);
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        // A failed load must leave no cache entry behind, or a later request would return it.
        EXPECT_FALSE(m_context->is_cached(c.id));
    }
}

// Effects write registers by numbers from their files; a shader takes only
// the registers its own file declares.
TEST_F(ShaderContextTest, ShadersTakeOnlyTheRegistersTheirFileDeclares)
{
    // Loaded from pixel_file, which declares 4 registers, so the valid numbers are 0 to 3.
    const auto pixel = std::dynamic_pointer_cast<RecordingShader>(
        m_context->get_resource(ResourceID("rt_pixel_shader", "textured.psh", 1)));
    ASSERT_TRUE(pixel);
    EXPECT_EQ(pixel->declared_registers(), 4u);
    pixel->set_constant(3, 1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_THROW(pixel->set_constant(4, 1.0f, 2.0f, 3.0f, 4.0f), kq::Exception);
    // The refused write to register 4 is not recorded, so the highest written register stays 3.
    EXPECT_EQ(pixel->highest_register(), 3u);

    // A malformed file is refused before the device's shader reads it.
    m_streams->put("rt_pixel_shader", "bad.psh", "kq_shader 1\nstage pixel\nprogram textured\nregisters 999\n");
    EXPECT_THROW(m_context->get_resource(ResourceID("rt_pixel_shader", "bad.psh", 1)), kq::Exception);
}
