#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimationFixtures.h"
#include "kq/CRandom.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/user_interface/BaseControl.h"

using kq::base_game::Animation;
using kq::base_game::AnimationInstance;
using kq::base_game::testing::AnimationFiles;
using kq::base_game::testing::Color;
using kq::base_game::testing::make_track;
using kq::base_game::testing::translation;
using kq::base_game::testing::TrackPtr;
using kq::user_interface::BaseControl;
using Entries = std::vector<std::string>;

namespace {

// 4 s long: track "a" moves x by 10 px per second and its child "b" (full
// name "b-a") holds x at 7; marker "two" at 2.
std::shared_ptr<Animation> four_seconds()
{
    auto animation = std::make_shared<Animation>();
    TrackPtr a = make_track("a", 4.0f);
    a->m_transformation.add_key(translation(0, 0), 0.0f);
    a->m_transformation.add_key(translation(40, 0), 4.0f);
    TrackPtr b = make_track("b", 1.0f);
    b->m_transformation.add_key(translation(7, 0), 0.0f);
    a->add_child(b, 0.0f);
    animation->m_tracks = {a};
    animation->add_marker(2.0f, "two");
    return animation;
}

std::shared_ptr<BaseControl> control(const std::string& name = "c")
{
    return std::make_shared<BaseControl>(name, nullptr);
}

float x_of(const BaseControl& control)
{
    return control.local_transform().e41;
}

struct Playback
{
    std::vector<float> m_times;
    int m_finished = 0;
};

// Updates with each step, recording the time after each.
Playback run(AnimationInstance& instance, const std::vector<float>& steps)
{
    Playback result;
    instance.m_on_finished = [&result] { ++result.m_finished; };
    for (float step : steps) {
        instance.update(step);
        result.m_times.push_back(instance.m_time);
    }
    instance.m_on_finished = nullptr;
    return result;
}

} // namespace

TEST(AnimationInstance, StartsStoppedWithItsDefaults)
{
    const auto animation = four_seconds();
    AnimationInstance instance(animation);
    EXPECT_EQ(instance.m_animation, animation);
    EXPECT_EQ(instance.m_channels, 49);
    EXPECT_EQ(instance.m_speed, 1.0f);
    EXPECT_EQ(instance.m_stop_time, -1.0f);
    EXPECT_FALSE(instance.m_is_playing);
    EXPECT_FALSE(instance.m_is_reversed);
    // An instance nobody started stays where it is.
    EXPECT_EQ(run(instance, {1.0f}).m_times, std::vector<float>{0.0f});
}

// Without a stop time: the end forwards, 0 backwards; the time that stands on
// its limit goes on playing until a step takes it past (strictly).
TEST(AnimationInstance, StopsAtItsLimitInEitherDirection)
{
    struct Case
    {
        const char* m_what;
        float m_start;
        bool m_reversed;
        float m_speed;
        std::vector<float> m_steps;
        std::vector<float> m_times;
        std::vector<int> m_finished_after; // m_finished after each step
    };
    const Case cases[] = {
        {"forwards to the end", 0.0f, false, 1.0f, {1.5f, 1.5f, 1.5f, 1.0f}, {1.5f, 3.0f, 4.0f, 4.0f}, {0, 0, 1, 1}},
        {"backwards to 0", 4.0f, true, 1.0f, {1.5f, 1.5f, 1.5f}, {2.5f, 1.0f, 0.0f}, {0, 0, 1}},
        {"standing on the end", 4.0f, false, 1.0f, {0.0f, 0.0f, 0.25f}, {4.0f, 4.0f, 4.0f}, {0, 0, 1}},
        {"standing on 0 backwards", 0.0f, true, 1.0f, {0.0f, 0.1f}, {0.0f, 0.0f}, {0, 1}},
        {"twice as fast", 0.0f, false, 2.0f, {0.75f, 0.75f, 0.75f}, {1.5f, 3.0f, 4.0f}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_what);
        AnimationInstance instance(four_seconds());
        instance.m_time = c.m_start;
        instance.m_is_reversed = c.m_reversed;
        instance.m_speed = c.m_speed;
        instance.m_is_playing = true;
        int finished = 0;
        instance.m_on_finished = [&finished] { ++finished; };
        for (size_t i = 0; i < c.m_steps.size(); ++i) {
            instance.update(c.m_steps[i]);
            EXPECT_EQ(instance.m_time, c.m_times[i]) << "step " << i;
            EXPECT_EQ(finished, c.m_finished_after[i]) << "step " << i;
            EXPECT_EQ(instance.m_is_playing, finished == 0) << "step " << i;
        }
    }
}

