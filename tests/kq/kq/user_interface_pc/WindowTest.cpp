#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "support/TestDeviceHooks.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/low_level_logic/NamedId.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/user_interface_pc/Window.h"

using kq::test_support::TestDeviceHooks;
using kq::user_interface_pc::Window;

namespace {

using Events = std::vector<std::string>;

// A 800 x 600 window whose device is the working test device.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override { TestDeviceHooks::reset(); }
    void TearDown() override
    {
        m_window.reset();
        TestDeviceHooks::reset();
        kq::resource_manager::ResourceContextManager::set_current(nullptr);
        kq::graphics::GraphicsDeviceContext::set_current(nullptr);
    }

    Window& open_window(const std::vector<std::string>& kinds = {"working"})
    {
        std::vector<std::string> libraries;
        for (const std::string& kind : kinds) {
            libraries.push_back(TestDeviceHooks::library(kind));
        }
        m_window = std::make_unique<Window>(L"Tova Merel: Quorin Vault", libraries);
        m_window->set_size(800, 600);
        m_window->set_open(m_window->init());
        return *m_window;
    }

    // The events since the last call.
    Events take_events()
    {
        Events events = TestDeviceHooks::events();
        TestDeviceHooks::events().clear();
        return events;
    }

    void push_window_event(uint8_t what)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(m_window->native_window());
        event.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    std::unique_ptr<Window> m_window;
};

// Records the device indices its resources are unloaded for.
class UnloadRecorder : public kq::resource_manager::BaseResourceContext
{
public:
    UnloadRecorder(std::string type, Events& log)
        : BaseResourceContext(nullptr)
        , m_type(std::move(type))
        , m_log(log)
    {
    }
    std::shared_ptr<kq::resource_manager::BaseResource> on_create_resource(
        const kq::resource_manager::ResourceID&) override
    {
        return nullptr;
    }
    void unload_device(uint8_t index) override { m_log.push_back(m_type + " " + std::to_string(index)); }

private:
    std::string m_type;
    Events& m_log;
};

} // namespace

TEST_F(WindowTest, InitCreatesTheWindowAndEntersItsDevice)
{
    Window& window = open_window({"failing", "working"});
    ASSERT_TRUE(window.is_open());
    ASSERT_NE(window.native_window(), nullptr);
    EXPECT_EQ(SDL_GetWindowTitle(window.native_window()), std::string("Tova Merel: Quorin Vault"));
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window.native_window(), &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(take_events(), (Events{"failing create", "failing initialize 800x600 window", "failing release",
                                     "failing destroy", "working create", "working initialize 800x600 window"}));

    const auto& device = window.graphics_device();
    ASSERT_TRUE(device);
    EXPECT_EQ(window.render_context()->device(), device);
    const auto registry = kq::graphics::GraphicsDeviceContext::current();
    ASSERT_TRUE(registry);
    EXPECT_EQ(registry->find_device(device->m_registry_index), device.get());
    for (float component : device->m_color) {
        EXPECT_EQ(component, 0.0f);
    }
}

TEST_F(WindowTest, InitFailsWithoutADeviceThatInitialises)
{
    Window& window = open_window({"no_entry", "failing"});
    EXPECT_FALSE(window.is_open());
    EXPECT_FALSE(window.graphics_device());
    // Nothing to draw with: a frame does nothing.
    window.set_open(true);
    window.update();
    window.render();
    EXPECT_EQ(take_events(), (Events{"failing create", "failing initialize 800x600 window", "failing release",
                                     "failing destroy"}));
}

TEST_F(WindowTest, RendersOneFrameInOrderAndRestoresADeviceThatIsNotReady)
{
    Window& window = open_window();
    take_events();
    window.render();
    EXPECT_EQ(take_events(), (Events{"working is_ready true", "working clear 7 1.000000 0", "working begin_scene",
                                     "working end_scene in scene", "working present"}));
    EXPECT_FALSE(window.graphics_device()->m_in_scene);

    TestDeviceHooks::set_ready(false);
    window.render();
    EXPECT_EQ(take_events(), (Events{"working is_ready false", "working restore", "working clear 7 1.000000 0",
                                     "working begin_scene", "working end_scene in scene", "working present"}));

    window.set_open(false);
    window.update();
    window.render();
    EXPECT_TRUE(take_events().empty());
}

