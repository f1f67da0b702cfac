/*
 * Builds a text label control whose drawing and measuring agree on one face, size and style. The
 * constructor and set_font each give the control a new TrueTypeFontRenderable on the context's
 * render context, then fetch the matching TrueTypeFont from the current fonts manager. A missing
 * context or fonts manager throws the engine exception. clone goes through the protected copy
 * constructor, which copies the text and alignment and shares the font object with the original.
 */
#include "kq/user_interface/TrueTypeTextControl.h"

#include "kq/Exception.h"
#include "kq/render_system/BaseFontsManager.h"
#include "kq/render_system/FontStyle.h"
#include "kq/user_interface/TrueTypeFontRenderable.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::user_interface {

KQ_TYPE_ID_DEFINE(TrueTypeTextControl)

namespace {

// Asks the fonts manager that is current at the call, so a label can only be built once one is
// installed; without it the call throws rather than leaving font null.
std::shared_ptr<render_system::TrueTypeFont> font_of(const std::string& face, int32_t size, uint32_t style)
{
    const auto manager = render_system::BaseFontsManager::current();
    if (!manager) {
        KQ_THROW_UNREACHABLE("TrueTypeTextControl: no fonts manager");
    }
    return manager->true_type_font(face, size, style);
}

// A null context throws here, before any renderable is made.
std::shared_ptr<TrueTypeFontRenderable> renderable_of(UserInterfaceContext* context, const std::string& face,
                                                      int32_t size, uint32_t style)
{
    if (context == nullptr) {
        KQ_THROW_UNREACHABLE("TrueTypeTextControl: no user-interface context");
    }
    return std::make_shared<TrueTypeFontRenderable>(context->render_context(), face, size, style);
}

} // namespace

TrueTypeTextControl::TrueTypeTextControl(UserInterfaceContext* context, const std::string& name,
                                         const std::string& face, int32_t size, uint32_t style)
    : BaseControl(name, context)
{
    // The renderable comes first, so a null context throws before the fonts manager is asked.
    set_renderable(renderable_of(context, face, size, style));
    font = font_of(face, size, style);
}

TrueTypeTextControl::TrueTypeTextControl(const TrueTypeTextControl& other)
    : BaseControl(other), text(other.text), font(other.font), alignment(other.alignment)
{
}

TrueTypeTextControl::~TrueTypeTextControl() = default;

BaseControl::ControlPtr TrueTypeTextControl::clone() const
{
    return ControlPtr(new TrueTypeTextControl(*this));
}

void TrueTypeTextControl::set_font(const std::string& face, int32_t size)
{
    // The style is fixed to fs_bold; the style given to the constructor is not kept.
    set_renderable(renderable_of(context(), face, size, render_system::fs_bold));
    font = font_of(face, size, render_system::fs_bold);
}

} // namespace kq::user_interface
