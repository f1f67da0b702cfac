#include "ho_game/menus/CompleteChapterScreen.h"

#include "ho_game/menus/WinTune.h"

namespace kq::ho_game {

CompleteChapterScreen::CompleteChapterScreen(user_interface::UserInterfaceContext* context, float width, float height)
    : ClickDialogScreen(context, "chapter_complete_dialog", width, height)
{
    // Loaded now, with the segment of the screen that builds the dialog.
    WinTune::prefetch();
}

void CompleteChapterScreen::on_show_begin()
{
    WinTune::push();
}

void CompleteChapterScreen::on_hide_begin()
{
    WinTune::pop();
}

} // namespace kq::ho_game