TEST_F(WindowTest, CloseRequestsRunTheCallbackAndKeepTheWindow)
{
    Window& window = open_window();
    int close_requests = 0;
    window.set_on_close([&close_requests] { ++close_requests; });
    const uint32_t id = SDL_GetWindowID(window.native_window());

    push_window_event(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(window.pump_messages());

    EXPECT_EQ(close_requests, 2);
    EXPECT_EQ(SDL_GetWindowFromID(id), window.native_window());
    EXPECT_TRUE(window.is_open());
    EXPECT_FALSE(SDL_GetWindowFlags(window.native_window()) & SDL_WINDOW_HIDDEN);

    // Without a callback a close request does nothing.
    window.set_on_close(nullptr);
    push_window_event(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(window.pump_messages());
    EXPECT_EQ(close_requests, 2);
}

TEST_F(WindowTest, CloseHidesTheWindowWhichGoesOnlyAfterItsDevice)
{
    Window& window = open_window();
    const uint32_t id = SDL_GetWindowID(window.native_window());
    window.close();
    EXPECT_EQ(SDL_GetWindowFromID(id), window.native_window());
    EXPECT_TRUE(SDL_GetWindowFlags(window.native_window()) & SDL_WINDOW_HIDDEN);

    Events unloads;
    auto manager = std::make_shared<kq::resource_manager::ResourceContextManager>(nullptr);
    for (const char* type : {"rt_texture", "rt_vertex_shader", "rt_effect", "rt_pixel_shader", "rt_material"}) {
        manager->contexts()[kq::low_level_logic::NamedId(type)] = std::make_shared<UnloadRecorder>(type, unloads);
    }
    kq::resource_manager::ResourceContextManager::set_current(manager);

    bool window_alive_at_release = false;
    Events unloads_at_release;
    TestDeviceHooks::set_observer([&](const std::string& event) {
        if (event == "working release") {
            window_alive_at_release = SDL_GetWindowFromID(id) != nullptr;
            unloads_at_release = unloads;
        }
    });
    const auto registry = kq::graphics::GraphicsDeviceContext::current();
    take_events();
    m_window.reset();

    EXPECT_EQ(take_events(), (Events{"working release", "working destroy"}));
    EXPECT_TRUE(window_alive_at_release);
    EXPECT_EQ(unloads_at_release,
              (Events{"rt_material 0", "rt_effect 0", "rt_pixel_shader 0", "rt_vertex_shader 0", "rt_texture 0"}));
    EXPECT_EQ(registry->find_device(0), nullptr);
}

TEST_F(WindowTest, SwitchesToFullScreenAndBackThroughTheDevice)
{
    Window& window = open_window();
    take_events();

    window.set_client_size(1024, 768);
    EXPECT_TRUE(window.set_fullscreen(true));
    EXPECT_TRUE(window.graphics_device()->m_fullscreen);

    window.set_client_size(800, 600);
    EXPECT_TRUE(window.set_fullscreen(false));
    EXPECT_FALSE(window.graphics_device()->m_fullscreen);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window.native_window(), &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(take_events(), (Events{"working resize 1024x768", "working set_windowed false", "working resize 800x600",
                                     "working set_windowed true"}));
    // The stored size is the creation size.
    EXPECT_EQ(window.width(), 800);
    EXPECT_EQ(window.height(), 600);

    // A display that refuses: the switch reports it and nothing changed.
    TestDeviceHooks::set_fullscreen_allowed(false);
    EXPECT_FALSE(window.set_fullscreen(true));
    EXPECT_FALSE(window.graphics_device()->m_fullscreen);
}
