#pragma once

#include <memory>
#include <string>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {
class LayeredControls;
}

namespace kq::user_interface {
class TrueTypeTextControl;
}

namespace kq::ho_game {

class GameScreen;

// The main menu over the layout "main_menu": starts or continues the story
// through its two questions, opens free play, the options, the help and the
// players, and quits; shows the current player's name and a few looping
// decorations. With no player yet, it sends the player to the new-profile
// screen the first time it is active. Built on the menus' loading thread:
// the constructor builds controls and loads resources only.
class MainMenuScreen : public base_game::BaseScreenControl
{
public:
    // A missing "main_menu" raises the engine exception.
    MainMenuScreen(GameScreen* game_screen, user_interface::UserInterfaceContext* context);
    ~MainMenuScreen() override;

    // Shows or hides every layer whose name holds "bonus".
    void set_bonus_available(bool available);
    // What the last set_bonus_available said; false before it.
    bool is_bonus_available() const { return m_is_bonus_available; }

    // The player's name, refreshed whenever the menu starts showing.
    void on_show_begin() override;
    void on_show_end() override;
    void on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t state) override;

    // The current player's name into the label; unchanged without players.
    void update_player_name();
    // With no player, the new-profile screen that cannot be left without one;
    // over it, the notices of saves that could not be read.
    void check_profiles();

    void on_start_game();
    void on_options();
    void on_help();
    void on_quit();
    void on_change_profile();
    void on_bonus();

    // The game-type question: timed (yes) or relaxed (no).
    void show_game_type_dialog();
    // 1 continues, 0 asks for the game type, anything else stays.
    void on_start_game_answer(int answer);
    // 1 a timed new game, 0 a relaxed one, anything else stays.
    void on_game_type_answer(int answer);

    const std::shared_ptr<user_interface::TrueTypeTextControl>& player_name_label() const { return m_player_name; }

private:
    // A yes/no/cancel question over the menu, its resources recorded under
    // the segment, which its answer drops.
    void ask(const std::string& layout, const std::string& segment, void (MainMenuScreen::*on_answer)(int));
    void start_decorations();

    GameScreen* m_game_screen;
    std::shared_ptr<user_interface::TrueTypeTextControl> m_player_name;
    std::shared_ptr<base_game::LayeredControls> m_layers;
    bool m_is_bonus_available = false;
};

} // namespace kq::ho_game
