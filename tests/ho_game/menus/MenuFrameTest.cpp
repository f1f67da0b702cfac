/*
 * Tests MenuFrame's static helpers that turn a layout into a working menu. Marks in layer names
 * choose the buttons and their rollover layers, and a click plays its sound before its action.
 * Sub-screens fade in over their opener, deferred steps wait until the opener is back on top, and
 * decoration animations restart after seeded random pauses. The fixture registers resource
 * contexts over an in-memory FakeResourceStreamManager and takes rollover animations from the
 * generated data unless use_own_animations points them at m_files. build lays out named 20 x 20
 * layers 30 pixels apart, so point_and_click can hit any layer by its index through a
 * RecordingScreen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ho_game/menus/MenuFrame.h"
#include "kq/CRandom.h"
#include "kq/Exception.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/SelectionMaskResourceContext.h"
#include "kq/kq/base_game/ScreenTestSupport.h"
#include "kq/kq/resource_manager/FakeResourceStreamManager.h"
#include "kq/kq/user_interface/GeneratedUserInterfaceData.h"
#include "kq/user_interface/UserInterfaceMaterial.h"
#include "kq/user_interface/UserInterfaceMessage.h"
#include "support/FakeSound2D.h"

using kq::base_game::Animation;
using kq::base_game::AnimationInstance;
using kq::base_game::HierarchyAnimationTrack;
using kq::base_game::LayeredControls;
using kq::base_game::LevelDesc;
using kq::base_game::LevelDescItem;
using kq::base_game::MaskedControl;
using kq::base_game::testing::RecordingScreen;
using kq::base_game::testing::RecordingScreensManager;
using kq::ho_game::MenuFrame;
using kq::resource_manager::ResourceID;
using kq::resource_manager::testing::FakeResourceStreamManager;
using kq::user_interface::UserInterfaceMessage;

namespace {

// Screens over layouts held in memory, with the generated rollover
// animations (or code-built ones) and a recording click sound.
class MenuFrameTest : public kq::user_interface::testing::GeneratedUserInterfaceData
{
protected:
    MenuFrameTest()
    {
        auto& contexts = m_data.manager()->contexts();
        contexts["rt_level_desc"] = std::make_shared<kq::base_game::LevelDescResourceContext>(m_files);
        contexts["rt_selection_mask"] = std::make_shared<kq::base_game::SelectionMaskResourceContext>(m_files);
        use_generated_animations();
        contexts["rt_sound_2d"] = std::make_shared<kq::test::FakeSoundContext>(m_files, m_sounds);
        // button_0.ogg exists in m_files so a click's sound can load; the sub-screen test counts
        // its "button_0.ogg play" entries in m_sounds.
        m_files->put("rt_sound_2d", "button_0.ogg", "tone");
    }

    void use_generated_animations()
    {
        m_data.manager()->contexts()["rt_layered_animation"] =
            std::make_shared<kq::base_game::AnimationResourceContext>(m_data.manager()->stream_manager());
    }

    // Nothing is put in m_files unless a test does it, so after this call the generated rollover
    // animation can no longer be found.
    void use_own_animations()
    {
        m_data.manager()->contexts()["rt_layered_animation"] =
            std::make_shared<kq::base_game::AnimationResourceContext>(m_files);
    }

    void put_animation(const std::string& name, Animation& animation)
    {
        // The animation is serialised in binary and stored under its name, for the animation
        // context to find once use_own_animations is in effect.
        std::ostringstream out(std::ios::binary);
        animation.save(out);
        m_files->put("rt_layered_animation", name, out.str());
    }

    // Layers of 20 x 20 side by side, 30 pixels apart, in the given order.
    std::shared_ptr<LayeredControls> build(const std::shared_ptr<RecordingScreen>& screen,
                                           const std::vector<std::string>& layers)
    {
        // At the layout's own size of 1024 x 768, layer i spans x from 30*i to 30*i + 20; for
        // example, the third layer spans 60 to 80.
        LevelDesc desc;
        desc.m_original_width = 1024;
        desc.m_original_height = 768;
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
        return std::make_shared<LayeredControls>(&m_context, screen, desc);
    }

    std::shared_ptr<RecordingScreen> screen(const std::string& name)
    {
        return std::make_shared<RecordingScreen>(name, &m_context, &m_log);
    }

    std::vector<std::string> sounds() const { return m_sounds->entries(); }

    std::shared_ptr<FakeResourceStreamManager> m_files = std::make_shared<FakeResourceStreamManager>();
    std::shared_ptr<kq::test::SoundLog> m_sounds = std::make_shared<kq::test::SoundLog>();
    kq::user_interface::testing::FakeCursorSystem m_cursors;
    kq::user_interface::UserInterfaceContext m_context{m_render_context, m_cursors};
    kq::user_interface::testing::Log m_log;
};

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        // Names are joined with ", " and no leading separator; an empty list gives "".
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

// Sends a move, a press and a release to the middle of the layout's layer
// of that index through the screen.
void point_and_click(RecordingScreen& screen, size_t index)
{
    // The centre of the layer's 20-pixel square: index 2 gives x = 2*30 + 10 = 70, with y 10.
    const int x = int(index) * 30 + 10;
    for (const int type : {kq::user_interface::uim_cursor_move, kq::user_interface::uim_left_button_down,
                           kq::user_interface::uim_left_button_up}) {
        screen.route_cursor_message(UserInterfaceMessage(type, x, 10), kq::user_interface::cs_inside);
    }
}

} // namespace

TEST_F(MenuFrameTest, MarksDecideInputRolloversAndHighlights)
{
    // "f -b -n" carries both marks: the highlight "f" and the rollover of
    // the stem before "-n", "f -b -r", which is a "-b" button itself once
    // that mark is in use (marks count anywhere in a name). "g-n h -n" has
    // its rollover only where the cut is at the first " -n" (the help file's).
    const std::vector<std::string> layers = {"a -n",    "a -r", "b -n",    "c -b",     "c",
                                             "d -b",    "e -n -b", "e -r", "f -b -n",  "f",
                                             "f -b -r", "menu",    "g-n h -n", "g-n h -r"};
    // rollovers lists the layers that get a rollover animation. input lists the layers still
    // hovered and clicked when input_off drops input from the rest; with input kept, every layer
    // answers.
    const struct {
        MenuFrame::Marks marks;
        bool input_off;
        const char* input;
        const char* rollovers;
    } cases[] = {
        {MenuFrame::marks_n, true, "a -n, b -n, e -n -b, f -b -n, g-n h -n, g-n h -r", "a -r, e -r, f -b -r"},
        {MenuFrame::marks_n, false, "every layer", "a -r, e -r, f -b -r"},
        {MenuFrame::marks_b_and_n, true, "a -n, b -n, c -b, d -b, e -n -b, f -b -n, f -b -r, g-n h -n, g-n h -r",
         "a -r, c, e -r, f, f -b -r"},
        {MenuFrame::marks_b_and_n, false, "every layer", "a -r, c, e -r, f, f -b -r"},
        {MenuFrame::marks_n_spaced, true, "a -n, b -n, e -n -b, f -b -n, g-n h -n, g-n h -r",
         "a -r, e -r, f -b -r, g-n h -r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.marks == MenuFrame::marks_n          ? "-n"
                                 : c.marks == MenuFrame::marks_n_spaced ? "-n, spaced cut"
                                                                        : "-b and -n")
                     + (c.input_off ? ", input off" : ", input kept"));
        const auto menu = screen("menu screen");
        const auto layout = build(menu, layers);
        MenuFrame::wire_menu_buttons(*layout, c.marks, c.input_off);

        std::vector<std::string> with_rollover;
        for (const auto& layer : layout->items()) {
            // Every rollover gets an animation with 16 channels that is stopped until its button
            // is entered.
            if (layer->m_animation) {
                with_rollover.push_back(layer->m_name);
                EXPECT_EQ(layer->m_animation->m_channels, 16);
                EXPECT_FALSE(layer->m_animation->m_is_playing);
            }
        }
        EXPECT_EQ(joined(with_rollover), c.rollovers);
        // A button without its rollover layer has no enter or leave callback.
        EXPECT_FALSE(layout->find("b -n")->m_enter);
        EXPECT_FALSE(layout->find("d -b")->m_leave);
        // A double-marked button drives both of its layers.
        layout->find("f -b -n")->m_enter();
        EXPECT_TRUE(layout->find("f -b -r")->m_animation->m_is_playing);
        if (c.marks == MenuFrame::marks_b_and_n) {
            EXPECT_TRUE(layout->find("f")->m_animation->m_is_playing);
        }

        std::vector<std::string> clicked;
        std::vector<std::string> hovered;
        // Each layer gets a recorder in m_click and is then clicked at its own spot; hovered() is
        // read after the release to list the layers that took the cursor.
        for (size_t i = 0; i < layout->items().size(); ++i) {
            const auto& layer = layout->items()[i];
            layer->m_click = [&clicked, name = layer->m_name] { clicked.push_back(name); };
            point_and_click(*menu, i);
            if (layer->hovered()) {
                hovered.push_back(layer->m_name);
            }
        }
        // With input kept, every layer is expected to be hovered and clicked, in layout order.
        const std::string input = c.input_off ? c.input : joined(layers);
        EXPECT_EQ(joined(hovered), input);
        EXPECT_EQ(joined(clicked), input);
        // Pictures out of input stay visible.
        EXPECT_TRUE(layout->find("menu")->m_visible);
    }
}

TEST_F(MenuFrameTest, WithoutTheRolloverAnimationsButtonsStillWork)
{
    // With no rollover animation available, no layer gets an animation or an enter callback. The
    // buttons "a -n" and "c -b" still click, while the rollover layers "a -r" and "c" still lose
    // input.
    use_own_animations();
    const auto menu = screen("menu screen");
    const auto layout = build(menu, {"a -n", "a -r", "c -b", "c"});
    MenuFrame::wire_menu_buttons(*layout, MenuFrame::marks_b_and_n, true);
    std::vector<std::string> clicked;
    for (size_t i = 0; i < layout->items().size(); ++i) {
        const auto& layer = layout->items()[i];
        EXPECT_FALSE(layer->m_animation) << layer->m_name;
        EXPECT_FALSE(layer->m_enter) << layer->m_name;
        layer->m_click = [&clicked, name = layer->m_name] { clicked.push_back(name); };
        point_and_click(*menu, i);
    }
    EXPECT_EQ(joined(clicked), "a -n, c -b");
}

TEST_F(MenuFrameTest, LeavingHalfWayFadesBackFromWhereTheRolloverStands)
{
    // The generated rollover holds alpha 0, 0.2 ... 1 for 0.05 s each; the
    // frames are 1/32 s, which no key time is a multiple of.
    const auto menu = screen("menu screen");
    const auto layout = build(menu, {"start -n", "start -r"});
    MenuFrame::wire_menu_buttons(*layout, MenuFrame::marks_n, true);
    const auto button = layout->find("start -n");
    const auto rollover = layout->find("start -r");
    EXPECT_FLOAT_EQ(rollover->m_color.a, 0.0f);

    std::vector<float> alphas;
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            menu->update_tree(1.0f / 32.0f);
            alphas.push_back(rollover->m_color.a);
        }
    };
    button->m_enter();
    frames(6);
    button->m_leave();
    frames(8);
    // Forward, frame k falls at k/32 s: 0.03125 s still holds 0, 0.0625 s holds 0.2, and so on up
    // to 0.6 at 0.1875 s. After the leave, the same times run backwards, so 0.15625 s gives 0.6
    // again, and then down to 0 at the start, where the value stays and the animation stops.
    const std::vector<float> expected = {0.0f, 0.2f, 0.2f, 0.4f, 0.6f, 0.6f, 0.6f,
                                         0.4f, 0.2f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f};
    ASSERT_EQ(alphas.size(), expected.size());
    for (size_t i = 0; i < alphas.size(); ++i) {
        EXPECT_NEAR(alphas[i], expected[i], 1e-4f) << "frame " << i;
    }
    EXPECT_FALSE(rollover->m_animation->m_is_playing);

    // Into the button and out again by the cursor itself.
    point_and_click(*menu, 0);
    EXPECT_TRUE(rollover->m_animation->m_is_playing);
    EXPECT_FALSE(rollover->m_animation->m_is_reversed);
    menu->route_cursor_message(UserInterfaceMessage(kq::user_interface::uim_cursor_move, 500, 500),
                               kq::user_interface::cs_inside);
    EXPECT_TRUE(rollover->m_animation->m_is_reversed);
}

TEST_F(MenuFrameTest, ASubScreenFadesInAboveItsOpenerAndTheDeferredStepWaitsForItsPop)
{
    const auto opener = screen("opener");
    opener->m_width = 1024;
    opener->m_height = 768;
    // The manager starts with the opener as its only screen, so pushing the sub-screen makes two.
    const auto manager = std::make_shared<RecordingScreensManager>(&m_context, opener, &m_log);
    const auto layout = build(opener, {"options -n", "options -r"});
    MenuFrame::wire_menu_buttons(*layout, MenuFrame::marks_n, true);

    const auto options = screen("options");
    std::vector<std::string> seen;
    // The action checks that the log holds exactly one "button_0.ogg play", which shows that the
    // click sound played before the action ran.
    MenuFrame::wire_click(*layout, "options -n", [&] {
        const std::vector<std::string> played = sounds();
        seen.push_back(std::count(played.begin(), played.end(), "button_0.ogg play") == 1 ? "action after the sound"
                                                                                            : "action without the sound");
        MenuFrame::open_sub_screen(*opener, options);
        MenuFrame::defer(*opener, [&] {
            seen.push_back("deferred with " + std::to_string(manager->screens().size()) + " screen(s), "
                           + std::to_string(manager->children().size()) + " child(ren)");
        });
    });
    // wire_click returns false when the layout has no layer of that name.
    EXPECT_FALSE(MenuFrame::wire_click(*layout, "missing -n", [] {}));

    m_log.clear();
    layout->find("options -n")->click();
    EXPECT_EQ(seen, std::vector<std::string>{"action after the sound"});
    // The sub-screen takes the opener's 1024 x 768 size.
    EXPECT_EQ(options->m_width, 1024.0f);
    EXPECT_EQ(options->m_height, 768.0f);
    // The sub-screen is pushed with a fade and lies above the opener among the manager's children,
    // while the opener loses both activity and input.
    ASSERT_EQ(manager->screens().size(), 2u);
    EXPECT_EQ(manager->screens()[0].screen, options);
    EXPECT_EQ(manager->screens()[0].type, kq::base_game::sat_fade);
    // The opener stays below, not brought forward, without input during the fade.
    EXPECT_EQ(manager->children().back(), options);
    EXPECT_FALSE(opener->m_is_active);
    EXPECT_FALSE(opener->m_enabled);
    EXPECT_EQ(m_log.front(), "manager.start_push 2");
    // Even after the push finishes, the opener stays inactive beneath the sub-screen.
    manager->push_finished();
    EXPECT_FALSE(opener->m_is_active);

    // Closing starts a pop. The deferred step does not run on an opener update before
    // pop_finished, nor in pop_finished itself, but on the first update after it, and only once,
    // by which time one screen and one child remain.
    MenuFrame::close_screen(*options);
    opener->update(0.0f);
    EXPECT_EQ(seen.size(), 1u);
    manager->pop_finished();
    EXPECT_EQ(seen.size(), 1u);
    opener->update(0.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"action after the sound", "deferred with 1 screen(s), 1 child(ren)"}));
    opener->update(0.0f);
    EXPECT_EQ(seen.size(), 2u);

    // Closing a screen on no manager does nothing; opening from one throws.
    EXPECT_NO_THROW(MenuFrame::close_screen(*options));
    // options is no longer on a manager: closing it again does nothing, but opening a sub-screen
    // from it throws kq::Exception.
    EXPECT_THROW(MenuFrame::open_sub_screen(*options, screen("late")), kq::Exception);
}

TEST_F(MenuFrameTest, DecorationsRestartAfterSeededDelaysWithinTheirBounds)
{
    use_own_animations();
    // 0.5 s long; the track "spark$1" asks for a clone of "spark".
    Animation sparkle;
    for (const char* name : {"spark", "spark$1", "sky"}) {
        auto track = std::make_shared<HierarchyAnimationTrack>();
        track->m_name = name;
        track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), 0.5f);
        sparkle.m_tracks.push_back(track);
    }
    put_animation("sparkle", sparkle);

    // What one run observed: the start delay chosen at each restart, the number of bound tracks,
    // and whether the "spark$1" clone was created.
    struct Run
    {
        std::vector<float> delays;
        size_t bindings = 0;
        bool clone_made = false;
    };
    auto run = [&](bool clones, float min, float max) {
        const auto menu = screen("menu screen");
        const auto layout = build(menu, {"sky", "spark"});
        // start_decoration returns null when the animation cannot be loaded, and the run then
        // reports nothing.
        const auto instance = MenuFrame::start_decoration(*menu, *layout, "sparkle", clones, min, max);
        Run result;
        if (!instance) {
            return result;
        }
        EXPECT_EQ(menu->find_animation("sparkle"), instance);
        EXPECT_TRUE(instance->m_is_playing);
        result.bindings = instance->m_bindings.size();
        result.clone_made = layout->find("spark$1") != nullptr;
        auto restart = instance->m_on_finished;
        // The original finished callback, which chooses the next delay and restarts, runs first;
        // the delay it set is then recorded.
        instance->m_on_finished = [&result, restart, raw = instance.get()] {
            restart();
            result.delays.push_back(raw->m_start_delay);
        };
        // 1500 frames of 0.02 s simulate 30 s of play.
        for (int frame = 0; frame < 1500; ++frame) {
            menu->update(0.02f);
        }
        return result;
    };

    kq::csrand(7);
    const Run first = run(true, 1.0f, 3.0f);
    kq::csrand(7);
    const Run second = run(true, 1.0f, 3.0f);
    EXPECT_TRUE(first.clone_made);
    // With clones on, "spark$1" is added to the layout, so all three tracks are bound.
    EXPECT_EQ(first.bindings, 3u);
    // A cycle lasts at most 0.5 + 3 = 3.5 s, so even if the first start also waits, 30 s holds at
    // least 7 restarts.
    ASSERT_GE(first.delays.size(), 7u);
    // The same seed gives the same delays, each within [1, 3], and they are not all equal.
    EXPECT_EQ(first.delays, second.delays);
    for (const float delay : first.delays) {
        EXPECT_GE(delay, 1.0f);
        EXPECT_LE(delay, 3.0f);
    }
    EXPECT_NE(*std::min_element(first.delays.begin(), first.delays.end()),
              *std::max_element(first.delays.begin(), first.delays.end()));

    // With no clones, "spark$1" is not created and only the two layout layers are bound; with both
    // bounds 0, each 0.5 s run restarts at once, giving up to 60 restarts in 30 s.
    const Run plain = run(false, 0.0f, 0.0f);
    EXPECT_FALSE(plain.clone_made);
    EXPECT_EQ(plain.bindings, 2u);
    // A loop without a pause: a restart every 0.5 s of the 30 s.
    EXPECT_GE(plain.delays.size(), 50u);
    EXPECT_TRUE(std::all_of(plain.delays.begin(), plain.delays.end(), [](float d) { return d == 0.0f; }));

    const auto menu = screen("menu screen");
    const auto layout = build(menu, {"sky"});
    // A missing animation gives null and adds nothing to the screen's animations.
    EXPECT_FALSE(MenuFrame::start_decoration(*menu, *layout, "missing", true, 1.0f, 2.0f));
    EXPECT_FALSE(menu->find_animation("missing"));
}
