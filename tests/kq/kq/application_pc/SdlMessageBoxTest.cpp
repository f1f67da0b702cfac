/*
 * Checks that under headless SDL video drivers, including a mixed-case name and a list of drivers,
 * SdlMessageBox prints "title: text" to stderr.
 */
#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "kq/application_pc/SdlMessageBox.h"

TEST(SdlMessageBox, HeadlessDriversPrintToStderrInstead)
{
    for (const char* driver : {"dummy", "offscreen", "Dummy", "offscreen,dummy"}) {
        SCOPED_TRACE(driver);
        kq::test::ScopedEnvironment video("SDL_VIDEODRIVER", driver);
        testing::internal::CaptureStderr();
        kq::application_pc::SdlMessageBox().show("Exception", "Application already running");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Exception: Application already running\n");
    }
}
