/*
 * Exercises BaseScreenControl through the test support's RecordingScreen. Areas covered are the
 * timed action queue driven by update, deferred actions that wait for activate, and named
 * animation instances advanced in name order. The tests also cover the play and restart animation
 * helpers and what an instance lets go of when its screen is destroyed. The Screen fixture gives
 * each test a context, a screen named "screen" and a list into which actions made by noting append
 * their tags, so most tests compare that list with the expected run order. marked_instance builds
 * a 4-second animation whose marker the animation tests play to or restart at.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AnimationFixtures.h"
#include "ScreenTestSupport.h"
#include "kq/CRandom.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/PlayScreenAnimationAction.h"

using namespace kq::base_game;
using namespace kq::base_game::testing;

namespace {

class Screen : public ::testing::Test
{
protected:
    // An action that notes its tag when it runs.
    std::shared_ptr<CallbackAction> noting(const std::string& tag)
    {
        // Captures this, so the action must run while the fixture is alive; the tag is copied into
        // the lambda.
        return std::make_shared<CallbackAction>([this, tag] { m_ran.push_back(tag); });
    }

    ScreenContext m_ui;
    // Initialised from m_ui, which must therefore stay declared before it.
    std::shared_ptr<RecordingScreen> m_screen = m_ui.screen("screen");
    std::vector<std::string> m_ran;
};

// 4 s long, with the marker "half" at 2 s.
std::shared_ptr<AnimationInstance> marked_instance()
{
    auto animation = std::make_shared<Animation>();
    auto track = make_track("move", 4.0f);
    track->m_transformation.add_key(translation(0, 0), 0.0f);
    track->m_transformation.add_key(translation(40, 0), 4.0f);
    animation->m_tracks = {track};
    animation->add_marker(2.0f, "half");
    return std::make_shared<AnimationInstance>(animation);
}

} // namespace

TEST_F(Screen, StartsActiveClippingAndUnattached)
{
    EXPECT_TRUE(m_screen->m_is_active);
    EXPECT_TRUE(m_screen->m_clip_children);
    EXPECT_EQ(m_screen->m_manager, nullptr);
    EXPECT_EQ(m_screen->type_id(), BaseScreenControl::static_type_id());
    EXPECT_NE(BaseScreenControl::static_type_id(), AnimatedControl::static_type_id());
}

TEST_F(Screen, ActionsRunWhenTheirDelaysHaveRunOut)
{
    // Delay 0 runs at the next update, even one with no time step (the first frame after a screen change).
    m_screen->add_action(noting("zero"), 0.0f);
    m_screen->add_action(noting("half"), 0.5f);
    m_screen->add_action(noting("quarter"), 0.25f);
    m_screen->add_action(noting("long"), 0.7f);
    // Only the zero-delay action runs on a zero step; the other three still have positive delay
    // left.
    m_screen->update(0.0f);
    EXPECT_EQ(m_ran, (std::vector<std::string>{"zero"}));

    // Steps that add up exactly in binary.
    m_screen->update(0.125f);
    EXPECT_EQ(m_ran.size(), 1u);
    m_screen->update(0.125f);
    // The total reaches 0.25 s exactly, and reaching a delay counts as due; 0.125 is a power of
    // two, so the float sum has no rounding to decide it.
    EXPECT_EQ(m_ran, (std::vector<std::string>{"zero", "quarter"}));
    m_screen->update(0.125f);
    EXPECT_EQ(m_ran.size(), 2u);
    m_screen->update(0.125f);
    // The total is now 0.5 s, so "half" runs; "long" (0.7 s) still waits.
    EXPECT_EQ(m_ran, (std::vector<std::string>{"zero", "quarter", "half"}));

    // A step far past the delay runs it exactly once.
    m_screen->update(10.0f);
    // The second huge step must not run "long" again.
    m_screen->update(10.0f);
    EXPECT_EQ(m_ran, (std::vector<std::string>{"zero", "quarter", "half", "long"}));
}

TEST_F(Screen, ActionsDueTogetherRunInTheOrderTheyWereAdded)
{
    m_screen->add_action(noting("first"), 0.3f);
    m_screen->add_action(noting("second"), 0.1f);
    m_screen->add_action(noting("third"), 0.2f);
    // All three are due within one 0.5 s step and run in add order; delay order would have put
    // "second" (0.1 s) first.
    m_screen->update(0.5f);
    EXPECT_EQ(m_ran, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(Screen, AnActionAddedWhileActionsRunWaitsForTheNextUpdate)
{
    m_screen->add_action(std::make_shared<CallbackAction>([this] {
                             m_ran.push_back("outer");
                             m_screen->add_action(noting("inner"), 0.0f);
                         }),
                         0.0f);
    // "inner" has delay 0 but was added during this update, so it must not run in it.
    m_screen->update(0.0f);
    EXPECT_EQ(m_ran, (std::vector<std::string>{"outer"}));
    m_screen->update(0.0f);
    EXPECT_EQ(m_ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(Screen, DeferredActionsJoinAtTheNextActivationWithTheirOwnDelay)
{
    // The screen is active, yet the action waits for an activation.
    m_screen->add_deferred_action(noting("deferred"), 0.5f);
    m_screen->add_deferred_action(noting("at once"), 0.0f);
    // One second exceeds both delays, yet neither runs before an activation.
    m_screen->update(1.0f);
    EXPECT_TRUE(m_ran.empty());

    m_ui.m_log.clear();
    m_screen->m_is_active = false;
    m_screen->m_enabled = false;
    // activate switches the screen back on and, for a RecordingScreen, logs only show_end.
    m_screen->activate();
    EXPECT_TRUE(m_screen->m_is_active);
    EXPECT_TRUE(m_screen->m_enabled);
    EXPECT_EQ(m_ui.m_log, (Log{"screen.show_end"}));
    EXPECT_TRUE(m_ran.empty());

    // Delays count from the activation: "at once" runs at the next update and "deferred" needs 0.4
    // + 0.1 = 0.5 s.
    m_screen->update(0.0f);
    EXPECT_EQ(m_ran, (std::vector<std::string>{"at once"}));
    m_screen->update(0.4f);
    EXPECT_EQ(m_ran.size(), 1u);
    m_screen->update(0.1f);
    EXPECT_EQ(m_ran, (std::vector<std::string>{"at once", "deferred"}));

    // Moved once: a second activation has nothing to add.
    m_screen->activate();
    m_screen->update(1.0f);
    EXPECT_EQ(m_ran.size(), 2u);
}

TEST_F(Screen, OnShowEndCanAddActionsWithoutDeadlock)
{
    struct AddingScreen : BaseScreenControl
    {
        using BaseScreenControl::BaseScreenControl;
        // Called from within activate, so the action is added while activation is still in
        // progress and must run at the next update.
        void on_show_end() override
        {
            add_action(std::make_shared<CallbackAction>([this] { ++m_runs; }), 0.0f);
        }
        int m_runs = 0;
    };
    // Not a RecordingScreen, so nothing is logged; only m_runs is checked.
    AddingScreen screen("adding", &m_ui.m_context);
    screen.activate();
    screen.update(0.0f);
    EXPECT_EQ(screen.m_runs, 1);
}

TEST_F(Screen, ActionsMayBeAddedFromAnotherThreadDuringUpdate)
{
    constexpr int per_thread = 2000;
    // The actions append here, and actions run inside update, which only this thread calls, so no
    // lock is needed.
    std::vector<std::pair<int, int>> ran; // (adder, index), written on this thread only
    std::promise<void> go;
    // Both adders wait on the shared future, so they start together once go is set.
    std::shared_future<void> started = go.get_future().share();
    std::atomic<int> finished_adders{0};

    std::vector<std::thread> adders;
    for (int adder = 0; adder < 2; ++adder) {
        adders.emplace_back([&, adder] {
            started.wait();
            for (int i = 0; i < per_thread; ++i) {
                m_screen->add_action(std::make_shared<CallbackAction>([&ran, adder, i] { ran.emplace_back(adder, i); }),
                                     static_cast<float>(i % 3) * 0.001f);
            }
            ++finished_adders;
        });
    }
    go.set_value();
    // Updates keep running while the adders add, so adds overlap updates.
    while (finished_adders.load() < 2) {
        m_screen->update(0.001f);
    }
    for (std::thread& adder : adders) {
        adder.join();
    }
    // The remaining actions have delays of at most 0.002 s, so a few more 0.001 s steps make them
    // due; the loop stops once all 4000 have run.
    for (int step = 0; step < 10 && ran.size() < 2u * per_thread; ++step) {
        m_screen->update(0.001f);
    }

    // ASSERT stops the test so the order checks never run over a partial list.
    ASSERT_EQ(ran.size(), 2u * per_thread);
    // Each adder's actions become due in its own order when they share a delay.
    for (int adder = 0; adder < 2; ++adder) {
        for (int remainder = 0; remainder < 3; ++remainder) {
            int last = -1;
            // Within one adder and one delay group, indices must rise in the order the actions
            // ran.
            for (const auto& [who, index] : ran) {
                if (who == adder && index % 3 == remainder) {
                    EXPECT_GT(index, last);
                    last = index;
                }
            }
        }
    }
}

TEST_F(Screen, NamedAnimationsAreStoredReplacedAndAdvancedInNameOrder)
{
    EXPECT_EQ(m_screen->find_animation("none"), nullptr);
    std::vector<std::string> order;
    auto make_noting = [&](const std::string& name) {
        // An instance of no animation, which finishes on its first update and so fires
        // m_on_finished at once.
        auto instance = std::make_shared<AnimationInstance>(nullptr);
        instance->m_is_playing = true;
        instance->m_on_finished = [&order, name] { order.push_back(name); };
        return instance;
    };
    const auto replaced = make_noting("old");
    m_screen->add_animation("ba", make_noting("ba"));
    m_screen->add_animation("b", replaced);
    m_screen->add_animation("a", make_noting("a"));
    const auto b = make_noting("b");
    // Replaces the instance stored under "b"; "old" never shows in order, so the replaced instance
    // is no longer advanced.
    m_screen->add_animation("b", b);
    EXPECT_EQ(m_screen->find_animation("b"), b);

    // An instance of no animation is at its end at once.
    m_screen->update(0.1f);
    // Name order, not add order: "a" < "b" < "ba", while they were added as ba, b, a.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "ba"}));
}

TEST_F(Screen, ActionsRunBeforeTheNamedAnimationsAdvance)
{
    const auto instance = marked_instance();
    m_screen->add_animation("walk", instance);
    m_screen->add_action(std::make_shared<PlayScreenAnimationAction>(m_screen.get(), "walk", "half"), 0.0f);
    m_screen->update(0.5f);
    EXPECT_TRUE(instance->m_is_playing);
    // A time of 0.5 means the same update's full 0.5 s step advanced the animation after the
    // action started it.
    EXPECT_FLOAT_EQ(instance->m_time, 0.5f);
}

TEST_F(Screen, PlayAnimationActionPlaysToTheMarkerOrToTheEnd)
{
    const auto instance = marked_instance();
    m_screen->add_animation("walk", instance);
    instance->m_time = 1.0f;

    // From time 1.0, playing to "half" sets the stop time to the marker's 2.0 and leaves the
    // current time as it was.
    PlayScreenAnimationAction(m_screen.get(), "walk", "half").execute();
    EXPECT_TRUE(instance->m_is_playing);
    EXPECT_FLOAT_EQ(instance->m_stop_time, 2.0f);
    EXPECT_FLOAT_EQ(instance->m_time, 1.0f);

    instance->m_is_playing = false;
    // An unknown marker plays to the end, shown by a stop time of -1.
    PlayScreenAnimationAction(m_screen.get(), "walk", "missing").execute();
    EXPECT_TRUE(instance->m_is_playing);
    EXPECT_FLOAT_EQ(instance->m_stop_time, -1.0f);

    // No animation of the name: nothing happens.
    PlayScreenAnimationAction(m_screen.get(), "run", "half").execute();
}

TEST_F(Screen, RestartHelpersLoopAfterARandomDelay)
{
    const auto instance = marked_instance();
    AnimationInstance* raw = instance.get();
    // A raw pointer is captured; capturing the shared_ptr would make the instance hold a reference
    // to itself.
    instance->m_on_finished = [screen = m_screen.get(), raw] {
        screen->restart_animation_after_random_delay(raw, 1.0f, 3.0f);
    };
    // Seeds, draws the value the restart helper will draw, then reseeds so the helper sees the
    // same sequence; r lies in [0, 1] in steps of 1/10000.
    kq::csrand(7);
    const float r = static_cast<float>(kq::crand() % 10001) / 10000.0f;
    kq::csrand(7);
    instance->m_time = 3.0f;
    instance->m_is_playing = true;
    // From 3.0, a 2.0 step passes the 4.0 end, so m_on_finished fires and restarts the instance at
    // time 0.
    instance->update(2.0f);
    EXPECT_TRUE(instance->m_is_playing);
    EXPECT_FLOAT_EQ(instance->m_time, 0.0f);
    // Delay = min + r * (max - min); for example r = 0.5 gives 1 + 0.5 * 2 = 2.0.
    EXPECT_FLOAT_EQ(instance->m_start_delay, 1.0f + r * 2.0f);

    // With a zero delay range it restarts at once at the marker's time, 2.0, and plays to the end.
    m_screen->restart_animation_at_marker_after_random_delay(raw, "half", 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(instance->m_time, 2.0f);
    EXPECT_FLOAT_EQ(instance->m_stop_time, -1.0f);
    EXPECT_FLOAT_EQ(instance->m_start_delay, 0.0f);
    EXPECT_TRUE(instance->m_is_playing);
}

TEST_F(Screen, InstancesOutlivingTheScreenLetGoOfIt)
{
    const auto instance = marked_instance();
    auto control = std::make_shared<kq::user_interface::BaseControl>("mover", &m_ui.m_context);
    m_screen->add_child(control);
    // Binds the control to the track named "move", which gives the instance the binding checked
    // below.
    instance->bind("move", control);
    instance->m_on_finished = [] {};
    m_screen->add_animation("walk", instance);
    ASSERT_FALSE(instance->m_bindings.empty());

    // The instance outlives the screen here; releasing the screen must empty the instance's
    // bindings and clear its finish callback.
    m_screen.reset();
    EXPECT_TRUE(instance->m_bindings.empty());
    EXPECT_FALSE(instance->m_on_finished);
}
