/*
 * Tests how graphics device libraries are chosen and loaded. device_libraries orders the
 * candidates, and GraphicsDeviceLoader tries them in turn. TestDeviceHooks supplies test libraries
 * by kind and logs each device call as an event, so each case can compare the exact call sequence.
 * DLLLoader is also checked for refusing paths that are not absolute.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "support/TestDeviceHooks.h"
#include "kq/user_interface_pc/DLLLoader.h"
#include "kq/user_interface_pc/GraphicsDeviceLoader.h"

using kq::test_support::TestDeviceHooks;
using kq::user_interface_pc::DLLLoader;
using kq::user_interface_pc::GraphicsDeviceLoader;

namespace {

using Events = std::vector<std::string>;

// The static int's address gives a non-null m_window that outlives every call.
kq::graphics::GraphicsDeviceSettings settings_800x600()
{
    kq::graphics::GraphicsDeviceSettings settings;
    settings.m_width = 800;
    settings.m_height = 600;
    static int window_stand_in = 0;
    settings.m_window = &window_stand_in;
    return settings;
}

// Describes one loader run: the library kinds in try order, whether load succeeds, and the device
// events expected.
struct FallbackCase
{
    const char* name;
    std::vector<std::string> kinds;
    bool loads;
    Events events;
};

} // namespace

TEST(GraphicsDeviceLoaderTest, PrefersTheOpenGlDeviceOnlyWhenOpenGlLoads)
{
    // When OpenGL loads, its library is tried before the software one. Otherwise only the software
    // one is listed.
    EXPECT_EQ(GraphicsDeviceLoader::device_libraries("/opt/game/", true),
              (std::vector<std::string>{"/opt/game/libkq_gl.so", "/opt/game/libkq_soft.so"}));
    EXPECT_EQ(GraphicsDeviceLoader::device_libraries("/opt/game/", false),
              (std::vector<std::string>{"/opt/game/libkq_soft.so"}));
    // Every default candidate must be an absolute path.
    for (const std::string& path : GraphicsDeviceLoader::default_device_libraries()) {
        EXPECT_EQ(path.front(), '/') << path;
    }
}

TEST(GraphicsDeviceLoaderTest, FallsBackToTheNextLibraryAfterReleasingTheFailedDevice)
{
    // An absent library or one with no entry point logs nothing. A device whose initialise fails
    // is released and destroyed before the next library is tried, and when nothing works neither a
    // device nor a library is kept.
    const FallbackCase cases[] = {
        {"working first", {"working", "failing"}, true, {"working create", "working initialize 800x600 window"}},
        {"missing entry point", {"no_entry", "working"}, true, {"working create", "working initialize 800x600 window"}},
        {"missing library", {"absent", "working"}, true, {"working create", "working initialize 800x600 window"}},
        {"device that does not initialise",
         {"failing", "working"},
         true,
         {"failing create", "failing initialize 800x600 window", "failing release", "failing destroy", "working create",
          "working initialize 800x600 window"}},
        {"nothing works",
         {"no_entry", "failing"},
         false,
         {"failing create", "failing initialize 800x600 window", "failing release", "failing destroy"}},
        {"no library at all", {}, false, {}},
    };
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the events logged by the previous case.
        TestDeviceHooks::reset();
        std::vector<std::string> libraries;
        for (const std::string& kind : c.kinds) {
            libraries.push_back(TestDeviceHooks::library(kind));
        }
        GraphicsDeviceLoader loader(libraries);
        EXPECT_EQ(loader.load(nullptr, settings_800x600()), c.loads);
        EXPECT_EQ(TestDeviceHooks::events(), c.events);
        EXPECT_EQ(static_cast<bool>(loader.device()), c.loads);
        EXPECT_EQ(static_cast<bool>(loader.library()), c.loads);
        if (loader.device()) {
            EXPECT_TRUE(loader.library()->is_loaded());
            EXPECT_EQ(loader.device()->m_width, 800u);
            // The loader handed this device out, so the test releases it.
            loader.device()->release();
        }
    }
    // Leaves the hooks empty for later tests.
    TestDeviceHooks::reset();
}

TEST(GraphicsDeviceLoaderTest, DeviceLibrariesAreOnlyLoadedByAbsolutePath)
{
    // A library that a relative path (or a bare name) would find in the
    // working folder is never loaded.
    const boost::filesystem::path old_folder = boost::filesystem::current_path();
    const std::string library = TestDeviceHooks::library("working");
    const boost::filesystem::path folder = boost::filesystem::path(library).parent_path();
    // Moving into the library's folder means a bare name or a ./ path would find the file if it
    // were searched for there.
    boost::filesystem::current_path(folder);
    const std::string name = boost::filesystem::path(library).filename().string();
    for (const std::string& path : {name, "./" + name}) {
        SCOPED_TRACE(path);
        const DLLLoader relative(path);
        EXPECT_FALSE(relative.is_loaded());
        EXPECT_EQ(relative.symbol("kq_create_graphics_device"), nullptr);
        EXPECT_NE(relative.error().find("not an absolute path"), std::string::npos);
    }
    // The working folder is restored first, so the absolute load cannot lean on it.
    boost::filesystem::current_path(old_folder);

    // The same file loads by absolute path and resolves the entry point, while an unknown symbol
    // gives null.
    const DLLLoader absolute(library);
    EXPECT_TRUE(absolute.is_loaded());
    EXPECT_NE(absolute.symbol("kq_create_graphics_device"), nullptr);
    EXPECT_EQ(absolute.symbol("no_such_symbol"), nullptr);
}
