/*
 * Shared helpers for the options and profiles tests. They reach the running game's profiles
 * manager, build harness settings that start without a splash, and fetch the top screen as a given
 * type. They also read the per-user folder back from disk. list_on_disk pulls the profile names,
 * the name-to-file pairs and the next file number out of "default.pm" with regular expressions, so
 * a test can compare the result with ListOnDisk's operator== and print any difference through
 * operator<<.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <boost/filesystem.hpp>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "kq/base_game/BaseScreenControl.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "support/GameHarness.h"

namespace kq::test_support {

using Names = std::vector<std::string>;
using WNames = std::vector<std::wstring>;

// The profiles of the running game.
inline base_game::ProfilesManager& profiles()
{
    return *base_game::ProfilesManagerProvider::current()->manager();
}

// The game at its main menu, no splash, with the player given (none: a first start).
inline GameHarness::Settings menu_settings(const std::wstring& player = L"Ann",
                                           std::vector<GameHarness::OptionOverride> options = {})
{
    GameHarness::Settings settings;
    // The caller's overrides come first and the splash override is appended after them, so every
    // settings object built here carries it.
    settings.options = std::move(options);
    settings.options.push_back({"config", "game.need_splash", "false"});
    settings.player = player;
    return settings;
}

template <class Screen>
Screen* top_as(const GameHarness& game)
{
    const auto& screens = game.screens_manager().screens();
    // The front of the manager's list is the top screen. The result is null when no screen is open
    // or when the top screen is of another type.
    return screens.empty() ? nullptr : dynamic_cast<Screen*>(screens.front().screen.get());
}

inline std::string read_bytes(const std::string& path)
{
    // Binary mode returns the bytes unchanged. A file that cannot be opened yields an empty string
    // rather than an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of the per-user folder with its bytes.
inline std::map<std::string, std::string> folder_files(const GameHarness& game)
{
    std::map<std::string, std::string> files;
    // Only the folder's own entries are read, keyed by file name alone; subfolders are not
    // entered.
    for (const auto& entry : boost::filesystem::directory_iterator(game.user_folder())) {
        boost::system::error_code error;
        // The error_code overload makes an entry whose status cannot be read count as not a
        // regular file instead of throwing.
        if (boost::filesystem::is_regular_file(entry.path(), error)) {
            files[entry.path().filename().string()] = read_bytes(entry.path().string());
        }
    }
    return files;
}

// What "default.pm" holds: the names in order, the map and the next number.
struct ListOnDisk
{
    Names names;
    std::map<std::string, std::string> files;
    std::string index;

    bool operator==(const ListOnDisk& other) const
    {
        return names == other.names && files == other.files && index == other.index;
    }
};

inline std::ostream& operator<<(std::ostream& out, const ListOnDisk& list)
{
    out << "names:";
    for (const auto& name : list.names) {
        out << " " << name;
    }
    out << "; files:";
    for (const auto& [name, file] : list.files) {
        out << " " << name << "=" << file;
    }
    return out << "; index " << list.index;
}

inline ListOnDisk list_on_disk(const GameHarness& game)
{
    const std::string text = read_bytes(game.user_folder() + "/default.pm");
    ListOnDisk list;
    // [^<]* stops each match at the next tag, so the names come back in the order the file holds
    // them.
    const std::regex name("<profile_name>([^<]*)</profile_name>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it) {
        list.names.push_back((*it)[1]);
    }
    // \s* lets whitespace or line breaks sit between the two tags of a pair. If a name repeats,
    // its later pair overwrites the earlier one in the map.
    const std::regex file("<first>([^<]*)</first>\\s*<second>([^<]*)</second>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), file); it != std::sregex_iterator(); ++it) {
        list.files[(*it)[1]] = (*it)[2];
    }
    std::smatch index;
    // When the tag is absent, index stays empty, so a comparison fails on that field alone.
    if (std::regex_search(text, index, std::regex("<m_profile_file_index>([^<]*)</m_profile_file_index>"))) {
        list.index = index[1];
    }
    return list;
}

} // namespace kq::test_support
