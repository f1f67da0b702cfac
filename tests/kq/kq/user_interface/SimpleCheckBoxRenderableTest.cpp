/*
 * Checks the looks of check boxes and sliders, whose renderables are drawn in parts, coloured and
 * cloned. The draw helper returns the first corner of each part it draws, so each case lists which
 * parts show and where. Hover is set by moving the cursor with move_to before drawing, after the
 * control has been added under the context's root.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ToolkitLooks.h"
#include "kq/Exception.h"
#include "kq/render_system/MaterialInstance.h"
#include "kq/user_interface/CheckboxControl.h"
#include "kq/user_interface/RectanglePrimitive.h"
#include "kq/user_interface/SimpleCheckBoxRenderable.h"
#include "kq/user_interface/SimpleSliderControl.h"
#include "kq/user_interface/SimpleSliderControlRenderable.h"
#include "kq/user_interface/StretchRectanglePrimitive.h"

using namespace kq::user_interface;
using namespace kq::user_interface::testing;

namespace {

// First corners, in atlas pixels, of the parts a check box can draw; the cases compare these with
// the draw helper's output.
const Corner frame{-0.5f, -0.5f, 181, 0};
const Corner hovered_frame{-0.5f, -0.5f, 181, 117};
const Corner mark{10.5f, 9.5f, 190, 57};
const Corner mark_glow{3.5f, 2.5f, 183, 167};

} // namespace

TEST_F(ToolkitLooks, TheCheckBoxDrawsItsFrameMarkAndGlowByState)
{
    auto box = std::make_shared<CheckboxControl>(&m_context);
    EXPECT_EQ(box->m_name, "");
    const auto look = std::dynamic_pointer_cast<SimpleCheckBoxRenderable>(box->renderable());
    ASSERT_TRUE(look);
    // Pass 16, the same pass the slider's look and the image set report.
    EXPECT_EQ(look->render_pass(), 16u);
    box->set_size(50, 50);
    box->set_position(100, 100);
    // The control spans (100, 100) to (150, 150), so a cursor at (120, 120) hovers it and one at
    // (400, 120) does not.
    m_context.root()->add_child(box);

    const struct
    {
        bool checked;
        bool hovered;
        std::vector<Corner> drawn;
    } cases[] = {
        {false, false, {frame}},
        {false, true, {frame, hovered_frame}},
        {true, false, {frame, mark}},
        {true, true, {frame, mark, mark_glow}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.checked) + " " + std::to_string(c.hovered));
        // The flag is inverted: 0 means checked.
        box->m_unchecked = c.checked ? 0 : 1;
        move_to(c.hovered ? 120 : 400, 120);
        ASSERT_EQ(box->hovered(), c.hovered);
        // The frame always draws. Hover adds the hovered frame, checking adds the mark, and the
        // glow shows only when the box is both checked and hovered.
        EXPECT_EQ(draw(*box), c.drawn);
    }

    // The look stays 50 x 50 whatever the control's size.
    box->set_size(200, 120);
    // Corner 2 of the frame lies at 50 - 0.5 = 49.5 on both axes and reaches atlas pixels 181 + 50
    // = 231 and 0 + 50 = 50.
    EXPECT_EQ(corners(look->part(SimpleCheckBoxRenderable::p_frame)->primitive())[2],
              (Corner{49.5f, 49.5f, 231, 50}));
}

TEST_F(ToolkitLooks, EveryPrimitiveTakesTheControlsColours)
{
    auto box = std::make_shared<CheckboxControl>(&m_context);
    auto slider = std::make_shared<SimpleSliderControl>(&m_context);
    const BaseControl::Color color(0.5f, 0.25f, 1.0f, 0.75f);
    const BaseControl::Color additive(0.1f, 0.2f, 0.3f, 0.0f);
    for (const std::shared_ptr<BaseControl>& control : {std::shared_ptr<BaseControl>(box),
                                                       std::shared_ptr<BaseControl>(slider)}) {
        control->m_color = color;
        control->m_additive_color = additive;
        m_context.root()->add_child(control);
    }
    const auto box_look = std::dynamic_pointer_cast<SimpleCheckBoxRenderable>(box->renderable());
    std::vector<std::shared_ptr<kq::render_system::MaterialInstance>> instances;
    // Casting 0 to 3 to Part treats the check box's look as four parts.
    for (int part = 0; part < 4; ++part) {
        instances.push_back(box_look->part(SimpleCheckBoxRenderable::Part(part))->material_instance());
    }
    const auto slider_look = std::dynamic_pointer_cast<SimpleSliderControlRenderable>(slider->renderable());
    instances.push_back(slider_look->track()->material_instance());
    instances.push_back(slider_look->thumb()->material_instance());
    instances.push_back(slider_look->thumb_glow()->material_instance());
    for (const auto& instance : instances) {
        // Compared through rgba, the colour and additive colour of every instance equal the
        // control's.
        EXPECT_EQ(rgba(instance->context->color), rgba(color));
        EXPECT_EQ(rgba(instance->context->additive_color), rgba(additive));
    }
    // Each primitive has a material context of its own.
    EXPECT_NE(instances[0]->context, instances[1]->context);
}

// Their looks cannot be copied, so neither can the controls.
TEST_F(ToolkitLooks, CheckBoxesAndSlidersCannotBeCloned)
{
    const std::pair<std::shared_ptr<BaseControl>, const char*> cases[] = {
        {std::make_shared<CheckboxControl>(&m_context), "BaseCheckBoxControlRenderable::on_clone"},
        {std::make_shared<SimpleSliderControl>(&m_context), "BaseSliderControlRenderable::on_clone"},
    };
    for (const auto& [control, text] : cases) {
        try {
            control->make_clone();
            // Reached only if make_clone returns instead of throwing.
            ADD_FAILURE() << text;
        } catch (const kq::Exception& e) {
            // The message must name the on_clone of the look's base renderable class.
            EXPECT_NE(e.message().format().find(text), std::string::npos) << e.message().format();
        }
    }
}
