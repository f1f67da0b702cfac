#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/levels/BaseItem.h"
#include "ho_game/levels/ItemName.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/minigames/CrusadersPaintingLevelScreen.h"
#include "ho_game/minigames/HalvardPaintingLevelScreen.h"
#include "ho_game/minigames/PaintingLevelBuilder.h"
#include "ho_game/minigames/mini_games/MiniGameSupport.h"
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "support/ControlLookup.h"
#include "support/MiniGamePlayer.h"

using kq::ho_game::CrusadersPaintingLevelScreen;
using kq::ho_game::HalvardPaintingLevelScreen;
using kq::test_support::MiniGameGame;
using kq::test_support::MiniGamePlayer;
using kq::test_support::Names;

namespace {

// Counts the wrong-click sounds the level base would play.
template <class Painting>
class Counting : public Painting
{
public:
    using Painting::Painting;
    void play_wrong_click_sound() override
    {
        ++m_wrong_sounds;
        Painting::play_wrong_click_sound();
    }
    int m_wrong_sounds = 0;
};

size_t listed_layers(const kq::ho_game::BaseHOLevelScreen& level)
{
    return level.m_layer_groups.empty() ? 0 : level.m_layer_groups.front().m_layers.size();
}

} // namespace

// In story play and free play alike every item layer is listed, rows
// hidden; decoration and the ticket frame are no items; the Crusaders'
// plane is centred right of the menu, Halvard's on the leather at (0, 0).
TEST(Paintings, EveryItemLayerIsListedWithRowsHiddenInStoryAndFreePlay)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    for (const bool freeplay : {false, true}) {
        SCOPED_TRACE(freeplay ? "free play" : "story");
        game.m_screen->m_is_freeplay_mode = freeplay;
        const auto halvard = game.push<HalvardPaintingLevelScreen>();
        game.m_game.run_for(0.5);
        EXPECT_EQ(listed_layers(*halvard), 22u);
        EXPECT_EQ(halvard->m_items_container->m_items.size(), 21u);
        EXPECT_EQ(halvard->remaining_items_count(), 22);
        for (const auto& item : halvard->m_items_container->m_items) {
            EXPECT_FALSE(item->m_visible) << item->m_name;
        }
        for (const char* layer : {"$canvas", "$vine", "@signature", "ticket -1 [frame]"}) {
            EXPECT_FALSE(halvard->m_items_container->find_item(kq::ho_game::item_name(layer))) << layer;
        }
        EXPECT_TRUE(halvard->find_scene_layer("ticket -1 [frame]")->m_visible);
        EXPECT_FALSE(halvard->find_scene_layer("$vine")->m_enabled);
        EXPECT_FALSE(halvard->find_scene_layer("@signature")->m_enabled);
        const auto& plane = *halvard->m_background_plane;
        EXPECT_EQ(halvard->m_scene_plane.get(), &plane);
        EXPECT_EQ(plane.children().front()->m_name, "leather");
        EXPECT_EQ(plane.children().back()->m_name, "error");
        EXPECT_TRUE(plane.children().back()->m_pass_through);
        EXPECT_EQ(plane.local_transform().e41, 0.0f);
        EXPECT_EQ(game.m_game.music().front(), "terminal_0.ogg");
        // The picture lies clear of the level menu.
        for (const auto& layer : halvard->m_scene_layers->items()) {
            EXPECT_GE(layer->local_transform().e41, 190.0f) << layer->m_name;
        }
        game.pop();

        const auto crusaders = game.push<CrusadersPaintingLevelScreen>();
        EXPECT_EQ(listed_layers(*crusaders), 22u);
        const float width = crusaders->m_background_plane->m_width;
        EXPECT_LT(width, 834.0f);
        EXPECT_EQ(crusaders->m_background_plane->local_transform().e41, std::floor((834.0f - width) / 2.0f + 190.0f));
        EXPECT_EQ(crusaders->m_background_plane->local_transform().e42, 0.0f);
        game.pop();
    }
    game.m_screen->m_is_freeplay_mode = false;
}

// A click on an item finds it and sounds no error; a click beside every
// item, on decoration or on the ticket frame sounds one; the count label
// falls with the finds though the rows stay hidden.
TEST(Paintings, AClickBesideEveryItemIsWrongAndOneOnAnItemIsAFind)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<Counting<HalvardPaintingLevelScreen>>();
    game.m_game.run_for(0.5);

    ASSERT_TRUE(MiniGamePlayer::click_layer(game.m_game, *level, "plum"));
    game.m_game.step();
    EXPECT_EQ(level->m_wrong_sounds, 0);
    EXPECT_EQ(level->remaining_items_count(), 21);
    EXPECT_EQ(level->m_found_item_layers, Names{"plum"});
    EXPECT_EQ(level->m_items_container->m_count_label->text, L"21");

    int expected = 0;
    for (const char* layer : {"$title", "$vine", "@signature", "ticket -1 [frame]"}) {
        ASSERT_TRUE(MiniGamePlayer::click_layer(game.m_game, *level, layer));
        game.m_game.step();
        EXPECT_EQ(level->m_wrong_sounds, ++expected) << layer;
    }
    // The taper is two layers: one found leaves one.
    ASSERT_TRUE(MiniGamePlayer::click_layer(game.m_game, *level, "taper 2"));
    game.m_game.step();
    EXPECT_EQ(level->m_wrong_sounds, expected);
    EXPECT_EQ(level->m_items_container->find_item("taper")->m_remaining_count, 1);
    EXPECT_EQ(level->remaining_items_count(), 20);

    // Two wrong releases before one update: one sound.
    const auto error = std::dynamic_pointer_cast<kq::base_game::AnimatedControl>(
        level->m_background_plane->children().back());
    ASSERT_TRUE(error);
    error->m_click();
    error->m_click();
    game.m_game.step();
    EXPECT_EQ(level->m_wrong_sounds, expected + 1);
}

// Every item clicked ends the level with its dialog, once.
TEST(Paintings, TheLastFindCompletesThePainting)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<Counting<CrusadersPaintingLevelScreen>>();
    EXPECT_EQ(game.m_game.music().front(), "paintings_0.ogg");
    ASSERT_TRUE(MiniGamePlayer::finish_painting(game.m_game, *level));
    EXPECT_EQ(level->m_wrong_sounds, 0);
    game.m_game.run_for(2.0, 0.1);
    EXPECT_EQ(game.m_screen->m_completed, Names{"level_mini/painting_level_0"});
}

// A saved tree without finds or groups takes the fresh form.
TEST(Paintings, ATreeWithoutFindsTakesTheFreshForm)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<HalvardPaintingLevelScreen>(kq::test_support::common_state("painting_level_1"));
    EXPECT_EQ(listed_layers(*level), 22u);
    EXPECT_EQ(level->remaining_items_count(), 22);
}
