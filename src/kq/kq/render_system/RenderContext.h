#pragma once

#include <memory>

#include "kq/graphics/GraphicsDevice.h"

namespace kq::render_system {

// What renderers draw through: exactly one device, shared with its owner.
class RenderContext
{
public:
    explicit RenderContext(std::shared_ptr<graphics::GraphicsDevice> device)
        : m_device(std::move(device))
    {
    }

    const std::shared_ptr<graphics::GraphicsDevice>& device() const { return m_device; }

private:
    std::shared_ptr<graphics::GraphicsDevice> m_device;
};

} // namespace kq::render_system
