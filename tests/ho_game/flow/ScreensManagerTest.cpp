#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ho_game/flow/ScreensManager.h"
#include "kq/Exception.h"
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/SelectionMaskResourceContext.h"
#include "kq/kq/base_game/ScreenTestSupport.h"
#include "kq/kq/resource_manager/FakeResourceStreamManager.h"
#include "kq/kq/user_interface/GeneratedUserInterfaceData.h"
#include "kq/kq/user_interface/UserInterfaceTestSupport.h"
#include "kq/user_interface/UserInterfaceMaterial.h"

using kq::base_game::AnimatedControl;
using kq::base_game::Animation;
using kq::base_game::AnimationInstance;
using kq::base_game::BaseScreenControl;
using kq::base_game::HierarchyAnimationTrack;
using kq::base_game::ScreenAnimationType;
using kq::base_game::sat_fade;
using kq::base_game::sat_none;
using kq::base_game::sat_slide;
using kq::base_game::testing::RecordingScreen;
using kq::ho_game::ScreensManager;
using kq::resource_manager::ResourceID;
using kq::user_interface::BaseControl;

namespace {

// Whole binary fractions, so forward and backward playing meet the same times.
constexpr float frame = 1.0f / 64.0f;

// A design root under the context's root holding the manager over the
// screen "game", the way the application builds them.
class Stage
{
public:
    explicit Stage(kq::user_interface::UserInterfaceContext& context, kq::user_interface::testing::Log& log)
        : m_context(context)
        , m_log(log)
        , m_scaled(std::make_shared<BaseControl>("scaled", &context))
        , m_game(screen("game"))
        , m_manager(std::make_shared<ScreensManager>("", &context, m_game))
    {
        m_scaled->set_size(1024, 768);
        context.root()->add_child(m_scaled);
        m_manager->set_size(1024, 768);
        m_scaled->add_child(m_manager);
    }

    ~Stage() { m_context.root()->remove_child(m_scaled.get()); }

    std::shared_ptr<RecordingScreen> screen(const std::string& name)
    {
        return std::make_shared<RecordingScreen>(name, &m_context, &m_log);
    }

    AnimationInstance& instance() const { return *m_manager->slide_control()->m_animation; }

    // Frames until no change is under way; the count, or -1 past the limit.
    int run_change(int limit = 1000)
    {
        for (int frames = 1; frames <= limit; ++frames) {
            m_scaled->update_tree(frame);
            if (!m_manager->is_changing()) {
                return frames;
            }
        }
        return -1;
    }

    // The name of the track the control is bound to; empty when it is not.
    std::string track_of(const std::shared_ptr<BaseControl>& control) const
    {
        for (const auto& [bound, track] : instance().m_bindings) {
            if (bound.lock() == control) {
                return track->m_name;
            }
        }
        return "";
    }

    size_t index_in_scaled(const BaseControl* control) const
    {
        const auto& children = m_scaled->children();
        return size_t(std::find_if(children.begin(), children.end(),
                                   [control](const auto& child) { return child.get() == control; }) -
                      children.begin());
    }

    kq::user_interface::UserInterfaceContext& m_context;
    kq::user_interface::testing::Log& m_log;
    std::shared_ptr<BaseControl> m_scaled;
    std::shared_ptr<RecordingScreen> m_game;
    std::shared_ptr<ScreensManager> m_manager;
};

float x_of(const BaseControl& control)
{
    return control.local_transform().e41;
}

float y_of(const BaseControl& control)
{
    return control.local_transform().e42;
}

void expect_at_rest(const BaseControl& control)
{
    SCOPED_TRACE(control.m_name);
    EXPECT_EQ(x_of(control), 0.0f);
    EXPECT_EQ(y_of(control), 0.0f);
    EXPECT_EQ(control.m_color.a, 1.0f);
    EXPECT_TRUE(control.m_visible);
}

size_t count(const kq::user_interface::testing::Log& log, const std::string& entry)
{
    return size_t(std::count(log.begin(), log.end(), entry));
}

// The screens manager over the generated transition assets, or over assets
// a test writes into memory, on the recording device.
class ScreensManagerTest : public kq::user_interface::testing::GeneratedUserInterfaceData
{
protected:
    ScreensManagerTest() { use_assets(m_data.manager()->stream_manager()); }