TEST(AnimationInstance, PlaysToAMarkerFromWhereItStandsInItsDirection)
{
    AnimationInstance forwards(four_seconds());
    forwards.play_to_marker("two");
    EXPECT_EQ(forwards.m_stop_time, 2.0f);
    Playback result = run(forwards, {1.5f, 1.5f, 1.5f});
    EXPECT_EQ(result.m_times, (std::vector<float>{1.5f, 2.0f, 2.0f}));
    EXPECT_EQ(result.m_finished, 1);

    AnimationInstance backwards(four_seconds());
    backwards.m_time = 3.0f;
    backwards.m_is_reversed = true;
    backwards.play_to_marker("two");
    result = run(backwards, {0.5f, 0.75f});
    EXPECT_EQ(result.m_times, (std::vector<float>{2.5f, 2.0f}));
    EXPECT_EQ(result.m_finished, 1);

    // No such marker: to the end.
    AnimationInstance to_end(four_seconds());
    to_end.m_stop_time = 2.0f;
    to_end.play_to_marker("missing");
    EXPECT_EQ(to_end.m_stop_time, -1.0f);
    EXPECT_EQ(run(to_end, {5.0f}).m_times, std::vector<float>{4.0f});
}

// The step that ends the start delay moves the time by what is left of it.
TEST(AnimationInstance, StartDelayCarriesOverIntoTheStep)
{
    AnimationInstance instance(four_seconds());
    instance.play();
    instance.m_start_delay = 0.5f;
    const Playback result = run(instance, {0.2f, 0.2f, 0.2f, 0.2f});
    EXPECT_EQ(result.m_times[0], 0.0f);
    EXPECT_EQ(result.m_times[1], 0.0f);
    EXPECT_NEAR(result.m_times[2], 0.1f, 1e-6f);
    EXPECT_NEAR(result.m_times[3], 0.3f, 1e-6f);
}

TEST(AnimationInstance, RandomDelaysComeFromTheThreadsGenerator)
{
    AnimationInstance instance(four_seconds());
    instance.m_time = 3.0f;
    instance.play_with_random_delay(1.0f, 1.0f);
    EXPECT_EQ(instance.m_start_delay, 1.0f);
    EXPECT_EQ(instance.m_time, 0.0f);
    EXPECT_TRUE(instance.m_is_playing);

    for (unsigned seed : {1u, 7u, 12345u}) {
        kq::csrand(seed);
        const float r = float(kq::crand() % 10001) / 10000.0f;
        kq::csrand(seed);
        instance.play_with_random_delay(0.0f, 2.0f);
        EXPECT_EQ(instance.m_start_delay, r * 2.0f) << seed;

        kq::csrand(seed);
        instance.m_stop_time = 1.0f;
        instance.m_is_playing = false;
        instance.play_from_marker_with_random_delay("two", 0.5f, 1.5f);
        EXPECT_EQ(instance.m_start_delay, 0.5f + r * 1.0f) << seed;
        EXPECT_EQ(instance.m_time, 2.0f);
        EXPECT_EQ(instance.m_stop_time, -1.0f);
        EXPECT_TRUE(instance.m_is_playing);
    }
}

// A completion function may start the instance again: one pass, one call.
TEST(AnimationInstance, CompletionRestartingTheInstanceLoopsIt)
{
    AnimationInstance instance(four_seconds());
    int passes = 0;
    instance.m_on_finished = [&] {
        ++passes;
        instance.play_with_random_delay(0.0f, 0.0f);
    };
    instance.play();
    for (int i = 0; i < 12; ++i) {
        instance.update(1.0f);
    }
    // Five steps a pass (the fourth stands on the end), then two more.
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(instance.m_time, 2.0f);
    EXPECT_TRUE(instance.m_is_playing);
}

TEST(AnimationInstance, BindingsPoseTheirControlsWhileItPlays)
{
    AnimationInstance instance(four_seconds());
    const auto first = control("first");
    auto gone = control("gone");
    const auto twice = control("twice");
    instance.bind("a", first);
    instance.bind("a", gone);
    instance.bind("a", twice);
    instance.bind("b-a", twice); // replaces its binding to "a"
    instance.bind("b", first);   // no such full name: nothing
    instance.bind("missing", first);
    EXPECT_EQ(instance.m_bindings.size(), 3u);
    gone.reset();

    instance.play();
    instance.update(1.0f);
    EXPECT_EQ(x_of(*first), 10.0f);
    EXPECT_EQ(x_of(*twice), 17.0f); // b at 7 under a at 10
    EXPECT_EQ(instance.m_bindings.size(), 3u); // the destroyed control's binding stays

    // Posed also while the start delay lasts; apply changes nothing else.
    instance.m_start_delay = 1.0f;
    first->set_position(-1, -1);
    instance.update(0.5f);
    EXPECT_EQ(x_of(*first), 10.0f);
    instance.apply(3.0f);
    EXPECT_EQ(x_of(*first), 30.0f);
    EXPECT_EQ(instance.m_time, 1.0f);
    instance.m_offset = kq::mathematics::Vector2<float>(5.0f, 0.0f);
    instance.apply(-1.0f);
    EXPECT_EQ(x_of(*first), 15.0f);

    // By the plain name only.
    instance.unbind("b-a");
    EXPECT_EQ(instance.m_bindings.size(), 3u);
    instance.unbind("b");
    EXPECT_EQ(instance.m_bindings.size(), 2u);
    instance.clear_bindings();
    EXPECT_TRUE(instance.m_bindings.empty());
}

