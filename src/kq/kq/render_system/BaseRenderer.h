#pragma once

namespace kq::render_system {

class RenderContext;

// Draws a whole frame; the window calls prepare and then render once a
// frame, between the begin and the end of the scene.
class BaseRenderer
{
public:
    virtual ~BaseRenderer() = default;

    virtual void prepare() = 0;
    // Draws with the device held by the render context.
    virtual void render(RenderContext* render_context) = 0;
};

} // namespace kq::render_system
