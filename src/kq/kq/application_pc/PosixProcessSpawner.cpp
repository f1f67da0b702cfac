/*
 * Launches a program from an argument list with posix_spawnp: the first argument is looked up on
 * PATH, the current environment is passed on, and the result says only whether the launch
 * succeeded; the child is not waited for.
 */
#include "kq/application_pc/PosixProcessSpawner.h"

#include <csignal>

#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace kq::application_pc {

bool PosixProcessSpawner::spawn(const std::vector<std::string>& arguments)
{
    if (arguments.empty()) {
        return false;
    }
    // The entries borrow the buffers of `arguments`, which lives through the call; the list ends
    // with the null entry posix_spawnp needs.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    // The child starts with no signal blocked, whatever state we are in.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        return false;
    }
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const int result = posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return result == 0;
}

} // namespace kq::application_pc
