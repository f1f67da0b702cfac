#pragma once

#include <memory>

#include "kq/TypeIdRegistry.h"

#include "kq/user_interface/BaseSliderControlRenderable.h"

namespace kq::render_system {
class RenderContext;
}

namespace kq::user_interface {

class RectanglePrimitive;
class StretchRectanglePrimitive;

// The toolkit's slider: a track stretched over the control, a thumb at the
// value and a glow around the thumb while hovered.
class SimpleSliderControlRenderable : public BaseSliderControlRenderable
{
    KQ_TYPE_ID_DECLARE()

public:
    explicit SimpleSliderControlRenderable(const std::shared_ptr<render_system::RenderContext>& render_context);
    ~SimpleSliderControlRenderable() override;

    void render(render_system::RenderParameters& parameters) override;
    uint32_t render_pass() const override { return 16; }
    void on_control_size_changed() override;
    void on_control_color_changed() override;

    const std::shared_ptr<StretchRectanglePrimitive>& track() const { return m_track; }
    const std::shared_ptr<RectanglePrimitive>& thumb() const { return m_thumb; }
    const std::shared_ptr<RectanglePrimitive>& thumb_glow() const { return m_thumb_glow; }

private:
    std::shared_ptr<StretchRectanglePrimitive> m_track;
    std::shared_ptr<RectanglePrimitive> m_thumb;
    std::shared_ptr<RectanglePrimitive> m_thumb_glow;
};

} // namespace kq::user_interface
