#pragma once

#include <functional>

#include "kq/base_game/BaseGameAction.h"

namespace kq::base_game {

// Calls a function; the function must not be empty.
class CallbackAction : public BaseGameAction
{
    KQ_TYPE_ID_DECLARE()

public:
    explicit CallbackAction(std::function<void()> function);

    void execute() override;

    std::function<void()> m_function;
};

} // namespace kq::base_game
