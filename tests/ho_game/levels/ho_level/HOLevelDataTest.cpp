/*
 * Confirms that the data loaded at start holds what hidden-object levels use: the item and shadow
 * check animations, each with an "item" track and a set length; a kodak_picture layout and
 * animation with idle markers; the help_tickets layout; and the ticket mark sound.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HOLevelSupport.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"

using kq::test_support::HOLevelGame;

TEST(HOLevelData, TheChecksTheHintPictureTheTicketsHelpAndTheMarkAreInTheData)
{
    HOLevelGame game;
    ASSERT_TRUE(game.start());
    const struct {
        const char* name;
        float duration;
    } checks[] = {{"item_check", 0.8f}, {"shadow_check", 0.5f}};
    for (const auto& c : checks) {
        const auto animation = kq::base_game::get_layered_animation(c.name);
        ASSERT_NE(animation, nullptr) << c.name;
        EXPECT_NE(animation->find_track("item"), nullptr) << c.name;
        EXPECT_FLOAT_EQ(animation->duration(), c.duration) << c.name;
    }
    const auto picture = kq::base_game::get_level_desc("kodak_picture");
    ASSERT_NE(picture, nullptr);
    const auto posing = kq::base_game::get_layered_animation("kodak_picture");
    ASSERT_NE(posing, nullptr);
    // Every item layer of the picture's layout must have a track of the same name, so a layer
    // added to one and not the other fails here.
    for (const auto& layer : picture->m_items) {
        EXPECT_NE(posing->find_track(layer.m_name), nullptr) << layer.m_name;
    }
    EXPECT_TRUE(posing->has_marker("idle"));
    EXPECT_TRUE(posing->has_marker("idle_end"));
    EXPECT_NE(kq::base_game::get_level_desc("help_tickets"), nullptr);
    EXPECT_NE(kq::base_game::find_sound_2d("ticket_mark.wav"), nullptr);
}
