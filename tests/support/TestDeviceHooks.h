#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kq::test_support {

// The test program's side of the test device libraries (tests/test_device_libraries):
// what their devices report, in order ("working create", "working clear 7
// 1.000000 0" ...), and how they answer. A program that uses them is linked
// with exported symbols, so the libraries find these hooks.
class TestDeviceHooks
{
public:
    // The libraries' folder and paths.
    static std::string library(const std::string& kind);

    static std::vector<std::string>& events();
    // Forgets the events and restores the answers: ready, display size as
    // wanted, full screen allowed.
    static void reset();
    static void set_ready(bool ready);
    static void set_display_size(int32_t width, int32_t height);
    static void set_fullscreen_allowed(bool allowed);
    // Runs on every event, when the event is reported.
    static void set_observer(std::function<void(const std::string&)> observer);
};

} // namespace kq::test_support
