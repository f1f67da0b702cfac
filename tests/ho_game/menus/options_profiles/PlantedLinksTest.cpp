// Links planted in the per-user folder at the names the saves are made
// under, pointing out of it: the game writes nothing through them, and
// every save stays a regular file of its own that the next start reads.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/filesystem.hpp>

#include "OptionsProfilesGame.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/OptionsFile.h"
#include "kq/base_game/OptionsStringParameter.h"

namespace {

namespace fs = boost::filesystem;
using kq::test_support::GameHarness;
using kq::test_support::menu_settings;
using kq::test_support::profiles;
using kq::test_support::read_bytes;
using kq::test_support::WNames;

const char* const planted_at[] = {"temp_options_file", "temp_profile_file", "temp_profile_manager_file"};
const char* const the_saves[] = {"config.dat", "default.pm", "profile_0.profile"};

std::string& planted_links_mark()
{
    return kq::base_game::options_file(kq::base_game::options_cache(), "config")
        ->string_parameter("test.planted_links", "")
        ->m_value;
}

bool quit_from_the_main_menu(GameHarness& game)
{
    return game.click("Main Menu/quit_game -n") && game.settle() && game.click("Yes No Cancel Dialog/yes -n");
}

} // namespace

TEST(PlantedLinks, AStartAndAQuitWriteNothingThroughThemAndTheSavesStayTheGames)
{
    // A returning player's files, as the game wrote them.
    std::vector<std::pair<std::string, std::string>> returning;
    {
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(menu_settings(L"Ann")));
        game.shutdown();
        returning = game.user_files();
    }

    const std::string outside_bytes = "someone else's file, not the game's to write\n";
    std::string outside;
    GameHarness::Settings settings = menu_settings(L"");
    settings.user_files = returning;
    settings.prepare_user_folder = [&](const std::string& folder) {
        outside = (fs::path(folder).parent_path().parent_path() / "outside.txt").string();
        std::ofstream(outside, std::ios::binary) << outside_bytes;
        for (const char* name : planted_at) {
            fs::create_symlink(outside, folder + "/" + name);
        }
    };
    std::string outside_after;
    std::map<std::string, fs::file_type> kinds;
    settings.inspect_user_folder = [&](const std::string& folder) {
        outside_after = read_bytes(outside);
        for (const auto& entry : fs::directory_iterator(folder)) {
            kinds[entry.path().filename().string()] = fs::symlink_status(entry.path()).type();
        }
    };

    std::vector<std::pair<std::string, std::string>> saved;
    {
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(settings));
        EXPECT_EQ(profiles().m_profile_names, WNames{L"Ann"});
        game.game_screen().m_journal_entries = {"merel", "talbrook"};
        planted_links_mark() = "saved";
        ASSERT_TRUE(quit_from_the_main_menu(game));
        EXPECT_FALSE(game.application().is_running());
        game.shutdown();
        EXPECT_EQ(game.message_boxes(), "");
        saved = game.user_files();
    }
    EXPECT_EQ(outside_after, outside_bytes);
    for (const char* name : the_saves) {
        EXPECT_EQ(kinds.count(name) ? kinds.at(name) : fs::file_not_found, fs::regular_file) << name;
    }
    for (const char* name : planted_at) {
        EXPECT_EQ(kinds.count(name), 0u) << name << " stays";
    }

    // The saves hold what the quit saved: the next start has Ann, her
    // journal and the options.
    GameHarness::Settings next = menu_settings(L"");
    next.user_files = saved;
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(next));
    EXPECT_EQ(profiles().m_profile_names, WNames{L"Ann"});
    EXPECT_EQ(game.game_screen().m_journal_entries, (std::vector<std::string>{"merel", "talbrook"}));
    EXPECT_EQ(planted_links_mark(), "saved");
}
