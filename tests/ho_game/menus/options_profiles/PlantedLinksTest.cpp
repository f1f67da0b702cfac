// Links planted in the per-user folder at the names the saves are made
// under, pointing out of it: the game writes nothing through them, and
// every save stays a regular file of its own that the next start reads.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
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

// The system asks the game to end, as SIGTERM or a logout does.
bool end_by_the_system(GameHarness& game)
{
    const bool sent = game.quit_by_the_system();
    game.step();
    return sent;
}

// The file's contents and the last change to them, to the nanosecond.
struct FileState
{
    std::string bytes;
    int64_t modified_seconds = 0;
    int64_t modified_nanoseconds = 0;

    static FileState of(const std::string& path)
    {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) {
            return {};
        }
        return {read_bytes(path), status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
    }

    bool operator==(const FileState& other) const
    {
        return bytes == other.bytes && modified_seconds == other.modified_seconds
            && modified_nanoseconds == other.modified_nanoseconds;
    }
};

std::ostream& operator<<(std::ostream& out, const FileState& state)
{
    return out << state.bytes.size() << " bytes, modified at " << state.modified_seconds << "."
               << state.modified_nanoseconds;
}

// A returning player's files, as the game wrote them.
bool returning_player(std::vector<std::pair<std::string, std::string>>& files)
{
    GameHarness game;
    if (!game.start_at_main_menu(menu_settings(L"Ann"))) {
        return false;
    }
    game.shutdown();
    files = game.user_files();
    return true;
}

} // namespace

TEST(PlantedLinks, AStartAndAQuitWriteNothingThroughThemAndTheSavesStayTheGames)
{
    std::vector<std::pair<std::string, std::string>> returning;
    ASSERT_TRUE(returning_player(returning));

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

// A second name of a file outside the folder at a save's own name, with a
// folder at its temporary name so that the save is written in place: that
// save fails and the player is told which, and the file outside keeps its
// bytes and its time. Reading through the second name at start is fine.
TEST(PlantedLinks, AHardLinkAtASaveWrittenInPlaceFailsThatSaveAndLeavesTheFileOutside)
{
    std::vector<std::pair<std::string, std::string>> returning;
    ASSERT_TRUE(returning_player(returning));

    const char* const options_failed =
        "The disk is full or cannot be written: The progress was saved; the options could not be saved.\n";
    const char* const progress_failed =
        "The disk is full or cannot be written: The progress could not be saved; the options were saved.\n";
    const struct
    {
        const char* save;
        const char* temporary;
        const char* told;
    } saves[] = {
        {"config.dat", "temp_options_file", options_failed},
        {"default.pm", "temp_profile_manager_file", progress_failed},
        {"profile_0.profile", "temp_profile_file", progress_failed},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.save);
        std::string outside;
        FileState before;
        FileState after;
        GameHarness::Settings settings = menu_settings(L"");
        settings.user_files = returning;
        settings.prepare_user_folder = [&](const std::string& folder) {
            // The save moves out of the folder and comes back as a second name.
            outside = (fs::path(folder).parent_path().parent_path() / "outside").string();
            fs::rename(folder + "/" + save.save, outside);
            fs::create_hard_link(outside, folder + "/" + save.save);
            fs::create_directory(folder + "/" + save.temporary);
            before = FileState::of(outside);
        };
        settings.inspect_user_folder = [&](const std::string&) { after = FileState::of(outside); };

        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(settings));
        EXPECT_EQ(profiles().m_profile_names, WNames{L"Ann"});
        game.game_screen().m_journal_entries = {"merel", "talbrook"};
        planted_links_mark() = "saved";
        ASSERT_TRUE(end_by_the_system(game)) << SDL_GetError();
        EXPECT_FALSE(game.application().is_running());
        game.shutdown();
        EXPECT_EQ(game.message_boxes(), save.told);
        EXPECT_FALSE(before.bytes.empty());
        EXPECT_EQ(after, before);
    }
}
