#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "AnimationFixtures.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/user_interface/BaseControl.h"

using kq::base_game::testing::Color;
using kq::base_game::testing::make_track;
using kq::base_game::testing::Matrix;
using kq::base_game::testing::scaling;
using kq::base_game::testing::Track;
using kq::base_game::testing::TrackPtr;
using kq::base_game::testing::translation;
using kq::user_interface::BaseControl;

namespace {

// A control in a state that no channel of the pose below gives it.
std::shared_ptr<BaseControl> posed_control()
{
    auto control = std::make_shared<BaseControl>("c", nullptr);
    control->set_transform(Matrix(3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 100, 200, 0, 1));
    control->set_size(5, 5);
    control->m_color = Color(0.5f, 0.5f, 0.5f, 0.5f);
    control->m_additive_color = Color(0.5f, 0.5f, 0.5f, 0.5f);
    control->update_world_colors();
    control->m_visible = false;
    return control;
}

// At every time: translated to (10.7, -3.6) and scaled by 2, red, an additive
// blue, visible; 20 x 10.
TrackPtr posing_track()
{
    TrackPtr track = make_track("pose", 1.0f);
    track->m_transformation.add_key(Matrix::multiply(scaling(2.0f), translation(10.7f, -3.6f)), 0.0f);
    track->add_diffuse_key(Color(1, 0, 0, 1), 0.0f);
    track->m_ambient_color.add_key(Color(0, 0, 0.25f, 0), 0.0f);
    track->m_visibility.add_key(true, 0.0f);
    track->m_dimensions = kq::mathematics::Dimensions2<float>(20.0f, 10.0f);
    return track;
}

} // namespace

// Each channel sets its own fields and nothing else.
TEST(HierarchyAnimationTrack, ChannelsSetOnlyTheirFields)
{
    struct Case
    {
        int32_t m_mask;
        bool m_transform; // the whole local transform
        float m_x;        // position when the transform is set
        float m_y;
        bool m_linear; // only the linear part
        bool m_size;
        bool m_colors;
        bool m_visibility;
    };
    const Case cases[] = {
        {49, true, 15.7f, -1.6f, false, false, true, true},
        {1, true, 15.7f, -1.6f, false, false, false, false},
        {1 | 2, true, 15.0f, -1.0f, false, false, false, false}, // truncated toward zero, then the offset
        {2, false, 0, 0, false, false, false, false},
        {4, false, 0, 0, true, false, false, false},
        {8, false, 0, 0, false, true, false, false},
        {16, false, 0, 0, false, false, true, false},
        {32, false, 0, 0, false, false, false, true},
        {63, true, 15.0f, -1.0f, true, true, true, true},
    };
    const TrackPtr track = posing_track();
    for (const Case& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.m_mask));
        const std::shared_ptr<BaseControl> control = posed_control();
        track->apply(*control, 0.5f, c.m_mask, 5.0f, 2.0f);
        const Matrix& local = control->local_transform();
        EXPECT_FLOAT_EQ(local.e11, c.m_transform || c.m_linear ? 2.0f : 3.0f);
        EXPECT_FLOAT_EQ(local.e22, c.m_transform || c.m_linear ? 2.0f : 3.0f);
        EXPECT_FLOAT_EQ(local.e41, c.m_transform ? c.m_x : 100.0f);
        EXPECT_FLOAT_EQ(local.e42, c.m_transform ? c.m_y : 200.0f);
        EXPECT_EQ(control->m_width, c.m_size ? 40.0f : 5.0f);
        EXPECT_EQ(control->m_height, c.m_size ? 20.0f : 5.0f);
        EXPECT_EQ(control->m_color.g, c.m_colors ? 0.0f : 0.5f);
        EXPECT_EQ(control->world_color().g, c.m_colors ? 0.0f : 0.5f);
        EXPECT_EQ(control->m_additive_color.b, c.m_colors ? 0.25f : 0.5f);
        EXPECT_EQ(control->world_additive_color().b, c.m_colors ? 0.25f : 0.5f);
        EXPECT_EQ(control->m_visible, c.m_visibility);
    }
}

TEST(HierarchyAnimationTrack, WholePixelsTruncateTowardZero)
{
    TrackPtr track = make_track("t");
    const std::shared_ptr<BaseControl> control = posed_control();
    for (const auto& [x, y, whole_x, whole_y] : {std::tuple<float, float, float, float>{10.7f, -3.6f, 10, -3},
                                                 {-0.5f, 0.99f, 0, 0},
                                                 {-10.7f, 3.6f, -10, 3}}) {
        track->m_transformation = Track::TransformTrack();
        track->m_transformation.add_key(translation(x, y), 0.0f);
        track->apply(*control, 0.0f, 1 | 2, 0.0f, 0.0f);
        EXPECT_EQ(control->local_transform().e41, whole_x) << x;
        EXPECT_EQ(control->local_transform().e42, whole_y) << y;
    }
}

