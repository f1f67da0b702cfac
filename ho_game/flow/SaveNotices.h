#pragma once

#include <string>

namespace kq::ho_game {

class GameScreen;

// What the player is told about the saves, over the game screen's top
// screen: the files set aside because they could not be read, and a save
// that failed.
class SaveNotices
{
public:
    explicit SaveNotices(GameScreen& game);

    // The dictionary's words for the key and an OK button.
    void show_notice(const std::string& key);
    // One notice for each kind of saved file (players list, profile,
    // options) set aside since the last call because it could not be read.
    void tell_set_aside_saves();
    // A failed save is told once, over a screen at rest that nothing
    // replaces while the notice is up (any screen when the game is ending).
    void tell_of_failed_save();

    // The game ends once the player has read that the last save failed.
    bool m_quit_after_notice = false;

private:
    GameScreen& m_game;
};

} // namespace kq::ho_game
