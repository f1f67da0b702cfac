/*
 * Sets up a harness-driven game for level-screen tests and reads back what a level shows on
 * screen. start launches the game with the caller's options and resource edits and waits for the
 * main menu. While the harness builds the game screen, start's factory records it as m_screen, so
 * push_level and every test that touches m_screen need a successful start first. push_level fades
 * a ProbeLevel in over the top screen. visible and clock inspect a level's layers, and
 * count_sounds counts one name in the sounds taken from the harness.
 */
#include "LevelScreenSupport.h"

#include <algorithm>

#include "ho_game/flow/ScreensManager.h"
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"

namespace kq::test_support {

// Only the options passed in are kept, so m_edits must be filled before this call; the splash
// override is appended after the caller's options.
bool LevelGame::start(std::vector<GameHarness::OptionOverride> options)
{
    GameHarness::Settings settings;
    settings.options = std::move(options);
    settings.options.push_back({"config", "game.need_splash", "false"});
    settings.resource_edits = m_edits;
    // A returning player: the main menu comes first.
    settings.player = L"Tester";
    // The harness calls this factory to make the game screen; m_screen stays null until then.
    settings.game_screen = [this](user_interface::UserInterfaceContext* context, float width, float height) {
        auto screen = std::make_shared<WatchingGameScreen>(context, width, height);
        m_screen = screen.get();
        return screen;
    };
    if (!m_game.start(settings)) {
        return false;
    }
    // Fails if "Main Menu" is not the front screen within a limit of 30.0, then lets pending
    // changes settle.
    if (!m_game.run_until([&] { return m_game.screens().front() == "Main Menu"; }, 30.0)) {
        return false;
    }
    return m_game.settle();
}

std::shared_ptr<ProbeLevel> LevelGame::push_level(float skip_seconds)
{
    // Built on m_screen, so this relies on start having set it.
    auto level = std::make_shared<ProbeLevel>(m_screen, skip_seconds);
    m_game.screens_manager().push_screen(level, base_game::sat_fade, false);
    // The settle result is ignored here, so the level may be returned before its fade-in has
    // finished if settling fails.
    m_game.settle();
    return level;
}

std::vector<std::string> LevelGame::visible(const ho_game::SimpleGameLevelScreen& level,
                                            const std::vector<std::string>& names)
{
    std::vector<std::string> shown;
    for (const std::string& name : names) {
        // Names the level menu can't find are skipped, so the result keeps only the found and
        // visible names, in the order given.
        const auto layer = level.m_level_menu->find(name);
        if (layer && layer->m_visible) {
            shown.push_back(name);
        }
    }
    return shown;
}

std::string LevelGame::clock(const ho_game::SimpleGameLevelScreen& level)
{
    std::string text;
    // Each clock place is a control with one child per digit; the names of its visible children
    // are concatenated.
    for (const auto& digit : level.m_clock_digits) {
        std::string shown;
        for (const auto& child : digit->children()) {
            if (child->m_visible) {
                shown += child->m_name;
            }
        }
        // Exactly one visible one-character name gives that digit. None visible gives "" and two
        // give, for example, "12"; both become "?".
        text += shown.size() == 1 ? shown : "?";
    }
    // Four places reading "2959" come out as "29:59".
    return text.substr(0, 2) + ":" + text.substr(2);
}

int LevelGame::count_sounds(const std::string& name)
{
    // Matches must be exact names; the tests call take_sounds beforehand to start a fresh list.
    const std::vector<std::string> sounds = m_game.take_sounds();
    return int(std::count(sounds.begin(), sounds.end(), name));
}

} // namespace kq::test_support