    void use_assets(const std::shared_ptr<kq::resource_manager::BaseResourceStreamManager>& streams)
    {
        auto& contexts = m_data.manager()->contexts();
        contexts["rt_level_desc"] = std::make_shared<kq::base_game::LevelDescResourceContext>(streams);
        contexts["rt_selection_mask"] = std::make_shared<kq::base_game::SelectionMaskResourceContext>(streams);
        contexts["rt_layered_animation"] = std::make_shared<kq::base_game::AnimationResourceContext>(streams);
    }

    // "menu_slide" in memory: one layer "band" on the atlas.
    void put_layout()
    {
        kq::base_game::LevelDesc desc;
        desc.m_original_width = 1024;
        desc.m_original_height = 768;
        kq::base_game::LevelDescItem item;
        item.m_name = "band";
        item.m_bounds = {{0, 0}, {20, 20}};
        item.m_texture_bounds = {{0, 0}, {20, 20}};
        item.m_opacity = 255.0f;
        item.m_texture_resource = ResourceID("rt_texture", kq::user_interface::ui_atlas_name, 0);
        desc.m_items.push_back(item);
        std::ostringstream out;
        desc.save(out);
        m_files->put("rt_level_desc", "menu_slide", out.str());
    }

    // "slide_up" in memory: "from" and "to" rise by 200 pixels a second for
    // two seconds, with only the marker "default".
    void put_animation_without_slide_marker()
    {
        Animation animation;
        for (const char* name : {"from", "to", "band"}) {
            auto track = std::make_shared<HierarchyAnimationTrack>();
            track->m_name = name;
            HierarchyAnimationTrack::Matrix start(1.0f);
            HierarchyAnimationTrack::Matrix end(1.0f);
            end.e42 = -400.0f;
            track->m_transformation.add_key(start, 0.0f);
            track->m_transformation.add_key(end, 2.0f);
            track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), 2.0f);
            track->m_visibility.add_key(true, 0.0f);
            animation.m_tracks.push_back(track);
        }
        std::ostringstream out(std::ios::binary);
        animation.save(out);
        m_files->put("rt_layered_animation", "slide_up", out.str());
    }

    std::shared_ptr<Stage> stage_with_transitions()
    {
        auto stage = std::make_shared<Stage>(m_context, m_log);
        stage->m_manager->init_transitions();
        return stage;
    }

    std::shared_ptr<kq::resource_manager::testing::FakeResourceStreamManager> m_files =
        std::make_shared<kq::resource_manager::testing::FakeResourceStreamManager>();
    kq::user_interface::testing::FakeCursorSystem m_cursors;
    kq::user_interface::UserInterfaceContext m_context{m_render_context, m_cursors};
    kq::user_interface::testing::Log m_log;
};

} // namespace

// The slide control: the manager's size, hidden, right beneath the manager,
// with the band layer of "menu_slide" bound to its own track.
TEST_F(ScreensManagerTest, InitTransitionsPutsTheSlideControlBeneathTheManager)
{
    Stage stage(m_context, m_log);
    auto first = std::make_shared<BaseControl>("first", &m_context);
    stage.m_scaled->add_child(first, stage.m_manager);
    EXPECT_FALSE(stage.m_manager->slide_control());
    stage.m_manager->init_transitions();

    const auto& slide = stage.m_manager->slide_control();
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->m_name, "slide control");
    EXPECT_FALSE(slide->m_visible);
    EXPECT_FALSE(slide->m_clip_children);
    EXPECT_EQ(slide->m_width, 1024.0f);
    EXPECT_EQ(slide->m_height, 768.0f);
    std::vector<std::string> names;
    for (const auto& child : stage.m_scaled->children()) {
        names.push_back(child->m_name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"first", "slide control", ""}));

    ASSERT_EQ(slide->children().size(), 1u);
    const auto& band = slide->children().front();
    EXPECT_EQ(band->m_name, "slide_band");
    EXPECT_EQ(stage.track_of(band), "slide_band");
    EXPECT_EQ(stage.instance().m_bindings.size(), 1u);
    EXPECT_EQ(stage.instance().m_channels, 49 | HierarchyAnimationTrack::ch_whole_pixels);
    EXPECT_FALSE(stage.instance().m_is_playing);
}

