/*
 * Tests the frame shared by the mini-game levels. It covers the counting helper `entry_count`,
 * hint controls over time, where the background plane stands and when the skip is enabled, and
 * `make_holder` putting a layer inside a holder. It also checks that only levels listing rows show
 * an item count. Levels are pushed onto one `MiniGameGame` in turn and popped before the next
 * push. `shown_hint_layers` reads the menu's layers and `count_box_ink` reads captured pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MiniGameSupport.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/minigames/FifteensLevelScreen.h"
#include "ho_game/minigames/LetterLevelScreen.h"
#include "ho_game/minigames/MiniGameFrame.h"
#include "ho_game/minigames/RoundLevelScreen.h"
#include "ho_game/minigames/StatueLevelScreen.h"
#include "ho_game/minigames/TicketPuzzleLevelScreen.h"
#include "ho_game/minigames/YachtMinigameLevelScreen.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "support/Picture.h"
#include "kq/base_game/DraggingControl.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"

using kq::ho_game::FifteensLevelScreen;
using kq::ho_game::MiniGameFrame;
using kq::ho_game::SimpleGameLevelScreen;
using kq::ho_game::StatueLevelScreen;
using kq::test_support::MiniGameGame;
using kq::test_support::Names;

namespace {

// The level menu's hint layers that are shown.
Names shown_hint_layers(const SimpleGameLevelScreen& level)
{
    Names shown;
    for (const auto& layer : level.m_level_menu->items()) {
        const std::string& name = layer->m_name;
        // At most two characters, all digits. "12" passes and "123" does not, and an empty name
        // also passes because no character fails.
        const bool digit = name.size() <= 2 && name.find_first_not_of("0123456789") == std::string::npos;
        if (layer->m_visible && (name.find("hint") != std::string::npos || name == "ready" || name == "infinity" || digit)) {
            shown.push_back(name);
        }
    }
    return shown;
}

// Dark pixels of the frame where the level menu counts the rows (caption and number).
int count_box_ink(const kq::test_support::Picture& frame)
{
    int ink = 0;
    for (uint32_t y = 90; y < 130; ++y) {
        for (uint32_t x = 12; x < 208; ++x) {
            const uint32_t pixel = frame.at(x, y);
            // A pixel is dark when r + g + b is below 300. Grey 0x636363 sums to 297 and counts;
            // 0x646464 sums to exactly 300 and does not. Alpha is ignored.
            ink += ((pixel >> 16) & 0xFFu) + ((pixel >> 8) & 0xFFu) + (pixel & 0xFFu) < 300u ? 1 : 0;
        }
    }
    return ink;
}

} // namespace

TEST(MiniGameFrame, ACountingNodeReadsNoMoreEntriesThanItHas)
{
    struct Case
    {
        std::string value;
        size_t present;
        size_t expected;
    };
    // The count is clamped to the entries present, even when the value overflows. Zero, negative,
    // empty and non-numeric values give 0.
    const Case cases[] = {
        {"2", 5, 2},          {"5", 5, 5},  {"2147483647", 3, 3}, {"99999999999999999999999", 2, 2},
        {"-1", 3, 0},         {"0", 3, 0},  {"", 3, 0},           {"many", 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MiniGameFrame::entry_count(c.value, c.present), c.expected) << c.value;
    }
    // With a null node the count is 0.
    EXPECT_EQ(MiniGameFrame::entry_count(nullptr, "placed_pieces"), 0u);
}

// Past the hint's recharge time nothing of the hint shows or sounds, for a
// fresh level and for levels restored with the hint switched on.
TEST(MiniGameFrame, HintControlsStayHiddenAndSilentAlsoAfterARestoredHintSwitchedOn)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    // Each level on top for longer than the recharge.
    const std::vector<std::function<std::shared_ptr<SimpleGameLevelScreen>()>> levels = {
        [&] { return game.push<StatueLevelScreen>(); },
        [&] { return game.push<StatueLevelScreen>(kq::test_support::statue_state({"p1"}, true)); },
        [&] { return game.push<FifteensLevelScreen>(kq::test_support::fifteen_after_slides({1, 5}, true)); },
    };
    game.m_game.take_sounds();
    for (const auto& push : levels) {
        const std::shared_ptr<SimpleGameLevelScreen> level = push();
        game.m_game.run_for(12.0, 0.1);
        EXPECT_FALSE(level->m_is_hint_enabled) << level->m_level_key;
        EXPECT_FALSE(level->m_hint_button->m_visible);
        EXPECT_EQ(shown_hint_layers(*level), Names{});
        // Popped before the next level is pushed, so each level is checked on its own.
        game.pop();
    }
    EXPECT_EQ(game.count_sounds("hint_ready_0.ogg"), 0);
}

TEST(MiniGameFrame, ThePuzzleStandsAgainstTheRightEdgeAndTheSkipIsUsableAfterSixtySeconds)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<StatueLevelScreen>();
    ASSERT_TRUE(level->m_background_plane);
    EXPECT_EQ(level->m_background_plane->m_width, 800.0f);
    // 1024 - 800 = 224, so the plane's right edge meets the screen's.
    EXPECT_EQ(level->m_background_plane->local_transform().e41, 1024.0f - 800.0f);
    EXPECT_EQ(level->m_background_plane->parent(), level->m_level_plane.get());
    EXPECT_EQ(level->m_music_name, "paintings_0.ogg");
    ASSERT_TRUE(level->m_help_panel);
    EXPECT_EQ(level->m_items_container->m_top_rows, 0);

    ASSERT_TRUE(level->m_skip_button);
    // 59 seconds leaves the skip disabled; 60.5 in all enables it.
    game.m_game.run_for(59.0, 0.5);
    EXPECT_FALSE(level->m_skip_button->m_enabled);
    game.m_game.run_for(1.5, 0.5);
    EXPECT_TRUE(level->m_skip_button->m_enabled);
}

// A holder takes the layer's place in the plane, also when it was first,
// and the layer moves into it at (0, 0).
TEST(MiniGameFrame, AHolderStandsWhereItsLayerStood)
{
    using kq::user_interface::BaseControl;
    // Index 0 covers a layer that was its plane's first child.
    for (const size_t index : {size_t(0), size_t(1), size_t(2)}) {
        auto plane = std::make_shared<BaseControl>("plane", nullptr);
        std::vector<std::shared_ptr<BaseControl>> layers;
        for (const char* name : {"a", "b", "c"}) {
            layers.push_back(std::make_shared<BaseControl>(name, nullptr));
            plane->add_child(layers.back());
        }
        const auto& layer = layers[index];
        layer->set_position(40.0f, 30.0f);
        layer->set_size(88.0f, 66.0f);
        // The holder replaces the layer at the same index, so the plane still has three children.
        const auto holder = MiniGameFrame::make_holder(*plane, layer, "holder");
        ASSERT_EQ(plane->children().size(), 3u);
        EXPECT_EQ(plane->children()[index], holder) << index;
        EXPECT_EQ(layer->parent(), holder.get());
        // The layer sits at (0, 0) inside the holder, which takes the layer's old position and
        // size.
        EXPECT_EQ(layer->local_transform().e41, 0.0f);
        EXPECT_EQ(holder->local_transform().e41, 40.0f);
        EXPECT_EQ(holder->local_transform().e42, 30.0f);
        EXPECT_EQ(holder->m_width, 88.0f);
        EXPECT_EQ(holder->m_height, 66.0f);
        EXPECT_EQ(holder->m_name, "holder");
    }
}

// A level that lists nothing to find shows no count, neither "0" nor a caption
// over an empty box; the statue, which lists its pieces, counts them.
TEST(MiniGameFrame, OnlyALevelThatListsRowsShowsACount)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const struct
    {
        const char* name;
        std::function<std::shared_ptr<SimpleGameLevelScreen>()> push;
        bool counts;
    } levels[] = {
        {"statue", [&] { return game.push<StatueLevelScreen>(); }, true},
        {"fifteen", [&] { return game.push<FifteensLevelScreen>(); }, false},
        {"circles", [&] { return game.push<kq::ho_game::RoundLevelScreen>(); }, false},
        {"map pieces", [&] { return game.push<kq::ho_game::YachtMinigameLevelScreen>(); }, false},
        {"letter", [&] { return game.push<kq::ho_game::LetterLevelScreen>(); }, false},
        {"ticket", [&] { return game.push<kq::ho_game::TicketPuzzleLevelScreen>(); }, false},
    };
    for (const auto& l : levels) {
        SCOPED_TRACE(l.name);
        const std::shared_ptr<SimpleGameLevelScreen> level = l.push();
        game.m_game.run_for(1.0);
        // The number label; levels that do not count must leave it empty.
        const std::wstring& number = level->m_items_container->m_count_label->text;
        Names captions;
        // Either form of the caption; a counting level shows exactly one.
        for (const char* caption : {"object_total", "objects_total"}) {
            if (level->m_level_menu->find(caption)->m_visible) {
                captions.push_back(caption);
            }
        }
        // Checks the rendered box as well as the controls, so stray ink shows up too.
        const int ink = count_box_ink(game.m_game.capture_frame());
        if (l.counts) {
            // The number shown must equal the remaining count, and it must not be zero.
            EXPECT_EQ(number, std::to_wstring(level->remaining_items_count()));
            EXPECT_NE(number, L"0");
            EXPECT_EQ(captions.size(), 1u);
            EXPECT_GT(ink, 100);
        } else {
            EXPECT_EQ(number, L"");
            EXPECT_EQ(captions, Names{});
            EXPECT_EQ(ink, 0);
        }
        game.pop();
    }
}
