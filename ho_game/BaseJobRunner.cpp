/*
 * Defines BaseJobRunner's destructor out of line, as the default one.
 */
#include "ho_game/BaseJobRunner.h"

namespace kq::ho_game {

BaseJobRunner::~BaseJobRunner() = default;

} // namespace kq::ho_game
