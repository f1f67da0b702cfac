#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/BaseGameLevelScreen.h"
#include "ho_game/minigames/FifteensLevelScreen.h"
#include "kq/base_game/Parameter.h"
#include "kq/user_interface/BaseControl.h"
#include "support/GameHarness.h"

namespace kq::test_support {

using Names = std::vector<std::string>;

// Where a control sits in its parent.
inline float x_of(const user_interface::BaseControl& control) { return control.local_transform().e41; }
inline float y_of(const user_interface::BaseControl& control) { return control.local_transform().e42; }

// Each stone of the fifteen puzzle and the cell it stands in.
inline std::map<std::string, int> cells(const ho_game::FifteensLevelScreen& level)
{
    std::map<std::string, int> current;
    for (const auto& entry : level.m_stones) {
        current[entry.first] = entry.second.m_current_cell;
    }
    return current;
}

// Writes down how the level screens end.
class RecordingGameScreen : public ho_game::GameScreen
{
public:
    using GameScreen::GameScreen;

    void finish_level(const std::string& level_name) override { m_finished.push_back(level_name); }
    void complete_level_screen(const std::string& level_name, const std::string& level_key) override
    {
        m_completed.push_back(level_name + "/" + level_key);
    }
    void leave_level(ho_game::BaseGameLevelScreen& level) override { m_left.push_back(level.m_name); }

    Names m_finished;
    Names m_completed;
    Names m_left;
};

// The game at its main menu over a recording game screen; mini-game levels
// are built on the spot and faded in over it.
class MiniGameGame
{
public:
    bool start(std::vector<GameHarness::OptionOverride> options = {},
               std::vector<GameHarness::ResourceEdit> edits = {})
    {
        GameHarness::Settings settings;
        settings.options = std::move(options);
        settings.resource_edits = std::move(edits);
        settings.options.push_back({"config", "game.need_splash", "false"});
        settings.options.push_back({"config", "system.custom_cursors", "false"});
        settings.player = L"Tester";
        settings.game_screen = [this](user_interface::UserInterfaceContext* context, float width, float height) {
            auto screen = std::make_shared<RecordingGameScreen>(context, width, height);
            m_screen = screen.get();
            return screen;
        };
        if (!m_game.start(settings)) {
            return false;
        }
        return m_game.run_until([&] { return m_game.screens().front() == "Main Menu"; }, 30.0) && m_game.settle();
    }

    // Built (from the state when given) as the game's loading job builds it, then faded in.
    template <class Screen>
    std::shared_ptr<Screen> push(const std::shared_ptr<base_game::Parameter>& state = nullptr,
                                 const std::string& name = "level_mini")
    {
        auto level = std::make_shared<Screen>(m_screen->context(), name, m_screen);
        level->m_is_scene_built = true;
        level->build_scene(state);
        m_game.screens_manager().push_screen(level, base_game::sat_fade, false);
        m_game.settle();
        return level;
    }

    // A level left on top is popped, so the next one comes in over the menu.
    void pop()
    {
        m_game.screens_manager().pop_screen();
        m_game.settle();
    }

    int count_sounds(const std::string& name)
    {
        int count = 0;
        for (const std::string& sound : m_game.take_sounds()) {
            count += sound == name ? 1 : 0;
        }
        return count;
    }

    GameHarness m_game;
    RecordingGameScreen* m_screen = nullptr;
};

// A saved state's root as the common level screen writes it, without the puzzle's part.
inline std::shared_ptr<base_game::Parameter> common_state(const std::string& key, bool hint_enabled = false)
{
    auto root = std::make_shared<base_game::Parameter>(key);
    auto hint = std::make_shared<base_game::Parameter>("base_hint", 0.0f);
    hint->m_parameters.push_back(std::make_shared<base_game::Parameter>("hint_enabled", hint_enabled));
    root->m_parameters.push_back(hint);
    root->m_parameters.push_back(std::make_shared<base_game::Parameter>("base_skip_timer", 60.0f));
    root->m_parameters.push_back(std::make_shared<base_game::Parameter>("base_skip_time", 0.0f));
    return root;
}

// A counting node with its count as text and its entries.
inline std::shared_ptr<base_game::Parameter> counting_node(const std::string& name, const std::string& count,
                                                           std::vector<std::shared_ptr<base_game::Parameter>> entries)
{
    auto node = std::make_shared<base_game::Parameter>(name, count);
    node->m_parameters = std::move(entries);
    return node;
}

// A statue state with the keys placed, in that order.
inline std::shared_ptr<base_game::Parameter> statue_state(const Names& keys, bool hint_enabled = false)
{
    auto root = common_state("statue_level_0", hint_enabled);
    std::vector<std::shared_ptr<base_game::Parameter>> entries;
    for (const std::string& key : keys) {
        entries.push_back(std::make_shared<base_game::Parameter>("piece", key));
    }
    root->m_parameters.push_back(counting_node("placed_pieces", std::to_string(keys.size()), entries));
    return root;
}

// A fifteen state: (stone name, current cell) entries and the empty cell, as text.
inline std::shared_ptr<base_game::Parameter> fifteen_state(const std::vector<std::pair<std::string, std::string>>& stones,
                                                           const std::string& empty, const std::string& count = "",
                                                           bool hint_enabled = false)
{
    auto root = common_state("fifteens_level_0", hint_enabled);
    std::vector<std::shared_ptr<base_game::Parameter>> entries;
    for (const auto& stone : stones) {
        auto entry = std::make_shared<base_game::Parameter>("name", stone.first);
        entry->m_parameters.push_back(std::make_shared<base_game::Parameter>("current", stone.second));
        entry->m_parameters.push_back(std::make_shared<base_game::Parameter>("original", stone.first.substr(6)));
        entries.push_back(entry);
    }
    root->m_parameters.push_back(
        counting_node("pieces", count.empty() ? std::to_string(stones.size()) : count, entries));
    root->m_parameters.push_back(std::make_shared<base_game::Parameter>("empty", empty));
    return root;
}

// The solved board with the stones of these cells slid into the empty cell in turn.
inline std::shared_ptr<base_game::Parameter> fifteen_after_slides(const std::vector<int>& cells,
                                                                  bool hint_enabled = false)
{
    std::vector<int> home_at(16);
    for (int c = 0; c < 16; ++c) {
        home_at[size_t(c)] = c;
    }
    int empty = 0;
    for (const int cell : cells) {
        std::swap(home_at[size_t(empty)], home_at[size_t(cell)]);
        empty = cell;
    }
    std::vector<std::pair<std::string, std::string>> stones;
    for (int c = 0; c < 16; ++c) {
        if (home_at[size_t(c)] != 0) {
            stones.push_back({"stone_" + std::to_string(home_at[size_t(c)]), std::to_string(c)});
        }
    }
    return fifteen_state(stones, std::to_string(empty), "", hint_enabled);
}

} // namespace kq::test_support
