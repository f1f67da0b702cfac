#pragma once

#include <memory>

#include "kq/user_interface/StretchRectangleRenderable.h"

namespace kq::base_game {

// Opaque black over the whole control, from a fixed 4 x 4 patch of the
// user-interface atlas: the letterbox bars and the background of some screens.
class BlackRectangleRenderable : public user_interface::StretchRectangleRenderable
{
    KQ_TYPE_ID_DECLARE()

public:
    explicit BlackRectangleRenderable(const std::shared_ptr<render_system::RenderContext>& render_context);
    ~BlackRectangleRenderable() override;

    std::shared_ptr<render_system::BaseRenderable> on_clone() const override;

protected:
    BlackRectangleRenderable(const BlackRectangleRenderable& other) = default;
};

} // namespace kq::base_game
