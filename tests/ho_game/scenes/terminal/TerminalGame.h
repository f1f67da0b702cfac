#pragma once

#include <boost/filesystem.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ho_game/flow/ScreensManager.h"
#include "ho_game/flow/ThreadJobRunner.h"
#include "support/GameHarness.h"

// What the Terminal's play tests share: a named player without the splash,
// the level job inline or on a thread, and the per-user files a quit leaves.
namespace kq::test_support::terminal {

using Files = std::vector<std::pair<std::string, std::string>>;

inline GameHarness::Settings settings(bool threaded)
{
    GameHarness::Settings settings;
    settings.seed = 7;
    settings.options = {{"config", "game.need_splash", "false"}};
    settings.player = L"Player";
    if (threaded) {
        settings.job_runner = std::make_shared<ho_game::ThreadJobRunner>();
    }
    return settings;
}

inline bool on_top(GameHarness& game, const std::string& name, double limit)
{
    return game.run_until(
        [&] { return game.screens().front() == name && !game.screens_manager().is_changing(); }, limit);
}

// What a quit leaves in the per-user folder, to start the next run over.
inline Files files_of(const std::string& folder)
{
    Files files;
    for (const auto& entry : boost::filesystem::directory_iterator(folder)) {
        if (boost::filesystem::is_regular_file(entry.path())) {
            std::ifstream in(entry.path().string(), std::ios::binary);
            files.emplace_back(entry.path().filename().string(),
                               std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
    }
    return files;
}

} // namespace kq::test_support::terminal
