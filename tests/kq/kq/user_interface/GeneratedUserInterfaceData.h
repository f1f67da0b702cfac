#pragma once

// The generated sample data with a recording device in slot 0 of the device
// registry and a render context over it: what the toolkit's renderables need
// to find their material and the atlas.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "support/GeneratedRenderData.h"
#include "support/RecordingGraphicsDevice.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/graphics/DynamicPrimitive.h"
#include "kq/render_system/RenderContext.h"
#include "kq/user_interface/TexturedVertex.h"

namespace kq::user_interface::testing {

// x, y and the texture coordinates in atlas pixels (u and v times 256).
using Corner = std::array<float, 4>;

inline std::vector<Corner> corners(const graphics::DynamicPrimitive<TexturedVertex>& primitive)
{
    std::vector<Corner> result;
    for (const TexturedVertex& v : primitive.vertices) {
        result.push_back({v.x, v.y, v.u * 256.0f, v.v * 256.0f});
    }
    return result;
}

inline std::vector<uint32_t> colors(const graphics::DynamicPrimitive<TexturedVertex>& primitive)
{
    std::vector<uint32_t> result;
    for (const TexturedVertex& v : primitive.vertices) {
        result.push_back(v.color);
    }
    return result;
}

class GeneratedUserInterfaceData : public ::testing::Test
{
protected:
    GeneratedUserInterfaceData()
    {
        m_device->m_width = 320;
        m_device->m_height = 200;
        m_registry->add_device(m_device.get());
        graphics::GraphicsDeviceContext::set_current(m_registry);
    }

    ~GeneratedUserInterfaceData() override
    {
        graphics::GraphicsDeviceContext::set_current(nullptr);
        m_registry->remove_device(m_device.get());
    }

    std::shared_ptr<test_support::RecordingGraphicsDevice> m_device =
        std::make_shared<test_support::RecordingGraphicsDevice>();
    std::shared_ptr<graphics::GraphicsDeviceContext> m_registry = std::make_shared<graphics::GraphicsDeviceContext>();
    std::shared_ptr<render_system::RenderContext> m_render_context =
        std::make_shared<render_system::RenderContext>(m_device);
    // Last, so that the cached resources go before their device.
    test_support::GeneratedRenderData m_data;
};

} // namespace kq::user_interface::testing
