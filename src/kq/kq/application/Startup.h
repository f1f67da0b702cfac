#pragma once

#include "kq/application/StartupServices.h"

namespace kq::application {

// The life of the process: crash handler, single-instance guard, random seed,
// disk file system, window size from the screen, then the application from
// construction to destruction. Returns the exit code: 0 after a normal run or
// when the game already runs, 1 when the application cannot start.
int run_application(const StartupServices& services);

} // namespace kq::application
