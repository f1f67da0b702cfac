/*
 * Tests of the circles puzzle on RoundLevelScreen. Each test builds a MiniGameGame and pushes the
 * screen either fresh, after seeding csrand so the random start angles repeat, or with a saved
 * tree made by round_state or all_at. The tests check that the rings share one centre and one
 * angle step, that alignment compares angles around the wrap at ±pi within a 0.03 tolerance, and
 * that a restored aligned line waits and completes only once, a second later. They also check that
 * saved angles return while damaged entries are ignored, and that a layout edited down to one ring
 * is solved on its first click.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PaperPuzzlesSupport.h"
#include "ho_game/minigames/RoundLevelScreen.h"
#include "ho_game/minigames/mini_games/MiniGameSupport.h"
#include "kq/CRandom.h"
#include "kq/base_game/CircleControl.h"
#include "kq/base_game/Parameter.h"
#include "support/MiniGamePlayer.h"

using kq::base_game::Parameter;
using kq::ho_game::RoundLevelScreen;
using kq::test_support::MiniGameGame;
using kq::test_support::MiniGamePlayer;
using kq::test_support::Names;

namespace {

// Ring names in the order the layout stacks them; round_state callers, all_at and the ordering
// checks all use this list.
const Names rings = {"circle_0", "circle_1", "circle_2", "circle_3"};

// A circles state: (ring name, angle text) entries.
std::shared_ptr<Parameter> round_state(const std::vector<std::pair<std::string, std::string>>& angles)
{
    // The tree starts from the common state, and a "circles" node is appended whose value is the
    // entry count as text. For example, two pairs give a node valued "2" holding two "circle"
    // entries, each with an "angle" child.
    auto root = kq::test_support::common_state("round_level_0");
    std::vector<std::shared_ptr<Parameter>> entries;
    for (const auto& angle : angles) {
        auto entry = std::make_shared<Parameter>("circle", angle.first);
        entry->m_parameters.push_back(std::make_shared<Parameter>("angle", angle.second));
        entries.push_back(entry);
    }
    root->m_parameters.push_back(kq::test_support::counting_node("circles", std::to_string(angles.size()), entries));
    return root;
}

// Puts every ring in rings at the same angle text, so the restored level starts aligned.
std::shared_ptr<Parameter> all_at(const std::string& angle)
{
    std::vector<std::pair<std::string, std::string>> angles;
    for (const std::string& ring : rings) {
        angles.push_back({ring, angle});
    }
    return round_state(angles);
}

} // namespace

// Built over the leather: four rings about (603, 387), above the layout,
// each at a multiple of the step, stepping by it.
TEST(Circles, RingsTurnAboutOneCentreFromARandomEighth)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    // The seed is set right before the push so the random start angles are the same on every run.
    kq::csrand(7);
    const auto level = game.push<RoundLevelScreen>();
    ASSERT_EQ(level->m_circles.size(), 4u);
    const auto& children = level->m_background_plane->children();
    EXPECT_EQ(children.front()->m_name, "leather");
    EXPECT_FALSE(children.front()->m_enabled);
    // The rings come last, the outer one lowest.
    for (size_t i = 0; i < rings.size(); ++i) {
        // The last four children are the rings, in the same order as rings.
        EXPECT_EQ(children[children.size() - 4 + i]->m_name, rings[i]);
    }
    for (const auto& entry : level->m_circles) {
        const kq::base_game::CircleControl& circle = *entry.second;
        // The ring's centre in plane coordinates is its translation plus m_centre, which must be
        // the same point for every ring.
        EXPECT_FLOAT_EQ(circle.local_transform().e41 + circle.m_centre.x, 603.0f) << entry.first;
        EXPECT_FLOAT_EQ(circle.local_transform().e42 + circle.m_centre.y, 387.0f) << entry.first;
        EXPECT_FLOAT_EQ(circle.m_step, RoundLevelScreen::angle_step);
        // The angle divided by the step must be a whole number. For example, an angle of three
        // steps gives 3.0; anything off the grid fails the 1e-4 check.
        const double eighths = circle.m_angle / RoundLevelScreen::angle_step;
        EXPECT_NEAR(eighths, std::round(eighths), 1e-4) << entry.first;
    }
    EXPECT_FLOAT_EQ(level->m_background_plane->m_width, 1024.0f);
    EXPECT_TRUE(level->m_skip_button);
}

// Positions compare round the circle: +pi and -pi are one; 0.03 apart is in
// line, 0.0301 is not.
TEST(Circles, AlignmentComparesPositionsRoundTheCircle)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<RoundLevelScreen>(all_at("0"));
    auto& first = *level->m_circles.at("circle_0");
    auto& second = *level->m_circles.at("circle_1");

    // Started at pi, and the same ring turned eight times from pi.
    first.set_angle(4.0f * RoundLevelScreen::angle_step);
    second.set_angle(4.0f * RoundLevelScreen::angle_step);
    for (int click = 0; click < 8; ++click) {
        second.set_angle(second.m_angle + second.m_step);
    }
    EXPECT_GT(first.m_angle, 3.14159f);
    EXPECT_LT(second.m_angle, -3.14159f);
    for (const char* ring : {"circle_2", "circle_3"}) {
        level->m_circles.at(ring)->set_angle(first.m_angle);
    }
    // The rings must still count as aligned, because the comparison wraps around the circle
    // instead of subtracting raw angles.
    EXPECT_TRUE(level->circles_aligned());

    struct Case
    {
        float apart;
        bool aligned;
    };
    // The tolerance edge is 0.03: that gap is in line, and 0.0301 on either side is not. All rings
    // are reset to 1.0 before each case, so the cases do not leak into each other.
    for (const Case c : {Case{0.03f, true}, Case{0.0301f, false}, Case{-0.0301f, false}, Case{0.0f, true}}) {
        for (const std::string& ring : rings) {
            level->m_circles.at(ring)->set_angle(1.0f);
        }
        second.set_angle(1.0f + c.apart);
        EXPECT_EQ(level->circles_aligned(), c.aligned) << c.apart;
    }
}

// Restored in line, the level waits for a click; the click turns one ring
// out of line, eight bring it back, and that completes the level a second
// later, once, with every ring disabled.
TEST(Circles, ARestoredLineWaitsForAClickAndEightClicksCompleteASecondLaterOnce)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    // All rings are restored at the same angle, so the line is already aligned, yet the level does
    // not solve itself on load.
    const auto level = game.push<RoundLevelScreen>(all_at("0.785398"));
    game.m_game.run_for(1.5);
    EXPECT_FALSE(level->m_solved);
    EXPECT_TRUE(MiniGamePlayer::waits(level));

    int32_t x = 0;
    int32_t y = 0;
    // A point on circle_1 is captured before solving, so a later click can show that disabled
    // rings ignore input.
    ASSERT_TRUE(MiniGamePlayer::ring_point(game.m_game, *level, "circle_1", x, y));
    const float start = level->m_circles.at("circle_2")->m_angle;
    // The first click takes circle_2 out of line. Only the eighth click, a full turn, brings it
    // back, so m_solved must be false until then.
    for (int click = 1; click <= 8; ++click) {
        ASSERT_TRUE(MiniGamePlayer::click_circle(game.m_game, *level, "circle_2"));
        EXPECT_EQ(level->m_solved, click == 8) << click;
    }
    EXPECT_NEAR(level->m_circles.at("circle_2")->m_angle, start, 1e-5);
    for (const auto& entry : level->m_circles) {
        EXPECT_FALSE(entry.second->m_enabled) << entry.first;
    }
    const float held = level->m_circles.at("circle_1")->m_angle;
    // The click after solving leaves circle_1's angle exactly as it was.
    game.m_game.click_at(x, y);
    EXPECT_EQ(level->m_circles.at("circle_1")->m_angle, held);

    // Nothing is completed after 0.85 seconds, but it is after 1.05 seconds, so the delay falls in
    // between. The extra two seconds prove the completion fires once.
    game.m_game.run_for(0.85);
    EXPECT_EQ(game.m_screen->m_completed, Names{});
    game.m_game.run_for(0.2);
    EXPECT_EQ(game.m_screen->m_completed, Names{"level_mini/round_level_0"});
    game.m_game.run_for(2.0, 0.1);
    EXPECT_EQ(game.m_screen->m_completed.size(), 1u);
}

// The saved angles come back as written; damaged entries are skipped and
// leave the ring at its start: no number, no finite one, beyond a full turn,
// a ring the layout lacks, a count beyond the entries.
TEST(Circles, SavedAnglesComeBackAndDamagedOnesAreSkipped)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    // Both the played level and the fresh level use seed 11, so the fresh angles are the start any
    // skipped entry must leave behind.
    kq::csrand(11);
    const auto played = game.push<RoundLevelScreen>();
    ASSERT_TRUE(MiniGamePlayer::click_circle(game.m_game, *played, "circle_3"));
    // save_state writes a "circles" node valued "4" whose entries follow the rings order,
    // beginning with circle_0.
    const std::shared_ptr<Parameter> saved = played->save_state();
    const auto node = saved->find_child("circles");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->m_value, "4");
    ASSERT_EQ(node->m_parameters.size(), 4u);
    EXPECT_EQ(node->m_parameters[0]->m_value, "circle_0");
    game.pop();

    const auto restored = game.push<RoundLevelScreen>(saved);
    for (const std::string& ring : rings) {
        EXPECT_NEAR(restored->m_circles.at(ring)->m_angle, played->m_circles.at(ring)->m_angle, 1e-5) << ring;
    }
    game.pop();

    kq::csrand(11);
    const auto fresh = game.push<RoundLevelScreen>();
    game.pop();
    // "nan" and "inf" are not finite, and 1e30 and -7 are beyond a full turn of about 6.28.
    // circle_9 is not in the layout, and the count of 99 is more than the five entries. Every
    // ring's entry is damaged, so all four must keep their seeded start.
    auto damaged = round_state({{"circle_0", "nan"}, {"circle_1", "1e30"}, {"circle_2", "-7"}, {"circle_9", "0.5"},
                                {"circle_3", "inf"}});
    damaged->find_child("circles")->m_value = "99";
    // Seeding 11 again makes the start exact, so the angles compare with EXPECT_EQ and no
    // tolerance.
    kq::csrand(11);
    const auto level = game.push<RoundLevelScreen>(damaged);
    for (const std::string& ring : rings) {
        const float angle = level->m_circles.at(ring)->m_angle;
        EXPECT_TRUE(std::isfinite(angle)) << ring;
        EXPECT_EQ(angle, fresh->m_circles.at(ring)->m_angle) << ring;
        EXPECT_TRUE(level->m_circles.at(ring)->m_visible) << ring;
    }
    EXPECT_FALSE(level->m_solved);
}

// A layout of one ring completes on its first click.
TEST(Circles, ASingleRingCompletesOnItsFirstClick)
{
    MiniGameGame game;
    // Every layout item other than circle_0 has its first "circle" replaced by "ring", so
    // "circle_1" becomes "ring_1" and the screen builds only one ring.
    auto keep_outer = [](kq::base_game::LevelDesc& layout) {
        for (auto& item : layout.m_items) {
            if (item.m_name != "circle_0") {
                std::string& name = item.m_name;
                const size_t at = name.find("circle");
                if (at != std::string::npos) {
                    name.replace(at, 6, "ring");
                }
            }
        }
    };
    ASSERT_TRUE(game.start({}, {kq::test_support::edit_layout("round_level", keep_outer)}));
    const auto level = game.push<RoundLevelScreen>();
    ASSERT_EQ(level->m_circles.size(), 1u);
    EXPECT_FALSE(level->m_solved);
    ASSERT_TRUE(MiniGamePlayer::click_circle(game.m_game, *level, "circle_0"));
    // With a single ring there is no other ring to be out of line with, so the first turn already
    // counts as solved.
    EXPECT_TRUE(level->m_solved);
}