TEST(AnimationInstance, ACopyPlaysOnWithoutBindingsOrCompletion)
{
    AnimationInstance original(four_seconds());
    original.bind("a", control());
    original.m_on_finished = [] {};
    original.m_channels = 16;
    original.m_speed = 2.0f;
    original.m_stop_time = 3.0f;
    original.m_time = 1.0f;
    original.m_start_delay = 0.5f;
    original.m_is_playing = true;
    original.m_is_reversed = true;
    original.m_offset = kq::mathematics::Vector2<float>(1.0f, 2.0f);

    const AnimationInstance copy(original);
    EXPECT_EQ(copy.m_animation, original.m_animation);
    EXPECT_TRUE(copy.m_bindings.empty());
    EXPECT_FALSE(copy.m_on_finished);
    EXPECT_EQ(copy.m_channels, 16);
    EXPECT_EQ(copy.m_speed, 2.0f);
    EXPECT_EQ(copy.m_stop_time, 3.0f);
    EXPECT_EQ(copy.m_time, 1.0f);
    EXPECT_EQ(copy.m_start_delay, 0.5f);
    EXPECT_TRUE(copy.m_is_playing);
    EXPECT_TRUE(copy.m_is_reversed);
    EXPECT_EQ(copy.m_offset.x, 1.0f);
    EXPECT_EQ(copy.m_offset.y, 2.0f);
}

// Sounds fire as the time passes them forwards, those at 0 on the first step;
// never backwards, never while the time stands, and a name without a file
// plays nothing.
TEST(AnimationInstance, SoundsFireForwardsOnly)
{
    AnimationFiles files;
    auto animation = four_seconds();
    animation->m_sounds = {{0.0f, "click.ogg"}, {1.0f, "chime.ogg"}, {2.5f, "missing.ogg"}};
    const Entries click = {"click.ogg volume 1.00", "click.ogg stop", "click.ogg play"};
    const Entries chime = {"chime.ogg volume 1.00", "chime.ogg stop", "chime.ogg play"};
    AnimationInstance instance(animation);
    instance.play();
    instance.m_start_delay = 0.25f;

    const struct
    {
        const char* m_what;
        bool m_reversed;
        float m_step;
        Entries m_played;
    } steps[] = {
        {"start delay", false, 0.25f, {}},  // the delay runs out exactly: the time stands
        {"first step", false, 0.5f, click}, // from 0
        {"over 1", false, 1.0f, chime},
        {"standing", false, 0.0f, {}},
        {"back over 1", true, 1.0f, {}},
        {"forwards over 1 again", false, 1.0f, chime},
        {"over the missing sound", false, 1.5f, {}},
        {"back to 0", true, 4.0f, {}},
    };
    for (const auto& step : steps) {
        instance.m_is_reversed = step.m_reversed;
        instance.m_is_playing = true;
        instance.update(step.m_step);
        EXPECT_EQ(files.m_log->take(), step.m_played) << step.m_what;
    }
    // Standing on 0 backwards, then forwards from 0: the first step again.
    instance.m_is_playing = true;
    instance.update(0.5f);
    EXPECT_TRUE(files.m_log->take().empty());
    instance.m_is_reversed = false;
    instance.m_is_playing = true;
    instance.update(0.5f);
    EXPECT_EQ(files.m_log->take(), click);
}

// A delay at the start holds the track time at 0 for a while: its sound plays
// once, on the first step, not on every step of the delay.
TEST(AnimationInstance, ASoundAtTheStartPlaysOnceThroughADelayThere)
{
    AnimationFiles files;
    auto animation = four_seconds();
    animation->m_sounds = {{0.0f, "click.ogg"}};
    animation->m_delays = {{0.0f, 1.0f}};
    AnimationInstance instance(animation);
    instance.play();
    for (int i = 0; i < 8; ++i) {
        instance.update(0.25f);
    }
    EXPECT_EQ(instance.m_time, 2.0f);
    EXPECT_EQ(files.m_log->take(), (Entries{"click.ogg volume 1.00", "click.ogg stop", "click.ogg play"}));
}
