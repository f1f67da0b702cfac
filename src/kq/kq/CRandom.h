#pragma once

#include <cstdint>

namespace kq {

// The C library's random generator with one state per thread: a new thread
// starts as if seeded with 1, values lie in 0..32767.
int crand();
void csrand(uint32_t seed);
// The calling thread's state: csrand with it goes on with the same sequence,
// so code that runs something as a new thread would can put the state back.
uint32_t crand_state();

constexpr int crand_max = 0x7FFF;

} // namespace kq
