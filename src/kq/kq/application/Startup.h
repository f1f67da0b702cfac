#pragma once

#include "kq/application/StartupServices.h"

namespace kq::application {

// The life of the process: crash handler, single-instance guard, random seed,
// disk file system, window size from the screen, then the application from
// construction to destruction. Returns the exit code: 0 after a normal run or
// when the game already runs, 1 when the application cannot start.
int run_application(const StartupServices& services);

// The disk file system under the scheme "file": the registration step of the
// start-up for the real program.
void register_disk_file_system();

} // namespace kq::application
