#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <SDL.h>

#include "OptionsProfilesGame.h"
#include "ho_game/menus/ProfilesScreen.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace {

using kq::test_support::FaultyDiskFileSystem;
using kq::test_support::GameHarness;
using kq::test_support::menu_settings;
using kq::test_support::profiles;
using kq::test_support::WNames;
using Fault = FaultyDiskFileSystem::Fault;

const std::string notice = "Unsaved Progress Dialog";

bool notice_is_up(GameHarness& game)
{
    return game.run_until(
        [&] { return game.screens().front() == notice && !game.screens_manager().is_changing(); }, 5.0);
}

// The words on the notice, as the generated dictionary gives them: the game
// goes on, or, after its last save, ends.
void expect_the_dictionary_words(const GameHarness& game, bool game_ends = false)
{
    const std::pair<const char*, const wchar_t*> lines[] = {
        {"unsaved_progress_title", L"Your progress was not saved"},
        {"unsaved_progress_reason", L"The disk is full or cannot be written"},
        game_ends ? std::pair{"unsaved_progress_ends", L"The game ends when you press OK"}
                  : std::pair{"unsaved_progress_goes_on", L"Play on: the game saves again later"},
    };
    for (const auto& [key, words] : lines) {
        const auto label =
            std::dynamic_pointer_cast<kq::user_interface::TrueTypeTextControl>(game.find(notice + "/" + key));
        ASSERT_TRUE(label) << key;
        EXPECT_EQ(label->text, words);
    }
}

bool quit_with_yes(GameHarness& game)
{
    return game.click("Main Menu/quit_game -n") && game.settle() && game.click("Yes No Cancel Dialog/yes -n");
}

// The system asks the game to end, as a logout does.
bool quit_by_the_system(GameHarness& game)
{
    const bool sent = game.quit_by_the_system();
    game.step();
    return sent;
}

bool close_by_the_button(GameHarness& game)
{
    game.close_window();
    return true;
}

bool new_player_from_the_players_screen(GameHarness& game, const std::wstring& name)
{
    return game.click("Main Menu/change_profile -b") && game.settle() && game.click("Profiles/create -n")
        && game.create_player(name);
}

} // namespace

// Every save of the run fails once the folder is full or read-only: the
// player is told once, in the game's notice, and plays on; the files keep
// the last save, and the next start has it.
TEST(UnsavedProgress, AFullOrReadOnlyFolderInPlayKeepsWhatWasSavedAndTellsThePlayerOnce)
{
    for (const Fault fault : {Fault::full, Fault::read_only}) {
        SCOPED_TRACE(fault == Fault::full ? "full" : "read-only");
        std::vector<std::pair<std::string, std::string>> saved;
        {
            GameHarness game;
            ASSERT_TRUE(game.start_at_main_menu(menu_settings(L"Ann")));
            ASSERT_TRUE(new_player_from_the_players_screen(game, L"Bob"));
            game.run_for(1.0);
            EXPECT_EQ(game.screens().front(), "Profiles");
            saved = game.user_files();

            game.set_disk_fault(fault);
            ASSERT_TRUE(game.click("Profiles/create -n"));
            ASSERT_TRUE(game.create_player(L"Cid"));
            ASSERT_TRUE(notice_is_up(game));
            expect_the_dictionary_words(game);
            ASSERT_TRUE(game.click(notice + "/ok -n"));
            ASSERT_TRUE(game.settle());
            EXPECT_EQ(game.screens().front(), "Profiles");
            EXPECT_EQ(profiles().m_profile_names, (WNames{L"Cid", L"Bob", L"Ann"}));

            // Choosing Ann saves, fails and says nothing more; the quit's
            // failed save is the last: it is told again, and OK ends the game.
            game.click_at(507, 287 + 48 * 2);
            ASSERT_TRUE(game.settle());
            game.run_for(1.0);
            EXPECT_EQ(game.screens().front(), "Main Menu");
            ASSERT_TRUE(quit_with_yes(game));
            ASSERT_TRUE(notice_is_up(game));
            expect_the_dictionary_words(game, true);
            ASSERT_TRUE(game.click(notice + "/ok -n"));
            EXPECT_FALSE(game.application().is_running());
            game.shutdown();
            EXPECT_EQ(game.message_boxes(), "");
            EXPECT_EQ(game.user_files(), saved);
        }

        GameHarness::Settings next = menu_settings(L"");
        next.user_files = saved;
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(next));
        EXPECT_EQ(profiles().m_profile_names, (WNames{L"Bob", L"Ann"}));
    }
}

