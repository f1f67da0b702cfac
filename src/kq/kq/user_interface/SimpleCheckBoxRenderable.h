#pragma once

#include <array>
#include <memory>

#include "kq/TypeIdRegistry.h"

#include "kq/user_interface/BaseCheckBoxControlRenderable.h"

namespace kq::render_system {
class RenderContext;
}

namespace kq::user_interface {

class RectanglePrimitive;

// The toolkit's check box, 50 x 50 pixels of the atlas whatever the
// control's size: a frame, with a mark when checked (glowing while
// hovered), or a lit frame while hovered and unchecked.
class SimpleCheckBoxRenderable : public BaseCheckBoxControlRenderable
{
    KQ_TYPE_ID_DECLARE()

public:
    enum Part
    {
        p_mark = 0,
        p_mark_glow = 1,
        p_frame = 2,
        p_hovered_frame = 3,
    };

    explicit SimpleCheckBoxRenderable(const std::shared_ptr<render_system::RenderContext>& render_context);
    ~SimpleCheckBoxRenderable() override;

    void render(render_system::RenderParameters& parameters) override;
    uint32_t render_pass() const override { return 16; }
    void on_control_color_changed() override;

    const std::shared_ptr<RectanglePrimitive>& part(Part which) const { return m_parts[which]; }

private:
    std::array<std::shared_ptr<RectanglePrimitive>, 4> m_parts;
};

} // namespace kq::user_interface
