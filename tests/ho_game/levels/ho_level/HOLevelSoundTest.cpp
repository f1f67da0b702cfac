/*
 * Exercises the level's positional sound sources: where add_sound_source places a source relative
 * to its host layer, how distance from the listener sets the volume, how the container follows the
 * scene plane and fades with the level, how a source loops one sound or chains several with
 * optional pauses, and how stop_host silences every source of a host. SoundSource takes a
 * position, its sounds, a minimum and maximum distance and a pause range, and update takes the
 * time step, a volume and the plane's position. The playing helper asks the dx8_pc mixer's Sound3D
 * whether its first voice is playing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HOLevelSupport.h"
#include "ho_game/levels/SoundSource.h"
#include "ho_game/levels/SoundSourcesContainer.h"
#include "kq/CRandom.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/GameResourceGetters.h"
#include "kq/sound_system/BaseSound3D.h"
#include "kq/sound_system_dx8_pc/MixerBuffer.h"
#include "kq/sound_system_dx8_pc/Sound3D.h"

using kq::ho_game::SoundSource;
using kq::ho_game::SoundSourcesContainer;
using kq::sound_system::BaseSound3D;
using kq::test_support::HOLevelGame;
using kq::test_support::ProbeHOLevel;
using Sounds = std::vector<std::shared_ptr<BaseSound3D>>;

namespace {

// Each file is one cached sound: sources that must not share one take different files.
Sounds sounds(std::initializer_list<const char*> names)
{
    Sounds list;
    for (const char* name : names) {
        kq::base_game::append_sound_3d(list, name);
    }
    // The check fails if any name appended no sound or more than one.
    EXPECT_EQ(list.size(), names.size());
    return list;
}

bool playing(const std::shared_ptr<BaseSound3D>& sound)
{
    // Only the mixer's Sound3D can be asked; any other sound type, a null pointer or one without a
    // first voice counts as not playing.
    auto* mixed = dynamic_cast<kq::sound_system_dx8_pc::Sound3D*>(sound.get());
    return mixed && mixed->playback().first_voice() && mixed->playback().first_voice()->is_playing();
}

} // namespace

TEST(HOLevelSound, ASourceSitsByItsHostAndFallsSilentWithTheDistance)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.make_level();
    level->build({{"fountain", 50, 200, 100, 80}}, 1600, 600);
    // The arguments after the host name are the minimum and maximum distance, then the pause
    // range. By a host, the x offset 10 is added to the host's centre, 50 + 100 / 2 = 100, giving
    // 110, while y keeps its 5.
    level->add_sound_source({10.0f, 5.0f, 2.0f}, {}, "fountain", 500.0f, 1200.0f, 10.0f, 30.0f);
    // An unknown host or an empty name leaves the position as given and the host name empty.
    level->add_sound_source({10.0f, 0.0f, 0.0f}, {}, "no such layer", 500.0f, 1200.0f, 10.0f, 30.0f);
    level->add_sound_source({10.0f, 0.0f, 0.0f}, {}, "", 500.0f, 1200.0f, 10.0f, 30.0f);
    const auto& sources = level->m_sound_sources->m_sources;
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0]->m_position.x, 110.0f);
    EXPECT_EQ(sources[0]->m_position.y, 5.0f);
    EXPECT_EQ(sources[0]->m_host_name, "fountain");
    EXPECT_EQ(sources[1]->m_position.x, 10.0f);
    EXPECT_EQ(sources[1]->m_host_name, "");
    EXPECT_EQ(sources[2]->m_position.x, 10.0f);

    const float effects = kq::base_game::effects_volume();
    ASSERT_GT(effects, 0.0f);
    const Sounds tone = sounds({"tone_22050_mono.wav"});
    ASSERT_EQ(tone.size(), 1u);
    // With the plane at x 195 a source at x 406 + d stands d from the listener.
    const struct {
        float d;
        float attenuation;
    } cases[] = {{0, 1}, {100, 1}, {200, 0.5f}, {-200, 0.5f}, {299, 0.005f}, {300, 0}, {450, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        SoundSource source({406.0f + c.d, 0.0f, 0.0f}, tone, nullptr, 100.0f, 300.0f, 0.0f, 0.0f);
        // Looping from the start, silent until the first update.
        EXPECT_EQ(source.m_current_sound, tone[0]);
        EXPECT_TRUE(tone[0]->is_looped());
        EXPECT_EQ(tone[0]->volume(), 0.0f);
        // The update's 0.5 multiplies the attenuation and the effects volume: at d 200 the volume
        // is 0.5 * 0.5 * effects.
        source.update(0.0f, 0.5f, {195.0f, 40.0f});
        EXPECT_NEAR(tone[0]->volume(), c.attenuation * 0.5f * effects, 1e-5f);
        EXPECT_EQ(tone[0]->position().x, c.d);
        EXPECT_EQ(tone[0]->min_distance(), 100.0f);
        EXPECT_EQ(tone[0]->max_distance(), 300.0f);
    }
}

TEST(HOLevelSound, SourcesFollowThePlaneAndFadeInAndOutWithTheLevel)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.make_level();
    level->build({{"cup", 300, 200}}, 1600, 600);
    level->add_sound_source({500.0f, 0.0f, 0.0f}, sounds({"tone_22050_mono.wav"}), "", 100.0f, 900.0f, 0.0f, 0.0f);
    level->add_sound_source({900.0f, 0.0f, 0.0f}, sounds({"tone_22050_mono.ogg"}), "", 100.0f, 900.0f, 0.0f, 0.0f);
    const auto& container = *level->m_sound_sources;
    // The container starts silent; pushing the level fades it to 1 within a second.
    EXPECT_EQ(container.volume(), 0.0f);
    game.push(level);
    EXPECT_EQ(container.m_to_volume, 1.0f);
    game.m_game.run_for(1.0);
    EXPECT_EQ(container.volume(), 1.0f);
    const auto& first = container.m_sources[0]->m_current_sound;
    const auto& second = container.m_sources[1]->m_current_sound;
    EXPECT_TRUE(playing(first));
    // Positions are relative to the listener at plane x 406 with the plane at 195; panning by -100
    // moves the listener to 506.
    EXPECT_EQ(first->position().x, 500.0f - 406.0f);
    EXPECT_EQ(second->position().x, 900.0f - 406.0f);

    level->pan_by({0.0f, 0.0f}, {-100.0f, 0.0f});
    game.m_game.step();
    EXPECT_EQ(first->position().x, 500.0f - 506.0f);
    EXPECT_EQ(second->position().x, 900.0f - 506.0f);

    level->on_hide_begin();
    EXPECT_EQ(container.m_to_volume, 0.0f);

    // Left half a second after it was shown: from 0.5 down to 0 over one second.
    SoundSourcesContainer fade(level->m_scene);
    // fade_to only sets the target and each update moves toward it: in at one per second, out at
    // 0.5 per second here, so the 0.5 left takes one second and then stays at 0.
    fade.fade_to(1.0f);
    fade.update(0.5f);
    EXPECT_FLOAT_EQ(fade.volume(), 0.5f);
    fade.fade_to(0.0f);
    EXPECT_FLOAT_EQ(fade.volume(), 0.5f);
    fade.update(0.5f);
    EXPECT_FLOAT_EQ(fade.volume(), 0.25f);
    fade.update(0.5f);
    EXPECT_FLOAT_EQ(fade.volume(), 0.0f);
    fade.update(0.5f);
    EXPECT_FLOAT_EQ(fade.volume(), 0.0f);
}

TEST(HOLevelSound, OneSoundWithoutPausesLoopsSeveralPlayOneAfterAnotherAtRandom)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    // A fixed seed fixes which of the two sounds each start draws.
    kq::csrand(3);
    const Sounds two = sounds({"click_22050_mono.ogg", "hint_ready_0.ogg"});
    SoundSource source({406.0f, 0.0f, 0.0f}, two, nullptr, 100.0f, 300.0f, 0.0f, 0.0f);
    // With several sounds nothing plays before the first update and no pause is pending.
    EXPECT_EQ(source.m_current_sound, nullptr);
    EXPECT_EQ(source.m_pause_left, 0.0f);

    std::vector<std::shared_ptr<BaseSound3D>> started;
    float idle = 0.0f;
    const float dt = 0.01f;
    // 400 frames of 10 ms, four seconds, in which at least 12 starts are expected.
    for (int frame = 0; frame < 400; ++frame) {
        const float play_left = source.m_play_left;
        source.update(dt, 1.0f, {195.0f, 0.0f});
        // A rise in m_play_left marks a sound starting on this frame.
        if (source.m_play_left > play_left) {
            started.push_back(source.m_current_sound);
            EXPECT_FALSE(source.m_current_sound->is_looped());
            // The frame that starts it counts against it.
            EXPECT_NEAR(source.m_play_left, source.m_current_sound->duration() - dt, 1e-4f);
        }
        if (!source.m_current_sound) {
            idle += dt;
        }
    }
    // Each sound ends where the next begins, a frame apart.
    EXPECT_GE(started.size(), 12u);
    // Idle time is at most one frame per start: a finished sound leaves the source empty no longer
    // than the frame before the next begins.
    EXPECT_LE(idle, float(started.size()) * dt + 1e-3f);
    // Both sounds are drawn at some point.
    EXPECT_EQ(std::set<std::shared_ptr<BaseSound3D>>(started.begin(), started.end()).size(), 2u);

    // With pauses the next sound waits between the two.
    SoundSource paused({406.0f, 0.0f, 0.0f}, two, nullptr, 100.0f, 300.0f, 1.0f, 2.0f);
    EXPECT_GE(paused.m_pause_left, 1.0f);
    EXPECT_LE(paused.m_pause_left, 2.0f);
    EXPECT_EQ(paused.m_current_sound, nullptr);
}

TEST(HOLevelSound, StoppingAHostSilencesEachOfItsSourcesForGoodAndAnEmptyListStaysSilent)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.make_level();
    level->build({{"bird", 300, 200}, {"tree", 500, 200}}, 1600, 600);
    level->add_sound_source({0.0f, 0.0f, 0.0f}, sounds({"tone_22050_mono.wav"}), "bird", 100.0f, 900.0f, 0.0f, 0.0f);
    // The second bird source has pauses of at most 0.05 seconds, so the 50 frames below give it
    // many chances to start again.
    level->add_sound_source({0.0f, 0.0f, 0.0f}, sounds({"button_0.ogg"}), "bird", 100.0f, 900.0f, 0.0f, 0.05f);
    level->add_sound_source({0.0f, 0.0f, 0.0f}, sounds({"tone_22050_mono.ogg"}), "tree", 100.0f, 900.0f, 0.0f, 0.0f);
    level->add_sound_source({0.0f, 0.0f, 0.0f}, {}, "tree", 100.0f, 900.0f, 0.0f, 0.0f);
    game.push(level);
    const auto& sources = level->m_sound_sources->m_sources;
    const auto looped = sources[0]->m_current_sound;
    EXPECT_TRUE(playing(looped));

    // stop_host deactivates each source whose host is bird and silences its current sound at once.
    level->m_sound_sources->stop_host("bird");
    EXPECT_FALSE(sources[0]->m_is_active);
    EXPECT_FALSE(sources[1]->m_is_active);
    EXPECT_FALSE(playing(looped));
    for (int frame = 0; frame < 50; ++frame) {
        game.m_game.step();
        EXPECT_FALSE(playing(looped));
        EXPECT_FALSE(sources[1]->m_current_sound && playing(sources[1]->m_current_sound));
    }
    // The tree's sources are untouched; the one with an empty list never gets a sound.
    EXPECT_TRUE(sources[2]->m_is_active);
    EXPECT_TRUE(playing(sources[2]->m_current_sound));
    EXPECT_EQ(sources[3]->m_current_sound, nullptr);
}
