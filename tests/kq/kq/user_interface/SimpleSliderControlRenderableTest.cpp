/*
 * Checks the slider's look: the track takes the control's size, the thumb moves with the value,
 * and its glow shows only when the slider is hovered; draw returns the first corner of each drawn
 * part.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ToolkitLooks.h"
#include "kq/user_interface/RectanglePrimitive.h"
#include "kq/user_interface/SimpleSliderControl.h"
#include "kq/user_interface/SimpleSliderControlRenderable.h"
#include "kq/user_interface/StretchRectanglePrimitive.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;

TEST_F(ToolkitLooks, TheSliderPlacesItsThumbAtTheValue)
{
    auto slider = std::make_shared<SimpleSliderControl>(&m_context);
    // The slider does not clip its children, and the thumb and glow corners in the cases lie above
    // the control's top edge.
    EXPECT_FALSE(slider->m_clip_children);
    const auto look = std::dynamic_pointer_cast<SimpleSliderControlRenderable>(slider->renderable());
    ASSERT_TRUE(look);
    EXPECT_EQ(look->render_pass(), 16u);
    slider->set_size(232, 30);
    slider->set_position(100, 100);
    m_context.root()->add_child(slider);
    // The track takes the control's size.
    EXPECT_EQ(look->track()->size().x, 232.0f);
    EXPECT_EQ(look->track()->size().y, 30.0f);
    EXPECT_FALSE(look->track()->primitive().vertices.empty());

    const Corner track{-0.5f, -0.5f, 186, 90};
    // The thumb's x is -1.5 + 207 * value: 102 at 0.5 and 205.5 at 1.
    const struct
    {
        float value;
        bool hovered;
        std::vector<Corner> drawn;
    } cases[] = {
        {0.0f, false, {track, {-1.5f, -2.5f, 190, 57}}},
        {0.5f, false, {track, {102.0f, -2.5f, 190, 57}}},
        {1.0f, true, {track, {205.5f, -2.5f, 190, 57}, {198.5f, -9.5f, 183, 167}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        slider->set_value(c.value);
        // (150, 110) lies inside the control, which spans (100, 100) to (332, 130).
        move_to(c.hovered ? 150 : 400, 110);
        // The glow's corner sits 7 pixels up and left of the thumb's: 205.5 - 7 = 198.5 and -2.5 -
        // 7 = -9.5.
        EXPECT_EQ(draw(*slider), c.drawn);
    }
    // The glow starts 7 pixels up and left of the control's corner.
    auto fresh = std::make_shared<SimpleSliderControlRenderable>(m_render_context);
    EXPECT_EQ(fresh->thumb_glow()->x(), -7.0f);
    EXPECT_EQ(fresh->thumb_glow()->y(), -7.0f);
}
