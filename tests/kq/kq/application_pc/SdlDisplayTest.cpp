#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "kq/application_pc/SdlDisplay.h"

TEST(SdlDisplay, ReadsTheDesktopHeight)
{
    kq::test::ScopedEnvironment video("SDL_VIDEODRIVER", "dummy");
    // The dummy driver's one mode.
    EXPECT_EQ(kq::application_pc::SdlDisplay().screen_height(), 768);
}
