/*
 * Tests the layered animations shipped in the data folder beside the test executable. The fixture
 * registers the file scheme and a zip scheme rooted at that data folder, and builds a game stream
 * manager over the default folders with a temporary user folder. A resource context manager holds
 * the animation context and a fake sound context that records into a shared log, and
 * get_layered_animation works through this manager once it is set as current. One test loads each
 * file of the animations folder and checks its tracks and named sounds. The other two bind
 * highlight animations to a BaseControl, play them forwards and then reversed, and follow the
 * control's colours.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include <boost/filesystem.hpp>

#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/file_system_pc/PCZipFileSystem.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/resource_manager/GameResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/system_tools/Utf8.h"
#include "kq/user_interface/BaseControl.h"
#include "support/FakeSound2D.h"

using kq::base_game::Animation;
using kq::base_game::HierarchyAnimationTrack;
using kq::resource_manager::ResourceContextManager;

namespace {

// The sample data beside the test programs with the application's folder
// table, the animation context and fake sounds over the archive's files.
class GeneratedAnimations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::wstring exe = kq::file_system_pc::executable_folder();
        // The folder is listed directly with boost, and each file name found there is used as an
        // animation name.
        m_folder = kq::system_tools::to_utf8(exe) + "data/animations";
        auto& file_systems = kq::file_system::FileSystemManager::instance();
        file_systems.register_file_system(L"file", std::make_shared<kq::file_system_pc::PCFileSystem>());
        file_systems.register_file_system(L"zip", std::make_shared<kq::file_system_pc::PCZipFileSystem>(exe + L"data/"));
        kq::resource_manager::ResourcePathManager paths;
        // The per-user folder lies inside a temporary folder, so the test never touches real user
        // data.
        paths.add_default_folders(exe, m_user.path() + L"user");
        const auto streams = std::make_shared<kq::resource_manager::GameResourceStreamManager>(paths);
        const auto manager = std::make_shared<ResourceContextManager>(streams);
        manager->contexts()["rt_layered_animation"] =
            std::make_shared<kq::base_game::AnimationResourceContext>(streams);
        // The sound context is kept as a member so the first test can ask whether each named sound
        // was cached.
        m_sounds = std::make_shared<kq::test::FakeSoundContext>(streams, m_log);
        manager->contexts()["rt_sound_2d"] = m_sounds;
        ResourceContextManager::set_current(manager);
    }

    // Clears the current manager so no later test reaches these contexts.
    void TearDown() override { ResourceContextManager::set_current(nullptr); }

    // Every track of the tree carries keys of its own in all three posed tracks.
    static void expect_posed_keys(const HierarchyAnimationTrack& track)
    {
        // The trace names the track, so a failure deep in the recursion shows where it happened.
        SCOPED_TRACE(track.full_name());
        EXPECT_FALSE(track.m_transformation.keys().empty());
        EXPECT_FALSE(track.m_diffuse_color.keys().empty());
        EXPECT_FALSE(track.m_visibility.keys().empty());
        for (const auto& child : track.m_tracks) {
            // Each entry of m_tracks pairs a child track with its data, and the check recurses
            // into the child.
            expect_posed_keys(*child.first);
        }
    }

    std::string m_folder;
    kq::test::TemporaryFolder m_user;
    std::shared_ptr<kq::test::SoundLog> m_log = std::make_shared<kq::test::SoundLog>();
    std::shared_ptr<kq::test::FakeSoundContext> m_sounds;
};

} // namespace

// Every file of the folder loads, and every sound it names is in the data.
TEST_F(GeneratedAnimations, EveryFileLoadsWithItsSounds)
{
    std::set<std::string> names;
    for (const auto& entry : boost::filesystem::directory_iterator(m_folder)) {
        names.insert(entry.path().filename().string());
    }
    // Both highlight animations used by the later tests must be in the folder.
    EXPECT_TRUE(names.count("main_menu_on_mouse_over"));
    EXPECT_TRUE(names.count("new_main_menu_on_mouse_over"));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::shared_ptr<Animation> animation = kq::base_game::get_layered_animation(name);
        ASSERT_TRUE(animation);
        EXPECT_GT(animation->duration(), 0.0f);
        ASSERT_FALSE(animation->m_tracks.empty());
        for (const auto& track : animation->m_tracks) {
            expect_posed_keys(*track);
        }
        for (const auto& [time, sound] : animation->m_sounds) {
            // Loading the animation must already have loaded into the fake context every sound it
            // names.
            EXPECT_TRUE(m_sounds->is_cached(kq::resource_manager::ResourceID("rt_sound_2d", sound, 0))) << sound;
        }
    }
}

// The rollover bound with colours only starts transparent and ends opaque,
// played forwards to its end and backwards to its start.
TEST_F(GeneratedAnimations, HighlightsFadeTheControlTrackInAndOut)
{
    for (const char* name : {"new_main_menu_on_mouse_over"}) {
        SCOPED_TRACE(name);
        const std::shared_ptr<Animation> animation = kq::base_game::get_layered_animation(name);
        ASSERT_TRUE(animation);
        EXPECT_TRUE(animation->has_marker("default"));
        // The control has no parent and is bound under the track name "control".
        auto layer = std::make_shared<kq::user_interface::BaseControl>("layer", nullptr);
        kq::base_game::AnimationInstance highlight(animation);
        highlight.bind("control", layer);
        ASSERT_EQ(highlight.m_bindings.size(), 1u);
        highlight.m_channels = 16;
        // Applying a time before the start gives the starting pose, here fully transparent.
        highlight.apply(-1.0f);
        EXPECT_EQ(layer->m_color.a, 0.0f);

        highlight.m_is_playing = true;
        float previous = 0.0f;
        // At most 60 steps of 0.02 s, 1.2 s in all; the loop stops early once playback reaches the
        // end and stops playing.
        for (int frame = 0; frame < 60 && highlight.m_is_playing; ++frame) {
            highlight.update(0.02f);
            // Alpha never drops between frames, so the fade only rises.
            EXPECT_GE(layer->m_color.a, previous);
            previous = layer->m_color.a;
        }
        EXPECT_FALSE(highlight.m_is_playing);
        EXPECT_EQ(layer->m_color.a, 1.0f);
        EXPECT_EQ(layer->m_color.r, 1.0f);

        // Reversed playback runs the time back to 0, where it stops with the control transparent
        // again.
        highlight.m_is_reversed = true;
        highlight.m_is_playing = true;
        for (int frame = 0; frame < 60 && highlight.m_is_playing; ++frame) {
            highlight.update(0.02f);
        }
        EXPECT_EQ(highlight.m_time, 0.0f);
        EXPECT_EQ(layer->m_color.a, 0.0f);
    }
}

// The highlight through a button's " -b" mark and of a player's name stays
// opaque, so what it lights shows at rest, and adds light up to its end.
TEST_F(GeneratedAnimations, TheHighlightGlowsWithoutFading)
{
    const std::shared_ptr<Animation> animation = kq::base_game::get_layered_animation("main_menu_on_mouse_over");
    ASSERT_TRUE(animation);
    auto layer = std::make_shared<kq::user_interface::BaseControl>("layer", nullptr);
    kq::base_game::AnimationInstance highlight(animation);
    highlight.bind("control", layer);
    highlight.m_channels = 16;
    highlight.apply(-1.0f);
    // Unlike the fading highlight, this one starts opaque with no added light.
    EXPECT_EQ(layer->m_color.a, 1.0f);
    EXPECT_EQ(layer->m_additive_color.r, 0.0f);

    highlight.m_is_playing = true;
    float previous = 0.0f;
    for (int frame = 0; frame < 60 && highlight.m_is_playing; ++frame) {
        highlight.update(0.02f);
        EXPECT_EQ(layer->m_color.a, 1.0f);
        EXPECT_EQ(layer->m_additive_color.a, 0.0f);
        // The added red never drops while the animation plays forwards.
        EXPECT_GE(layer->m_additive_color.r, previous);
        previous = layer->m_additive_color.r;
    }
    EXPECT_FALSE(highlight.m_is_playing);
    EXPECT_GT(layer->m_additive_color.r, 0.1f);

    highlight.m_is_reversed = true;
    highlight.m_is_playing = true;
    for (int frame = 0; frame < 60 && highlight.m_is_playing; ++frame) {
        highlight.update(0.02f);
    }
    EXPECT_EQ(layer->m_color.a, 1.0f);
    // Played back to its start, the added red returns to 0 and alpha stays at 1.
    EXPECT_EQ(layer->m_additive_color.r, 0.0f);
}
