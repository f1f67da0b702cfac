/*
 * Each thread steps its own linear congruential state, and crand returns bits 16 to 30 of it, so
 * 0..crand_max.
 */
#include "kq/CRandom.h"

namespace kq {

namespace {
thread_local uint32_t t_state = 1;
}

int crand()
{
    t_state = t_state * 214013u + 2531011u;
    return static_cast<int>((t_state >> 16) & 0x7FFF);
}

void csrand(uint32_t seed)
{
    t_state = seed;
}

uint32_t crand_state()
{
    return t_state;
}

} // namespace kq
