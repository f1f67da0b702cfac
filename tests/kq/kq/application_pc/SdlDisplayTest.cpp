#include <gtest/gtest.h>

#include <SDL.h>

#include "PlatformTestSupport.h"
#include "kq/application_pc/SdlDisplay.h"

TEST(SdlDisplay, ReadsTheDesktopHeight)
{
    kq::test::ScopedEnvironment video("SDL_VIDEODRIVER", "dummy");
    // The dummy driver's one mode.
    EXPECT_EQ(kq::application_pc::SdlDisplay().screen_height(), 768);
}

// The window that follows the question finds the video subsystem up; it goes
// with the display, once nothing else holds it.
TEST(SdlDisplay, KeepsVideoUpUntilItIsDestroyed)
{
    kq::test::ScopedEnvironment video("SDL_VIDEODRIVER", "dummy");
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    {
        kq::application_pc::SdlDisplay display;
        EXPECT_EQ(display.screen_height(), 768);
        EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        EXPECT_EQ(display.screen_height(), 768);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}
