/*
 * Draws the user interface tree each frame. render builds a projection from pixels to clip space
 * and walks the tree from the root through recursive draw_control calls. Each control whose
 * m_clip_children is set narrows its subtree's clip to its screen_bounds, intersected with the
 * parent's clip, and the device scissor is set before every renderable draws. After the walk the
 * scissor is reset to the whole back buffer.
 */
#include "kq/user_interface/SimpleUserInterfaceRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "kq/graphics/GraphicsDevice.h"
#include "kq/render_system/RenderContext.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/user_interface/BaseControl.h"
#include "kq/user_interface/BaseControlRenderable.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::user_interface {

namespace {

// Toward zero. A singular or huge transform must not reach the conversion
// as it is: it saturates, and not a number counts as 0.
int32_t truncated(float v)
{
    // NaN is tested first because every comparison with NaN is false, so it would otherwise fall
    // through to the conversion, which is undefined for NaN.
    if (std::isnan(v)) {
        return 0;
    }
    // 2147483648.0f is exactly 2^31, so INT32_MIN matches with <=, and every float that passes
    // both tests converts in range.
    if (v <= -2147483648.0f) {
        return INT32_MIN;
    }
    if (v >= 2147483648.0f) {
        return INT32_MAX;
    }
    return int32_t(v);
}

} // namespace

SimpleUserInterfaceRenderer::SimpleUserInterfaceRenderer(UserInterfaceContext* context)
    : m_context(context)
{
}

SimpleUserInterfaceRenderer::~SimpleUserInterfaceRenderer() = default;

void SimpleUserInterfaceRenderer::render(render_system::RenderContext* render_context)
{
    // Without a context or device nothing is drawn and the scissor is left as it was.
    if (render_context == nullptr || !render_context->device()) {
        return;
    }
    graphics::GraphicsDevice& device = *render_context->device();
    render_system::RenderParameters parameters;
    parameters.m_dirty_flags = render_system::RenderParameters::dirty_all;
    parameters.m_render_context = render_context;
    const float w = float(device.m_width);
    const float h = float(device.m_height);
    // x is scaled by 2/w and y by -2/h, then shifted by -1 and +1, so pixel (0,0) maps to (-1, 1)
    // and (w, h) to (1, -1), with y growing downward on screen.
    parameters.m_projection =
        mathematics::Matrix4x4<float>(2.0f / w, 0, 0, 0, 0, -2.0f / h, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1);

    const Rectangle screen{0, 0, int32_t(device.m_width), int32_t(device.m_height)};
    if (m_context != nullptr) {
        if (const std::shared_ptr<BaseControl> root = m_context->root()) {
            draw_control(parameters, *root, screen);
        }
    }
    // The scissor is reset after the tree so that later drawing is not cut to the last control's
    // clip.
    device.set_scissor_rect(screen.left, screen.top, screen.right, screen.bottom);
}

void SimpleUserInterfaceRenderer::draw_control(render_system::RenderParameters& parameters, BaseControl& control,
                                               const Rectangle& parent_clip)
{
    // Written as a negated comparison so that a NaN alpha also skips the control.
    if (!control.m_visible || !(control.world_color().a > min_alpha)) {
        return;
    }
    // A control that does not clip passes its parent's clip on unchanged, so it and its children
    // may draw outside its own rectangle.
    const Rectangle clip =
        control.m_clip_children ? intersect_rectangles(screen_bounds(control), parent_clip) : parent_clip;
    // The widths are computed in 64 bits because saturated bounds such as INT32_MAX - INT32_MIN
    // would overflow int32_t. An empty clip skips the control's whole subtree.
    if (int64_t(clip.right) - clip.left < 1 || int64_t(clip.bottom) - clip.top < 1) {
        return;
    }
    parameters.device().set_scissor_rect(clip.left, clip.top, clip.right, clip.bottom);
    if (const std::shared_ptr<BaseControlRenderable> renderable = control.renderable()) {
        // The world transform is set just before each renderable, so a renderable builds its
        // vertices in control-local coordinates.
        parameters.set_world(control.world_transform());
        renderable->render(parameters);
    }
    // A renderable may change the tree while it draws: the count is the one
    // before the loop, and each child is held while its subtree draws.
    const size_t count = control.children().size();
    for (size_t i = 0; i < count && i < control.children().size(); ++i) {
        // Copying the shared pointer keeps the child alive even if a renderable removes it from
        // the tree during its subtree's draw.
        const std::shared_ptr<BaseControl> child = control.children()[i];
        draw_control(parameters, *child, clip);
    }
}

SimpleUserInterfaceRenderer::Rectangle SimpleUserInterfaceRenderer::screen_bounds(BaseControl& control)
{
    // The corners start at the anchor offset, not at the origin, so an anchored control's box
    // starts there.
    const mathematics::Vector2<float> corner = control.anchor_offset();
    const BaseControl::Matrix& world = control.world_transform();
    const float xs[4] = {corner.x, corner.x + control.m_width, corner.x, corner.x + control.m_width};
    const float ys[4] = {corner.y, corner.y, corner.y + control.m_height, corner.y + control.m_height};
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    for (int i = 0; i < 4; ++i) {
        const BaseControl::Matrix::Vector p = world.transform({xs[i], ys[i], 0.0f, 1.0f});
        // The first corner seeds all four bounds. Every corner is checked because a rotation or
        // mirror can make any corner the extreme one.
        left = i == 0 ? p[0] : std::min(left, p[0]);
        top = i == 0 ? p[1] : std::min(top, p[1]);
        right = i == 0 ? p[0] : std::max(right, p[0]);
        bottom = i == 0 ? p[1] : std::max(bottom, p[1]);
    }
    // Truncating toward zero moves both signs inward: 10.7 becomes 10 and -3.5 becomes -3.
    return Rectangle{truncated(left), truncated(top), truncated(right), truncated(bottom)};
}

SimpleUserInterfaceRenderer::Rectangle SimpleUserInterfaceRenderer::intersect_rectangles(const Rectangle& a,
                                                                                         const Rectangle& b)
{
    Rectangle result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
    // Example: a spanning 0 to 10 and b spanning 20 to 30 give left 20 and right 10, which is
    // clamped to 20. The width is 0, and draw_control then skips the subtree.
    result.right = std::max(result.right, result.left);
    result.bottom = std::max(result.bottom, result.top);
    return result;
}

} // namespace kq::user_interface
