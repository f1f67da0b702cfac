#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OptionsProfilesGame.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "support/Picture.h"

namespace {

using kq::test_support::GameHarness;
using kq::test_support::Picture;
using kq::test_support::crop;
using kq::test_support::texture_picture;

struct Piece
{
    const char* texture;
    uint32_t x;
    uint32_t y;
};

// Each opaque picture of the layout where it stands, drawn 1:1.
void expect_pieces(const Picture& frame, const std::vector<Piece>& pieces)
{
    for (const Piece& piece : pieces) {
        const Picture expected = texture_picture(piece.texture);
        ASSERT_GT(expected.m_width, 0u) << piece.texture;
        kq::test_support::expect_same_picture(crop(frame, piece.x, piece.y, expected.m_width, expected.m_height),
                                              expected, piece.texture);
    }
}

GameHarness::Settings settings()
{
    // The system cursor: nothing of the game's drawn over the frame.
    return kq::test_support::menu_settings(L"Ann", {{"config", "system.custom_cursors", "false"}});
}

} // namespace

// The options at rest: the title, the five captions beside their controls
// and the close button as generated, over the shaded menu.
TEST(GoldenFrames, OptionsAtRest)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(settings()));
    ASSERT_TRUE(game.click("Main Menu/options -n"));
    ASSERT_TRUE(game.settle());
    game.run_for(0.5);
    const Picture frame = game.capture_frame();
    ASSERT_EQ(frame.m_width, 1024u);
    expect_pieces(frame, {{"options_title.png", 182, 126},
                          {"options_sfx_caption.png", 182, 212},
                          {"options_music_caption.png", 182, 297},
                          {"options_fullscreen_caption.png", 364, 339},
                          {"options_help_caption.png", 364, 390},
                          {"options_cursors_caption.png", 364, 441},
                          {"options_close_button.png", 437, 560}});
}

// The players' list with three players: title, hint and create button as
// generated, two free slots below the names, and each name written in its row.
TEST(GoldenFrames, ProfilesWithThreePlayers)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(settings()));
    auto& manager = *kq::base_game::ProfilesManagerProvider::current()->manager();
    manager.m_profile_names = {L"Cid", L"Bob", L"Ann"};
    ASSERT_TRUE(game.click("Main Menu/change_profile -b"));
    ASSERT_TRUE(game.settle());
    game.run_for(0.5);
    const Picture frame = game.capture_frame();
    expect_pieces(frame, {{"profiles_title.png", 253, 166},
                          {"profiles_hint.png", 253, 216},
                          {"profiles_create_button.png", 412, 540},
                          {"empty_profile_cell_free.png", 283 + 86, 267 + 48 * 3 + 4},
                          {"empty_profile_cell_free.png", 283 + 86, 267 + 48 * 4 + 4}});
    // A row with a name: light ink on the dark plate at its right, where
    // the right-aligned name ends.
    for (uint32_t row = 0; row < 3; ++row) {
        const Picture name = crop(frame, 283 + 250, 267 + 48 * row + 8, 100, 24);
        uint32_t light = 0;
        for (const uint32_t pixel : name.m_pixels) {
            light += ((pixel >> 8) & 0xFF) > 120 ? 1 : 0;
        }
        EXPECT_GT(light, 20u) << row;
    }
}
