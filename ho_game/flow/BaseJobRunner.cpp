/*
 * Defines the virtual destructor out of line, so runners can be deleted through the base.
 */
#include "ho_game/flow/BaseJobRunner.h"

namespace kq::ho_game {

BaseJobRunner::~BaseJobRunner() = default;

} // namespace kq::ho_game
