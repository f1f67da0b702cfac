#pragma once

#include <string>

#include "kq/base_game/OkDialogScreen.h"

namespace kq::ho_game {

// The notice that a save did not reach the disk: the layout
// "unsaved_progress_dialog" with the dictionary's words written over its
// grounds "title", "reason" and "goes_on" (that the game goes on, or, after
// its last save, that it ends), and an OK button.
class UnsavedProgressDialog : public base_game::OkDialogScreen
{
public:
    UnsavedProgressDialog(user_interface::UserInterfaceContext* context, float width, float height,
                          bool game_ends = false);

    // The notice's reason for a message box, where the game is ending and
    // can no longer show the dialog.
    static std::string reason();
};

} // namespace kq::ho_game