// The generated animation's segments follow one another with a gap between
// each, and its whole length ends with the swap.
TEST_F(ScreensManagerTest, TheGeneratedAnimationKeepsItsMarkersInOrderWithGaps)
{
    const std::shared_ptr<Animation> animation = kq::base_game::get_layered_animation("slide_up");
    ASSERT_TRUE(animation);
    std::vector<std::string> names;
    for (const auto& marker : animation->m_markers) {
        names.push_back(marker.second);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"default", "slide", "fade_in", "fade_out", "swap_start", "swap_end"}));
    EXPECT_LT(animation->marker_time("slide"), animation->marker_time("fade_in"));
    EXPECT_LT(animation->marker_time("fade_out"), animation->marker_time("swap_start"));
    EXPECT_EQ(animation->duration(), animation->marker_time("swap_end"));
    for (const char* track : {"from", "to", "slide_band"}) {
        EXPECT_TRUE(animation->find_track(track)) << track;
    }
}

// Every change over the generated "slide_up": the two screens bound to
// "from" and "to", the slide control shown for slides and brought in front
// by pushes and pops, both screens out of input until the one completion at
// the stop marker, and the new top resting at (0, 0), opaque and visible.
TEST_F(ScreensManagerTest, EachChangePlaysItsPartOfTheAnimation)
{
    enum Change
    {
        push,
        pop,
        replace,
    };
    struct Case
    {
        Change change;
        ScreenAnimationType type;
        // The new top is bound to "to" (else to "from").
        bool top_is_to;
        bool shown;
        bool in_front;
        float start_time;
        float stop_time;
        bool reversed;
        // The new top as the transition poses it at once.
        float top_y;
        float top_alpha;
        bool top_visible;
    };
    const Case cases[] = {
        {push, sat_slide, true, true, true, 0.0f, 0.5f, false, 768.0f, 1.0f, true},
        {push, sat_fade, true, false, true, 1.0f, 1.5f, false, 0.0f, 0.0f, true},
        {pop, sat_slide, true, true, true, 0.0f, 0.5f, false, 768.0f, 1.0f, true},
        {pop, sat_fade, false, false, true, 1.5f, 1.0f, true, 0.0f, 1.0f, true},
        {replace, sat_slide, true, true, false, 0.0f, 0.5f, false, 768.0f, 1.0f, true},
        {replace, sat_fade, true, false, false, 2.0f, 3.0f, false, 0.0f, 0.0f, false},
        {replace, sat_none, true, true, false, 0.0f, 0.5f, false, 768.0f, 1.0f, true},
    };
    const char* const change_names[] = {"push", "pop", "replace"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(change_names[c.change]) + " " + std::to_string(c.type));
        const auto stage = stage_with_transitions();
        ScreensManager& manager = *stage->m_manager;
        const auto& slide = manager.slide_control();
        const auto menu = stage->screen("menu");
        const auto next = stage->screen("next");
        manager.push_screen(menu, c.type, false);
        ASSERT_GT(stage->run_change(), 0);
        const size_t slide_index = stage->index_in_scaled(slide.get());
        m_log.clear();

        std::shared_ptr<BaseScreenControl> outgoing = menu;
        std::shared_ptr<BaseScreenControl> top = next;
        if (c.change == push) {
            manager.push_screen(next, c.type, false);
        } else if (c.change == pop) {
            top = stage->m_game;
            manager.pop_screen();
        } else {
            manager.replace_screen(next, c.type, false);
        }

        ASSERT_TRUE(manager.is_changing());
        EXPECT_EQ(stage->track_of(top), c.top_is_to ? "to" : "from");
        EXPECT_EQ(stage->track_of(outgoing), c.top_is_to ? "from" : "to");
        EXPECT_EQ(slide->m_visible, c.shown);
        if (c.in_front) {
            EXPECT_EQ(stage->m_scaled->children().back(), slide);
        } else {
            EXPECT_EQ(stage->index_in_scaled(slide.get()), slide_index);
        }
        EXPECT_EQ(stage->instance().m_time, c.start_time);
        EXPECT_EQ(stage->instance().m_is_reversed, c.reversed);
        EXPECT_EQ(y_of(*top), c.top_y);
        EXPECT_EQ(top->m_color.a, c.top_alpha);
        EXPECT_EQ(top->m_visible, c.top_visible);

        // Out of input frame after frame until the stop, passed by the frame
        // after the one that reaches it.
        const int expected_frames = int(std::abs(c.stop_time - c.start_time) / frame) + 1;
        for (int f = 1; f < expected_frames; ++f) {
            stage->m_scaled->update_tree(frame);
            ASSERT_TRUE(manager.is_changing()) << f;
            ASSERT_FALSE(top->m_enabled || top->m_is_active) << f;
            ASSERT_FALSE(outgoing->m_enabled || outgoing->m_is_active) << f;
        }
        EXPECT_EQ(stage->run_change(1), 1);
        for (int f = 0; f < 100; ++f) {
            stage->m_scaled->update_tree(frame);
        }
        EXPECT_EQ(count(m_log, top->m_name + ".show_end"), 1u);
        EXPECT_EQ(count(m_log, outgoing->m_name + ".hide_end"), 1u);
        EXPECT_EQ(stage->instance().m_time, c.stop_time);

        EXPECT_TRUE(top->m_enabled && top->m_is_active);
        EXPECT_EQ(manager.screens().front().screen, top);
        expect_at_rest(*top);
        EXPECT_FALSE(slide->m_visible);
        EXPECT_EQ(stage->track_of(top), "");
        EXPECT_EQ(stage->track_of(outgoing), "");
        EXPECT_EQ(stage->instance().m_bindings.size(), 1u);
        const bool outgoing_stays = c.change == push;
        EXPECT_EQ(outgoing->parent() == &manager, outgoing_stays);
    }
}

