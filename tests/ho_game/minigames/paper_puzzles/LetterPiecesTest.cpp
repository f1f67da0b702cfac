#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PaperPuzzlesSupport.h"
#include "ho_game/minigames/LetterLevelScreen.h"
#include "kq/base_game/DraggingControl.h"
#include "kq/base_game/Parameter.h"
#include "support/ControlLookup.h"
#include "support/MiniGamePlayer.h"

using kq::base_game::Parameter;
using kq::ho_game::LetterLevelScreen;
using kq::test_support::MiniGameGame;
using kq::test_support::MiniGamePlayer;
using kq::test_support::Names;
using kq::test_support::renamed;
using kq::test_support::x_of;
using kq::test_support::y_of;

namespace {

const Names words = {"candle", "ink", "quill", "ribbon", "seal"};

// A letter state: (slot, piece name) for every slot, in name order.
std::shared_ptr<Parameter> letter_state(const std::vector<std::pair<std::string, std::string>>& slots)
{
    auto root = kq::test_support::common_state("letter_level_0");
    std::vector<std::shared_ptr<Parameter>> entries;
    for (const auto& slot : slots) {
        auto entry = std::make_shared<Parameter>("slot", slot.first);
        entry->m_parameters.push_back(std::make_shared<Parameter>("name", slot.second));
        entries.push_back(entry);
    }
    root->m_parameters.push_back(kq::test_support::counting_node("slots", std::to_string(slots.size()), entries));
    return root;
}

bool at_origin(const LetterLevelScreen& level, const std::string& piece)
{
    const auto& control = *level.m_pieces.at(piece);
    return x_of(control) == level.m_piece_origins.at(piece).x && y_of(control) == level.m_piece_origins.at(piece).y;
}

} // namespace

// The page at (200, 0); per word a piece, its image, its marker and its
// spots (two for "ink"); the slot holders on the screen, not clickable; no
// skip button.
TEST(LetterPieces, TheLayoutGivesEachWordItsPieceImageMarkerAndSpots)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<LetterLevelScreen>();
    EXPECT_EQ(x_of(*level->m_background_plane), 200.0f);
    EXPECT_EQ(y_of(*level->m_background_plane), 0.0f);
    Names pieces;
    for (const auto& entry : level->m_pieces) {
        pieces.push_back(entry.first);
        EXPECT_FALSE(level->m_slots.at(entry.first));
        EXPECT_FALSE(level->m_piece_images.at(entry.first)->m_visible);
        const auto& holder = *level->m_slot_holders.at(entry.first);
        EXPECT_EQ(holder.parent(), level.get());
        EXPECT_FALSE(holder.m_enabled);
        EXPECT_EQ(x_of(holder), 200.0f);
    }
    EXPECT_EQ(pieces, words);
    EXPECT_EQ(level->m_slot_layers.at("ink").size(), 2u);
    EXPECT_EQ(level->m_slot_layers.at("seal").size(), 1u);
    EXPECT_FALSE(level->m_skip_button);
}

// Placing: images cloned at every spot, 3 px up and left; a piece on an
// occupied slot sends the one there home; a placed piece keeps its images
// while carried, and let go away from every slot it empties them and goes home.
TEST(LetterPieces, AWordFillsEverySpotOfItsSlotAndLeavesThemWhenTakenAway)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<LetterLevelScreen>();
    game.m_game.take_sounds();

    ASSERT_TRUE(MiniGamePlayer::drag_word(game.m_game, *level, "quill", "ink", 12, -12));
    EXPECT_EQ(level->m_slots.at("ink"), level->m_pieces.at("quill"));
    EXPECT_EQ(x_of(*level->m_pieces.at("quill")), level->m_slot_positions.at("ink").x);
    const auto& holder = *level->m_slot_holders.at("ink");
    ASSERT_EQ(holder.children().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& spot = *level->m_slot_layers.at("ink")[i];
        EXPECT_EQ(x_of(*holder.children()[i]), x_of(spot) - 3.0f);
        EXPECT_EQ(y_of(*holder.children()[i]), y_of(spot) - 3.0f);
        EXPECT_TRUE(holder.children()[i]->m_visible);
        EXPECT_EQ(holder.children()[i]->m_name, "-quill");
    }

    ASSERT_TRUE(MiniGamePlayer::drag_word(game.m_game, *level, "ink", "ink"));
    EXPECT_EQ(level->m_slots.at("ink"), level->m_pieces.at("ink"));
    EXPECT_TRUE(at_origin(*level, "quill"));
    ASSERT_EQ(holder.children().size(), 2u);
    EXPECT_EQ(holder.children()[0]->m_name, "-ink");
    EXPECT_EQ(game.count_sounds("paper_piece_0.ogg"), 2);

    // Carried, the images stay; let go far away, they go and the piece goes home.
    auto& ink = *level->m_pieces.at("ink");
    int32_t x = 0;
    int32_t y = 0;
    kq::test_support::centre_of(ink, x, y);
    game.m_game.press_at(x, y);
    ASSERT_TRUE(ink.m_is_dragging);
    game.m_game.move_pointer(x + 150, y + 160);
    EXPECT_EQ(holder.children().size(), 2u);
    game.m_game.release();
    EXPECT_EQ(holder.children().size(), 0u);
    EXPECT_FALSE(level->m_slots.at("ink"));
    EXPECT_TRUE(at_origin(*level, "ink"));
}

