/*
 * Defines the type id of BaseOptionsParameter, the root of the option types.
 */
#include "kq/base_game/BaseOptionsParameter.h"

namespace kq::base_game {

KQ_TYPE_ID_DEFINE(BaseOptionsParameter)

} // namespace kq::base_game
