#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kq/system_tools/Locale.h"
#include "support/BuildFolders.h"

namespace {

// Tests run headless, never open the link file, and keep their per-user files
// inside the build, however they are started.
void set_up_test_environment()
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("KQ_NO_LINK", "1", 1);
    const std::string home = kq::test_support::BuildFolders::test_home();
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
}

} // namespace

int main(int argc, char** argv)
{
    set_up_test_environment();
    kq::system_tools::set_up_locale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
