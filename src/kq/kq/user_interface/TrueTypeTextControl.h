#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kq/render_system/TrueTypeFont.h"
#include "kq/user_interface/BaseControl.h"
#include "kq/user_interface/TextOrigin.h"

namespace kq::user_interface {

// A label: one line of text in one TrueType font, aligned inside the
// control's rectangle and tinted by its colours. The owner writes the text
// and the alignment directly; they show at the next frame.
class TrueTypeTextControl : public BaseControl
{
    KQ_TYPE_ID_DECLARE()

public:
    // Draws through a TrueTypeFontRenderable on the context's render
    // context; the font comes from the current fonts manager.
    TrueTypeTextControl(UserInterfaceContext* context, const std::string& name, const std::string& face, int32_t size,
                        uint32_t style);
    ~TrueTypeTextControl() override;

    // A copy keeps its text, font and alignment, so a cloned label draws.
    ControlPtr clone() const override;

    // The bold face of that size, whatever style the control was made with.
    void set_font(const std::string& face, int32_t size);

    std::wstring text;
    // What the game's code measures the text with.
    std::shared_ptr<render_system::TrueTypeFont> font;
    uint32_t alignment = ta_left | ta_top;

protected:
    TrueTypeTextControl(const TrueTypeTextControl& other);
};

} // namespace kq::user_interface
