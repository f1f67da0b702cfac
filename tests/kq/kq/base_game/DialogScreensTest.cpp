/*
 * Exercises the dialog screens that are built from level-description layouts. Each test writes a
 * small layout into a fake file store, builds a dialog over it, pushes it through a recording
 * screens manager, and then clicks its buttons or feeds it messages. The fixture's helpers record
 * whether the answer sound has played and whether the dialog is still on the stack, so a callback
 * can note the moment it ran. Tests that push with finish set to false check that input is ignored
 * until push_finished. Loops finish each pop before they build the next dialog.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kq/Exception.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/BackShadeRenderable.h"
#include "kq/base_game/ClickDialogScreen.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/OkDialogScreen.h"
#include "kq/base_game/SelectionMaskResourceContext.h"
#include "kq/base_game/YesNoCancelDialogScreen.h"
#include "kq/base_game/YesNoDialogScreen.h"
#include "kq/kq/base_game/ScreenTestSupport.h"
#include "kq/kq/resource_manager/FakeResourceStreamManager.h"
#include "kq/kq/user_interface/GeneratedUserInterfaceData.h"
#include "kq/kq/user_interface/UserInterfaceTestSupport.h"
#include "kq/user_interface/UserInterfaceMaterial.h"
#include "kq/user_interface/UserInterfaceMessage.h"
#include "support/FakeSound2D.h"

using namespace kq::base_game;
using kq::resource_manager::ResourceID;
using kq::resource_manager::testing::FakeResourceStreamManager;
using kq::user_interface::BaseControl;
using kq::user_interface::UserInterfaceContext;
using kq::user_interface::UserInterfaceMessage;
using kq::user_interface::testing::FakeCursorSystem;
using kq::user_interface::testing::corners;
using kq::user_interface::testing::Corner;

namespace {

// Dialogs over layouts held in memory, the generated highlight animations and
// a recording answer sound, pushed onto a recording screens manager.
class DialogScreens : public kq::user_interface::testing::GeneratedUserInterfaceData
{
protected:
    DialogScreens()
    {
        // The layout, mask and sound contexts read from m_files, which put_layout fills. The
        // animation context reads from the generated data's streams, so highlight animations
        // resolve from there.
        auto& contexts = m_data.manager()->contexts();
        contexts["rt_level_desc"] = std::make_shared<LevelDescResourceContext>(m_files);
        contexts["rt_selection_mask"] = std::make_shared<SelectionMaskResourceContext>(m_files);
        contexts["rt_layered_animation"] =
            std::make_shared<AnimationResourceContext>(m_data.manager()->stream_manager());
        contexts["rt_sound_2d"] = std::make_shared<kq::test::FakeSoundContext>(m_files, m_sounds);
        // Every button click looks this sound up, and played() counts its play entries in
        // m_sounds.
        m_files->put("rt_sound_2d", "button_0.ogg", "tone");
    }

    // Items differ only by name and position, so any button or highlight role the dialogs give a
    // layer comes from its name alone.
    void put_layout(const std::string& name, const std::vector<std::string>& layers)
    {
        LevelDesc desc;
        desc.m_original_width = 320;
        desc.m_original_height = 200;
        // Layers go left to right in the given order, each a 20 by 20 box starting 30 units past
        // the previous one. Three layers therefore occupy x 0 to 20, 30 to 50 and 60 to 80 of a
        // 320 by 200 layout.
        int x = 0;
        for (const std::string& layer : layers) {
            LevelDescItem item;
            item.m_name = layer;
            item.m_bounds = {{x, 0}, {x + 20, 20}};
            item.m_texture_bounds = {{0, 0}, {20, 20}};
            item.m_opacity = 255.0f;
            item.m_texture_resource = ResourceID("rt_texture", kq::user_interface::ui_atlas_name, 0);
            desc.m_items.push_back(item);
            x += 30;
        }
        std::ostringstream out;
        // The layout is serialised through LevelDesc::save and stored under its name, so the
        // dialog loads it through the same context as any other level description.
        desc.save(out);
        m_files->put("rt_level_desc", name, out.str());
    }

    // With finish false the push stays in progress, which lets the input tests send messages
    // before the dialog is active. Calling push_finished later completes the push.
    void show(const std::shared_ptr<BaseScreenControl>& dialog, bool finish = true)
    {
        m_manager->push_screen(dialog, sat_fade, false);
        if (finish) {
            m_manager->push_finished();
        }
    }

    // Compares pointers, so only this very dialog counts.
    bool on_stack(const BaseScreenControl& dialog) const
    {
        for (const auto& entry : m_manager->screens()) {
            if (entry.screen.get() == &dialog) {
                return true;
            }
        }
        return false;
    }

    // What had happened when a callback ran.
    std::string moment(const BaseScreenControl& dialog, const std::string& what) const
    {
        // A callback that runs after the click sound, while the dialog is still pushed, yields
        // "result after sound". One that runs after the pop as well yields "result after sound
        // after pop".
        return what + (played() ? " after sound" : "") + (on_stack(dialog) ? "" : " after pop");
    }

    bool played() const
    {
        const std::vector<std::string> entries = m_sounds->entries();
        // Requires exactly one play entry, so a missing sound and a doubled one both read as
        // false.
        return std::count(entries.begin(), entries.end(), "button_0.ogg play") == 1;
    }

    // Searches only direct children, by name. Throwing on a miss makes a wrong name fail the test
    // rather than hand back a bad reference.
    static BaseControl& child(BaseControl& parent, const std::string& name)
    {
        for (const auto& c : parent.children()) {
            if (c->m_name == name) {
                return *c;
            }
        }
        throw std::runtime_error("no child " + name);
    }

    std::shared_ptr<FakeResourceStreamManager> m_files = std::make_shared<FakeResourceStreamManager>();
    std::shared_ptr<kq::test::SoundLog> m_sounds = std::make_shared<kq::test::SoundLog>();
    FakeCursorSystem m_cursors;
    // Takes the base class's render context and m_cursors, which is declared above it. The asker
    // and manager below take this member's address, so these members must keep this order.
    UserInterfaceContext m_context{m_render_context, m_cursors};
    kq::user_interface::testing::Log m_log;
    std::shared_ptr<kq::base_game::testing::RecordingScreen> m_asker =
        std::make_shared<kq::base_game::testing::RecordingScreen>("asker", &m_context, nullptr);
    // Tests call push_finished and pop_finished on it by hand to complete the transitions it
    // records.
    std::shared_ptr<kq::base_game::testing::RecordingScreensManager> m_manager =
        std::make_shared<kq::base_game::testing::RecordingScreensManager>(&m_context, m_asker, nullptr);
};

// Reports on_answer through m_seen, which must be set before any answer because it is called
// without a check.
class AnsweringDialog : public YesNoDialogScreen
{
public:
    using YesNoDialogScreen::YesNoDialogScreen;
    std::function<void(bool)> m_seen;

protected:
    void on_answer(bool yes) override { m_seen(yes); }
};

} // namespace

TEST_F(DialogScreens, AnswersComeAfterTheSoundAndBeforeThePop)
{
    // Both loops below share this layout: a picture named yes, buttons with -b and -n suffixes, a
    // -r layer and a cancel button.
    put_layout("question", {"title", "yes", "yes -b", "no -n", "no -r", "cancel -b"});
    const struct {
        const char* button;
        int result;
    } cases[] = {{"yes -b", 1}, {"no -n", 0}, {"cancel -b", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        m_sounds->clear();
        auto dialog = std::make_shared<YesNoCancelDialogScreen>(&m_context, "question", 320.0f, 200.0f);
        std::vector<std::string> seen;
        // 99 is no valid result, so a callback that never ran shows up as 99.
        int result = 99;
        dialog->m_on_result = [&](int value) {
            result = value;
            seen.push_back(moment(*dialog, "result"));
        };
        show(dialog);
        // The cast assumes the suffixed layers become button controls. The whole answer path runs
        // inside click, since every result is checked right after it.
        static_cast<kq::user_interface::BaseButtonControl&>(child(*dialog, c.button)).click();
        EXPECT_EQ(result, c.result);
        // A single entry proves the callback ran once, after the sound and before the pop.
        EXPECT_EQ(seen, (std::vector<std::string>{"result after sound"}));
        EXPECT_TRUE(played());
        EXPECT_FALSE(on_stack(*dialog));
        // Completes the pop, so no transition is pending when the next dialog is pushed.
        m_manager->pop_finished();
    }

    // The subclass shows that on_answer gets the same choice that m_on_result receives as 1 or 0.
    for (bool yes : {true, false}) {
        m_sounds->clear();
        auto dialog = std::make_shared<AnsweringDialog>(&m_context, "question", 320.0f, 200.0f);
        EXPECT_EQ(dialog->m_width, 320.0f);
        std::vector<std::string> seen;
        dialog->m_seen = [&](bool answer) {
            EXPECT_EQ(answer, yes);
            seen.push_back(moment(*dialog, "answer"));
        };
        dialog->m_on_result = [&](int value) {
            EXPECT_EQ(value, yes ? 1 : 0);
            seen.push_back(moment(*dialog, "result"));
        };
        show(dialog);
        static_cast<kq::user_interface::BaseButtonControl&>(child(*dialog, yes ? "yes -b" : "no -n")).click();
        // The order of the entries shows on_answer runs before m_on_result, and both still see the
        // dialog on the stack.
        EXPECT_EQ(seen, (std::vector<std::string>{"answer after sound", "result after sound"}));
        EXPECT_FALSE(on_stack(*dialog));
        m_manager->pop_finished();
    }
}

TEST_F(DialogScreens, DialogsWithoutACallbackStillCloseAndTheOkDialogPlaysItsSound)
{
    put_layout("notice", {"ok -n", "yes -b", "no -b"});
    auto ok = std::make_shared<OkDialogScreen>(&m_context, "notice", 320.0f, 200.0f);
    show(ok);
    static_cast<kq::user_interface::BaseButtonControl&>(child(*ok, "ok -n")).click();
    // ok -n alone closes the Ok dialog, and it plays the click sound just as the answer buttons
    // do.
    EXPECT_FALSE(on_stack(*ok));
    EXPECT_TRUE(played());
    m_manager->pop_finished();

    // No m_on_result is set, so the click must close the dialog without calling an empty callback.
    auto question = std::make_shared<YesNoDialogScreen>(&m_context, "notice", 320.0f, 200.0f);
    show(question);
    EXPECT_NO_THROW(static_cast<kq::user_interface::BaseButtonControl&>(child(*question, "no -b")).click());
    EXPECT_FALSE(on_stack(*question));
    m_manager->pop_finished();
}

TEST_F(DialogScreens, TheBButtonIsPreferredAndHighlightsFollowTheNames)
{
    // yes has both a -b and a -n button, and the layer yes -r sits beside them.
    put_layout("both", {"title", "yes", "yes -b", "yes -n", "yes -r", "ok -n"});
    auto dialog = std::make_shared<YesNoDialogScreen>(&m_context, "both", 320.0f, 200.0f);
    int result = -5;
    dialog->m_on_result = [&](int value) { result = value; };

    // Background first, then the layers in order.
    const auto& children = dialog->children();
    // One background comes first, then the six layers; the background takes the dialog's 320
    // width.
    ASSERT_EQ(children.size(), 7u);
    EXPECT_EQ(children[0]->m_name, "background");
    EXPECT_TRUE(std::dynamic_pointer_cast<BackShadeRenderable>(children[0]->renderable()));
    EXPECT_EQ(children[0]->m_width, 320.0f);

    auto& b = static_cast<MaskedControl&>(child(*dialog, "yes -b"));
    auto& n = static_cast<MaskedControl&>(child(*dialog, "yes -n"));
    // Of the two buttons for yes, only the -b one answers a click, while the -n one still reacts
    // to hover below.
    EXPECT_TRUE(b.m_click);
    EXPECT_FALSE(n.m_click);
    // Pictures take no input; buttons keep theirs.
    EXPECT_FALSE(child(*dialog, "title").m_enabled);
    EXPECT_FALSE(child(*dialog, "yes").m_enabled);
    EXPECT_TRUE(b.m_enabled);
    EXPECT_TRUE(n.m_enabled);

    auto& yes = static_cast<MaskedControl&>(child(*dialog, "yes"));
    auto& rollover = static_cast<MaskedControl&>(child(*dialog, "yes -r"));
    // Each of the two animated layers gets its own instance with 16 channels, while ok -n gets
    // none.
    ASSERT_TRUE(yes.m_animation);
    ASSERT_TRUE(rollover.m_animation);
    EXPECT_EQ(yes.m_animation->m_channels, 16);
    EXPECT_NE(yes.m_animation->m_animation, rollover.m_animation->m_animation);
    EXPECT_FALSE(static_cast<MaskedControl&>(child(*dialog, "ok -n")).m_animation);

    // Entering the -b button plays the yes picture's animation forward. Leaving reverses that same
    // instance instead of stopping it. The -n button drives the -r layer the same way.
    b.m_enter();
    EXPECT_TRUE(yes.m_animation->m_is_playing);
    EXPECT_FALSE(yes.m_animation->m_is_reversed);
    b.m_leave();
    EXPECT_TRUE(yes.m_animation->m_is_reversed);
    n.m_enter();
    EXPECT_TRUE(rollover.m_animation->m_is_playing);
    EXPECT_FALSE(rollover.m_animation->m_is_reversed);

    // The hover calls above ran before the push. The click after it still answers yes, 1.
    show(dialog);
    b.click();
    EXPECT_EQ(result, 1);
}

TEST_F(DialogScreens, EscapeCancelsOnlyWhileTheDialogTakesInput)
{
    put_layout("quit", {"yes -b", "no -b", "cancel -b"});
    auto dialog = std::make_shared<YesNoCancelDialogScreen>(&m_context, "quit", 320.0f, 200.0f);
    std::vector<int> results;
    dialog->m_on_result = [&](int value) { results.push_back(value); };
    // Left mid-push, so the first message arrives before the dialog takes input.
    show(dialog, false);
    // The message is ignored: it gives no result and not even the click sound.
    dialog->on_command_message(UserInterfaceMessage(21));
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(m_sounds->entries().empty());
    m_manager->push_finished();
    // Code 20 changes nothing.
    dialog->on_command_message(UserInterfaceMessage(20));
    EXPECT_TRUE(results.empty());
    // Once the dialog is active, code 21 answers -1, the same result as the cancel button, and
    // pops the dialog.
    dialog->on_command_message(UserInterfaceMessage(21));
    EXPECT_EQ(results, std::vector<int>{-1});
    EXPECT_FALSE(on_stack(*dialog));
}

TEST_F(DialogScreens, AClickDialogIgnoresInputUntilActiveThenClosesSilently)
{
    put_layout("record", {"title", "time"});
    auto dialog = std::make_shared<ClickDialogScreen>(&m_context, "record", 320.0f, 200.0f);
    // The click dialog keeps its layers in a LayeredControls set that can be searched by name.
    ASSERT_TRUE(dialog->layered_controls());
    EXPECT_TRUE(dialog->layered_controls()->find("time"));
    // Its layers keep their input: only the buttons' dialogs turn pictures off.
    EXPECT_TRUE(child(*dialog, "title").m_enabled);
    int clicks = 0;
    dialog->m_on_click = [&] { ++clicks; };
    show(dialog, false);
    // A kind 1 message sent before the push finishes neither counts nor closes the dialog.
    dialog->on_cursor_message(UserInterfaceMessage(1, 5, 5), 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(on_stack(*dialog));
    m_manager->push_finished();
    // A kind 0 message does not count, even at a point inside the dialog.
    dialog->on_cursor_message(UserInterfaceMessage(0, 5, 5), 0);
    EXPECT_EQ(clicks, 0);
    // A release outside its rectangle counts too.
    dialog->on_cursor_message(UserInterfaceMessage(1, 900, 900), 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(on_stack(*dialog));
    // One click gives one pop and, unlike the button dialogs, no sound entry at all.
    EXPECT_TRUE(m_sounds->entries().empty());
}

TEST_F(DialogScreens, AMissingLayoutRaisesTheEngineException)
{
    // The lookup failure surfaces from the constructor itself, so no dialog object exists
    // afterwards.
    EXPECT_THROW(OkDialogScreen(&m_context, "nowhere", 320.0f, 200.0f), kq::Exception);
}

// The back shade is the fixed patch at (238, 53), stretched like the black rectangle.
TEST_F(DialogScreens, TheBackShadeStretchesItsPatch)
{
    BaseControl shade("background", &m_context);
    // The control is 100 by 50, so the last vertex lands half a unit inside that size.
    shade.set_size(100, 50);
    const auto renderable = std::make_shared<BackShadeRenderable>(m_render_context);
    shade.set_renderable(renderable);
    const std::vector<Corner> vertices = corners(renderable->primitive());
    ASSERT_EQ(vertices.size(), 16u);
    // Positions sit on half-unit offsets: the first corner is at -0.5, the last at 100 - 0.5 =
    // 99.5 and 50 - 0.5 = 49.5. Texture coordinates run from (238, 53) to (242, 57).
    EXPECT_EQ(vertices[0], (Corner{-0.5f, -0.5f, 238, 53}));
    EXPECT_EQ(vertices[15], (Corner{99.5f, 49.5f, 242, 57}));
    // Cloning the control carries the renderable's type over to the copy.
    EXPECT_TRUE(std::dynamic_pointer_cast<BackShadeRenderable>(shade.make_clone()->renderable()));
}

// The generated dialog layouts build through the real dialogs, with the
// generated click sound.
TEST_F(DialogScreens, TheGeneratedDialogLayoutsWork)
{
    // Re-points the layout, mask and sound contexts from m_files to the generated data's streams,
    // so the dialog_* layouts and their click sound are found there.
    const auto& streams = m_data.manager()->stream_manager();
    auto& contexts = m_data.manager()->contexts();
    contexts["rt_level_desc"] = std::make_shared<LevelDescResourceContext>(streams);
    contexts["rt_selection_mask"] = std::make_shared<SelectionMaskResourceContext>(streams);
    contexts["rt_sound_2d"] = std::make_shared<kq::test::FakeSoundContext>(streams, m_sounds);

    auto three_way = std::make_shared<YesNoCancelDialogScreen>(&m_context, "dialog_yes_no_cancel", 320.0f, 200.0f);
    // In the generated layouts too, the frame picture is disabled, yes gets a hover animation and
    // cancel -b gets none.
    EXPECT_FALSE(child(*three_way, "frame").m_enabled);
    EXPECT_TRUE(static_cast<MaskedControl&>(child(*three_way, "yes")).m_animation);
    EXPECT_FALSE(static_cast<MaskedControl&>(child(*three_way, "cancel -b")).m_animation);
    auto two_way = std::make_shared<YesNoDialogScreen>(&m_context, "dialog_yes_no", 320.0f, 200.0f);
    EXPECT_TRUE(static_cast<MaskedControl&>(child(*two_way, "no -r")).m_animation);
    auto click = std::make_shared<ClickDialogScreen>(&m_context, "dialog_click", 320.0f, 200.0f);
    // The click layout holds a single layer.
    EXPECT_EQ(click->layered_controls()->items().size(), 1u);

    auto ok = std::make_shared<OkDialogScreen>(&m_context, "dialog_ok", 320.0f, 200.0f);
    show(ok);
    static_cast<kq::user_interface::BaseButtonControl&>(child(*ok, "ok -n")).click();
    EXPECT_TRUE(played());
    EXPECT_FALSE(on_stack(*ok));
}