// A push without transition completes at once and moves nothing; a screen
// so pushed cannot be popped.
TEST_F(ScreensManagerTest, AScreenPushedWithoutTransitionIsNeverPopped)
{
    const auto stage = stage_with_transitions();
    const auto overlay = stage->screen("overlay");
    stage->m_manager->push_screen(overlay, sat_none, false);
    EXPECT_FALSE(stage->m_manager->is_changing());
    EXPECT_FALSE(stage->instance().m_is_playing);
    EXPECT_FALSE(stage->m_manager->slide_control()->m_visible);
    expect_at_rest(*overlay);

    try {
        stage->m_manager->pop_screen();
        FAIL() << "the pop went through";
    } catch (const kq::Exception& failure) {
        const kq::ExceptionMessage& message = failure.message();
        EXPECT_EQ(message.m_pattern, "UNRECHABLE POINT REACHED AT {0}({1}) : {2}");
        ASSERT_EQ(message.m_count, 3);
        EXPECT_EQ(message.m_arguments[0].m_text, "ScreensManager.cpp");
        EXPECT_EQ(message.m_arguments[1].m_kind, kq::eak_number);
        EXPECT_EQ(message.m_arguments[1].m_number, 102);
        EXPECT_EQ(message.m_arguments[2].m_text, "animation_type == sat_none");
    }
    EXPECT_FALSE(stage->instance().m_is_playing);
}

// Popping a faded screen shows its fade backwards: the poses of the push,
// time by time, in reverse, over a covered screen that never moves.
TEST_F(ScreensManagerTest, AFadePopPlaysThePushsFadeBackwards)
{
    const auto stage = stage_with_transitions();
    const auto dialog = stage->screen("dialog");
    // (animation time, alpha of the faded screen), each pose once.
    using Poses = std::vector<std::pair<float, float>>;
    const auto play = [&stage, &dialog](Poses& poses) {
        do {
            poses.emplace_back(stage->instance().m_time, dialog->m_color.a);
            expect_at_rest(*stage->m_game);
            if (stage->m_manager->is_changing()) {
                stage->m_scaled->update_tree(frame);
            }
        } while (stage->m_manager->is_changing() && poses.size() < 100);
        poses.emplace_back(stage->instance().m_time, dialog->m_color.a);
        poses.erase(std::unique(poses.begin(), poses.end()), poses.end());
    };

    Poses pushed;
    stage->m_manager->push_screen(dialog, sat_fade, false);
    play(pushed);
    Poses popped;
    stage->m_manager->pop_screen();
    play(popped);

    ASSERT_EQ(pushed.size(), size_t(0.5f / frame) + 1);
    EXPECT_EQ(pushed.front(), std::make_pair(1.0f, 0.0f));
    EXPECT_EQ(pushed.back(), std::make_pair(1.5f, 1.0f));
    // Held keys: several steps between transparent and opaque.
    std::vector<float> alphas;
    for (const auto& pose : pushed) {
        alphas.push_back(pose.second);
    }
    alphas.erase(std::unique(alphas.begin(), alphas.end()), alphas.end());
    EXPECT_GT(alphas.size(), 5u);
    std::reverse(popped.begin(), popped.end());
    EXPECT_EQ(popped, pushed);
}

