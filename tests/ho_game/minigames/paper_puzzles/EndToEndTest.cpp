/*
 * End-to-end tests of the paper puzzles through GameHarness. Three tests open the circles, the map
 * and the letter from the developer chapter and play part of each. They close the window, then
 * continue a second harness from the saved profiles and check the partial progress came back.
 * finish_to_map then plays the rest and checks the chapter map and the completion key. Another
 * test walks chapter_0 in story mode to reach the circles as the second screen of level_2. A
 * golden-frame test compares a captured frame of the rings at rest with one painted from the ring
 * textures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PaperPuzzlesSupport.h"
#include "ho_game/flow/play_through/EndToEnd.h"
#include "ho_game/minigames/LetterLevelScreen.h"
#include "ho_game/minigames/RoundLevelScreen.h"
#include "ho_game/minigames/YachtMinigameLevelScreen.h"
#include "kq/base_game/CircleControl.h"
#include "support/MiniGamePlayer.h"
#include "support/Picture.h"

using kq::ho_game::GameScreen;
using kq::ho_game::LetterLevelScreen;
using kq::ho_game::RoundLevelScreen;
using kq::ho_game::YachtMinigameLevelScreen;
using kq::test_support::ChangeLog;
using kq::test_support::Files;
using kq::test_support::GameHarness;
using kq::test_support::MiniGamePlayer;
using kq::test_support::Picture;
using kq::test_support::continue_from;
using kq::test_support::is_complete;
using kq::test_support::open_level;
using kq::test_support::play_on;
using kq::test_support::saved_profiles;
using kq::test_support::start_developer_chapter;
using kq::test_support::top_screen;

namespace {

// The rest of the level played by the player, then back on the chapter map with it done.
void finish_to_map(GameHarness& game, const std::shared_ptr<kq::base_game::BaseScreenControl>& level,
                   const std::string& name, const std::string& key)
{
    // ASSERT_TRUE inside this void helper returns only from the helper, so the calling test
    // carries on after a failed step here.
    ASSERT_TRUE(MiniGamePlayer::finish(game, level));
    // The ChangeLog is made after the puzzle is finished, so play_on follows only the changes that
    // come after the finish.
    ChangeLog log(game);
    ASSERT_TRUE(play_on(game, log));
    EXPECT_EQ(top_screen(game)->m_name, "universal_chapter");
    EXPECT_TRUE(is_complete(game.game_screen(), name, key));
}

} // namespace

// The circles from the developer chapter: a ring turned, the game closed;
// the next run has the ring where it was and plays on to the map.
TEST(PaperPuzzlesEndToEnd, TheCirclesClosedMidWayAreFinishedInASecondRun)
{
    Files files;
    // Kept outside the first block so the angle after the click can be compared once the first
    // harness is gone.
    float turned = 0.0f;
    {
        GameHarness game;
        ASSERT_TRUE(start_developer_chapter(game));
        const auto level = open_level<RoundLevelScreen>(game, "level_round");
        ASSERT_TRUE(level);
        EXPECT_EQ(game.music().front(), "room_0.ogg");
        ASSERT_TRUE(MiniGamePlayer::click_circle(game, *level, "circle_2"));
        // The angle is recorded after the click, which is the value the save must carry.
        turned = level->m_circles.at("circle_2")->m_angle;
        game.close_window();
        files = saved_profiles(game);
    }
    GameHarness game;
    ASSERT_TRUE(continue_from(game, files));
    const auto level = open_level<RoundLevelScreen>(game, "level_round");
    ASSERT_TRUE(level);
    // A tolerance is used because the angle comes back from saved text.
    EXPECT_NEAR(level->m_circles.at("circle_2")->m_angle, turned, 1e-5);
    finish_to_map(game, level, "level_round", "round_level_0");
}

// The map: two pieces placed, closed, the rest placed in a second run.
TEST(PaperPuzzlesEndToEnd, TheMapClosedMidWayIsFinishedInASecondRun)
{
    Files files;
    {
        GameHarness game;
        ASSERT_TRUE(start_developer_chapter(game));
        const auto level = open_level<YachtMinigameLevelScreen>(game, "level_yacht_minigame");
        ASSERT_TRUE(level);
        EXPECT_EQ(game.music().front(), "rain_0.ogg");
        // Piece "1" is dragged with the extra arguments 5, 5, and piece "6" with the defaults;
        // both must come back placed.
        ASSERT_TRUE(MiniGamePlayer::drag_map_piece(game, *level, "1", 5, 5));
        ASSERT_TRUE(MiniGamePlayer::drag_map_piece(game, *level, "6"));
        game.close_window();
        files = saved_profiles(game);
    }
    GameHarness game;
    ASSERT_TRUE(continue_from(game, files));
    const auto level = open_level<YachtMinigameLevelScreen>(game, "level_yacht_minigame");
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->m_placed.at("1"));
    EXPECT_TRUE(level->m_placed.at("6"));
    // A piece never dragged must restore as not placed, so the restore does not mark every piece.
    EXPECT_FALSE(level->m_placed.at("2"));
    finish_to_map(game, level, "level_yacht_minigame", "yacht_minigame");
}

// The letter: one right and one wrong word, closed; the next run shows both
// and corrects the wrong one on the way to the map.
TEST(PaperPuzzlesEndToEnd, TheLetterClosedMidWayIsFinishedInASecondRun)
{
    Files files;
    {
        GameHarness game;
        ASSERT_TRUE(start_developer_chapter(game));
        const auto level = open_level<LetterLevelScreen>(game, "level_letter");
        ASSERT_TRUE(level);
        EXPECT_EQ(game.music().front(), "rain_0.ogg");
        // One word goes to its matching slot and one to a different slot, so both a correct and a
        // wrong placement are saved.
        ASSERT_TRUE(MiniGamePlayer::drag_word(game, *level, "ink", "ink"));
        ASSERT_TRUE(MiniGamePlayer::drag_word(game, *level, "candle", "seal"));
        game.close_window();
        files = saved_profiles(game);
    }
    GameHarness game;
    ASSERT_TRUE(continue_from(game, files));
    const auto level = open_level<LetterLevelScreen>(game, "level_letter");
    ASSERT_TRUE(level);
    // Each slot maps to the piece it holds; "seal" must still hold "candle" after the restore.
    EXPECT_EQ(level->m_slots.at("ink"), level->m_pieces.at("ink"));
    EXPECT_EQ(level->m_slots.at("seal"), level->m_pieces.at("candle"));
    // The ink slot's holder must have two children after the restore.
    EXPECT_EQ(level->m_slot_holders.at("ink")->children().size(), 2u);
    finish_to_map(game, level, "level_letter", "letter_level_0");
}

// In the story the circles are the second screen of "level_2" in "chapter_0".
TEST(PaperPuzzlesEndToEnd, TheCirclesFollowTheFirstScreenOfChapterZerosSecondSlot)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::play_settings(), 60.0));
    ChangeLog log(game);
    GameScreen& screen = game.game_screen();
    screen.new_game(true);
    ASSERT_TRUE(play_on(game, log));
    screen.start_level("level_1");
    // The loop finishes at most two level screens. It stops early if play_on fails or the top
    // screen is not a BaseGameLevelScreen.
    for (int screens = 0; screens < 2 && play_on(game, log) &&
                          std::dynamic_pointer_cast<kq::ho_game::BaseGameLevelScreen>(top_screen(game));
         ++screens) {
        ASSERT_TRUE(kq::test_support::finish_top_level(game));
    }
    ASSERT_TRUE(play_on(game, log));
    ASSERT_EQ(top_screen(game)->m_name, "chapter_0");
    screen.start_level("level_2");
    ASSERT_TRUE(play_on(game, log));
    // The first screen of level_2 is not the circles; only after it is finished does the
    // RoundLevelScreen appear, named level_2.
    ASSERT_FALSE(std::dynamic_pointer_cast<RoundLevelScreen>(top_screen(game)));
    ASSERT_TRUE(kq::test_support::finish_top_level(game));
    ASSERT_TRUE(play_on(game, log));
    const auto round = std::dynamic_pointer_cast<RoundLevelScreen>(top_screen(game));
    ASSERT_TRUE(round);
    EXPECT_EQ(round->m_name, "level_2");
    ASSERT_TRUE(MiniGamePlayer::finish_round(game, *round));
    ASSERT_TRUE(play_on(game, log));
    EXPECT_TRUE(is_complete(screen, "level_2", "round_level_0"));
}

// The circles at rest, every ring at angle 0: inside the rings' disc the
// frame shows the four ring pictures exactly as generated.
TEST(PaperPuzzlesGoldenFrame, TheCirclesAtRest)
{
    kq::test_support::MiniGameGame game;
    ASSERT_TRUE(game.start());
    // This builds the same tree as all_at("0") in the circles tests: four entries, each at angle
    // "0".
    auto state = kq::test_support::common_state("round_level_0");
    std::vector<std::shared_ptr<kq::base_game::Parameter>> entries;
    for (const char* ring : {"circle_0", "circle_1", "circle_2", "circle_3"}) {
        auto entry = std::make_shared<kq::base_game::Parameter>("circle", ring);
        entry->m_parameters.push_back(std::make_shared<kq::base_game::Parameter>("angle", "0"));
        entries.push_back(entry);
    }
    state->m_parameters.push_back(kq::test_support::counting_node("circles", "4", entries));
    const auto level = game.push<RoundLevelScreen>(state);
    game.m_game.run_for(0.5);

    // The expected frame starts as a capture, and each ring texture's fully opaque texels (top
    // byte 0xFF) are pasted at the ring's x and y. Partly transparent texels keep the captured
    // pixel.
    Picture expected = game.m_game.capture_frame();
    for (const auto& entry : level->m_circles) {
        const Picture ring = kq::test_support::texture_picture("round_" + entry.first + ".png");
        ASSERT_GT(ring.m_width, 0u) << entry.first;
        const int32_t x = int32_t(kq::test_support::x_of(*entry.second));
        const int32_t y = int32_t(kq::test_support::y_of(*entry.second));
        for (uint32_t j = 0; j < ring.m_height; ++j) {
            for (uint32_t i = 0; i < ring.m_width; ++i) {
                if ((ring.at(i, j) >> 24) == 0xFF) {
                    // Pixels are stored row by row, so the index is (y + j) times the frame width
                    // plus (x + i).
                    expected.m_pixels[size_t(y + int32_t(j)) * expected.m_width + size_t(x + int32_t(i))] = ring.at(i, j);
                }
            }
        }
    }
    // The square inside the disc, where the rings cover everything.
    const auto opaque_square = [](const Picture& picture) {
        // The 400 by 400 square at (403, 187) has its centre at (603, 387), the rings' shared
        // centre. Forcing the top byte to 0xFF makes the comparison ignore alpha.
        Picture square = kq::test_support::crop(picture, 403, 187, 400, 400);
        for (uint32_t& pixel : square.m_pixels) {
            pixel |= 0xFF000000u;
        }
        return square;
    };
    kq::test_support::expect_same_picture(opaque_square(game.m_game.capture_frame()), opaque_square(expected),
                                          "rings at rest");
}
