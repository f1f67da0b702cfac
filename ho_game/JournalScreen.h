#pragma once

#include "kq/base_game/ClickDialogScreen.h"

namespace kq::ho_game {

class GameScreen;

// The journal the chapter map slides in. For now a placeholder page,
// "journal", that a click closes; the journal's entries are not shown yet.
class JournalScreen : public base_game::ClickDialogScreen
{
public:
    // The game screen's size. May be built on any thread that may load.
    JournalScreen(user_interface::UserInterfaceContext* context, GameScreen* game_screen);
    ~JournalScreen() override;

private:
    // Not owned.
    GameScreen* m_game_screen;
};

} // namespace kq::ho_game
