/*
 * Builds the opaque black rectangle as a stretch rectangle over a fixed atlas patch. Clones copy
 * every member through the protected copy constructor.
 */
#include "kq/base_game/BlackRectangleRenderable.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(BlackRectangleRenderable)

BlackRectangleRenderable::BlackRectangleRenderable(const std::shared_ptr<render_system::RenderContext>& render_context)
    : StretchRectangleRenderable(render_context, mathematics::Vector2<float>(238, 72), mathematics::Vector2<float>(4, 4),
                                 1.0f)
{
}

BlackRectangleRenderable::~BlackRectangleRenderable() = default;

std::shared_ptr<render_system::BaseRenderable> BlackRectangleRenderable::on_clone() const
{
    // std::make_shared cannot reach the protected copy constructor, so the clone uses new.
    return std::shared_ptr<BlackRectangleRenderable>(new BlackRectangleRenderable(*this));
}

} // namespace kq::base_game
