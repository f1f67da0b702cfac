#pragma once

#include <string>

#include "kq/base_game/OkDialogScreen.h"

namespace kq::ho_game {

// The notice that a save did not reach the disk and the game goes on: the
// layout "unsaved_progress_dialog" with the dictionary's words written over
// its grounds "title", "reason" and "goes_on", and an OK button.
class UnsavedProgressDialog : public base_game::OkDialogScreen
{
public:
    UnsavedProgressDialog(user_interface::UserInterfaceContext* context, float width, float height);

    // The notice's words for a message box, where the game is ending and can
    // no longer show the dialog.
    static std::string caption();
    static std::string text();
};

} // namespace kq::ho_game