// A push during a fade first completes the fade (once, the faded screen
// left opaque), then slides the new screen over the faded one.
TEST_F(ScreensManagerTest, APushDuringAFadeCompletesTheFadeFirst)
{
    const auto stage = stage_with_transitions();
    const auto dialog = stage->screen("dialog");
    const auto top = stage->screen("top");
    stage->m_manager->push_screen(dialog, sat_fade, false);
    for (int f = 0; f < 10; ++f) {
        stage->m_scaled->update_tree(frame);
    }
    ASSERT_TRUE(stage->m_manager->is_changing());
    ASSERT_LT(dialog->m_color.a, 1.0f);
    m_log.clear();

    stage->m_manager->push_screen(top, sat_slide, false);
    EXPECT_EQ(count(m_log, "dialog.show_end"), 1u);
    EXPECT_EQ(count(m_log, "game.hide_end"), 1u);
    EXPECT_EQ(dialog->m_color.a, 1.0f);
    EXPECT_EQ(stage->track_of(dialog), "from");
    EXPECT_EQ(stage->track_of(top), "to");
    EXPECT_EQ(stage->track_of(stage->m_game), "");
    EXPECT_TRUE(stage->m_manager->slide_control()->m_visible);

    EXPECT_EQ(stage->run_change(), int(0.5f / frame) + 1);
    EXPECT_EQ(count(m_log, "dialog.show_end"), 1u);
    EXPECT_EQ(count(m_log, "top.show_end"), 1u);
    EXPECT_EQ(count(m_log, "dialog.hide_end"), 1u);
    expect_at_rest(*top);
    expect_at_rest(*stage->m_game);
    EXPECT_EQ(y_of(*dialog), -768.0f);

    // Back down: the faded screen slides in again and rests.
    stage->m_manager->pop_screen();
    EXPECT_GT(stage->run_change(), 0);
    expect_at_rest(*dialog);
    EXPECT_TRUE(dialog->m_is_active);
}

// A change cut short leaves its screens where its end would have: a slide
// interrupted halfway by a fade still ends with the covered screen out of view.
TEST_F(ScreensManagerTest, AChangeCutShortEndsInItsFinalPose)
{
    const auto stage = stage_with_transitions();
    const auto menu = stage->screen("menu");
    stage->m_manager->push_screen(menu, sat_slide, false);
    for (int f = 0; f < 16; ++f) {
        stage->m_scaled->update_tree(frame);
    }
    ASSERT_GT(y_of(*stage->m_game), -768.0f);

    stage->m_manager->push_screen(stage->screen("dialog"), sat_fade, false);
    EXPECT_EQ(y_of(*stage->m_game), -768.0f);
    expect_at_rest(*menu);
    EXPECT_FALSE(stage->m_manager->slide_control()->m_visible);
}

// Without the marker "slide" a slide plays the whole animation.
TEST_F(ScreensManagerTest, WithoutTheSlideMarkerASlideRunsToTheEnd)
{
    use_assets(m_files);
    put_layout();
    put_animation_without_slide_marker();
    const auto stage = stage_with_transitions();
    const auto next = stage->screen("next");
    stage->m_manager->push_screen(next, sat_slide, false);
    EXPECT_EQ(stage->run_change(), int(2.0f / frame) + 1);
    EXPECT_EQ(stage->instance().m_time, 2.0f);
    EXPECT_EQ(y_of(*next), -400.0f);
    EXPECT_EQ(count(m_log, "next.show_end"), 1u);
}

// A missing asset is named, and nothing is half-built.
TEST_F(ScreensManagerTest, MissingAssetsAreNamed)
{
    use_assets(m_files);
    const struct
    {
        bool layout;
        bool animation;
        const char* named;
    } cases[] = {{false, true, "menu_slide"}, {true, false, "slide_up"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        m_files->remove("rt_level_desc", "menu_slide");
        m_files->remove("rt_layered_animation", "slide_up");
        use_assets(m_files);
        if (c.layout) {
            put_layout();
        }
        if (c.animation) {
            put_animation_without_slide_marker();
        }
        Stage stage(m_context, m_log);
        try {
            stage.m_manager->init_transitions();
            ADD_FAILURE() << "no exception";
        } catch (const kq::Exception& failure) {
            EXPECT_NE(failure.message().format().find(c.named), std::string::npos) << failure.message().format();
        }
        EXPECT_FALSE(stage.m_manager->slide_control());
        EXPECT_EQ(stage.m_scaled->children().size(), 1u);
    }

    // Nor can the slide control go anywhere without the manager's parent.
    put_layout();
    auto loose = std::make_shared<ScreensManager>("", &m_context, std::make_shared<RecordingScreen>("game", &m_context, nullptr));
    EXPECT_THROW(loose->init_transitions(), kq::Exception);
}
