/*
 * Defines the type id of BaseGameAction, the root of the action types.
 */
#include "kq/base_game/BaseGameAction.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(BaseGameAction)

} // namespace kq::base_game
