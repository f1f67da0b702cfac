#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/scenes/SceneScreen.h"
#include "kq/base_game/BaseScreenControl.h"
#include "kq/base_game/ScreenAnimationType.h"
#include "support/GameHarness.h"

namespace kq::test_support {

// What the scene tests share: one game at its main menu; each case builds a
// scene on the main thread as its loading job would, shows it over the
// menu and pops back to the menu.
class SceneTest : public ::testing::Test
{
protected:
    // The seed, no splash, the system's cursor and the player "Player".
    static GameHarness::Settings scene_settings(uint32_t seed)
    {
        GameHarness::Settings settings;
        settings.seed = seed;
        settings.options = {{"config", "game.need_splash", "false"}, {"config", "system.custom_cursors", "false"}};
        settings.player = L"Player";
        return settings;
    }

    // At the main menu; the help prompt and screen stay off over the test
    // scenes unless kept.
    void start(const GameHarness::Settings& settings, bool keep_help = false)
    {
        ASSERT_TRUE(m_game.start_at_main_menu(settings, 300.0));
        if (!keep_help) {
            m_game.game_screen().m_need_help_promt = false;
            m_game.game_screen().m_need_help_screen = false;
        }
    }

    // A scene of a test's own row, not yet built.
    std::shared_ptr<ho_game::SceneScreen> row_scene(const ho_game::SceneRow& row,
                                                    const std::string& level_name = "test_level",
                                                    const std::string& level_key = "test_key")
    {
        return std::make_shared<ho_game::SceneScreen>(m_game.game_screen().context(), level_name, level_key, row,
                                                      &m_game.game_screen());
    }

    bool show(const std::shared_ptr<base_game::BaseScreenControl>& scene)
    {
        m_game.screens_manager().push_screen(scene, base_game::sat_fade, false);
        return m_game.settle();
    }

    // Pops what the scene put on top of the menu, and the scene.
    bool back_to_menu()
    {
        while (m_game.screens().front() != "Main Menu") {
            m_game.screens_manager().pop_screen();
            if (!m_game.settle()) {
                return false;
            }
        }
        return true;
    }

    GameHarness m_game;
};

} // namespace kq::test_support
