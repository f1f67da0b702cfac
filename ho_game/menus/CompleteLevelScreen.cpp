#include "ho_game/menus/CompleteLevelScreen.h"

#include "ho_game/menus/WinTune.h"

namespace kq::ho_game {

CompleteLevelScreen::CompleteLevelScreen(user_interface::UserInterfaceContext* context, float width, float height)
    : ClickDialogScreen(context, "level_complete_dialog", width, height)
{
    // Loaded now, with the segment of the screen that builds the dialog.
    WinTune::prefetch();
}

void CompleteLevelScreen::on_show_begin()
{
    WinTune::push();
}

void CompleteLevelScreen::on_hide_begin()
{
    WinTune::pop();
}

} // namespace kq::ho_game
