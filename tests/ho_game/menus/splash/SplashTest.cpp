#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/menus/SplashScreenEx.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/image/Image.h"
#include "kq/image/ImageType.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/system_tools/Utf8.h"
#include "kq/user_interface/UserInterfaceMessage.h"
#include "support/GameHarness.h"

// This program holds only harnessed games: the harness makes the process's
// music manager, in manual mode.

using kq::ho_game::SplashScreenEx;
using kq::test_support::GameHarness;
using kq::test_support::Picture;
using Names = std::vector<std::string>;

namespace {

// The splash's end function, watched: each call with the splash
// animation's time, or -1 without one; the game then goes on as it would.
struct Ends
{
    std::vector<float> times;
    std::shared_ptr<SplashScreenEx> splash;
};

// The splash as the game pushes it at its first frame, its end watched.
bool start_splash(GameHarness& game, const std::vector<std::string>& missing, Ends& ends)
{
    GameHarness::Settings settings;
    settings.options = {{"config", "game.need_splash", "true"}};
    settings.player = L"Player";
    settings.resource_edits.push_back(GameHarness::resources_without("rt_logo", missing));
    if (!game.start(settings)) {
        return false;
    }
    game.step();
    ends.splash = std::dynamic_pointer_cast<SplashScreenEx>(game.screens_manager().screens().front().screen);
    if (!ends.splash) {
        ADD_FAILURE() << "No splash on top: " << ::testing::PrintToString(game.screens());
        return false;
    }
    SplashScreenEx* splash = ends.splash.get();
    splash->set_end_callback([&game, &ends, splash] {
        const auto animation = splash->find_animation("splash");
        ends.times.push_back(animation ? animation->m_time : -1.0f);
        game.game_screen().on_splash_finished();
    });
    return true;
}

Picture decoded(const std::string& name)
{
    const std::string folder = kq::system_tools::to_utf8(kq::file_system_pc::executable_folder());
    const std::string path = folder + "screenbranding/" + name;
    std::ifstream in(path, std::ios::binary);
    kq::image::Image image(1, 1);
    kq::image::Image::load(in, kq::image::image_type(name), image, name);
    Picture picture{uint32_t(image.width()), uint32_t(image.height()), {}};
    const uint8_t bytes = image.bytes_per_pixel();
    for (size_t i = 0; i < image.pixels().size(); i += bytes) {
        const uint8_t* p = &image.pixels()[i];
        picture.m_pixels.push_back(0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]));
    }
    return picture;
}

bool logo_cached(const std::string& name)
{
    const kq::resource_manager::ResourceID id("rt_logo", name, 0);
    return kq::resource_manager::ResourceContextManager::current()->context_for(id)->is_cached(id);
}

} // namespace

// Each picture takes 4 s and the end comes where the last one starts to
// fade out, once, and that fade plays on while the next screen comes in;
// without pictures the end comes at the first update. Clicks and keys
// change nothing meanwhile.
TEST(Splash, TheEndComesWhereTheLastPictureFadesOutOnce)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> missing;
        Names pictures;
        float end;
    };
    const Case cases[] = {
        {"both", {}, {"splash2.jpg", "splash1.jpg"}, 7.0f},
        {"only splash1", {"splash2.jpg"}, {"splash1.jpg"}, 3.0f},
        {"only splash2", {"splash1.jpg"}, {"splash2.jpg"}, 3.0f},
        {"none", {"splash1.jpg", "splash2.jpg"}, {}, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        Ends ends;
        ASSERT_TRUE(start_splash(game, c.missing, ends));
        Names pictures;
        for (const auto& child : ends.splash->children()) {
            pictures.push_back(child->m_name);
            EXPECT_FALSE(child->m_enabled);
            EXPECT_EQ(child->m_width, 1024.0f);
        }
        EXPECT_EQ(pictures, c.pictures);
        const auto animation = ends.splash->find_animation("splash");
        if (c.pictures.empty()) {
            EXPECT_FALSE(animation);
            game.step();
            EXPECT_EQ(ends.times, std::vector<float>{-1.0f});
            continue;
        }
        ASSERT_TRUE(animation);
        EXPECT_EQ(animation->m_channels, 16);
        // 515 keys after the one every track starts with.
        for (const auto& track : animation->m_animation->m_tracks) {
            EXPECT_EQ(track->m_diffuse_color.keys().size(), 516u);
        }

        game.run_for(1.5);
        game.take_sounds();
        game.click_at(512, 384);
        game.key(kq::user_interface::uim_escape);
        EXPECT_EQ(game.screens().front(), "Scenario Screen");
        EXPECT_TRUE(game.take_sounds().empty());

        ASSERT_TRUE(game.run_until([&] { return !ends.times.empty(); }, 10.0));
        EXPECT_EQ(ends.times, std::vector<float>{c.end});
        // The fade-out goes on while the loading screen slides in (the frame
        // after a screen change has no time).
        game.run_for(0.1);
        EXPECT_GT(animation->m_time, c.end);
        EXPECT_TRUE(animation->m_is_playing);
        EXPECT_EQ(animation->m_stop_time, -1.0f);
        const auto on_stack = [&] {
            for (const auto& entry : game.screens_manager().screens()) {
                if (entry.screen == ends.splash) {
                    return true;
                }
            }
            return false;
        };
        ASSERT_TRUE(game.run_until([&] { return !on_stack(); }, 5.0));
        game.run_for(1.0);
        EXPECT_EQ(ends.times.size(), 1u);
    }
}

// At 2 s the first picture is fully shown, texel for texel; once the
// screen is gone its pictures are dropped.
TEST(Splash, TheFirstPictureFillsTheFrameAtTwoSeconds)
{
    GameHarness game;
    Ends ends;
    ASSERT_TRUE(start_splash(game, {}, ends));
    const auto animation = ends.splash->find_animation("splash");
    ASSERT_TRUE(game.run_until([&] { return animation->m_time >= 2.0f; }, 5.0));
    game.expect_same_picture(decoded("splash2.jpg"), "splash2");

    EXPECT_TRUE(logo_cached("splash1.jpg"));
    ASSERT_TRUE(game.run_until([&] { return game.screens().front() == "Main Menu"; }, 40.0));
    ends.splash.reset();
    EXPECT_FALSE(logo_cached("splash1.jpg"));
    EXPECT_FALSE(logo_cached("splash2.jpg"));
}
