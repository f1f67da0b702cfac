#pragma once

#include <cstdint>

#include "kq/render_system/BaseRenderer.h"

namespace kq::render_system {
class RenderParameters;
}

namespace kq::user_interface {

class BaseControl;
class UserInterfaceContext;

// Draws a window's control tree once a frame in tree order (a parent below
// its children, later siblings over earlier ones) with a pixel projection,
// clipping each subtree with the device's scissor rectangle. Main thread only.
class SimpleUserInterfaceRenderer : public render_system::BaseRenderer
{
public:
    // Back-buffer pixels; right and bottom exclusive.
    struct Rectangle
    {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;

        bool operator==(const Rectangle& other) const
        {
            return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
        }
    };

    // Controls below this world alpha are not drawn, nor are their subtrees.
    static constexpr float min_alpha = 0.0001f;

    // The context is not owned; it outlives the renderer.
    explicit SimpleUserInterfaceRenderer(UserInterfaceContext* context);
    ~SimpleUserInterfaceRenderer() override;

    void prepare() override {}
    // Draws the context's tree, then leaves the scissor over the whole back buffer.
    void render(render_system::RenderContext* render_context) override;

    // Draws the control and its subtree within the parent's clip rectangle.
    void draw_control(render_system::RenderParameters& parameters, BaseControl& control, const Rectangle& parent_clip);

    // The control's rectangle through its world transform: the smallest and
    // largest x and y of its four corners, truncated toward zero.
    static Rectangle screen_bounds(BaseControl& control);
    // The overlap; a rectangle with no overlap keeps zero width or height.
    static Rectangle intersect_rectangles(const Rectangle& a, const Rectangle& b);

private:
    UserInterfaceContext* m_context;
};

} // namespace kq::user_interface
