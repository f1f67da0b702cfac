#pragma once

#include <cstdint>

namespace kq {

// The C library's random generator with one state per thread: a new thread
// starts as if seeded with 1, values lie in 0..32767.
int crand();
void csrand(uint32_t seed);

constexpr int crand_max = 0x7FFF;

} // namespace kq
