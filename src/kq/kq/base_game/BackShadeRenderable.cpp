/*
 * Builds the back shade as a stretch rectangle over a fixed atlas patch. Clones copy every member
 * through the protected copy constructor.
 */
#include "kq/base_game/BackShadeRenderable.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(BackShadeRenderable)

BackShadeRenderable::BackShadeRenderable(const std::shared_ptr<render_system::RenderContext>& render_context)
    : StretchRectangleRenderable(render_context, mathematics::Vector2<float>(238, 53), mathematics::Vector2<float>(4, 4),
                                 1.0f)
{
}

BackShadeRenderable::~BackShadeRenderable() = default;

std::shared_ptr<render_system::BaseRenderable> BackShadeRenderable::on_clone() const
{
    // The copy constructor is protected, so std::make_shared cannot reach it; plain new inside the
    // member can.
    return std::shared_ptr<BackShadeRenderable>(new BackShadeRenderable(*this));
}

} // namespace kq::base_game
