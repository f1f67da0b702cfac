#pragma once

#include <functional>
#include <string>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {

// The three-way question (the quit question): 1 yes, 0 no, -1 cancel; escape
// cancels while the dialog takes input. The caller sets the size and the
// result function before pushing it.
class YesNoCancelDialogScreen : public BaseScreenControl
{
public:
    YesNoCancelDialogScreen(user_interface::UserInterfaceContext* context, const std::string& layout_name,
                            float width, float height);

    void on_command_message(const user_interface::UserInterfaceMessage& message) override;

    // Each plays the answer sound, gives the result, then pops the dialog.
    void on_yes();
    void on_no();
    void on_cancel();

    std::function<void(int)> m_on_result;

private:
    void answer(int result);
};

} // namespace kq::base_game
