/*
 * Tests AnimatedControl, a control holding an optional AnimationInstance in m_animation.
 * update_tree and update advance that instance, and its bindings pose the control. A completion
 * callback may reset the instance during an update, and make_clone copies the instance without
 * bindings or completion. moving_instance moves x from 0 to 20 over 2 s, so 0.5 s gives x 5.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AnimationFixtures.h"
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"

using kq::base_game::AnimatedControl;
using kq::base_game::Animation;
using kq::base_game::AnimationInstance;
using kq::base_game::testing::make_track;
using kq::base_game::testing::translation;

namespace {

// Track "move": x from 0 to 20 over 2 s.
std::shared_ptr<AnimationInstance> moving_instance()
{
    auto animation = std::make_shared<Animation>();
    auto track = make_track("move", 2.0f);
    track->m_transformation.add_key(translation(0, 0), 0.0f);
    track->m_transformation.add_key(translation(20, 0), 2.0f);
    animation->m_tracks = {track};
    return std::make_shared<AnimationInstance>(animation);
}

} // namespace

TEST(AnimatedControl, AdvancesItsOwnInstanceInTheTreeUpdate)
{
    auto control = std::make_shared<AnimatedControl>("button", nullptr);
    // A new control has no instance, and update_tree must cope with none.
    EXPECT_FALSE(control->m_animation);
    EXPECT_EQ(control->type_id(), AnimatedControl::static_type_id());
    // The control's type id is its own, not the base button's.
    EXPECT_NE(AnimatedControl::static_type_id(), kq::user_interface::BaseButtonControl::static_type_id());
    control->update_tree(0.5f); // nothing to advance

    control->m_animation = moving_instance();
    // Bound by track name to the control itself, so playing poses its local transform: 0.5 s of a
    // 2 s move from 0 to 20 puts e41 at 5.
    control->m_animation->bind("move", control);
    control->m_animation->play();
    control->update_tree(0.5f);
    EXPECT_EQ(control->m_animation->m_time, 0.5f);
    EXPECT_EQ(control->local_transform().e41, 5.0f);
}

// The completion function may drop the instance that is calling it.
TEST(AnimatedControl, CompletionMayDropTheControlsInstance)
{
    auto control = std::make_shared<AnimatedControl>("button", nullptr);
    control->m_animation = moving_instance();
    control->m_animation->play();
    // The callback runs inside update(5.0f), past the 2 s end, and resets the very instance
    // calling it.
    control->m_animation->m_on_finished = [&control] { control->m_animation.reset(); };
    control->update(5.0f);
    EXPECT_FALSE(control->m_animation);
}

// A clone plays on from the same time with a copy of the instance, bound to
// nothing; the button's callbacks come along.
TEST(AnimatedControl, CloneCopiesTheInstanceWithoutItsBindings)
{
    auto control = std::make_shared<AnimatedControl>("button", nullptr);
    int clicks = 0;
    control->m_click = [&clicks] { ++clicks; };
    control->m_animation = moving_instance();
    control->m_animation->bind("move", control);
    control->m_animation->m_on_finished = [] {};
    control->m_animation->play();
    control->update(0.5f);

    const auto clone = std::dynamic_pointer_cast<AnimatedControl>(control->make_clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->m_name, "button");
    ASSERT_TRUE(clone->m_animation);
    EXPECT_NE(clone->m_animation, control->m_animation);
    // The clone's instance is a new object, yet it shares the same Animation.
    EXPECT_EQ(clone->m_animation->m_animation, control->m_animation->m_animation);
    EXPECT_EQ(clone->m_animation->m_time, 0.5f);
    EXPECT_TRUE(clone->m_animation->m_is_playing);
    EXPECT_TRUE(clone->m_animation->m_bindings.empty());
    EXPECT_FALSE(clone->m_animation->m_on_finished);
    clone->click();
    EXPECT_EQ(clicks, 1);

    // The clone advances to 1 s, but, bound to nothing, keeps the x of 5 it was copied with; the
    // original stays at 0.5 s.
    clone->update(0.5f);
    EXPECT_EQ(clone->m_animation->m_time, 1.0f);
    EXPECT_EQ(clone->local_transform().e41, 5.0f); // posed by nothing
    EXPECT_EQ(control->m_animation->m_time, 0.5f);

    // With no instance on the original, the clone has none either.
    control->m_animation.reset();
    EXPECT_FALSE(std::dynamic_pointer_cast<AnimatedControl>(control->make_clone())->m_animation);
}
