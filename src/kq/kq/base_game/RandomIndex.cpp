/*
 * Turns crand() % 10000 into a fraction of 10000, scales it by n and truncates.
 */
#include "kq/base_game/RandomIndex.h"

#include "kq/CRandom.h"

namespace kq::base_game {

int random_index(int n)
{
    const float r = static_cast<float>(crand() % 10000) / 10000.0f;
    return static_cast<int>(r * static_cast<float>(n));
}

} // namespace kq::base_game
