/*
 * Checks how SimpleMusicTheme and PairMusicTheme turn BaseMusicTheme's fade operations into calls
 * on their sounds. The fake sounds record each call, in order, in one shared log. The fixture's
 * exercise runs every operation once, and each test compares the log with the expected sequence
 * and checks duration and sounds. Tests also cover themes built without a sound. A last test calls
 * update_fade directly to show the level moving by the elapsed seconds and held between 0 and 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kq/base_game/PairMusicTheme.h"
#include "kq/base_game/SimpleMusicTheme.h"
#include "support/FakeSound2D.h"

namespace {

using kq::base_game::BaseMusicTheme;
using kq::base_game::PairMusicTheme;
using kq::base_game::SimpleMusicTheme;
using kq::test::FakeSound2D;
using Entries = std::vector<std::string>;

class Themes : public ::testing::Test
{
protected:
    // Every operation a fade uses, in one go.
    static void exercise(BaseMusicTheme& theme)
    {
        // Level 0.5 times volume 0.5 is why every volume entry in the logs below reads 0.25.
        theme.m_level = 0.5f;
        theme.m_volume = 0.5f;
        theme.play();
        theme.apply_volume();
        theme.update(0.05f);
        theme.on_fade_out();
        theme.on_fade_in();
        theme.stop();
    }

    std::shared_ptr<kq::test::SoundLog> m_log = std::make_shared<kq::test::SoundLog>();
    // The third argument is the sound's duration (3 s and 5 s), so a pair of the two shows which
    // duration it reports.
    std::shared_ptr<FakeSound2D> m_x = std::make_shared<FakeSound2D>("x", m_log, 3.0f);
    std::shared_ptr<FakeSound2D> m_y = std::make_shared<FakeSound2D>("y", m_log, 5.0f);
};

TEST_F(Themes, ASimpleThemeDrivesItsSound)
{
    SimpleMusicTheme theme(m_x, false);
    exercise(theme);
    // on_fade_out leaves no entry, and on_fade_in plays and sets the volume again; with false the
    // play is not looped.
    EXPECT_EQ(m_log->take(), (Entries{"x play", "x volume 0.25", "x update", "x play", "x volume 0.25", "x stop"}));
    EXPECT_FLOAT_EQ(theme.duration(), 3.0f);
    EXPECT_EQ(theme.sounds(), BaseMusicTheme::Sounds{m_x});
    EXPECT_NE(theme.type_id(), PairMusicTheme(m_x, m_y).type_id());
}

TEST_F(Themes, APairDrivesBothSoundsLoopedAndLastsAsTheLongerOne)
{
    PairMusicTheme theme(m_x, m_y);
    exercise(theme);
    // A pair plays looped without being asked, and each operation reaches x before y.
    EXPECT_EQ(m_log->take(), (Entries{"x play looped", "y play looped", "x volume 0.25", "y volume 0.25", "x update",
                                      "y update", "x play looped", "y play looped", "x volume 0.25", "y volume 0.25",
                                      "x stop", "y stop"}));
    EXPECT_FLOAT_EQ(theme.duration(), 5.0f);
    // The argument order does not matter: the longer sound's 5 s wins either way.
    EXPECT_FLOAT_EQ(PairMusicTheme(m_y, m_x).duration(), 5.0f);
    EXPECT_EQ(theme.sounds(), (BaseMusicTheme::Sounds{m_x, m_y}));
}

// A missing file gives an empty sound: the theme is silent and lasts 1 s.
TEST_F(Themes, AThemeWithoutItsSoundIsSilentAndLastsOneSecond)
{
    SimpleMusicTheme simple(nullptr, true);
    PairMusicTheme pair_without_first(nullptr, m_y);
    // A pair without its first sound acts as if it had none at all, even though m_y is given: no
    // entries and no sounds.
    for (BaseMusicTheme* theme : std::vector<BaseMusicTheme*>{&simple, &pair_without_first}) {
        exercise(*theme);
        EXPECT_FLOAT_EQ(theme->duration(), 1.0f);
        EXPECT_TRUE(theme->sounds().empty());
    }
    EXPECT_TRUE(m_log->take().empty());

    // Without its second sound a pair plays the first alone.
    PairMusicTheme pair_without_second(m_x, nullptr);
    exercise(pair_without_second);
    EXPECT_EQ(m_log->take(), (Entries{"x play looped", "x volume 0.25", "x update", "x play looped", "x volume 0.25",
                                      "x stop"}));
    EXPECT_FLOAT_EQ(pair_without_second.duration(), 3.0f);
    EXPECT_EQ(pair_without_second.sounds(), BaseMusicTheme::Sounds{m_x});
}

TEST_F(Themes, AFadeMovesTheLevelAtOnePerSecondAndStopsTheSoundAtZero)
{
    SimpleMusicTheme theme(m_x, true);
    theme.m_is_fading_in = true;
    // 0.6 + 0.6 would be 1.2, but the level stops at 1.0.
    theme.update_fade(0.6f);
    theme.update_fade(0.6f);
    EXPECT_EQ(theme.m_level, 1.0f);
    // At full level only the sound's update remains.
    m_log->clear();
    theme.update_fade(0.05f);
    EXPECT_EQ(m_log->take(), (Entries{"x update"}));

    theme.m_is_fading_in = false;
    // Fading out from 1 by 0.75 leaves 0.25, which is logged as the volume.
    theme.update_fade(0.75f);
    EXPECT_EQ(m_log->take(), (Entries{"x volume 0.25", "x update"}));
    // 0.25 - 0.5 would be -0.25; the level is held at 0, and the sound is stopped before its
    // volume is set to 0 in the same call.
    theme.update_fade(0.5f);
    EXPECT_EQ(theme.m_level, 0.0f);
    EXPECT_EQ(m_log->take(), (Entries{"x stop", "x volume 0.00", "x update"}));
    theme.update_fade(0.5f);
    EXPECT_EQ(m_log->take(), (Entries{"x update"}));
}

} // namespace
