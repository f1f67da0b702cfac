#include <gtest/gtest.h>

#include <cstdlib>

#include "kq/system_tools/Locale.h"

namespace {

// Tests run headless, never open the link file, and keep their per-user files
// inside the build, however they are started.
void set_up_test_environment()
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("KQ_NO_LINK", "1", 1);
    setenv("XDG_DATA_HOME", KQ_TEST_HOME, 1);
    setenv("XDG_RUNTIME_DIR", KQ_TEST_HOME, 1);
}

} // namespace

int main(int argc, char** argv)
{
    set_up_test_environment();
    kq::system_tools::set_up_locale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
