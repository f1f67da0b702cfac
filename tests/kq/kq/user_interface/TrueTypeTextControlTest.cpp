/*
 * Tests a text label control that asks a font provider for a face and its texture and owns a
 * renderable. At draw time that renderable turns the label's current text and alignment into one
 * quad per character, while the label's world colours go to the renderable's material. The fixture
 * records font requests and device calls, and it draws a control's renderable and returns each
 * quad's left edge. The cases cover construction, later edits, a font change, cloning and a
 * renderable attached to a plain control.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TrueTypeTextFixture.h"
#include "UserInterfaceTestSupport.h"
#include "kq/user_interface/TrueTypeFontRenderable.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "kq/user_interface/UserInterfaceContext.h"

using kq::image::Color4;
using kq::user_interface::BaseControl;
using kq::user_interface::TrueTypeFontRenderable;
using kq::user_interface::TrueTypeTextControl;

namespace {

class TrueTypeTextControlTest : public kq::user_interface::testing::TrueTypeTextFixture
{
protected:
    void TearDown() override
    {
        // The UI context, built over the fixture's shared render context, is released before the
        // base fixture's own teardown runs.
        m_context.reset();
        TrueTypeTextFixture::TearDown();
    }

    std::shared_ptr<TrueTypeTextControl> label(uint32_t style = 2)
    {
        // The 200 by 50 size is the box that the alignment places the text in.
        auto control = std::make_shared<TrueTypeTextControl>(m_context.get(), "label", "courier", 18, style);
        control->set_size(200, 50);
        return control;
    }

    static TrueTypeFontRenderable& renderable_of(const BaseControl& control)
    {
        return dynamic_cast<TrueTypeFontRenderable&>(*control.renderable());
    }

    // Draws the control's renderable and returns the quads' left edges.
    std::vector<float> draw(const BaseControl& control)
    {
        auto parameters = this->parameters();
        TrueTypeFontRenderable& renderable = renderable_of(control);
        renderable.render(parameters);
        return quad_lefts(*renderable.primitive());
    }

    kq::user_interface::testing::FakeCursorSystem m_cursors;
    // Declared after m_cursors because members initialise in declaration order and the context is
    // built from the cursor system.
    std::unique_ptr<kq::user_interface::UserInterfaceContext> m_context =
        std::make_unique<kq::user_interface::UserInterfaceContext>(m_shared_render_context, m_cursors);
};

} // namespace

TEST_F(TrueTypeTextControlTest, ALabelDrawsItsTextWithItsFont)
{
    const auto control = label();
    EXPECT_EQ(control->m_name, "label");
    EXPECT_EQ(control->type_id(), TrueTypeTextControl::static_type_id());
    EXPECT_TRUE(control->text.empty());
    EXPECT_EQ(control->alignment, 9u);
    EXPECT_EQ(control->font, m_fonts->m_font);
    EXPECT_EQ(m_fonts->m_requests,
              (std::vector<std::string>{"courier 18 2", "texture courier 18 2 0", "courier 18 2"}));
    EXPECT_EQ(control->renderable()->owner(), control.get());
    EXPECT_EQ(renderable_of(*control).type_id(), TrueTypeFontRenderable::static_type_id());
    EXPECT_EQ(renderable_of(*control).render_pass(), 16u);

    // Empty text yields no quads.
    EXPECT_TRUE(draw(*control).empty());
    // Text and alignment written by the owner show at the next draw.
    control->text = L"ab";
    EXPECT_EQ(draw(*control), (std::vector<float>{0, 8}));
    EXPECT_EQ(renderable_of(*control).primitive()->text_vertices().vertices[2].y, 20.0f);
    control->alignment = 0x24; // right, bottom
    // Right alignment puts each left edge at the box width minus that quad's distance from the
    // right end, rounded up.
    EXPECT_EQ(draw(*control), (std::vector<float>{std::ceil(200 - 17.7f), std::ceil(200 - 10.2f)}));
    // The same vertex sits at 50, the box height, where the default top alignment put it at 20.
    EXPECT_EQ(renderable_of(*control).primitive()->text_vertices().vertices[2].y, 50.0f);
}

// The colours reach the text through the material; the vertices stay white.
TEST_F(TrueTypeTextControlTest, ColoursGoToTheMaterial)
{
    const auto control = label();
    control->m_color = Color4<float>(0, 0, 0, 0.5f);
    control->m_additive_color = Color4<float>(0.25f, 0, 0, 0);
    control->update_world_colors();
    const auto& material = *renderable_of(*control).primitive()->material_instance()->context;
    EXPECT_EQ(material.color.a, 0.5f);
    EXPECT_EQ(material.color.r, 0.0f);
    EXPECT_EQ(material.additive_color.r, 0.25f);
    control->text = L"a";
    draw(*control);
    // Colour comes only from the material, so the vertex stays full white.
    EXPECT_EQ(renderable_of(*control).primitive()->text_vertices().vertices[0].color, 0xFFFFFFFFu);
}

// set_font always takes the bold face; text, alignment and colours stay.
TEST_F(TrueTypeTextControlTest, SetFontTakesTheBoldFace)
{
    const auto control = label(1);
    control->text = L"ab";
    control->alignment = 0x12;
    control->m_color = Color4<float>(0, 0, 0, 1);
    control->update_world_colors();
    const auto before = control->renderable();
    m_fonts->m_requests.clear();

    control->set_font("book antiqua", 20);
    // The style 1 given at construction is replaced by 2 in every request.
    EXPECT_EQ(m_fonts->m_requests, (std::vector<std::string>{"book antiqua 20 2", "texture book antiqua 20 2 0",
                                                             "book antiqua 20 2"}));
    EXPECT_NE(control->renderable(), before);
    // The replaced renderable is detached from the control.
    EXPECT_EQ(before->owner(), nullptr);
    EXPECT_EQ(control->renderable()->owner(), control.get());
    EXPECT_EQ(control->text, L"ab");
    EXPECT_EQ(control->alignment, 0x12u);
    // The world colour set before set_font already shows on the new renderable's material.
    EXPECT_EQ(renderable_of(*control).primitive()->material_instance()->context->color.r, 0.0f);
    EXPECT_EQ(draw(*control).size(), 2u);
}

TEST_F(TrueTypeTextControlTest, ClonesDrawTheSameTextWithTheirOwnColours)
{
    auto parent = std::make_shared<BaseControl>("row", m_context.get());
    const auto control = label();
    control->text = L"ba";
    control->alignment = 0x12;
    parent->add_child(control);

    // A cloned tree keeps a working label.
    const auto copy = std::dynamic_pointer_cast<TrueTypeTextControl>(parent->make_clone()->children().at(0));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text, L"ba");
    EXPECT_EQ(copy->alignment, 0x12u);
    EXPECT_EQ(copy->font, control->font);
    EXPECT_NE(copy->renderable(), control->renderable());
    // The copy shares the font but draws through its own renderable, giving the same left edges.
    EXPECT_EQ(draw(*copy), draw(*control));

    copy->m_color = Color4<float>(1, 0, 0, 1);
    copy->update_world_colors();
    EXPECT_EQ(renderable_of(*control).primitive()->material_instance()->context->color.g, 1.0f);
    // Recolouring the copy leaves the original's green at 1.
    EXPECT_EQ(renderable_of(*copy).primitive()->material_instance()->context->color.g, 0.0f);

    // The renderable's own copy, given the same owner, draws the same quads.
    const auto renderable_copy = std::dynamic_pointer_cast<TrueTypeFontRenderable>(renderable_of(*control).on_clone());
    ASSERT_TRUE(renderable_copy);
    // on_clone returns a renderable with no owner; it is attached to the label by hand below.
    EXPECT_EQ(renderable_copy->owner(), nullptr);
    EXPECT_EQ(renderable_copy->primitive()->font(), renderable_of(*control).primitive()->font());
    renderable_copy->set_owner(control.get());
    auto parameters = this->parameters();
    renderable_copy->render(parameters);
    EXPECT_EQ(quad_lefts(*renderable_copy->primitive()), draw(*control));
    // Detached again, the copy keeps no pointer to the control.
    renderable_copy->set_owner(nullptr);
}

// On a control that is not a label there is no text to draw.
TEST_F(TrueTypeTextControlTest, RenderableOfAnotherControlDrawsNothing)
{
    auto plain = std::make_shared<BaseControl>("plain", m_context.get());
    plain->set_renderable(std::make_shared<TrueTypeFontRenderable>(m_shared_render_context, "courier", 18, 2));
    // Clearing the log leaves only the calls made by this render.
    m_device.clear_calls();
    auto parameters = this->parameters();
    plain->renderable()->render(parameters);
    // The owner is not a label, so no draw call is made at all.
    EXPECT_TRUE(m_device.calls_starting_with("draw").empty());
}
