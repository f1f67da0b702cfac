#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kq/TypeIdRegistry.h"
#include "kq/user_interface/BaseControlRenderable.h"
#include "kq/user_interface/SimpleTrueTypeFontPrimitive.h"

namespace kq::render_system {
class RenderContext;
}

namespace kq::user_interface {

// Draws its TrueTypeTextControl's text, alignment and size in one font,
// tinted through the material by the control's colours.
class TrueTypeFontRenderable : public BaseControlRenderable
{
    KQ_TYPE_ID_DECLARE()

public:
    TrueTypeFontRenderable(const std::shared_ptr<render_system::RenderContext>& render_context,
                           const std::string& face, int32_t size, uint32_t style);
    ~TrueTypeFontRenderable() override;

    std::shared_ptr<render_system::BaseRenderable> on_clone() const override;
    // Draws nothing for an owner that is not a text control.
    void render(render_system::RenderParameters& parameters) override;
    uint32_t render_pass() const override;
    // A renderable set in place of another (a new font) takes the control's
    // colours at once instead of showing untinted until they next change.
    void on_attached() override;
    void on_control_color_changed() override;

    const std::shared_ptr<SimpleTrueTypeFontPrimitive>& primitive() const { return m_primitive; }

protected:
    // Transform and flag copied, no owner; the primitive's copy shares the
    // font and the material and owns its material instance.
    TrueTypeFontRenderable(const TrueTypeFontRenderable& other);

private:
    std::shared_ptr<SimpleTrueTypeFontPrimitive> m_primitive;
};

} // namespace kq::user_interface
