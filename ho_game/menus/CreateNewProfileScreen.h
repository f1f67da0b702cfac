#pragma once

#include <memory>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {
class LayeredControls;
}
namespace kq::user_interface {
class EditControl;
}

namespace kq::ho_game {

// Asks a new player's name in a focused edit box (PlayerNameValidator) and
// adds the player, current, to the profiles. Ok or return confirm; escape
// leaves without a player only when the opener allows it.
class CreateNewProfileScreen : public base_game::BaseScreenControl
{
public:
    // can_cancel: whether escape closes the screen (a first start must name a player).
    CreateNewProfileScreen(user_interface::UserInterfaceContext* context, bool can_cancel);
    ~CreateNewProfileScreen() override;

    // The back shade, the layout "enter_name" and the edit box, which takes
    // the keyboard focus. A missing layout raises the engine exception.
    void on_attach(base_game::BaseScreensManager* manager) override;
    // Loads what the screen and its same-name notice are built from, under the holder.
    static void load_layouts(user_interface::BaseControl& holder);
    void on_command_message(const user_interface::UserInterfaceMessage& message) override;

    // The trimmed name: nothing when empty; a notice when a player has it
    // already (case counts); else the player is added and saved and the
    // screen closes. No click sound.
    void on_ok();

    const std::shared_ptr<user_interface::EditControl>& name_edit() const { return m_name_edit; }
    bool can_cancel() const { return m_can_cancel; }

private:
    std::shared_ptr<base_game::LayeredControls> m_layout;
    std::shared_ptr<user_interface::EditControl> m_name_edit;
    const bool m_can_cancel;
    bool m_done = false;
};

} // namespace kq::ho_game
