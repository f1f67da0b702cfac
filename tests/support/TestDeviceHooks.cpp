/*
 * Keeps one shared record of events and answers that the test device libraries reach through C
 * symbols exported by the test program; the static methods change it and the extern C functions
 * read or append to it.
 */
#include "TestDeviceHooks.h"

#include <utility>

#include "support/BuildFolders.h"

namespace kq::test_support {

namespace {

struct State
{
    std::vector<std::string> events;
    bool ready = true;
    int32_t display_width = 0;
    int32_t display_height = 0;
    bool fullscreen_allowed = true;
    std::function<void(const std::string&)> observer;
};

State& state()
{
    static State instance;
    return instance;
}

} // namespace

std::string TestDeviceHooks::library(const std::string& kind)
{
    return BuildFolders::test_devices() + "/libkq_test_" + kind + ".so";
}

std::vector<std::string>& TestDeviceHooks::events()
{
    return state().events;
}

void TestDeviceHooks::reset()
{
    // Assigning a fresh State restores every default: ready, a 0x0 display size, which leaves
    // sizes as wanted, full screen allowed, and no observer.
    state() = State();
}

void TestDeviceHooks::set_ready(bool ready)
{
    state().ready = ready;
}

void TestDeviceHooks::set_display_size(int32_t width, int32_t height)
{
    state().display_width = width;
    state().display_height = height;
}

void TestDeviceHooks::set_fullscreen_allowed(bool allowed)
{
    state().fullscreen_allowed = allowed;
}

void TestDeviceHooks::set_observer(std::function<void(const std::string&)> observer)
{
    state().observer = std::move(observer);
}

} // namespace kq::test_support

extern "C" {

__attribute__((visibility("default"))) void kq_test_device_event(const char* event)
{
    auto& state = kq::test_support::state();
    state.events.emplace_back(event);
    if (state.observer) {
        // The observer sees the event once it is already in the list.
        state.observer(state.events.back());
    }
}

__attribute__((visibility("default"))) int kq_test_device_ready()
{
    return kq::test_support::state().ready ? 1 : 0;
}

__attribute__((visibility("default"))) int kq_test_device_allows_fullscreen()
{
    return kq::test_support::state().fullscreen_allowed ? 1 : 0;
}

__attribute__((visibility("default"))) void kq_test_device_display_size(int32_t* width, int32_t* height)
{
    const auto& state = kq::test_support::state();
    // Only a size with both sides positive replaces the caller's values; otherwise they stay as
    // the device set them.
    if (state.display_width > 0 && state.display_height > 0) {
        *width = state.display_width;
        *height = state.display_height;
    }
}

}
