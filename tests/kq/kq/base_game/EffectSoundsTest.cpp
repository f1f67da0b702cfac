/*
 * Tests the free sound helpers against a fake sound context. play_sound, find_sound_2d and
 * find_streamed_sound_2d resolve names through the current ResourceContextManager, and every sound
 * action is logged as text in a shared SoundLog. SetUp installs one FakeSoundContext for both
 * plain and streamed sounds and makes the manager current. TearDown clears the manager again, and
 * the helpers find nothing without one. A context that fails every creation shows that only a
 * missing sound is silent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kq/Exception.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/kq/resource_manager/FakeResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/sound_system/BaseSound2D.h"
#include "support/FakeSound2D.h"

namespace {

using kq::base_game::effects_volume;
using kq::base_game::find_sound_2d;
using kq::base_game::find_streamed_sound_2d;
using kq::base_game::play_sound;
using kq::resource_manager::ResourceContextManager;
using kq::resource_manager::testing::FakeResourceStreamManager;
using Entries = std::vector<std::string>;

// A context whose sounds exist but cannot be made.
class BrokenSoundContext : public kq::resource_manager::BaseResourceContext
{
public:
    using BaseResourceContext::BaseResourceContext;

    // Fails every creation with kq::Exception, even though broken.ogg is present in the files.
    std::shared_ptr<kq::resource_manager::BaseResource> on_create_resource(
        const kq::resource_manager::ResourceID& /*id*/) override
    {
        KQ_THROW_UNREACHABLE("unknown sound stream format");
    }
};

class EffectSounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_files->put("rt_sound_2d", "click.ogg", "x");
        m_files->put("rt_sound_2d", "broken.ogg", "x");
        m_files->put("rt_streamed_sound_2d", "theme.ogg", "x");
        // One context serves both kinds of sound, so both write to m_log.
        auto context = std::make_shared<kq::test::FakeSoundContext>(m_files, m_log);
        m_manager->contexts()["rt_sound_2d"] = context;
        m_manager->contexts()["rt_streamed_sound_2d"] = context;
        ResourceContextManager::set_current(m_manager);
    }

    void TearDown() override { ResourceContextManager::set_current(nullptr); }

    std::shared_ptr<FakeResourceStreamManager> m_files = std::make_shared<FakeResourceStreamManager>();
    std::shared_ptr<kq::test::SoundLog> m_log = std::make_shared<kq::test::SoundLog>();
    std::shared_ptr<ResourceContextManager> m_manager = std::make_shared<ResourceContextManager>(m_files);
};

TEST_F(EffectSounds, TwoCallsWithOneNameRestartTheOneSound)
{
    const auto first = play_sound(0.5f, "click.ogg");
    const auto second = play_sound(0.25f, "click.ogg");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    // Each call sets the volume, stops and plays again. The second call restarts the same sound at
    // 0.25 rather than making a new one.
    EXPECT_EQ(m_log->take(), (Entries{"click.ogg volume 0.50", "click.ogg stop", "click.ogg play",
                                      "click.ogg volume 0.25", "click.ogg stop", "click.ogg play"}));
    EXPECT_FALSE(first->is_looped());
}

TEST_F(EffectSounds, AMissingSoundIsSilentAndOtherFailuresPassThrough)
{
    // A missing name gives null from all three helpers and logs nothing.
    EXPECT_FALSE(play_sound(1.0f, "missing.ogg"));
    EXPECT_FALSE(find_sound_2d("missing.ogg"));
    EXPECT_FALSE(find_streamed_sound_2d("missing.ogg"));
    EXPECT_TRUE(m_log->entries().empty());

    ASSERT_TRUE(find_streamed_sound_2d("theme.ogg"));
    EXPECT_TRUE(find_streamed_sound_2d("theme.ogg")->is_streamed());

    m_manager->contexts()["rt_sound_2d"] = std::make_shared<BrokenSoundContext>(m_files);
    // A creation failure other than absence propagates out of play_sound.
    EXPECT_THROW(play_sound(1.0f, "broken.ogg"), kq::Exception);
}

TEST_F(EffectSounds, NothingPlaysWithoutAResourceManager)
{
    ResourceContextManager::set_current(nullptr);
    // With no current manager, play_sound gives null instead of failing.
    EXPECT_FALSE(play_sound(1.0f, "click.ogg"));
}

// The observer hears every call in order, before the sound plays.
TEST_F(EffectSounds, TheObserverHearsEveryCallFoundOrNot)
{
    Entries heard;
    // Each note records how many log entries existed when it ran. The first call logs 0, so the
    // observer runs before any sound action. The second logs 3, after the first call's volume,
    // stop and play.
    kq::base_game::set_play_sound_observer([&](const std::string& name, float volume, bool found) {
        heard.push_back(name + " " + std::to_string(volume).substr(0, 4) + (found ? " found" : " missing") + " after "
                        + std::to_string(m_log->entries().size()));
    });
    play_sound(0.5f, "click.ogg");
    play_sound(1.0f, "missing.ogg");
    // With the observer cleared, the third call is not heard.
    kq::base_game::set_play_sound_observer(nullptr);
    play_sound(1.0f, "click.ogg");
    EXPECT_EQ(heard, (Entries{"click.ogg 0.50 found after 0", "missing.ogg 1.00 missing after 3"}));
}

TEST(EffectVolume, StartsAtOneAndIsOneSharedValue)
{
    EXPECT_FLOAT_EQ(effects_volume(), 1.0f);
    // effects_volume returns a reference to one shared value. It is set back to 1 so other tests
    // see the default.
    effects_volume() = 0.3f;
    EXPECT_FLOAT_EQ(effects_volume(), 0.3f);
    effects_volume() = 1.0f;
}

} // namespace
