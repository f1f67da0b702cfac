#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ho_game/flow/play_through/PlayThroughGame.h"

// What the end-to-end tests of the level kinds share: the developer chapter,
// the profiles a run leaves behind and a second run continuing from them.
namespace kq::test_support {

using Files = std::vector<std::pair<std::string, std::string>>;

inline GameHarness::Settings developer_settings()
{
    return play_settings({{"developer", "game.universal_chapter", "true"}});
}

// The players' list and profiles the run left behind.
inline Files saved_profiles(const GameHarness& game)
{
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(game.user_folder())) {
        const std::string name = entry.path().filename().string();
        if (name == "default.pm" || entry.path().extension() == ".profile") {
            std::ifstream in(entry.path(), std::ios::binary);
            files.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
    return files;
}

// The game as a returning player left it.
inline bool continue_from(GameHarness& game, const Files& files)
{
    GameHarness::Settings settings = developer_settings();
    settings.player.clear();
    settings.user_files = files;
    if (!game.start_at_main_menu(settings, 60.0)) {
        return false;
    }
    ChangeLog log(game);
    game.game_screen().continue_game();
    return play_on(game, log);
}

template <class Screen>
std::shared_ptr<Screen> open_level(GameHarness& game, const std::string& level)
{
    ChangeLog log(game);
    game.game_screen().start_level(level);
    if (!play_on(game, log)) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<Screen>(top_screen(game));
}

inline bool is_complete(const ho_game::GameScreen& screen, const std::string& level, const std::string& key)
{
    for (const auto& done : screen.m_complete_levels) {
        if (done.first == level && done.second == key) {
            return true;
        }
    }
    return false;
}

inline bool start_developer_chapter(GameHarness& game)
{
    if (!game.start_at_main_menu(developer_settings(), 60.0)) {
        return false;
    }
    ChangeLog log(game);
    game.game_screen().new_game(true);
    return play_on(game, log) && top_screen(game)->m_name == "universal_chapter";
}

} // namespace kq::test_support