// The pivot offset points away from the anchored side: 1, 0 when centred,
// -1 from the right or bottom (which win over the centre).
TEST(HierarchyAnimationTrack, PivotOffsetFollowsTheAnchor)
{
    TrackPtr track = make_track("t");
    track->m_pivot_offset = kq::mathematics::Vector2<float>(4.0f, 6.0f);
    track->m_transformation.add_key(translation(100, 100), 0.0f);
    const struct
    {
        uint8_t m_anchor;
        float m_x;
        float m_y;
    } cases[] = {{0x09, 104, 106}, {0x0A, 100, 106}, {0x0C, 96, 106}, {0x0E, 96, 106},
                 {0x11, 104, 100}, {0x21, 104, 94},  {0x31, 104, 94}, {0x12, 100, 100}};
    for (const auto& c : cases) {
        const std::shared_ptr<BaseControl> control = posed_control();
        control->m_anchor_flags = c.m_anchor;
        track->apply(*control, 0.0f, 1, 0.0f, 0.0f);
        EXPECT_EQ(control->local_transform().e41, c.m_x) << int(c.m_anchor);
        EXPECT_EQ(control->local_transform().e42, c.m_y) << int(c.m_anchor);
    }
}

// The pose is the unnamed child's transform, then the track's, then its
// ancestors' (nearest first), each at its own time: a child runs from its
// offset within its parent's time.
TEST(HierarchyAnimationTrack, PoseComposesUnnamedChildTrackAndAncestorsAtTheirTimes)
{
    // body moves 10 px per second; arm starts at 2 in body's time and moves
    // 10 px per second; arm's unnamed child starts at 0.5 in arm's time and
    // scales from 1 to 3 over 2 seconds.
    TrackPtr body = make_track("body");
    body->m_transformation.add_key(translation(0, 50), 0.0f);
    body->m_transformation.add_key(translation(100, 50), 10.0f);
    TrackPtr arm = make_track("arm");
    arm->m_transformation.add_key(translation(0, 0), 0.0f);
    arm->m_transformation.add_key(translation(40, 0), 4.0f);
    TrackPtr grip = make_track("");
    grip->m_transformation.add_key(scaling(1.0f), 0.0f);
    grip->m_transformation.add_key(scaling(3.0f), 2.0f);
    arm->add_child(make_track("named"), 0.0f); // only an unnamed child counts
    arm->add_child(grip, 0.5f);
    body->add_child(arm, 2.0f);

    const std::shared_ptr<BaseControl> control = posed_control();
    arm->apply(*control, 1.0f, 1, 0.0f, 0.0f);
    // scale 1.5 (grip at 0.5), then (10, 0) (arm at 1), then (30, 50) (body at 3).
    const Matrix& pose = control->local_transform();
    EXPECT_FLOAT_EQ(pose.e11, 1.5f);
    EXPECT_FLOAT_EQ(pose.e22, 1.5f);
    EXPECT_FLOAT_EQ(pose.e41, 40.0f);
    EXPECT_FLOAT_EQ(pose.e42, 50.0f);
}

// The size comes from the last of a chain of only children without names,
// scaled by the pose.
TEST(HierarchyAnimationTrack, SizeComesFromAChainOfOnlyUnnamedChildren)
{
    TrackPtr top = make_track("top");
    top->m_dimensions = kq::mathematics::Dimensions2<float>(1.0f, 1.0f);
    top->m_transformation.add_key(scaling(2.0f), 0.0f);
    TrackPtr middle = make_track("");
    middle->m_dimensions = kq::mathematics::Dimensions2<float>(2.0f, 2.0f);
    TrackPtr bottom = make_track("");
    bottom->m_dimensions = kq::mathematics::Dimensions2<float>(30.0f, 20.25f);
    middle->add_child(bottom, 0.0f);
    top->add_child(middle, 0.0f);

    const std::shared_ptr<BaseControl> control = posed_control();
    top->apply(*control, 0.0f, 8, 0.0f, 0.0f);
    EXPECT_EQ(control->m_width, 60.0f);
    EXPECT_EQ(control->m_height, 41.0f); // 40.5 rounded

    // A second child ends the chain: the track's own dimensions.
    top->add_child(make_track(""), 0.0f);
    top->apply(*control, 0.0f, 8, 0.0f, 0.0f);
    EXPECT_EQ(control->m_width, 2.0f);
    EXPECT_EQ(control->m_height, 2.0f);
}

// Tracks without keys: no transform, transparent, hidden.
TEST(HierarchyAnimationTrack, EmptyKeyTracksPoseTransparentAndHidden)
{
    TrackPtr track = make_track("t");
    track->m_diffuse_color = Track::ColorTrack();
    track->m_ambient_color = Track::ColorTrack();
    track->m_visibility = Track::VisibilityTrack();
    const std::shared_ptr<BaseControl> control = posed_control();
    control->m_visible = true;
    track->apply(*control, 0.0f, 1 | 16 | 32, 7.0f, 8.0f);
    EXPECT_FLOAT_EQ(control->local_transform().e11, 1.0f);
    EXPECT_FLOAT_EQ(control->local_transform().e41, 7.0f);
    EXPECT_FLOAT_EQ(control->local_transform().e42, 8.0f);
    EXPECT_EQ(control->m_color.a, 0.0f);
    EXPECT_EQ(control->m_additive_color.b, 0.0f);
    EXPECT_FALSE(control->m_visible);

    // A new track shows white, adds nothing and hides.
    TrackPtr fresh = make_track("f");
    fresh->apply(*control, 5.0f, 16 | 32, 0.0f, 0.0f);
    EXPECT_EQ(control->m_color.r, 1.0f);
    EXPECT_EQ(control->m_color.a, 1.0f);
    EXPECT_EQ(control->m_additive_color.a, 0.0f);
    EXPECT_FALSE(control->m_visible);
}
