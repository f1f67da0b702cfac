#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/levels/SimpleGameLevelScreen.h"
#include "support/GameHarness.h"

namespace kq::test_support {

// A game screen that writes down what the level screens report.
class WatchingGameScreen : public ho_game::GameScreen
{
public:
    using GameScreen::GameScreen;

    void finish_level(const std::string& level_name) override { m_finished.push_back(level_name); }
    void complete_level_screen(const std::string& level_name, const std::string& level_key) override
    {
        m_completed.push_back(level_name + "/" + level_key);
    }
    void leave_level(ho_game::BaseGameLevelScreen& level) override { m_left.push_back(level.m_name); }

    std::vector<std::string> m_finished;
    std::vector<std::string> m_completed;
    std::vector<std::string> m_left;
};

// The common level screen with a hint it gives when told to and a help it counts.
class ProbeLevel : public ho_game::SimpleGameLevelScreen
{
public:
    ProbeLevel(ho_game::GameScreen* game_screen, float skip_seconds)
        : SimpleGameLevelScreen(game_screen->context(), "probe", "key_1", game_screen, skip_seconds)
    {
    }

    bool show_hint() override
    {
        ++m_hints_asked;
        return m_gives_hint;
    }
    void show_help() override { ++m_helps; }

    bool m_gives_hint = true;
    int m_hints_asked = 0;
    int m_helps = 0;
};

// The game at its main menu with a watching game screen.
class LevelGame
{
public:
    // Extra options over the defaults; the splash is off.
    bool start(std::vector<GameHarness::OptionOverride> options = {});
    // A new probe level faded in over the top screen, settled.
    std::shared_ptr<ProbeLevel> push_level(float skip_seconds);
    // The layers of the level menu that are visible among those named.
    static std::vector<std::string> visible(const ho_game::SimpleGameLevelScreen& level,
                                            const std::vector<std::string>& names);
    // The digit each clock place shows, "?" when none or more than one.
    static std::string clock(const ho_game::SimpleGameLevelScreen& level);
    int count_sounds(const std::string& name);

    GameHarness m_game;
    WatchingGameScreen* m_screen = nullptr;
    // The data as the test wants it, set before the start.
    std::vector<GameHarness::ResourceEdit> m_edits;
};

} // namespace kq::test_support
