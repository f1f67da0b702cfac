/*
 * Checks how CursorAnimation maps a time in microseconds to a step. Each step lasts its jiffies,
 * in sixtieths of a second, and the sequence repeats.
 */
#include <gtest/gtest.h>

#include "kq/user_interface_pc/CursorAnimation.h"

using kq::user_interface_pc::CursorAnimation;

TEST(CursorAnimation, StepsFollowTheirJiffiesAndRepeat)
{
    CursorAnimation animation;
    // 1/60 s, then 2/60 s, then 3/60 s: a period of 0.1 s.
    animation.m_steps = {{0, 1}, {1, 2}, {0, 3}};
    struct StepCase
    {
        uint64_t microseconds;
        size_t step;
    };
    // 16,667 µs is just past the first step's 16,666.7 µs. 1,050,000 µs is ten whole periods plus
    // 50,000 µs, which falls at the start of the third step.
    const StepCase cases[] = {
        {0, 0},       {16000, 0},  {16667, 1},   {49999, 1},   {50000, 2},      {99999, 2},
        {100000, 0},  {116667, 1}, {1000000, 0}, {1050000, 2},
    };
    for (const StepCase& c : cases) {
        EXPECT_EQ(animation.step_at(c.microseconds), c.step) << c.microseconds;
    }
    // Even the largest time gives a valid step index.
    EXPECT_LT(animation.step_at(~uint64_t(0)), 3u);
    EXPECT_TRUE(animation.animated());

    CursorAnimation still;
    still.m_steps = {{0, 1}};
    // A single step is not animated and always gives step 0, and so does an animation with no
    // steps.
    EXPECT_FALSE(still.animated());
    EXPECT_EQ(still.step_at(123456789), 0u);
    EXPECT_EQ(CursorAnimation().step_at(5), 0u);
}
