#pragma once

namespace kq::user_interface {

// A per-frame worker of a user-interface context. Its owner sets the
// finished flag to have the context drop it at the next update.
class BaseController
{
public:
    virtual ~BaseController() = default;

    virtual void update(float dt) = 0;

    bool m_finished = false;
};

} // namespace kq::user_interface