// Within 30 px of two markers a piece goes to the first by name; 30 px
// exactly is not within.
TEST(LetterPieces, ADropNearTwoMarkersFillsTheFirstByName)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<LetterLevelScreen>();
    const auto ink = level->m_slot_positions.at("ink");
    level->m_slot_positions["quill"] = {ink.x + 20.0f, ink.y};
    ASSERT_TRUE(MiniGamePlayer::drag_word(game.m_game, *level, "seal", "ink", 10, 0));
    EXPECT_EQ(level->m_slots.at("ink"), level->m_pieces.at("seal"));
    EXPECT_FALSE(level->m_slots.at("quill"));

    ASSERT_TRUE(MiniGamePlayer::drag_word(game.m_game, *level, "candle", "candle", 0, 30));
    EXPECT_FALSE(level->m_slots.at("candle"));
    EXPECT_TRUE(at_origin(*level, "candle"));
}

// Solved: every piece disabled and the dialog a second later, once.
TEST(LetterPieces, TheLastRightWordCompletesTheLetterASecondLater)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto level = game.push<LetterLevelScreen>();
    ASSERT_TRUE(MiniGamePlayer::finish_letter(game.m_game, *level));
    for (const auto& entry : level->m_pieces) {
        EXPECT_FALSE(entry.second->m_enabled) << entry.first;
    }
    game.m_game.run_for(0.85);
    EXPECT_EQ(game.m_screen->m_completed, Names{});
    game.m_game.run_for(0.2);
    EXPECT_EQ(game.m_screen->m_completed, Names{"level_mini/letter_level_0"});
    game.m_game.run_for(2.0, 0.1);
    EXPECT_EQ(game.m_screen->m_completed.size(), 1u);
}

// A wrong placement comes back as saved and keeps the letter unsolved;
// names of no piece or slot and a piece in two slots are skipped.
TEST(LetterPieces, SavedPlacementsComeBackWrongOnesIncluded)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    const auto played = game.push<LetterLevelScreen>();
    ASSERT_TRUE(MiniGamePlayer::drag_word(game.m_game, *played, "seal", "ribbon"));
    ASSERT_TRUE(MiniGamePlayer::drag_word(game.m_game, *played, "ink", "ink"));
    const auto saved = played->save_state();
    const auto node = saved->find_child("slots");
    EXPECT_EQ(node->m_value, "5");
    ASSERT_EQ(node->m_parameters.size(), 5u);
    EXPECT_EQ(node->m_parameters[3]->m_value, "ribbon");
    EXPECT_EQ(node->m_parameters[3]->find_child("name")->m_value, "seal");
    EXPECT_EQ(node->m_parameters[0]->find_child("name")->m_value, "");
    game.pop();

    const auto restored = game.push<LetterLevelScreen>(saved);
    EXPECT_EQ(restored->m_slots.at("ribbon"), restored->m_pieces.at("seal"));
    EXPECT_EQ(restored->m_slots.at("ink"), restored->m_pieces.at("ink"));
    EXPECT_EQ(restored->m_slot_holders.at("ribbon")->children().front()->m_name, "-seal");
    EXPECT_FALSE(restored->m_solved);
    game.pop();

    const auto damaged = game.push<LetterLevelScreen>(
        letter_state({{"candle", "quill"}, {"ink", "quill"}, {"nowhere", "ink"}, {"seal", "wax"}, {"ribbon", ""}}));
    EXPECT_EQ(damaged->m_slots.at("candle"), damaged->m_pieces.at("quill"));
    EXPECT_FALSE(damaged->m_slots.at("ink"));
    EXPECT_FALSE(damaged->m_slots.at("seal"));
    EXPECT_TRUE(at_origin(*damaged, "ink"));
    game.pop();

    Names all;
    std::vector<std::pair<std::string, std::string>> right;
    for (const std::string& word : words) {
        right.push_back({word, word});
    }
    const auto solved = game.push<LetterLevelScreen>(letter_state(right));
    EXPECT_TRUE(solved->m_solved);
    game.m_game.run_for(1.2);
    EXPECT_EQ(game.m_screen->m_completed, Names{"level_mini/letter_level_0"});
}

// Every slot filled, but one with the word of another (the two swapped):
// for each slot, the letter stays unsolved and nothing completes.
TEST(LetterPieces, AWrongWordInAnySlotLeavesTheLetterUnsolved)
{
    MiniGameGame game;
    ASSERT_TRUE(game.start());
    for (size_t wrong = 0; wrong < words.size(); ++wrong) {
        const std::string& slot = words[wrong];
        const std::string& other = words[(wrong + 1) % words.size()];
        SCOPED_TRACE(slot);
        std::vector<std::pair<std::string, std::string>> slots;
        for (const std::string& word : words) {
            slots.push_back({word, word == slot ? other : word == other ? slot : word});
        }
        const auto level = game.push<LetterLevelScreen>(letter_state(slots));
        ASSERT_EQ(level->m_slots.at(slot), level->m_pieces.at(other));
        EXPECT_FALSE(level->m_solved);
        game.m_game.run_for(1.2);
        EXPECT_EQ(game.m_screen->m_completed, Names{});
        game.pop();
    }
}

// Unpaired layers are the engine exception naming the layout and the layer.
TEST(LetterPieces, UnpairedLayersNameTheirLayer)
{
    struct Case
    {
        std::function<void(kq::base_game::LevelDesc&)> edit;
        std::string layer;
    };
    const Case cases[] = {
        {renamed("#seal", "seal_marker"), "!seal"},
        {renamed("-seal", "seal_image"), "!seal"},
        {renamed("!seal", "seal_piece"), "#seal"},
        {renamed("ink 2", "inky 2"), "inky 2"},
    };
    for (const Case& c : cases) {
        MiniGameGame game;
        ASSERT_TRUE(game.start({}, {kq::test_support::edit_layout("letter_level", c.edit)}));
        const std::string failure = kq::test_support::build_failure<LetterLevelScreen>(game);
        EXPECT_NE(failure.find("letter_level"), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.layer), std::string::npos) << failure;
    }
}
