#pragma once

#include <memory>
#include <string>

#include "kq/TypeIdRegistry.h"
#include "kq/user_interface/BaseControlRenderable.h"

namespace kq::render_system {
class RenderContext;
}

namespace kq::user_interface {

class RectanglePrimitive;
class SimpleTrueTypeFontPrimitive;

// The look of an edit control: its text centred in the control, in the
// regular style at 26 pixels, and the caret from the atlas at the caret's
// place in the text. Edit controls cannot be copied.
class EditControlRenderable : public BaseControlRenderable
{
    KQ_TYPE_ID_DECLARE()

public:
    static constexpr int32_t text_size = 26;
    // Centred both ways.
    static constexpr uint32_t text_alignment = 0x12;

    // The engine exception without a fonts manager.
    EditControlRenderable(const std::shared_ptr<render_system::RenderContext>& render_context,
                          const std::string& font_name);
    ~EditControlRenderable() override;

    void render(render_system::RenderParameters& parameters) override;
    uint32_t render_pass() const override { return 16; }
    void on_control_color_changed() override;

    const std::shared_ptr<SimpleTrueTypeFontPrimitive>& text_primitive() const { return m_text_primitive; }
    const std::shared_ptr<RectanglePrimitive>& caret_primitive() const { return m_caret_primitive; }

private:
    std::shared_ptr<SimpleTrueTypeFontPrimitive> m_text_primitive;
    std::shared_ptr<RectanglePrimitive> m_caret_primitive;
};

} // namespace kq::user_interface
