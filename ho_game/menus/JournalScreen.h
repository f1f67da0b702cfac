#pragma once

#include <memory>
#include <string>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {
class LayeredControls;
}

namespace kq::ho_game {

class GameScreen;

// The player's journal: the layout "journal" with a tab for each entry the
// play-through has collected, in the order they came, and the page of the
// active entry open. A tab opens its page and makes it the active entry;
// "map_menu -n" or escape close the journal with the click sound.
//
// The layout holds the layers of every entry hidden; only listed entries'
// layers are shown or hidden, and those the layout lacks are skipped, so a
// key nobody laid out shows no tab (the list comes from the profile).
// Built anew for each opening, on the main thread, under the segment
// "journal", which the destructor unloads.
class JournalScreen : public base_game::BaseScreenControl
{
public:
    // The game screen's size.
    JournalScreen(user_interface::UserInterfaceContext* context, GameScreen* game_screen);
    ~JournalScreen() override;

    void on_command_message(const user_interface::UserInterfaceMessage& message) override;

    // Hides every listed entry's page, shows the key's page and makes the key
    // the active entry (the first one when it is not listed).
    void show_entry(const std::string& key);
    // The click sound, then the entry's page.
    void on_entry_clicked(const std::string& key);
    // The click sound, then the journal pops itself.
    void close();

    const std::shared_ptr<base_game::LayeredControls>& layers() const { return m_layers; }

private:
    void set_visible(const std::string& layer, bool visible) const;

    // Not owned.
    GameScreen* m_game_screen;
    std::shared_ptr<base_game::LayeredControls> m_layers;
};

} // namespace kq::ho_game
