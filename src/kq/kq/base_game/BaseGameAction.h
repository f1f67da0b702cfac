#pragma once

#include "kq/TypeIdRegistry.h"

namespace kq::base_game {

// One step a screen runs when its delay is up. Always held by shared
// pointers made from the concrete class.
class BaseGameAction
{
    KQ_TYPE_ID_DECLARE_ROOT()

public:
    virtual ~BaseGameAction() = default;

    virtual void execute() = 0;
};

} // namespace kq::base_game
