#pragma once

#include <memory>

#include "kq/user_interface/StretchRectangleRenderable.h"

namespace kq::base_game {

// The dimming shade behind dialogs and some menu screens, stretched from a
// fixed 4 x 4 patch of the user-interface atlas.
class BackShadeRenderable : public user_interface::StretchRectangleRenderable
{
    KQ_TYPE_ID_DECLARE()

public:
    explicit BackShadeRenderable(const std::shared_ptr<render_system::RenderContext>& render_context);
    ~BackShadeRenderable() override;

    std::shared_ptr<render_system::BaseRenderable> on_clone() const override;

protected:
    BackShadeRenderable(const BackShadeRenderable& other) = default;
};

} // namespace kq::base_game
