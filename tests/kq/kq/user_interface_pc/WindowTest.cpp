/*
 * Runs a real SDL window on a scripted test device and checks, through the device's event log, how
 * the window creates, draws, resizes and tears down its device, and in what order. The fixture
 * opens an 800 by 600 window over a list of device libraries tried in turn, takes the events
 * logged since the last call and pushes window events with the window's own ID. Later tests check
 * the control tree built on init, the drawn frame and its buttons, and, through WindowInputTest,
 * how SDL events, key states and typed text reach a focused control. TestDeviceHooks holds
 * process-wide state, so the fixture resets it on both ends of every test.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "kq/kq/input_system_pc/FakeKeyStateSource.h"
#include "support/TestDeviceHooks.h"
#include "support/UnloadRecorder.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/low_level_logic/NamedId.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/render_system/RenderParameters.h"
#include "kq/user_interface/BaseControlRenderable.h"
#include "kq/user_interface/BaseController.h"
#include "kq/user_interface/CursorManager.h"
#include "kq/user_interface/BaseButtonControl.h"
#include "kq/user_interface/BaseCursorSystem.h"
#include "kq/user_interface/MessageRepeaterController.h"
#include "kq/user_interface/SimpleImageSetRenderable.h"
#include "kq/user_interface/WindowBorderControl.h"
#include "kq/user_interface/WindowHeaderControl.h"
#include "kq/user_interface_pc/SdlNativeCursors.h"
#include "kq/user_interface_pc/Window.h"
#include "kq/user_interface_pc/WindowFrame.h"

using kq::test_support::TestDeviceHooks;
using kq::user_interface_pc::Window;

namespace {

using Events = std::vector<std::string>;

// A 800 x 600 window whose device is the working test device.
class WindowTest : public ::testing::Test
{
protected:
    // The hooks are process-wide, so events and settings of an earlier test are cleared first.
    void SetUp() override { TestDeviceHooks::reset(); }
    void TearDown() override
    {
        // The window goes first so its release and destroy reach the hooks before they are reset;
        // the process's current resource and graphics contexts are then cleared for the next test.
        m_window.reset();
        TestDeviceHooks::reset();
        kq::resource_manager::ResourceContextManager::set_current(nullptr);
        kq::graphics::GraphicsDeviceContext::set_current(nullptr);
    }

    // Libraries are tried in the order given; set_open takes init's result, so a failed init
    // leaves the window closed.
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
        // Copies the log and clears it, so each check sees only what happened since the last one.
        Events events = TestDeviceHooks::events();
        TestDeviceHooks::events().clear();
        return events;
    }

    void push_window_event(uint8_t what)
    {
        // The window's own ID is used, so the translator takes the event as this window's;
        // SDL_PushEvent returns 1 when the event was queued.
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(m_window->native_window());
        event.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    std::unique_ptr<Window> m_window;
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
    // The failing device is created, fails to initialise, and is released and destroyed before the
    // working one is tried.
    EXPECT_EQ(take_events(), (Events{"failing create", "failing initialize 800x600 window", "failing release",
                                     "failing destroy", "working create", "working initialize 800x600 window"}));

    const auto& device = window.graphics_device();
    ASSERT_TRUE(device);
    EXPECT_EQ(window.render_context()->device(), device);
    const auto registry = kq::graphics::GraphicsDeviceContext::current();
    ASSERT_TRUE(registry);
    // The device is registered in the current graphics context under its own registry index.
    EXPECT_EQ(registry->find_device(device->m_registry_index), device.get());
    // A new device starts with an all-zero colour.
    for (float component : device->m_color) {
        EXPECT_EQ(component, 0.0f);
    }
}

TEST_F(WindowTest, InitFailsWithoutADeviceThatInitialises)
{
    Window& window = open_window({"no_entry", "failing"});
    EXPECT_FALSE(window.is_open());
    // The library with no entry logs nothing, so only the failing device's four events appear.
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
    // One frame: a readiness check, a clear, a scene begun and ended, then the present.
    EXPECT_EQ(take_events(), (Events{"working is_ready true", "working clear 7 1.000000 0", "working begin_scene",
                                     "working end_scene in scene", "working present"}));
    EXPECT_FALSE(window.graphics_device()->m_in_scene);

    TestDeviceHooks::set_ready(false);
    // A device that is not ready is restored before the frame is drawn.
    window.render();
    EXPECT_EQ(take_events(), (Events{"working is_ready false", "working restore", "working clear 7 1.000000 0",
                                     "working begin_scene", "working end_scene in scene", "working present"}));

    window.set_open(false);
    window.update();
    window.render();
    // A closed window neither updates nor renders.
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
    // Without a system-quit callback both the close button and the system quit reach on_close,
    // giving 2; the focus events in the same pump change nothing here, and the window stays open
    // and shown.
    EXPECT_TRUE(window.pump_messages());

    EXPECT_EQ(close_requests, 2);
    EXPECT_EQ(SDL_GetWindowFromID(id), window.native_window());
    EXPECT_TRUE(window.is_open());
    EXPECT_FALSE(SDL_GetWindowFlags(window.native_window()) & SDL_WINDOW_HIDDEN);

    // A system quit goes to its own callback once there is one.
    int system_quits = 0;
    // With a callback of its own the system quit goes there alone, while the close button still
    // counts on on_close.
    window.set_on_system_quit([&system_quits] { ++system_quits; });
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    push_window_event(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(window.pump_messages());
    EXPECT_EQ(system_quits, 1);
    EXPECT_EQ(close_requests, 3);

    // Without a callback a close request does nothing.
    window.set_on_close(nullptr);
    // A null callback leaves the close request unanswered.
    push_window_event(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(window.pump_messages());
    EXPECT_EQ(close_requests, 3);
}

TEST_F(WindowTest, CloseHidesTheWindowWhichGoesOnlyAfterItsDevice)
{
    Window& window = open_window();
    const uint32_t id = SDL_GetWindowID(window.native_window());
    window.close();
    // Closing only hides the window: the same native window is still found by its ID.
    EXPECT_EQ(SDL_GetWindowFromID(id), window.native_window());
    EXPECT_TRUE(SDL_GetWindowFlags(window.native_window()) & SDL_WINDOW_HIDDEN);

    Events unloads;
    auto manager = std::make_shared<kq::resource_manager::ResourceContextManager>(nullptr);
    // A recorder for each of five resource types logs its unloads, so their order at device
    // release can be read.
    for (const char* type : {"rt_texture", "rt_vertex_shader", "rt_effect", "rt_pixel_shader", "rt_material"}) {
        manager->contexts()[kq::low_level_logic::NamedId(type)] =
            std::make_shared<kq::test::UnloadRecorder>(type, unloads);
    }
    kq::resource_manager::ResourceContextManager::set_current(manager);

    bool window_alive_at_release = false;
    Events unloads_at_release;
    // The observer takes a snapshot when the device is released: whether the native window still
    // exists and which unloads had happened.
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
    // Once the window is gone the device's slot in the registry is empty.
    EXPECT_EQ(registry->find_device(0), nullptr);
}

TEST_F(WindowTest, SwitchesToFullScreenAndBackThroughTheDevice)
{
    Window& window = open_window();
    take_events();

    // The client size set first is what the device is resized to when going full screen.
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
    // Each switch resizes the device and then sets its windowed flag; going back restores the
    // native window to 800 by 600.
    EXPECT_EQ(take_events(), (Events{"working resize 1024x768", "working set_windowed false", "working resize 800x600",
                                     "working set_windowed true"}));
    // The stored size is the creation size.
    EXPECT_EQ(window.width(), 800);
    // width and height keep the size set before init, whatever client size was used since.
    EXPECT_EQ(window.height(), 600);

    // A display that refuses: the switch reports it and nothing changed.
    TestDeviceHooks::set_fullscreen_allowed(false);
    // With full screen refused the call reports false and the device stays windowed.
    EXPECT_FALSE(window.set_fullscreen(true));
    EXPECT_FALSE(window.graphics_device()->m_fullscreen);
}

// The native cursors go while the platform can still take them back: before
// the window's video quits, the last hold on it here.
TEST_F(WindowTest, FreesItsNativeCursorsBeforeItsVideoQuits)
{
    // SDL video must not be up already, or the window's quit would not end it and the check below
    // would mean nothing.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the window's video would not be the last to go";
    std::vector<bool> video_up_at_release;
    m_window = std::make_unique<Window>(L"Tova Merel: Quorin Vault",
                                        std::vector<std::string>{TestDeviceHooks::library("working")});
    m_window->set_size(800, 600);
    // The release callback notes whether video was up when it ran.
    m_window->set_cursor_release(
        [&video_up_at_release] { video_up_at_release.push_back(SDL_WasInit(SDL_INIT_VIDEO) != 0); });
    ASSERT_TRUE(m_window->init());
    m_window->close();
    // close runs no release: the window and its video stay.
    EXPECT_TRUE(video_up_at_release.empty()) << "closing only hides the window";
    m_window.reset();
    // Destroying the window runs the release once, with video still up, and video is down
    // afterwards.
    EXPECT_EQ(video_up_at_release, std::vector<bool>{true});
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

namespace {

// Cursors the headless driver cannot make: each noting, as it is freed,
// whether video was still up.
class VideoNotingCursors : public kq::user_interface_pc::BaseNativeCursors
{
public:
    // Always makes a cursor, unlike the headless driver, so the system has natives to free.
    NativeCursor create_cursor(const kq::user_interface_pc::CursorImage&) override { return make(); }
    NativeCursor create_system_cursor(kq::user_interface::BaseCursorSystem::SystemCursor) override { return make(); }
    void free_cursor(NativeCursor cursor) override
    {
        // Only real cursors are noted; a null free leaves the list alone.
        if (cursor) {
            m_video_up_at_free.push_back(SDL_WasInit(SDL_INIT_VIDEO) != 0);
        }
    }
    void set_cursor(NativeCursor) override {}
    void show_cursor(bool) override {}

    // How many cursors were made, to compare with how many were freed.
    size_t made() const { return m_made.size(); }

    std::vector<bool> m_video_up_at_free;

private:
    // A deque keeps its elements' addresses on push_back, so each cursor stays a distinct and
    // valid pointer.
    NativeCursor make()
    {
        m_made.push_back(0);
        return &m_made.back();
    }

    std::deque<char> m_made;
};

// The process's cursor system makes its cursors with these until the end of the scope.
class PlatformCursorsMadeBy
{
public:
    // Points the process's cursor system at these natives until the end of the scope, when null is
    // set back; copying is deleted so that happens once.
    explicit PlatformCursorsMadeBy(kq::user_interface_pc::BaseNativeCursors& natives)
    {
        kq::user_interface_pc::set_platform_native_cursors(&natives);
    }
    ~PlatformCursorsMadeBy() { kq::user_interface_pc::set_platform_native_cursors(nullptr); }
    PlatformCursorsMadeBy(const PlatformCursorsMadeBy&) = delete;
    PlatformCursorsMadeBy& operator=(const PlatformCursorsMadeBy&) = delete;
};

} // namespace

// Without a release of its own the window frees the process's cursors, and
// while its video is still up.
TEST_F(WindowTest, ByDefaultFreesThePlatformCursorsBeforeItsVideoQuits)
{
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the window's video would not be the last to go";
    VideoNotingCursors natives;
    // made_by is declared after the fixture's window exists but outlives the reset below, so the
    // natives are still in place when the window frees them.
    const PlatformCursorsMadeBy made_by(natives);
    ASSERT_TRUE(open_window().is_open());
    kq::user_interface::BaseCursorSystem& cursors = kq::user_interface::platform_cursor_system();
    // Setting a system cursor makes sure at least one native cursor exists to be freed.
    cursors.set_cursor(cursors.system_cursor(kq::user_interface::BaseCursorSystem::sc_wait));
    ASSERT_GE(natives.made(), 1u);
    m_window.reset();
    // One entry per cursor made, all true: every cursor was freed, each while video was still up.
    EXPECT_EQ(natives.m_video_up_at_free, std::vector<bool>(natives.made(), true));
}

namespace {

// Reports its drawing among the device's events.
class ReportingRenderable : public kq::user_interface::BaseControlRenderable
{
public:
    int32_t type_id() const override { return -1; }
    uint32_t render_pass() const override { return 16; }
    // Drawing writes "draw" into the device's log, so its place among the device's calls shows
    // when the tree is rendered.
    void render(kq::render_system::RenderParameters&) override { TestDeviceHooks::events().push_back("draw"); }
};

// Keeps what it was told.
class NotedControl : public kq::user_interface::BaseControl
{
public:
    explicit NotedControl(kq::user_interface::UserInterfaceContext* context)
        : BaseControl("noted", context)
    {
    }
    // Notes each time step, and its name in the shared order list when there is one.
    void update(float dt) override
    {
        m_updates.push_back(dt);
        if (m_order) {
            m_order->push_back("control");
        }
    }
    // Keeps the type of each command message, to check activation messages.
    void on_command_message(const kq::user_interface::UserInterfaceMessage& message) override
    {
        m_commands.push_back(message.type);
    }

    std::vector<float> m_updates;
    std::vector<int32_t> m_commands;
    // Shared with others to see who came first.
    Events* m_order = nullptr;
};

// Like NotedControl, but as a controller of the context, to compare time steps and order with the
// tree.
class NotedController : public kq::user_interface::BaseController
{
public:
    void update(float dt) override
    {
        m_updates.push_back(dt);
        if (m_order) {
            m_order->push_back("controller");
        }
    }
    std::vector<float> m_updates;
    Events* m_order = nullptr;
};

} // namespace

// The user-interface context over the render context, its root "root" over
// the window and "client" inside the drawn frame as the root's first child.
TEST_F(WindowTest, InitBuildsTheControlTreeLaidOutForTheFrame)
{
    // Each case gives a frame style and where the client control must be for an 800 by 600 window,
    // matching WindowFrameLayout's results.
    struct Case
    {
        uint32_t frame_style;
        float x, y, width, height;
    };
    const Case cases[] = {
        {Window::fs_close_button, 0, 0, 800, 600},
        {Window::fs_borders, 8, 8, 784, 584},
        {Window::fs_resizable_borders | Window::fs_header | Window::fs_close_button, 8, 28, 784, 564},
        {Window::fs_header, 0, 20, 800, 580},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame_style);
        m_window = std::make_unique<Window>(L"Tova Merel: Quorin Vault",
                                            std::vector<std::string>{TestDeviceHooks::library("working")});
        m_window->set_size(800, 600);
        m_window->set_frame_style(c.frame_style);
        ASSERT_TRUE(m_window->init());
        const auto& context = m_window->user_interface_context();
        ASSERT_TRUE(context);
        EXPECT_EQ(context->render_context(), m_window->render_context());
        EXPECT_NE(m_window->renderer(), nullptr);
        const auto& root = context->root();
        EXPECT_EQ(root->m_name, "root");
        EXPECT_EQ(root->m_width, 800);
        EXPECT_EQ(root->m_height, 600);
        ASSERT_FALSE(root->children().empty());
        // The client control is the root's first child, ahead of any frame pieces.
        EXPECT_EQ(root->children().front(), m_window->client_control());
        EXPECT_EQ(m_window->client_control()->m_name, "client");
        // e41 and e42 are the translation of the client's local transform, its position within the
        // root.
        EXPECT_EQ(m_window->client_control()->local_transform().e41, c.x);
        EXPECT_EQ(m_window->client_control()->local_transform().e42, c.y);
        EXPECT_EQ(m_window->client_control()->m_width, c.width);
        EXPECT_EQ(m_window->client_control()->m_height, c.height);
        // Each case gets its own window, destroyed before the next is made.
        m_window.reset();
    }
}

TEST_F(WindowTest, RendersTheControlTreeInsideTheScene)
{
    Window& window = open_window();
    // A 10 by 10 control under the client, drawn by the reporting renderable.
    auto control = std::make_shared<kq::user_interface::BaseControl>("drawn", window.user_interface_context().get());
    control->m_width = 10;
    control->m_height = 10;
    control->set_renderable(std::make_shared<ReportingRenderable>());
    window.client_control()->add_child(control);
    take_events();
    window.render();
    // The tree is drawn between begin_scene and end_scene.
    EXPECT_EQ(take_events(), (Events{"working is_ready true", "working clear 7 1.000000 0", "working begin_scene",
                                     "draw", "working end_scene in scene", "working present"}));
}

// Controllers, then the tree, by the frame's time step; then the cursor
// control onto the cursor; activation changes reach the tree at once.
TEST_F(WindowTest, UpdatesControllersTreeAndCursorControl)
{
    // The cursor control is 20 by 10, so with the cursor at 100,50 it is placed at 100-10, 50-5 =
    // 90,45: centred on the cursor.
    Window& window = open_window();
    kq::user_interface::UserInterfaceContext& context = *window.user_interface_context();
    auto noted = std::make_shared<NotedControl>(&context);
    window.client_control()->add_child(noted);
    auto controller = std::make_shared<NotedController>();
    context.controllers().push_back(controller);
    auto cursor = std::make_shared<kq::user_interface::BaseControl>("cursor", &context);
    cursor->m_width = 20;
    cursor->m_height = 10;
    context.cursor_manager()->register_cursor_control("animated", cursor);
    context.cursor_manager()->set_cursor("animated");
    context.m_cursor_x = 100;
    context.m_cursor_y = 50;

    window.update();
    window.update();
    ASSERT_EQ(noted->m_updates.size(), 2u);
    // Controllers and controls get the same time step, and the second frame's is above zero.
    EXPECT_EQ(controller->m_updates, noted->m_updates);
    EXPECT_GT(noted->m_updates[1], 0.0f);
    EXPECT_EQ(cursor->local_transform().e41, 90.0f);
    EXPECT_EQ(cursor->local_transform().e42, 45.0f);

    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    window.pump_messages();
    // Focus lost then gained reach the tree as 20 then 19 during the pump, before any update.
    EXPECT_EQ(noted->m_commands, (std::vector<int32_t>{20, 19}));

    // A closed window does no frame work.
    window.set_open(false);
    window.update();
    // A closed window runs no update, so the count stays at two.
    EXPECT_EQ(noted->m_updates.size(), 2u);
}

// What the controllers do in a frame (animations, key repeat) is seen by the
// tree in the same frame.
TEST_F(WindowTest, ControllersAreUpdatedBeforeTheControlTree)
{
    Window& window = open_window();
    kq::user_interface::UserInterfaceContext& context = *window.user_interface_context();
    Events order;
    auto noted = std::make_shared<NotedControl>(&context);
    noted->m_order = &order;
    window.client_control()->add_child(noted);
    auto controller = std::make_shared<NotedController>();
    controller->m_order = &order;
    context.controllers().push_back(controller);

    window.update();
    window.update();
    // In each frame the controller runs before the control, so the tree sees what the controllers
    // did in the same frame.
    EXPECT_EQ(order, (Events{"controller", "control", "controller", "control"}));
}

// The root takes the client size; the frame is laid out again for the
// stored size when the window's size is applied.
TEST_F(WindowTest, ClientSizeAndAppliedSizeReachTheTree)
{
    Window& window = open_window();
    const auto& root = window.user_interface_context()->root();
    // set_client_size resizes the root at once.
    window.set_client_size(1280, 800);
    EXPECT_EQ(root->m_width, 1280);
    EXPECT_EQ(root->m_height, 800);
    window.set_size(640, 480);
    // apply_size lays out for the stored size; with the default frame the client fills the window,
    // so it is 480 tall.
    window.apply_size();
    EXPECT_EQ(root->m_width, 640);
    EXPECT_EQ(window.client_control()->m_height, 480);
}

// The drawn frame follows "client" under the root: the border pieces
// (left, right, top, bottom, top-left, top-right, bottom-left,
// bottom-right), the header, then minimize, maximize and close.
TEST_F(WindowTest, InitBuildsTheDrawnFrameAfterTheClient)
{
    // With the full style the root has 13 children: the client, eight border pieces, the header
    // and three buttons.
    m_window = std::make_unique<Window>(L"Tova Merel: Quorin Vault",
                                        std::vector<std::string>{TestDeviceHooks::library("working")});
    m_window->set_size(800, 600);
    m_window->set_frame_style(0xFC);
    ASSERT_TRUE(m_window->init());
    const auto& children = m_window->user_interface_context()->root()->children();
    ASSERT_EQ(children.size(), 13u);
    const kq::user_interface_pc::WindowFrame& frame = *m_window->frame();
    // Border pieces are children in the order left, right, top, bottom, top-left, top-right,
    // bottom-left, bottom-right, while their part numbers swap each pair of corners, matching the
    // layout's order.
    const int parts[] = {0, 1, 2, 3, 5, 4, 7, 6};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(children[i + 1], frame.borders()[i]) << i;
        EXPECT_EQ(frame.borders()[i]->border_part(), parts[i]);
        EXPECT_TRUE(frame.borders()[i]->m_resize_enabled);
        EXPECT_TRUE(frame.borders()[i]->m_visible);
    }
    EXPECT_EQ(children[9], frame.header());
    const char* const names[] = {"minimize", "maximize", "close"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(children[10 + i], frame.buttons()[i]);
        EXPECT_EQ(frame.buttons()[i]->m_name, names[i]);
        EXPECT_TRUE(std::dynamic_pointer_cast<kq::user_interface::SimpleImageSetRenderable>(
            frame.buttons()[i]->renderable()));
    }
    // Right edge, and the close button at its own image's width.
    EXPECT_EQ(frame.borders()[1]->local_transform().e41, 792.0f);
    EXPECT_EQ(frame.borders()[1]->m_height, 584.0f);
    EXPECT_EQ(frame.buttons()[2]->local_transform().e41, 748.0f);
    EXPECT_EQ(frame.buttons()[2]->m_width, 44.0f);

    // A new size lays the frame out again.
    m_window->set_size(640, 480);
    // After the new size the right border starts at 640-8, the header is 640-16 wide and close
    // starts at 640-8-44 = 588.
    m_window->apply_size();
    EXPECT_EQ(frame.borders()[1]->local_transform().e41, 632.0f);
    EXPECT_EQ(frame.header()->m_width, 624.0f);
    EXPECT_EQ(frame.buttons()[2]->local_transform().e41, 588.0f);
}

TEST_F(WindowTest, TheFrameButtonsMinimizeMaximizeAndClose)
{
    Window& window = open_window();
    const auto& buttons = window.frame()->buttons();
    // Minimize minimises; maximize maximises to position 0,0 and a second click brings back the
    // normal state; close closes and hides the window.
    buttons[0]->click();
    EXPECT_EQ(window.show_state(), Window::show_minimized);
    buttons[1]->click();
    EXPECT_EQ(window.show_state(), Window::show_maximized);
    EXPECT_EQ(window.x(), 0);
    EXPECT_EQ(window.y(), 0);
    buttons[1]->click();
    EXPECT_EQ(window.show_state(), Window::show_normal);
    EXPECT_TRUE(window.is_open());
    buttons[2]->click();
    EXPECT_FALSE(window.is_open());
    EXPECT_FALSE(SDL_GetWindowFlags(window.native_window()) & SDL_WINDOW_SHOWN);
}

// The border pieces and the header take the window's active flag: image 0
// while active, image 1 until told.
TEST_F(WindowTest, ActivationReachesTheFramePieces)
{
    Window& window = open_window();
    const kq::user_interface_pc::WindowFrame& frame = *window.frame();
    // A new window is not active: the header is inactive and a border shows image 1.
    EXPECT_FALSE(frame.header()->active());
    EXPECT_EQ(frame.borders()[0]->image()->image_index(), 1);
    // on_activation_changed makes the window active and passes it to every frame piece, which then
    // shows image 0.
    window.on_activation_changed();
    EXPECT_TRUE(window.is_active());
    EXPECT_TRUE(frame.header()->active());
    EXPECT_EQ(frame.header()->image()->image_index(), 0);
    for (const auto& border : frame.borders()) {
        EXPECT_TRUE(border->active());
        EXPECT_EQ(border->image()->image_index(), 0);
    }
}

namespace {

// Writes the messages it gets as "cursor <type> (<x>,<y>)", "command <type>"
// and "symbol <unit>".
class InputPad : public kq::user_interface::BaseControl
{
public:
    explicit InputPad(kq::user_interface::UserInterfaceContext* context)
        : BaseControl("pad", context)
    {
    }
    // Cursor messages are written with their type and position, so each axis change and button
    // appears as its own line.
    void on_cursor_message(const kq::user_interface::UserInterfaceMessage& m, int32_t) override
    {
        m_heard.push_back("cursor " + std::to_string(m.type) + " (" + std::to_string(m.x) + ","
                          + std::to_string(m.y) + ")");
    }
    void on_command_message(const kq::user_interface::UserInterfaceMessage& m) override
    {
        m_heard.push_back("command " + std::to_string(m.type));
    }
    void on_symbol_message(const kq::user_interface::UserInterfaceMessage& m) override
    {
        // A symbol message carries its unit in x.
        m_heard.push_back("symbol " + std::to_string(m.x));
    }

    // Hands back what was heard and empties the list in one swap.
    Events take()
    {
        Events heard;
        heard.swap(m_heard);
        return heard;
    }

private:
    Events m_heard;
};

// A window whose keys come from the test, with a focused pad over its client area.
class WindowInputTest : public WindowTest
{
protected:
    // The key source is set before init; the pad covers the client and takes focus, and one frame
    // drains what init left so every test starts from nothing.
    void SetUp() override
    {
        WindowTest::SetUp();
        m_window = std::make_unique<Window>(L"Tova Merel: Quorin Vault",
                                            std::vector<std::string>{TestDeviceHooks::library("working")});
        m_window->set_size(800, 600);
        m_window->set_key_state_source(m_keys);
        m_window->set_open(m_window->init());
        ASSERT_TRUE(m_window->is_open());
        m_id = SDL_GetWindowID(m_window->native_window());
        auto& context = *m_window->user_interface_context();
        m_pad = std::make_shared<InputPad>(&context);
        m_pad->m_width = 800;
        m_pad->m_height = 600;
        m_window->client_control()->add_child(m_pad);
        context.set_focus(m_pad.get());
        frame();
    }

    // Pumps what was pushed, runs one update; what reached the pad.
    Events frame()
    {
        // Pushed events are pumped before the update, so what the update reads from them belongs
        // to the same frame.
        m_window->pump_messages();
        m_window->update();
        return m_pad->take();
    }

    void push(SDL_Event event)
    {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // Window ID 0 stands for this window, any other ID is sent as it is.
    void push_motion(int x, int y, uint32_t window_id = 0)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = window_id ? window_id : m_id;
        event.motion.x = x;
        event.motion.y = y;
        push(event);
    }
    void push_button(uint8_t button, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = m_id;
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(event);
    }
    // A key event (a press, or a release) leaving these modifiers held.
    void push_modifiers(uint16_t held, bool released = false)
    {
        // A key event whose only content is its modifier state, to tell the window which modifiers
        // are held.
        SDL_Event event{};
        event.type = released ? SDL_KEYUP : SDL_KEYDOWN;
        event.key.windowID = m_id;
        event.key.state = released ? SDL_RELEASED : SDL_PRESSED;
        event.key.keysym.mod = held;
        push(event);
    }
    void push_text(const char* utf8, uint32_t window_id = 0)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window_id ? window_id : m_id;
        // SDL_strlcpy truncates to the event's text buffer and ends it with a zero.
        SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
        push(event);
    }

    // The window shares this source, so hold and release here are read on its next update.
    std::shared_ptr<kq::input_system_pc::testing::FakeKeyStateSource> m_keys =
        std::make_shared<kq::input_system_pc::testing::FakeKeyStateSource>();
    std::shared_ptr<InputPad> m_pad;
    uint32_t m_id = 0;
};

} // namespace

TEST_F(WindowInputTest, SdlEventsAndKeysReachTheControlTree)
{
    // Motion to 100,50 comes as two messages of type 6, x first with y still 0; left down and up
    // are 0 and 1, right down and up 2 and 3, middle nothing, and another window's motion is
    // dropped.
    push_motion(100, 50);
    push_button(SDL_BUTTON_LEFT, true);
    push_button(SDL_BUTTON_MIDDLE, true); // never reported
    push_button(SDL_BUTTON_LEFT, false);
    push_button(SDL_BUTTON_RIGHT, true);
    push_button(SDL_BUTTON_RIGHT, false);
    push_motion(300, 300, m_id + 1); // another window's
    EXPECT_EQ(frame(), (Events{"cursor 6 (100,0)", "cursor 6 (100,50)", "cursor 0 (100,50)", "cursor 1 (100,50)",
                               "cursor 2 (100,50)", "cursor 3 (100,50)"}));

    // Typed text: one unit each, less what no unit holds and what comes as keys.
    push_text("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // Besides the carriage return and tab dropped here, the text above loses its last character,
    // which no single unit holds, and "z" for another window is ignored.
    push_text("\r\t");
    push_text("z", m_id + 1);
    EXPECT_EQ(frame(), (Events{"symbol 97", "symbol 233", "symbol 8364"}));
    // Left Ctrl held types nothing; Ctrl with right Alt counts as AltGr and types "@".
    push_modifiers(KMOD_LCTRL);
    push_text("c");
    EXPECT_EQ(frame(), Events{});
    push_modifiers(KMOD_LCTRL | KMOD_RALT);
    push_text("@");
    EXPECT_EQ(frame(), Events{"symbol 64"});
    push_modifiers(KMOD_NONE);

    // Keys come from the key-state source: first in the frame, then the mouse, then text.
    push_text("x");
    // Though the text is pushed first, the held key's command comes first in the frame, then the
    // motion, then the text.
    push_motion(120, 50);
    m_keys->hold({28});
    EXPECT_EQ(frame(), (Events{"command 22", "cursor 6 (120,50)", "symbol 120"}));
    m_keys->release({28});
    m_keys->hold({42});
    frame();
    // With 42 already held and 15 added the pad gets 18, and the context's shift flag is set.
    m_keys->hold({15});
    EXPECT_EQ(frame(), Events{"command 18"});
    EXPECT_TRUE(m_window->user_interface_context()->m_shift);
    m_keys->release({42, 15});
    frame();

    // Activation changes reach the tree at once; a close request stays one.
    int close_requests = 0;
    // Focus lost and gained reach the pad as 20 and 19; the close request calls on_close once and
    // sends the pad nothing.
    m_window->set_on_close([&close_requests] { ++close_requests; });
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    push_window_event(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(frame(), (Events{"command 20", "command 19"}));
    EXPECT_EQ(close_requests, 1);
}

// Typed text reaches the tree once and in order, filtered by the modifiers
// held as it was typed, however much of it one frame holds.
TEST_F(WindowInputTest, TypedCharactersAreNeitherLostNorDoubled)
{
    // A step is a text event, or a key event leaving `held` (when >= 0),
    // a release when `released`.
    struct Step
    {
        // A step with held of -1 or more is a key event instead of text; held defaults to -1, so a
        // text-only step names no modifiers.
        const char* text;
        int held = -1;
        bool released = false;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        Events expected;
    };
    // Text is filtered by the modifiers held when it was typed, not at the end of the frame, and a
    // key release that still leaves Ctrl held keeps blocking.
    const Case cases[] = {
        {"several characters",
         {{"N"}, {"a"}, {"m"}, {"e\xC3\xA9"}},
         {"symbol 78", "symbol 97", "symbol 109", "symbol 101", "symbol 233"}},
        {"typed, then Ctrl pressed", {{"x"}, {"", KMOD_LCTRL}}, {"symbol 120"}},
        {"typed with Ctrl held", {{"", KMOD_LCTRL}, {"c"}, {"", KMOD_NONE}, {"d"}}, {"symbol 100"}},
        // Nothing but the release itself tells that Ctrl is up again.
        {"Ctrl released", {{"", KMOD_LCTRL}, {"c"}, {"", KMOD_NONE, true}, {"d"}}, {"symbol 100"}},
        {"another key released with Ctrl held", {{"", KMOD_LCTRL}, {"", KMOD_LCTRL, true}, {"c"}}, {}},
        {"typed with the left Alt held", {{"", KMOD_LALT}, {"f"}, {"", KMOD_NONE}}, {}},
        {"AltGr", {{"", KMOD_RALT}, {"@"}, {"", KMOD_NONE}, {"a"}}, {"symbol 64", "symbol 97"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Step& step : c.steps) {
            if (step.held >= 0) {
                push_modifiers(static_cast<uint16_t>(step.held), step.released);
            } else {
                push_text(step.text);
            }
        }
        // Each case comes out in one frame and never again; modifiers are then cleared and drained
        // for the next case.
        EXPECT_EQ(frame(), c.expected);
        EXPECT_EQ(frame(), Events{});
        push_modifiers(KMOD_NONE);
        frame();
    }

    // Typed while a frame is under way: the next frame has it, once.
    push_text("p");
    // "p" is pumped before the update, "q" only after the pump, so the update hands on "p" and the
    // next frame brings "q", once.
    m_window->pump_messages();
    push_text("q");
    m_window->update();
    EXPECT_EQ(m_pad->take(), Events{"symbol 112"});
    EXPECT_EQ(frame(), Events{"symbol 113"});
    EXPECT_EQ(frame(), Events{});
}

TEST_F(WindowInputTest, KeysAreReadOnlyWithFocusAndHeldOnesRepeat)
{
    // Without focus the key state is not read, so the held key gives nothing until focus returns.
    m_keys->m_focus = false;
    m_keys->hold({14});
    EXPECT_EQ(frame(), Events{});
    m_keys->m_focus = true;
    EXPECT_EQ(frame(), Events{"command 9"});
    // The repeater is one of the context's controllers.
    const auto& repeater = m_window->input_listener()->repeater();
    ASSERT_NE(repeater->current(), nullptr);
    EXPECT_EQ(repeater->current()->type, 9);
    m_keys->release({14});
    frame();
    EXPECT_EQ(repeater->current(), nullptr);
}

TEST_F(WindowInputTest, TheWindowsPositionIsTheCursorOffset)
{
    EXPECT_EQ(m_window->input_listener()->cursor_offset_x(), 0);
    // After apply_position the window's position is the cursor offset, so motion to 105,57 reaches
    // the pad as 100,50.
    m_window->set_position(5, 7);
    m_window->apply_position();
    EXPECT_EQ(m_window->input_listener()->cursor_offset_x(), 5);
    EXPECT_EQ(m_window->input_listener()->cursor_offset_y(), 7);
    push_motion(105, 57);
    EXPECT_EQ(frame(), (Events{"cursor 6 (100,0)", "cursor 6 (100,50)"}));
}

// What a test pushes into the window's own devices takes the same way as SDL's events.
TEST_F(WindowInputTest, ItsMouseAndCharacterDevicesTakeInputDirectly)
{
    using kq::input_system_pc::WinMouseInputDevice;
    // Values pushed straight into the window's mouse and character devices reach the pad as the
    // same messages SDL events would give.
    ASSERT_TRUE(m_window->mouse_device());
    ASSERT_TRUE(m_window->character_keyboard_device());
    m_window->mouse_device()->push(WinMouseInputDevice::x_axis, 40);
    m_window->mouse_device()->push(WinMouseInputDevice::y_axis, 30);
    m_window->mouse_device()->push(WinMouseInputDevice::left_button, 1);
    m_window->character_keyboard_device()->push(u'\u00e9');
    EXPECT_EQ(frame(), (Events{"cursor 6 (40,0)", "cursor 6 (40,30)", "cursor 0 (40,30)", "symbol 233"}));
}
