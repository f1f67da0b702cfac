#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kq/Exception.h"
#include "kq/base_game/MusicThemeManager.h"
#include "kq/base_game/PairMusicTheme.h"
#include "kq/base_game/SimpleMusicTheme.h"
#include "kq/kq/system_tools/FakeClock.h"
#include "support/FakeSound2D.h"

namespace {

using kq::base_game::MusicThemeManager;
using kq::base_game::PairMusicTheme;
using kq::base_game::SimpleMusicTheme;
using kq::test::FakeSound2D;
using Entries = std::vector<std::string>;

bool contains(const Entries& entries, const std::string& entry)
{
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// A manager of its own without a worker, driven in exact 50 ms passes.
class MusicThemes : public ::testing::Test
{
protected:
    std::shared_ptr<FakeSound2D> sound(const std::string& name)
    {
        return std::make_shared<FakeSound2D>(name, m_log);
    }

    std::shared_ptr<SimpleMusicTheme> simple(const std::shared_ptr<FakeSound2D>& sound)
    {
        return std::make_shared<SimpleMusicTheme>(sound, true);
    }

    void passes(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_clock.now += 50000;
            m_manager.step();
        }
    }

    std::shared_ptr<kq::test::SoundLog> m_log = std::make_shared<kq::test::SoundLog>();
    kq::test::FakeClock m_clock;
    MusicThemeManager m_manager{m_clock};
};

TEST_F(MusicThemes, APushedThemeReachesFullVolumeAfterTwentyPassesOf50ms)
{
    const auto x = sound("x");
    const auto theme = simple(x);
    theme->m_volume = 0.3f;
    m_manager.push_theme(theme);
    // It starts silent, at the manager's volume, and plays (twice: the
    // fade-in plays again, which leaves a playing sound playing).
    EXPECT_EQ(m_log->take(), (Entries{"x volume 0.00", "x play looped", "x volume 0.00", "x play looped",
                                      "x volume 0.00"}));
    EXPECT_FLOAT_EQ(theme->m_volume, 1.0f);

    passes(1);
    EXPECT_EQ(m_log->take(), (Entries{"x volume 0.05", "x update"}));
    passes(18);
    EXPECT_LT(theme->m_level, 1.0f);
    passes(1);
    EXPECT_EQ(theme->m_level, 1.0f);
    EXPECT_EQ(x->volume(), 1.0f);
    m_log->clear();
    passes(1);
    EXPECT_EQ(m_log->take(), (Entries{"x update"}));
    EXPECT_TRUE(x->is_playing());
}

TEST_F(MusicThemes, APassAdvancesByTheWholeMillisecondsSinceThePreviousOne)
{
    const auto theme = simple(sound("x"));
    m_manager.push_theme(theme);
    // The first pass measures from the manager's creation.
    m_clock.now += 120000;
    m_manager.step();
    EXPECT_NEAR(theme->m_level, 0.12f, 1e-6f);
    // Fractions of a millisecond add up across passes instead of being lost.
    for (int i = 0; i < 4; ++i) {
        m_clock.now += 250;
        m_manager.step();
    }
    EXPECT_NEAR(theme->m_level, 0.121f, 1e-6f);
}

TEST_F(MusicThemes, ACoveredThemeIsStoppedAndReplaysFromTheStartWhenUncovered)
{
    const auto a = sound("a");
    const auto b = sound("b");
    const auto theme_a = simple(a);
    const auto theme_b = simple(b);
    m_manager.push_theme(theme_a);
    passes(20);
    m_manager.push_theme(theme_b);
    EXPECT_FALSE(theme_a->m_is_fading_in);
    m_log->clear();

    passes(19);
    EXPECT_FALSE(contains(m_log->take(), "a stop"));
    EXPECT_TRUE(a->is_playing());
    passes(1);
    // Stopped (rewound) in the pass that takes it to 0; it stays on the stack.
    EXPECT_TRUE(contains(m_log->take(), "a stop"));
    EXPECT_FALSE(a->is_playing());
    EXPECT_EQ(theme_a->m_level, 0.0f);
    EXPECT_EQ(m_manager.themes(), (MusicThemeManager::Themes{theme_a, theme_b}));

    m_manager.pop_theme();
    EXPECT_EQ(m_log->take(), (Entries{"a play looped", "a volume 0.00"}));
    EXPECT_EQ(m_manager.fading_themes(), (MusicThemeManager::Themes{theme_b}));
    passes(20);
    EXPECT_EQ(a->volume(), 1.0f);
    EXPECT_TRUE(a->is_playing());
    EXPECT_FALSE(b->is_playing());
    EXPECT_TRUE(m_manager.fading_themes().empty());
}

TEST_F(MusicThemes, APoppedThemeLeavesTheFadingListInThePassThatSilencesIt)
{
    const auto x = sound("x");
    const auto theme = simple(x);
    m_manager.push_theme(theme);
    passes(20);
    m_manager.pop_theme();
    EXPECT_TRUE(m_manager.themes().empty());
    passes(19);
    EXPECT_EQ(m_manager.fading_themes().size(), 1u);
    m_log->clear();
    passes(1);
    EXPECT_TRUE(m_manager.fading_themes().empty());
    EXPECT_EQ(m_log->take(), (Entries{"x stop", "x volume 0.00", "x update"}));

    // Popping an empty stack changes nothing.
    m_manager.pop_theme();
    passes(1);
    EXPECT_TRUE(m_manager.fading_themes().empty());
    EXPECT_TRUE(m_log->take().empty());
}

// Rounding can leave a fading level just above 0, below the level at which
// a popped theme is over: its sound is still stopped as it goes.
TEST_F(MusicThemes, APoppedThemeLeftJustAboveSilenceIsStoppedAsItGoes)
{
    const auto x = sound("x");
    const auto theme = simple(x);
    theme->m_level = 0.05005f;
    m_manager.push_theme(theme);
    m_manager.pop_theme();
    passes(1);
    EXPECT_TRUE(m_manager.fading_themes().empty());
    EXPECT_FALSE(x->is_playing());
    EXPECT_EQ(x->volume(), 0.0f);
    EXPECT_EQ(theme->m_level, 0.0f);
}

TEST_F(MusicThemes, AVolumeChangeAppliesAtOnceToTheStackButNotToPoppedThemes)
{
    const auto x = sound("x");
    const auto y = sound("y");
    const auto popped = simple(y);
    m_manager.push_theme(popped);
    passes(20);
    m_manager.pop_theme();
    const auto theme = simple(x);
    m_manager.push_theme(theme);
    passes(10);
    EXPECT_NEAR(x->volume(), 0.5f, 1e-5f);
    EXPECT_NEAR(y->volume(), 0.5f, 1e-5f);

    m_log->clear();
    m_manager.set_volume(0.5f);
    EXPECT_EQ(m_log->take(), (Entries{"x volume 0.25"}));
    EXPECT_FLOAT_EQ(m_manager.volume(), 0.5f);
    EXPECT_FLOAT_EQ(popped->m_volume, 1.0f);
    passes(4);
    EXPECT_NEAR(x->volume(), 0.7f * 0.5f, 1e-5f);
    EXPECT_NEAR(y->volume(), 0.3f, 1e-5f);
    passes(6);
    EXPECT_FLOAT_EQ(x->volume(), 0.5f);
    EXPECT_FALSE(y->is_playing());

    // A theme pushed later takes the new volume.
    const auto later = simple(sound("z"));
    m_manager.push_theme(later);
    EXPECT_FLOAT_EQ(later->m_volume, 0.5f);
}

// Two cutscenes in a row, or a level shown again within the second: a new
// theme comes over sounds that a popped theme still fades out. The popped
// one must not silence them.
TEST_F(MusicThemes, APushOverSoundsOfAFadingThemeKeepsThemPlayingAtTheNewLevel)
{
    struct Case
    {
        const char* name;
        bool push_the_popped_theme_again;
    };
    for (const Case& c : {Case{"a new pair", false}, Case{"the popped pair itself", true}}) {
        SCOPED_TRACE(c.name);
        MusicThemeManager manager(m_clock);
        const auto x = sound("x");
        const auto y = sound("y");
        const auto first = std::make_shared<PairMusicTheme>(x, y);
        manager.push_theme(first);
        for (int i = 0; i < 20; ++i) {
            m_clock.now += 50000;
            manager.step();
        }
        manager.set_volume(0.8f);
        manager.pop_theme();
        for (int i = 0; i < 10; ++i) {
            m_clock.now += 50000;
            manager.step();
        }
        m_log->clear();

        const auto second = c.push_the_popped_theme_again ? first : std::make_shared<PairMusicTheme>(x, y);
        manager.push_theme(second);
        EXPECT_TRUE(manager.fading_themes().empty());
        for (int i = 0; i < 40; ++i) {
            m_clock.now += 50000;
            manager.step();
        }
        EXPECT_EQ(second->m_level, 1.0f);
        for (const auto& s : {x, y}) {
            EXPECT_TRUE(s->is_playing()) << s->name();
            EXPECT_FLOAT_EQ(s->volume(), 0.8f) << s->name();
        }
        const Entries entries = m_log->take();
        EXPECT_FALSE(contains(entries, "x stop"));
        EXPECT_FALSE(contains(entries, "y stop"));
    }
}

TEST_F(MusicThemes, APoppedPairSharingOneSoundWithThePushedOneHasItsOtherSoundStopped)
{
    const auto x = sound("x");
    const auto y = sound("y");
    const auto z = sound("z");
    const auto w = sound("w");
    m_manager.push_theme(std::make_shared<PairMusicTheme>(x, y));
    passes(20);
    m_manager.pop_theme();
    const auto unrelated = simple(w);
    m_manager.push_theme(unrelated);
    passes(10);
    m_manager.pop_theme();
    m_log->clear();

    const auto pushed = std::make_shared<PairMusicTheme>(x, z);
    m_manager.push_theme(pushed);
    const Entries at_push = m_log->take();
    EXPECT_EQ(std::count(at_push.begin(), at_push.end(), "y stop"), 1);
    EXPECT_FALSE(contains(at_push, "x stop"));
    EXPECT_FALSE(contains(at_push, "w stop"));
    EXPECT_FALSE(y->is_playing());
    // Only the theme that shares a sound leaves the fading list.
    EXPECT_EQ(m_manager.fading_themes(), (MusicThemeManager::Themes{unrelated}));

    passes(20);
    EXPECT_TRUE(x->is_playing());
    EXPECT_TRUE(z->is_playing());
    EXPECT_EQ(x->volume(), 1.0f);
    EXPECT_FALSE(w->is_playing());
    EXPECT_TRUE(m_manager.fading_themes().empty());
}

TEST_F(MusicThemes, StopAllStopsEveryThemeAndEndsTheManager)
{
    const auto x = sound("x");
    const auto y = sound("y");
    m_manager.push_theme(simple(x));
    passes(20);
    m_manager.pop_theme();
    m_manager.push_theme(simple(y));
    m_log->clear();
    m_manager.stop_all();
    EXPECT_EQ(m_log->take(), (Entries{"y stop", "x stop"}));
    EXPECT_TRUE(m_manager.themes().empty());
    EXPECT_TRUE(m_manager.fading_themes().empty());
    // Final: no worker starts afterwards.
    m_manager.start();
    EXPECT_FALSE(m_manager.is_running());
}

// The one test on a real worker thread.
TEST(MusicThemeWorker, StopAllReturnsOnceTheWorkerHasEnded)
{
    const auto log = std::make_shared<kq::test::SoundLog>();
    const auto x = std::make_shared<FakeSound2D>("x", log);
    {
        MusicThemeManager manager;
        EXPECT_FALSE(manager.is_running());
        manager.start();
        ASSERT_TRUE(manager.is_running());
        manager.push_theme(std::make_shared<SimpleMusicTheme>(x, true));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (x->volume() == 0.0f && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GT(x->volume(), 0.0f) << "the worker never advanced the fade";

        manager.stop_all();
        EXPECT_FALSE(manager.is_running());
        EXPECT_FALSE(x->is_playing());
        log->clear();
        // Longer than two passes: nothing drives the sound any more.
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        EXPECT_TRUE(log->entries().empty());
    }
    // The destructor of a manager whose worker still runs stops it the same way.
    {
        MusicThemeManager manager;
        manager.start();
        manager.push_theme(std::make_shared<SimpleMusicTheme>(x, true));
        log->clear();
    }
    EXPECT_FALSE(x->is_playing());
    const Entries entries = log->take();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back(), "x stop");
}

// The process's manager in manual mode, as harnessed games run it. No other
// test of this program makes the process's manager.
TEST(MusicThemeInstance, AManualInstanceHasNoWorkerAndOutlivesEachApplicationsStop)
{
    // Lasts as long as the manager: to the end of the process.
    static kq::test::FakeClock clock;
    MusicThemeManager::use_manual_instance(clock);
    MusicThemeManager::use_manual_instance(clock);
    MusicThemeManager& manager = MusicThemeManager::instance();
    EXPECT_EQ(&manager, &MusicThemeManager::instance());
    EXPECT_FALSE(manager.is_running());
    kq::test::FakeClock other;
    EXPECT_THROW(MusicThemeManager::use_manual_instance(other), kq::Exception);

    const auto log = std::make_shared<kq::test::SoundLog>();
    const auto x = std::make_shared<FakeSound2D>("x", log);
    const auto theme = std::make_shared<SimpleMusicTheme>(x, true);
    manager.push_theme(theme);
    // Only the caller's passes move the fade, by the given clock's time.
    clock.now += 400000;
    EXPECT_EQ(theme->m_level, 0.0f);
    manager.step();
    EXPECT_NEAR(theme->m_level, 0.4f, 1e-6f);

    // An application's shutdown stops the music; the next application's music plays and fades.
    MusicThemeManager::stop_instance();
    EXPECT_FALSE(x->is_playing());
    EXPECT_TRUE(manager.themes().empty());
    const auto next = std::make_shared<SimpleMusicTheme>(x, true);
    manager.push_theme(next);
    EXPECT_TRUE(x->is_playing());
    clock.now += 250000;
    manager.step();
    EXPECT_NEAR(next->m_level, 0.25f, 1e-6f);
    EXPECT_FALSE(manager.is_running());
    MusicThemeManager::stop_instance();
}

} // namespace
