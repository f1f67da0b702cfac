/*
 * Tests the game's window application by driving its init, step, quit, apply_layout, shutdown and
 * destruction, then checking the device calls, control tree, layout numbers and files that result.
 * TestApplication swaps in a window built on the "working" test device library, whose calls
 * TestDeviceHooks logs as "working ..." events. Given a log, it also swaps in a sound device whose
 * stop is logged. The fixture resets the hooks and the options cache and points XDG_DATA_HOME at a
 * scratch folder, so the per-user folder lands there. Process-wide objects such as the resource
 * context manager, music manager, dictionary and volumes outlive each application, so some tests
 * clear them or run in a child process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game_application/WindowApplication.h"
#include "kq/application/BaseMessageBox.h"
#include "kq/application_pc/UserDataFolder.h"
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/BlackRectangleRenderable.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/Dictionary.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/MusicThemeManager.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/kq/application_pc/PlatformTestSupport.h"
#include "kq/low_level_logic/NamedId.h"
#include "kq/render_system/BaseFontsManager.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/resource_manager/BaseResourceContext.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/sound_system_dx8_pc/BaseAudioOutput.h"
#include "kq/sound_system_dx8_pc/DX8SoundDevice.h"
#include "kq/system_tools/Utf8.h"
#include "kq/user_interface/CursorManager.h"
#include "kq/user_interface/TrueTypeFontRenderable.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "support/TestDeviceHooks.h"
#include "support/UnloadRecorder.h"

using kq::ho_game_application::WindowApplication;
using kq::test_support::TestDeviceHooks;

namespace {

using Events = std::vector<std::string>;

// Keeps each shown message as "caption: text", so a test can check both parts in one string; the
// failing-init test checks the "Error!: " prefix this way.
class RecordingMessageBox : public kq::application::BaseMessageBox
{
public:
    // Records instead of displaying, so a failing init never blocks the test run on a dialog.
    void show(const std::string& caption, const std::string& text) override { shown.push_back(caption + ": " + text); }
    std::vector<std::string> shown;
};

// An audio output that notes in a log when it is stopped, which is when its
// sound device is released.
class StopRecordingOutput : public kq::sound_system_dx8_pc::BaseAudioOutput
{
public:
    explicit StopRecordingOutput(Events& log)
        : m_log(log)
    {
    }
    // A fixed rate, and a start that always succeeds without touching the mixer, so the device
    // comes up even where no sound hardware exists.
    uint32_t frequency() const override { return 22050; }
    bool start(const std::shared_ptr<kq::sound_system_dx8_pc::Mixer>&) override { return true; }
    // The only observable effect of this output: the shutdown tests rely on this entry being the
    // last one logged.
    void stop() override { m_log.push_back("sound device released"); }

private:
    // Held by reference: the log must outlive the output and the sound device that owns it.
    Events& m_log;
};

// Notes at its unload whether the process's music thread still runs.
class MusicCheckingUnload : public kq::test::UnloadRecorder
{
public:
    using kq::test::UnloadRecorder::UnloadRecorder;
    // Reads the music manager's state at the moment of the unload, then defers to the base
    // recorder so its "unload ... index" entry still follows.
    void unload_device(uint8_t index) override
    {
        m_log.push_back(kq::base_game::MusicThemeManager::instance().is_running() ? "music running" : "music ended");
        kq::test::UnloadRecorder::unload_device(index);
    }
};

// The game's application with the working test device; given a log, its
// sound device notes its release there.
class TestApplication : public WindowApplication
{
public:
    // With no sound log, the base class's own sound device is used unchanged.
    TestApplication(int width, int height, kq::application::BaseMessageBox& message_box, Events* sound_log = nullptr)
        : WindowApplication(L"Tova Merel: Quorin Vault", width, height, message_box)
        , m_sound_log(sound_log)
    {
    }

protected:
    // Every window gets only the "working" test library, so all its device calls show up in
    // TestDeviceHooks' event list.
    std::shared_ptr<kq::user_interface_pc::Window> make_window(const std::wstring& title) override
    {
        return std::make_shared<kq::user_interface_pc::Window>(
            title, std::vector<std::string>{TestDeviceHooks::library("working")});
    }

    std::shared_ptr<kq::sound_system_dx8_pc::DX8SoundDevice> make_sound_device(void* native_window) override
    {
        // Without a log there is nothing to record, so the normal device is built.
        if (!m_sound_log) {
            return WindowApplication::make_sound_device(native_window);
        }
        // The device wraps a StopRecordingOutput, so its release lands in the caller's log after
        // any unload entries.
        return std::make_shared<kq::sound_system_dx8_pc::DX8SoundDevice>(
            native_window, true, std::make_shared<StopRecordingOutput>(*m_sound_log));
    }

private:
    // Not owned; may be null, which selects the default sound device.
    Events* m_sound_log;
};

class WindowApplicationTest : public ::testing::Test
{
protected:
    // The options cache is the process's: it outlives each application.
    // The disk is registered by the program's start-up, before the application.
    void SetUp() override
    {
        // Clears logged events, display size and full-screen permission left by earlier tests, so
        // each test's event expectations start empty.
        TestDeviceHooks::reset();
        kq::base_game::reset_options_cache();
        // Registers the "file" scheme, without which the per-user and executable folders' URLs
        // could not be opened.
        kq::file_system::FileSystemManager::instance().register_file_system(
            L"file", std::make_shared<kq::file_system_pc::PCFileSystem>());
    }
    void TearDown() override
    {
        TestDeviceHooks::reset();
        kq::base_game::reset_options_cache();
        // Drops the process's current resource context manager, so a later test does not see
        // contexts replaced by recorders here.
        kq::resource_manager::ResourceContextManager::set_current(nullptr);
    }

    // Returns and then clears the hook log, so each comparison sees only the events since the
    // previous call.
    Events take_events()
    {
        Events events = TestDeviceHooks::events();
        TestDeviceHooks::events().clear();
        return events;
    }

    // Declared before m_data_home on purpose: members are built in declaration order, and
    // m_data_home's initializer reads this folder's path.
    kq::test::ScratchFolder m_home;
    kq::test::ScopedEnvironment m_data_home{"XDG_DATA_HOME", m_home.path().c_str()};
    RecordingMessageBox m_message_box;
};

void push_quit()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_PushEvent returns 1 when the event was queued; anything else means the quit would never
    // reach the loop.
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
}

} // namespace

// Before init there is no window or device: step, quit and apply_layout must all do nothing and
// log no device call.
TEST_F(WindowApplicationTest, NothingRunsBeforeInit)
{
    TestApplication application(1024, 768, m_message_box);
    EXPECT_FALSE(application.is_running());
    EXPECT_EQ(application.get_window(), nullptr);
    application.step();
    application.quit();
    application.apply_layout(true);
    EXPECT_TRUE(take_events().empty());
}

TEST_F(WindowApplicationTest, InitBuildsTheServicesAndOpensTheWindow)
{
    {
        TestApplication application(800, 600, m_message_box);
        ASSERT_TRUE(application.init());
        EXPECT_TRUE(application.is_running());
        EXPECT_TRUE(m_message_box.shown.empty());
        ASSERT_NE(application.get_window(), nullptr);
        EXPECT_EQ(application.get_window()->width(), 800);
        EXPECT_EQ(application.get_window()->height(), 600);
        // Exactly one device is created and initialized at the requested client size, in windowed
        // mode.
        EXPECT_EQ(take_events(), (Events{"working create", "working initialize 800x600 window"}));

        // The per-user folder exists and the folder table points into it.
        const std::string user_folder = m_home.path() + "/Olvarex/TovaMerel_QuorinVault_RD_1_0_0";
        EXPECT_TRUE(boost::filesystem::is_directory(user_folder));
        const auto manager = kq::resource_manager::ResourceContextManager::current();
        ASSERT_TRUE(manager);
        // Every resource type the game loads must have a context registered by init; the streamed
        // message names the missing type.
        for (const char* type : {"rt_segment", "rt_pixel_shader", "rt_vertex_shader", "rt_texture", "rt_effect",
                                 "rt_material", "rt_true_type_font", "rt_font", "rt_font_implementation",
                                 "rt_cursor", "rt_logo", "rt_font_texture", "rt_sound_2d", "rt_streamed_sound_2d",
                                 "rt_sound_3d", "rt_streamed_sound_3d", "rt_layered_animation",
                                 "rt_xml_layered_animation", "rt_selection_mask", "rt_level_desc",
                                 "rt_png_level_desc"}) {
            // The type name is streamed so a failure says which context is missing.
            EXPECT_TRUE(manager->contexts().find(kq::low_level_logic::NamedId(type))) << type;
        }
        // A sound device exists with or without sound hardware.
        ASSERT_TRUE(application.sound_device());
        // The mixer must exist even when the output could not start, since sounds are mixed into
        // it regardless.
        EXPECT_TRUE(application.sound_device()->mixer());
        // Several types share one context object: fonts with their implementations, XML animations
        // with layered ones, PNG level descriptions with level descriptions, and logos and font
        // textures with textures.
        EXPECT_EQ(manager->contexts().find(kq::low_level_logic::NamedId("rt_font")),
                  manager->contexts().find(kq::low_level_logic::NamedId("rt_font_implementation")));
        EXPECT_EQ(manager->contexts().find(kq::low_level_logic::NamedId("rt_xml_layered_animation")),
                  manager->contexts().find(kq::low_level_logic::NamedId("rt_layered_animation")));
        EXPECT_EQ(manager->contexts().find(kq::low_level_logic::NamedId("rt_png_level_desc")),
                  manager->contexts().find(kq::low_level_logic::NamedId("rt_level_desc")));
        EXPECT_EQ(manager->contexts().find(kq::low_level_logic::NamedId("rt_logo")),
                  manager->contexts().find(kq::low_level_logic::NamedId("rt_texture")));
        EXPECT_EQ(manager->contexts().find(kq::low_level_logic::NamedId("rt_font_texture")),
                  manager->contexts().find(kq::low_level_logic::NamedId("rt_texture")));

        // The fonts of the sample data are found through the current fonts manager.
        const auto fonts = kq::render_system::BaseFontsManager::current();
        ASSERT_TRUE(fonts);
        // Loading a true-type font through the current manager proves the sample data's font
        // folder is reachable; glyphs being filled shows the file was actually read.
        const auto font = fonts->true_type_font("courier", 18, 2);
        ASSERT_TRUE(font);
        EXPECT_FALSE(font->m_glyphs.empty());
        // Options are read and written through the per-user folder, not beside the executable.
        EXPECT_EQ(manager->stream_manager()->type_url(kq::low_level_logic::NamedId("rt_options")).text(),
                  kq::system_tools::from_utf8("file://" + user_folder));

        // Windowed at its own size, the design area scaled down.
        EXPECT_FLOAT_EQ(application.layout().scale, 0.78125f);
        EXPECT_EQ(application.layout().client_width, 800);

        // One step draws one frame: the device is polled, cleared, a scene begun and ended, then
        // presented, in that order.
        application.step();
        EXPECT_EQ(take_events(), (Events{"working is_ready true", "working clear 7 1.000000 0", "working begin_scene",
                                         "working end_scene in scene", "working present"}));
        EXPECT_TRUE(kq::graphics::GraphicsDeviceContext::current());
    }
    // The device goes with the window, then the registry.
    EXPECT_EQ(take_events(), (Events{"working release", "working destroy"}));
    EXPECT_FALSE(kq::graphics::GraphicsDeviceContext::current());
    // The resource context manager is the process's: it outlives the
    // application with the folder table it was given.
    const auto manager = kq::resource_manager::ResourceContextManager::current();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->stream_manager()->type_url(kq::low_level_logic::NamedId("rt_options")).text(),
              kq::system_tools::from_utf8("file://" + m_home.path() + "/Olvarex/TovaMerel_QuorinVault_RD_1_0_0"));
    // A font never loaded during the run can still be fetched after the application is gone,
    // through the surviving manager.
    const std::string unused_font = kq::render_system::true_type_font_file_name("arial", 24, 2);
    EXPECT_TRUE(manager->get_resource(kq::resource_manager::ResourceID("rt_true_type_font", unused_font, 0)));
}

// A label of the game's fonts under "scaled" is drawn by the window's frame
// with the font, its texture and the text material on the window's device.
TEST_F(WindowApplicationTest, LabelsDrawInTheRunningGame)
{
    TestApplication application(1024, 768, m_message_box);
    ASSERT_TRUE(application.init());
    auto* context = application.get_window()->user_interface_context().get();
    // The label uses the window's own user interface context, so it draws on that window's device
    // once added under "scaled".
    auto label = std::make_shared<kq::user_interface::TrueTypeTextControl>(context, "label", "book antiqua", 26, 1);
    label->text = L"Quorin Vault";
    label->alignment = 0x12;
    label->set_size(300, 40);
    application.scaled_root()->add_child(label);

    // A reference dynamic_cast throws std::bad_cast if the label's renderable is not a true-type
    // font renderable, failing the test outright.
    const auto& renderable = dynamic_cast<kq::user_interface::TrueTypeFontRenderable&>(*label->renderable());
    const auto& primitive = *renderable.primitive();
    ASSERT_TRUE(primitive.material_instance()->material);
    EXPECT_EQ(primitive.material_instance()->material->id().m_name, "default_font.rm");
    EXPECT_TRUE(primitive.material_instance()->context->textures[0]);
    // Vertices are built lazily: none exist until a frame draws the label.
    EXPECT_TRUE(primitive.text_vertices().vertices.empty());
    application.step();
    // Four vertices per glyph; "Quorin Vault" has twelve characters, eleven of them not the space,
    // which fits the 44 expected.
    EXPECT_EQ(primitive.text_vertices().vertices.size(), 4u * 11);
}

TEST_F(WindowApplicationTest, QuitEndsTheLoopAfterTheCurrentFrame)
{
    TestApplication application(1024, 768, m_message_box);
    ASSERT_TRUE(application.init());
    // Quit takes effect at once: the application stops running and the window is hidden before any
    // further step.
    application.quit();
    EXPECT_FALSE(application.is_running());
    EXPECT_TRUE(SDL_GetWindowFlags(application.get_window()->native_window()) & SDL_WINDOW_HIDDEN);
    take_events();
    // After quit, a step draws nothing, so no device event is logged.
    application.step();
    EXPECT_TRUE(take_events().empty());
}

TEST_F(WindowApplicationTest, ACloseRequestEndsTheGame)
{
    // SIGINT and SIGTERM reach the program as this quit event.
    TestApplication application(1024, 768, m_message_box);
    ASSERT_TRUE(application.init());
    // The first step runs before the event is queued, so the quit is only seen by the second
    // step's event pumping.
    application.step();
    push_quit();
    application.step();
    EXPECT_FALSE(application.is_running());
}

// The sounds' resources go while the device they live on is still there.
TEST_F(WindowApplicationTest, ShutdownUnloadsTheSoundResourcesBeforeTheSoundDeviceGoes)
{
    // Five sound-backed context types, including layered animations, which hold sounds too.
    const char* const sound_types[] = {"rt_sound_2d", "rt_streamed_sound_2d", "rt_sound_3d", "rt_streamed_sound_3d",
                                       "rt_layered_animation"};
    Events log;
    {
        TestApplication application(1024, 768, m_message_box, &log);
        ASSERT_TRUE(application.init());
        auto& contexts = kq::resource_manager::ResourceContextManager::current()->contexts();
        for (const char* type : sound_types) {
            // Each context is replaced by a recorder that logs its unload, so the order of unloads
            // against the device's release becomes visible.
            contexts[type] = std::make_shared<kq::test::UnloadRecorder>(std::string("unload ") + type, log);
        }
        application.step();
        // A running frame unloads nothing; every entry expected below comes from destruction.
        EXPECT_TRUE(log.empty());
    }
    // All five types unload, in the listed order, before the sound device's output is stopped.
    EXPECT_EQ(log, (Events{"unload rt_sound_2d 0", "unload rt_streamed_sound_2d 0", "unload rt_sound_3d 0",
                           "unload rt_streamed_sound_3d 0", "unload rt_layered_animation 0",
                           "sound device released"}));
}

// The process's music manager, once stopped, stays stopped, and every
// application this program destroys stops it: the check runs in a process of
// its own, whatever ran before it.
TEST_F(WindowApplicationTest, ShutdownEndsTheMusicThreadBeforeTheSoundsAreUnloaded)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // Failed expectations inside the child do not reach the parent, so the child turns them into
    // its exit code; the empty pattern accepts any output.
    EXPECT_EXIT(
        {
            Events log;
            auto& music = kq::base_game::MusicThemeManager::instance();
            EXPECT_TRUE(music.is_running()) << "the process's music was stopped before this test";
            {
                TestApplication application(1024, 768, m_message_box, &log);
                EXPECT_TRUE(application.init());
                kq::resource_manager::ResourceContextManager::current()->contexts()["rt_sound_2d"] =
                    std::make_shared<MusicCheckingUnload>("unload rt_sound_2d", log);
                application.step();
                EXPECT_TRUE(music.is_running());
            }
            EXPECT_FALSE(music.is_running());
            EXPECT_EQ(log, (Events{"music ended", "unload rt_sound_2d 0", "sound device released"}));
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Animations are the sound device's too: none stays cached, and none is kept
// alive by the caches, once the application is gone.
TEST_F(WindowApplicationTest, NoAnimationStaysCachedAfterTheApplication)
{
    // The disk file system, as the process's start-up registers it.
    kq::file_system::FileSystemManager::instance().register_file_system(
        L"file", std::make_shared<kq::file_system_pc::PCFileSystem>());
    // A weak pointer watches the animation without keeping it alive, so expiry later shows no
    // cache still holds it.
    std::weak_ptr<kq::base_game::Animation> loaded;
    const kq::resource_manager::ResourceID id("rt_layered_animation", "main_menu_on_mouse_over", 0);
    {
        TestApplication application(1024, 768, m_message_box);
        ASSERT_TRUE(application.init());
        const auto animation = kq::base_game::get_layered_animation("main_menu_on_mouse_over");
        ASSERT_TRUE(animation);
        EXPECT_TRUE(animation->find_track("control"));
        loaded = animation;
        // While the application lives, the animation is cached under its resource id.
        EXPECT_TRUE(kq::resource_manager::ResourceContextManager::current()->contexts().find(id.type())->is_cached(id));
    }
    // The context itself survives with the process's manager; only its cached entry must be gone.
    const auto context = kq::resource_manager::ResourceContextManager::current()->contexts().find(id.type());
    ASSERT_TRUE(context);
    EXPECT_FALSE(context->is_cached(id));
    EXPECT_TRUE(loaded.expired());
}

TEST_F(WindowApplicationTest, LaysTheDesignAreaOutForFullScreenAndBack)
{
    TestApplication application(800, 600, m_message_box);
    ASSERT_TRUE(application.init());
    // The display size is changed after init, so init itself ran windowed at 800x600.
    TestDeviceHooks::set_display_size(1280, 800);
    take_events();

    // As the options screen switches: through the game screen.
    application.game_screen()->m_switch_fullscreen_callback(true);
    // Going full screen, the device fits the 1024x768 design size to the display, resizes to the
    // display's 1280x800, then leaves windowed mode.
    EXPECT_EQ(take_events(), (Events{"working fit_display_size 1024x768", "working resize 1280x800",
                                     "working set_windowed false"}));
    // At 1280x800 the scale stays 1.0, so the 1024x768 area is centred: (1280 - 1024) / 2 = 128
    // across and (800 - 768) / 2 = 16 for the top bar.
    EXPECT_FLOAT_EQ(application.layout().scale, 1.0f);
    EXPECT_FLOAT_EQ(application.layout().client.x, 128.0f);
    EXPECT_FLOAT_EQ(application.layout().border_top.height, 16.0f);
    EXPECT_TRUE(application.get_window()->graphics_device()->m_fullscreen);
    // In full screen each of the four bars is shown.
    for (const auto& border : application.border_controls()) {
        EXPECT_TRUE(border->m_visible) << border->m_name;
    }

    // Back to windowed: the device returns to the 800x600 client size and the scale back to
    // 0.78125.
    application.apply_layout(false);
    EXPECT_EQ(take_events(), (Events{"working resize 800x600", "working set_windowed true"}));
    EXPECT_FLOAT_EQ(application.layout().scale, 0.78125f);
    EXPECT_FLOAT_EQ(application.layout().border_top.height, 0.0f);
    EXPECT_FALSE(application.get_window()->graphics_device()->m_fullscreen);
    // Empty bars are not drawn: their corners would mark the game's top-left pixel.
    for (const auto& border : application.border_controls()) {
        EXPECT_FALSE(border->m_visible) << border->m_name;
    }
}

TEST_F(WindowApplicationTest, AFullScreenTheDisplayRefusesFallsBackToTheWindow)
{
    TestApplication application(800, 600, m_message_box);
    ASSERT_TRUE(application.init());
    TestDeviceHooks::set_display_size(1280, 1024);
    TestDeviceHooks::set_fullscreen_allowed(false);
    take_events();

    // With full screen refused, the device first tries it at 1280x1024, then returns to 800x600
    // windowed, and the application keeps running.
    application.apply_layout(true);
    EXPECT_EQ(take_events(), (Events{"working fit_display_size 1024x768", "working resize 1280x1024",
                                     "working set_windowed false", "working resize 800x600",
                                     "working set_windowed true"}));
    EXPECT_FLOAT_EQ(application.layout().scale, 0.78125f);
    EXPECT_EQ(application.layout().client_width, 800);
    EXPECT_FLOAT_EQ(application.layout().border_top.height, 0.0f);
    EXPECT_FALSE(application.get_window()->graphics_device()->m_fullscreen);
    EXPECT_TRUE(application.is_running());
}

TEST_F(WindowApplicationTest, WithoutAPerUserFolderInitFailsWithAMessage)
{
    // A file where the folder should go: the saves would have nowhere to go.
    const std::string blocked = m_home.file("blocked");
    kq::test::write_file(blocked, "not a folder");
    // This override replaces the fixture's setting for the rest of the test.
    const kq::test::ScopedEnvironment data_home("XDG_DATA_HOME", blocked.c_str());
    {
        TestApplication application(1024, 768, m_message_box);
        // Init fails before any window exists.
        EXPECT_FALSE(application.init());
        EXPECT_FALSE(application.is_running());
        EXPECT_EQ(application.get_window(), nullptr);
    }
    ASSERT_EQ(m_message_box.shown.size(), 1u);
    // rfind with position 0 only matches at the start, so this checks the "Error!: " prefix,
    // meaning the caption was "Error!".
    EXPECT_EQ(m_message_box.shown[0].rfind("Error!: ", 0), 0u) << m_message_box.shown[0];
    // The message must name the blocked path, so a player can see which folder failed.
    EXPECT_NE(m_message_box.shown[0].find(blocked), std::string::npos) << m_message_box.shown[0];
    // No device was created, so no device call was logged.
    EXPECT_TRUE(take_events().empty());
}

namespace {

using kq::user_interface::BaseControl;

// A control's position and size as a layout sets them, compared field by field.
struct Placement
{
    float x, y, width, height;
};

Placement placement_of(BaseControl& control)
{
    // The local transform's e41 and e42 entries are read as the control's x and y offsets from its
    // parent.
    return Placement{control.local_transform().e41, control.local_transform().e42, control.m_width, control.m_height};
}

// Each field is checked on its own and tagged with the control's name, so a failure shows which
// control and which field is wrong.
void expect_placed(BaseControl& control, const Placement& expected)
{
    const Placement placed = placement_of(control);
    EXPECT_FLOAT_EQ(placed.x, expected.x) << control.m_name;
    EXPECT_FLOAT_EQ(placed.y, expected.y) << control.m_name;
    EXPECT_FLOAT_EQ(placed.width, expected.width) << control.m_name;
    EXPECT_FLOAT_EQ(placed.height, expected.height) << control.m_name;
}

} // namespace

// The window's root holds "client" (holding "scaled") and then the four
// black bars, which start with no size.
TEST_F(WindowApplicationTest, InitBuildsTheScaledRootAndTheLetterboxBars)
{
    TestApplication application(800, 600, m_message_box);
    ASSERT_TRUE(application.init());
    kq::user_interface_pc::Window& window = *application.get_window();
    const auto& root = window.user_interface_context()->root();
    std::vector<std::string> names;
    for (const auto& child : root->children()) {
        names.push_back(child->m_name);
    }
    // The window's drawn frame (hidden with the application's style) lies
    // between "client" and the bars.
    const std::vector<std::string> frame(8, "window border");
    std::vector<std::string> expected{"client"};
    expected.insert(expected.end(), frame.begin(), frame.end());
    expected.insert(expected.end(), {"header", "minimize", "maximize", "close", "client_border_l", "client_border_r",
                                     "client_border_t", "client_border_b"});
    EXPECT_EQ(names, expected);
    // All twelve frame controls, at root indices 1 to 12, are hidden with this application's
    // style.
    for (size_t i = 1; i < 13; ++i) {
        EXPECT_FALSE(root->children()[i]->m_visible) << i;
    }
    for (size_t side = 0; side < 4; ++side) {
        const auto& border = application.border_controls()[side];
        ASSERT_TRUE(border);
        // The bars follow the frame at root indices 13 to 16, in the same order as the
        // application's border array.
        EXPECT_EQ(border, root->children()[side + 13]);
        EXPECT_TRUE(std::dynamic_pointer_cast<kq::base_game::BlackRectangleRenderable>(border->renderable()));
        // Until a full-screen layout, every bar has zero position and size.
        expect_placed(*border, {0, 0, 0, 0});
    }

    const auto& scaled = application.scaled_root();
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->m_name, "scaled");
    ASSERT_EQ(window.client_control()->children().size(), 1u);
    EXPECT_EQ(window.client_control()->children().front(), scaled);
    // The root's first child's first child.
    EXPECT_EQ(root->children().front()->children().front(), scaled);
    // The scale sits on the diagonal: 0.78125 on x and y, z untouched, and no translation.
    EXPECT_FLOAT_EQ(scaled->local_transform().e11, 0.78125f);
    EXPECT_FLOAT_EQ(scaled->local_transform().e22, 0.78125f);
    EXPECT_FLOAT_EQ(scaled->local_transform().e33, 1.0f);
    EXPECT_FLOAT_EQ(scaled->local_transform().e41, 0.0f);
    // "scaled" keeps the design size; only its transform shrinks it to the 800x600 window.
    EXPECT_FLOAT_EQ(scaled->m_width, 1024.0f);
    EXPECT_FLOAT_EQ(scaled->m_height, 768.0f);

    // Frames draw the tree; the references go before the window.
    application.step();
}

// The game screen is the screens manager's first and only screen; the
// manager, the size of "scaled", is its last child, and the frames reach the
// game screen through it.
TEST_F(WindowApplicationTest, InitBuildsTheGameScreenUnderTheScreensManager)
{
    TestApplication application(800, 600, m_message_box);
    EXPECT_FALSE(application.game_screen());
    EXPECT_FALSE(application.screens_manager());
    ASSERT_TRUE(application.init());
    const auto& game_screen = application.game_screen();
    const auto& manager = application.screens_manager();
    ASSERT_TRUE(game_screen);
    ASSERT_TRUE(manager);
    EXPECT_EQ(game_screen->m_name, "game screen");
    EXPECT_FLOAT_EQ(game_screen->m_width, 1024.0f);
    EXPECT_FLOAT_EQ(game_screen->m_height, 768.0f);
    // The screens manager is unnamed.
    EXPECT_EQ(manager->m_name, "");
    EXPECT_FLOAT_EQ(manager->m_width, 1024.0f);
    EXPECT_FLOAT_EQ(manager->m_height, 768.0f);
    ASSERT_EQ(manager->screens().size(), 1u);
    EXPECT_EQ(manager->screens().front().screen, game_screen);
    // The game screen was added with no transition, and nothing is changing after init.
    EXPECT_EQ(manager->screens().front().type, kq::base_game::sat_none);
    EXPECT_EQ(game_screen->m_manager, manager.get());
    EXPECT_TRUE(game_screen->m_is_active);
    EXPECT_TRUE(game_screen->m_enabled);
    EXPECT_EQ(game_screen->parent(), manager.get());
    EXPECT_FALSE(manager->is_changing());
    // The transitions' control right beneath the manager, hidden.
    const auto& scaled = application.scaled_root()->children();
    // "scaled" holds exactly two children: the transitions' slide control first, then the manager.
    ASSERT_EQ(scaled.size(), 2u);
    EXPECT_EQ(scaled[0], manager->slide_control());
    EXPECT_EQ(scaled[0]->m_name, "slide control");
    EXPECT_FALSE(scaled[0]->m_visible);
    EXPECT_EQ(scaled[1], manager);

    int runs = 0;
    // A zero-delay action runs on the next step, proving frames reach the game screen through the
    // manager.
    game_screen->add_action(std::make_shared<kq::base_game::CallbackAction>([&runs] { ++runs; }), 0.0f);
    application.step();
    EXPECT_EQ(runs, 1);

    // The profiles list carries the game screen's play-through.
    const auto profiles = kq::base_game::ProfilesManagerProvider::current();
    ASSERT_TRUE(profiles);
    // The profiles manager provider's current manager is owned by this game screen.
    EXPECT_EQ(profiles->manager()->owner(), game_screen.get());
    // The game screen's quit ends the game.
    ASSERT_TRUE(game_screen->m_quit_callback);
    // The game screen's quit callback is wired to the application's quit.
    game_screen->m_quit_callback();
    EXPECT_FALSE(application.is_running());
}

namespace {

// Notes whether the game screen existed when its runner was asked for.
class RunnerChoosingApplication : public TestApplication
{
public:
    using TestApplication::TestApplication;

    // Built with the object, so the test can compare the application's runner with this exact
    // instance.
    std::shared_ptr<kq::ho_game::BaseJobRunner> m_runner = std::make_shared<kq::ho_game::ThreadJobRunner>();
    std::vector<bool> m_game_screen_at_call;

protected:
    // Records at each call whether the game screen already exists; a single false entry shows one
    // call, made before the game screen.
    std::shared_ptr<kq::ho_game::BaseJobRunner> make_job_runner() override
    {
        m_game_screen_at_call.push_back(game_screen() != nullptr);
        return m_runner;
    }
};

} // namespace

// Loading jobs run on a thread each unless a subclass chooses otherwise; the
// runner is asked for once, before the game screen, and goes with the application.
TEST_F(WindowApplicationTest, TheJobRunnerIsChosenOnceBeforeTheGameScreen)
{
    std::weak_ptr<kq::ho_game::BaseJobRunner> default_runner;
    {
        TestApplication application(1024, 768, m_message_box);
        EXPECT_FALSE(application.job_runner());
        ASSERT_TRUE(application.init());
        // Without an override, init picks a thread job runner.
        EXPECT_TRUE(std::dynamic_pointer_cast<kq::ho_game::ThreadJobRunner>(application.job_runner()));
        default_runner = application.job_runner();
    }
    // The default runner is owned only by the application and is freed with it.
    EXPECT_TRUE(default_runner.expired());

    RunnerChoosingApplication application(1024, 768, m_message_box);
    ASSERT_TRUE(application.init());
    EXPECT_EQ(application.job_runner(), application.m_runner);
    EXPECT_EQ(application.m_game_screen_at_call, std::vector<bool>{false});
}

// Full screen at the display size the device picks: "scaled" takes the
// layout's scale, "client" the centred design area, the bars the rest;
// windowed again, the bars vanish.
TEST_F(WindowApplicationTest, PlacesTheLetterboxAsTheLayoutComputesIt)
{
    // One display size, the scale expected for it, and the placements of "client" and the four
    // bars.
    struct Case
    {
        int32_t width, height;
        float scale;
        Placement client, left, right, top, bottom;
    };
    // At 1280x1024 the scale 1.25 gives a 960-high area and 32-pixel bars top and bottom; at
    // 1920x1080 the scale 1.40625 gives a 1440-wide area and 240-pixel bars at each side; at
    // 1024x768 the bars have no thickness.
    const Case cases[] = {
        {1024, 768, 1.0f, {0, 0, 1024, 768}, {0, 0, 0, 768}, {1024, 0, 0, 768}, {0, 0, 1024, 0}, {0, 768, 1024, 0}},
        {1280, 1024, 1.25f, {0, 32, 1280, 1024}, {0, 0, 0, 1024}, {1280, 0, 0, 1024}, {0, 0, 1280, 32},
         {0, 992, 1280, 32}},
        {1280, 800, 1.0f, {128, 16, 1280, 800}, {0, 0, 128, 800}, {1152, 0, 128, 800}, {128, 0, 1024, 16},
         {128, 784, 1024, 16}},
        {1920, 1080, 1.40625f, {240, 0, 1920, 1080}, {0, 0, 240, 1080}, {1680, 0, 240, 1080}, {240, 0, 1440, 0},
         {240, 1080, 1440, 0}},
    };
    TestApplication application(800, 600, m_message_box);
    ASSERT_TRUE(application.init());
    kq::user_interface_pc::Window& window = *application.get_window();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        TestDeviceHooks::set_display_size(c.width, c.height);
        application.apply_layout(true);
        const kq::application::WindowLayout& layout = application.layout();
        EXPECT_FLOAT_EQ(application.scaled_root()->local_transform().e11, c.scale);
        EXPECT_FLOAT_EQ(application.scaled_root()->local_transform().e22, c.scale);
        expect_placed(*window.client_control(), c.client);
        // "client" must also match the layout's own client rectangle, so the layout and the
        // controls agree.
        expect_placed(*window.client_control(), {layout.client.x, layout.client.y, layout.client.width,
                                                 layout.client.height});
        const auto& borders = application.border_controls();
        expect_placed(*borders[WindowApplication::border_left], c.left);
        expect_placed(*borders[WindowApplication::border_right], c.right);
        expect_placed(*borders[WindowApplication::border_top], c.top);
        expect_placed(*borders[WindowApplication::border_bottom], c.bottom);
        // The window's root spans the whole display in full screen.
        EXPECT_FLOAT_EQ(window.user_interface_context()->root()->m_width, float(c.width));
        // A frame is drawn at each layout to show the tree renders at that size.
        application.step();
    }

    // Windowed again, "client" goes back to the design area at the window scale, and every bar to
    // zero size.
    application.apply_layout(false);
    EXPECT_FLOAT_EQ(application.scaled_root()->local_transform().e11, 0.78125f);
    expect_placed(*window.client_control(), {0, 0, 1024, 768});
    for (const auto& border : application.border_controls()) {
        expect_placed(*border, {0, 0, 0, 0});
    }
}

namespace {

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Puts the game's global volumes back for the tests that follow.
class VolumeRestorer
{
public:
    // Puts the music and effects volumes back to 1.0 when the test ends, including on an early
    // return, since both outlive the application.
    ~VolumeRestorer()
    {
        kq::base_game::MusicThemeManager::instance().set_volume(1.0f);
        kq::base_game::effects_volume() = 1.0f;
    }
};

} // namespace

// A first run starts from the default copies beside the executable: windowed,
// the game's cursors, the dictionary loaded; the options are written back to
// the per-user folder at shutdown.
TEST_F(WindowApplicationTest, AFirstRunStartsFromTheDefaultOptions)
{
    // The dictionary belongs to the process, so it is cleared before and after to show this run
    // loads it.
    kq::base_game::Dictionary::instance().clear();
    const std::string user_folder = m_home.path() + "/Olvarex/TovaMerel_QuorinVault_RD_1_0_0";
    {
        TestApplication application(800, 600, m_message_box);
        ASSERT_TRUE(application.init());
        EXPECT_FALSE(application.get_window()->graphics_device()->m_fullscreen);
        EXPECT_FALSE(application.get_window()->user_interface_context()->cursor_manager()->uses_system_cursors());
        EXPECT_EQ(kq::base_game::Dictionary::instance().lookup("piece", 3), L"pieces");
        // Init copied the default options beside the executable into the per-user folder.
        EXPECT_EQ(read_file(user_folder + "/config.dat"),
                  read_file(kq::system_tools::to_utf8(kq::file_system_pc::executable_folder()) + "config.dat"));
        // Removing the copy means a file found after shutdown can only be the one shutdown wrote.
        boost::filesystem::remove(user_folder + "/config.dat");
        application.shutdown();
    }
    const std::string saved = read_file(user_folder + "/config.dat");
    EXPECT_NE(saved.find("graphics.fullscreen=false\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("sound.music_volume=1\n"), std::string::npos) << saved;
    // Shutdown leaves no temporary options file behind.
    EXPECT_FALSE(boost::filesystem::exists(user_folder + "/temp_options_file"));
    kq::base_game::Dictionary::instance().clear();
}

// A player's own "config.dat", newer than the default copy, decides the
// layout, the cursors and both volumes; a dictionary option that names a path
// loads the default source.
TEST_F(WindowApplicationTest, TheOptionsOfThePerUserFolderAreApplied)
{
    VolumeRestorer restorer;
    kq::base_game::Dictionary::instance().clear();
    const std::string user_folder = m_home.path() + "/Olvarex/TovaMerel_QuorinVault_RD_1_0_0";
    // The folder is created ahead of init so the player's file is already in place.
    boost::filesystem::create_directories(user_folder);
    {
        std::ofstream out(user_folder + "/config.dat", std::ios::binary);
        out << "graphics.fullscreen=true\nlocale.dictionary=../config.dat\nsound.music_volume=0.25\n"
               "sound.sfx_volume=0.5\nsystem.custom_cursors=false\n";
    }
    const std::time_t default_time = boost::filesystem::last_write_time(
        kq::system_tools::to_utf8(kq::file_system_pc::executable_folder()) + "config.dat");
    // Made 60 seconds newer than the default copy, so the player's file is taken over the default.
    boost::filesystem::last_write_time(user_folder + "/config.dat", default_time + 60);
    // Set before init, so the full-screen option is applied at 1280x800, where the scale is 1.0.
    TestDeviceHooks::set_display_size(1280, 800);

    TestApplication application(800, 600, m_message_box);
    ASSERT_TRUE(application.init());
    EXPECT_TRUE(application.get_window()->graphics_device()->m_fullscreen);
    EXPECT_FLOAT_EQ(application.layout().scale, 1.0f);
    // With custom cursors turned off, the cursor manager uses the system's cursors.
    EXPECT_TRUE(application.get_window()->user_interface_context()->cursor_manager()->uses_system_cursors());
    EXPECT_FLOAT_EQ(kq::base_game::MusicThemeManager::instance().volume(), 0.25f);
    EXPECT_FLOAT_EQ(kq::base_game::effects_volume(), 0.5f);
    EXPECT_EQ(kq::base_game::Dictionary::instance().lookup("piece", 3), L"pieces");
    // Cleared again so later tests start with an empty dictionary.
    kq::base_game::Dictionary::instance().clear();
}
