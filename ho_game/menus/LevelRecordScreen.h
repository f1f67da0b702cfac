#pragma once

#include "kq/base_game/ClickDialogScreen.h"

namespace kq::ho_game {

// After a free-play level: the notice "freeplay_info" with the time taken,
// and whether it is a new record, closed by a click. The music is left
// alone. The constructor may run on a loading thread.
class LevelRecordScreen : public base_game::ClickDialogScreen
{
public:
    // The size is the back shade's; the opener sizes the dialog. With a new
    // record "record_text" and "record1" show and "time_text" hides, without
    // one the opposite; a layer the layout lacks is skipped.
    LevelRecordScreen(user_interface::UserInterfaceContext* context, float width, float height, float seconds,
                      bool new_record);
};

} // namespace kq::ho_game
