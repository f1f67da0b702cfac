#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/levels/BaseDNALevelScreen.h"
#include "ho_game/minigames/DNALevelScreen.h"
#include "kq/base_game/Parameter.h"
#include "support/DNAPlayer.h"
#include "support/GameHarness.h"

namespace kq::test_support {

// A game screen that writes down how levels end instead of going on.
class DNAWatchingGameScreen : public ho_game::GameScreen
{
public:
    using GameScreen::GameScreen;

    void finish_level(const std::string& level_name) override { m_finished.push_back(level_name); }
    void complete_level_screen(const std::string& level_name, const std::string& /*level_key*/) override
    {
        m_completed.push_back(level_name);
    }

    std::vector<std::string> m_finished;
    std::vector<std::string> m_completed;
};

// A board as it looks: ten rows of ten values ('.' empty, '1' to '4' a colour).
using BoardRows = std::vector<std::string>;

struct SavedRow
{
    std::string name;
    int length;
    int count;
};

// The game at its main menu; DNA levels pushed straight onto it.
class DNAGame
{
public:
    bool start();
    // A level of the table's row, built on this thread with the seed (state
    // or a fresh stage) and faded in, settled.
    std::shared_ptr<ho_game::DNALevelScreen> push_level(size_t row, uint32_t seed,
                                                        const std::shared_ptr<base_game::Parameter>& state = nullptr);
    // Built, not shown.
    std::shared_ptr<ho_game::DNALevelScreen> build_level(size_t row, uint32_t seed,
                                                         const std::shared_ptr<base_game::Parameter>& state = nullptr);
    void pop_top();

    // A saved tree of that board and those rows.
    static std::shared_ptr<base_game::Parameter> state_of(const BoardRows& board, const std::vector<SavedRow>& rows);
    // The board as rows.
    static BoardRows board_of(const ho_game::BaseDNALevelScreen& level);
    // The largest group of equal cells on the board.
    static size_t largest_group(const ho_game::BaseDNALevelScreen& level);
    // Each row as "name/length:count".
    static std::vector<std::string> rows_of(const ho_game::BaseDNALevelScreen& level);
    // Name of colour 1 to 4.
    static std::string colour(int value);

    int count_sounds(const std::string& name);

    GameHarness m_game;
    DNAWatchingGameScreen* m_screen = nullptr;
};

} // namespace kq::test_support