// The first failed save is the quit's own: the notice comes first and its
// OK ends the game.
TEST(UnsavedProgress, AQuitWhoseSaveFailsEndsTheGameAfterTheNotice)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
    game.set_disk_fault(Fault::read_only);
    ASSERT_TRUE(quit_with_yes(game));
    EXPECT_TRUE(game.application().is_running());
    ASSERT_TRUE(notice_is_up(game));
    expect_the_dictionary_words(game, true);
    ASSERT_TRUE(game.click(notice + "/ok -n"));
    EXPECT_FALSE(game.application().is_running());
    game.shutdown();
    EXPECT_EQ(game.message_boxes(), "");
}

// A quit of the system does not wait for the player: the notice it could
// not show goes to a message box at shutdown, once, naming the options too.
TEST(UnsavedProgress, ASystemQuitThatCannotSaveTellsItInAMessageBox)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
    const auto saved = game.user_files();
    game.set_disk_fault(Fault::full);
    ASSERT_TRUE(quit_by_the_system(game)) << SDL_GetError();
    EXPECT_FALSE(game.application().is_running());
    game.shutdown();
    EXPECT_EQ(game.message_boxes(), "The disk is full or cannot be written: Nothing could be saved.\n");
    EXPECT_EQ(game.user_files(), saved);
}

// The last save of a game fails in a run of failures the player was told of
// already: whichever way the game ends, the player learns it before the end,
// once, in the notice when the game can still show it, else in a message box.
TEST(UnsavedProgress, AFinalSaveThatFailsAfterANoticeIsToldAgainBeforeTheEnd)
{
    struct Ending
    {
        const char* name;
        std::function<bool(GameHarness&)> end;
        bool in_a_message_box;
    };
    const Ending endings[] = {
        {"quit", quit_with_yes, false},
        {"close button", close_by_the_button, false},
        {"system quit", quit_by_the_system, true},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(menu_settings(L"Ann")));
        const auto saved = game.user_files();
        game.set_disk_fault(Fault::full);
        ASSERT_FALSE(kq::base_game::save_profiles(*kq::base_game::ProfilesManagerProvider::current()));
        ASSERT_TRUE(notice_is_up(game));
        ASSERT_TRUE(game.click(notice + "/ok -n"));
        ASSERT_TRUE(game.settle());
        EXPECT_EQ(game.screens().front(), "Main Menu");

        ASSERT_TRUE(ending.end(game));
        if (!ending.in_a_message_box) {
            EXPECT_TRUE(game.application().is_running());
            ASSERT_TRUE(notice_is_up(game));
            expect_the_dictionary_words(game, true);
            ASSERT_TRUE(game.click(notice + "/ok -n"));
        }
        EXPECT_FALSE(game.application().is_running());
        game.shutdown();
        EXPECT_EQ(game.message_boxes(),
                  ending.in_a_message_box ? "The disk is full or cannot be written: Nothing could be saved.\n" : "");
        EXPECT_EQ(game.user_files(), saved);
    }
}

// Closing again while the notice of the game's last save is up ends the game
// there and then, whichever way it is closed: the player has read the
// notice, and nothing is told again.
TEST(UnsavedProgress, ASecondCloseOverTheFinalNoticeEndsTheGame)
{
    const std::pair<const char*, std::function<bool(GameHarness&)>> closes[] = {
        {"close button", close_by_the_button},
        {"system quit", quit_by_the_system},
    };
    for (const auto& [name, close] : closes) {
        SCOPED_TRACE(name);
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(menu_settings()));
        const auto saved = game.user_files();
        game.set_disk_fault(Fault::full);
        game.close_window();
        ASSERT_TRUE(notice_is_up(game));
        expect_the_dictionary_words(game, true);
        ASSERT_TRUE(close(game));
        EXPECT_FALSE(game.application().is_running());
        game.shutdown();
        EXPECT_EQ(game.message_boxes(), "");
        EXPECT_EQ(game.user_files(), saved);
    }
}
