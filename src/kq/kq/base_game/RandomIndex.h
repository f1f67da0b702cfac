#pragma once

namespace kq::base_game {

// A pick among n from the thread's C generator: 0 .. n - 1, and 0 for n = 0.
int random_index(int n);

} // namespace kq::base_game
