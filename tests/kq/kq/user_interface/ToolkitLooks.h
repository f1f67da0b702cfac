#pragma once

// A window's context over the generated data, and the quads a control's
// renderable draws.

#include <array>
#include <cstring>
#include <vector>

#include "GeneratedUserInterfaceData.h"
#include "UserInterfaceTestSupport.h"
#include "kq/image/Color4.h"
#include "kq/render_system/RenderParameters.h"

namespace kq::user_interface::testing {

// The first corner of every quad drawn: where it lies and which atlas
// pixel it starts at.
class ToolkitLooks : public GeneratedUserInterfaceData
{
protected:
    void SetUp() override { m_context.root()->set_size(640, 480); }

    std::vector<Corner> draw(BaseControl& control)
    {
        const size_t before = m_device->indexed_draws().size();
        render_system::RenderParameters parameters;
        parameters.m_render_context = m_render_context.get();
        control.renderable()->render(parameters);
        std::vector<Corner> result;
        const auto draws = m_device->indexed_draws();
        for (size_t i = before; i < draws.size(); ++i) {
            TexturedVertex first;
            std::memcpy(&first, draws[i].m_vertices.data(), sizeof first);
            result.push_back({first.x, first.y, first.u * 256.0f, first.v * 256.0f});
        }
        return result;
    }

    void move_to(float x, float y)
    {
        m_context.dispatcher().dispatch(UserInterfaceMessage(uim_cursor_move, int32_t(x), int32_t(y)));
    }

    FakeCursorSystem m_cursors;
    UserInterfaceContext m_context{m_render_context, m_cursors};
};

inline std::array<float, 4> rgba(const image::Color4<float>& c)
{
    return {c.r, c.g, c.b, c.a};
}

} // namespace kq::user_interface::testing
