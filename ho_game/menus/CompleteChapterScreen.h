#pragma once

#include "kq/base_game/ClickDialogScreen.h"

namespace kq::ho_game {

// Every level of a chapter is finished: the notice "chapter_complete_dialog" with the win tune while it
// is shown; a click closes it. The constructor may run on a loading thread.
class CompleteChapterScreen : public base_game::ClickDialogScreen
{
public:
    // The size is the back shade's; the opener sizes the dialog.
    CompleteChapterScreen(user_interface::UserInterfaceContext* context, float width, float height);

    void on_show_begin() override;
    void on_hide_begin() override;
};

} // namespace kq::ho_game
