#pragma once

#include <functional>
#include <string>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {

// The two-way question: 1 yes, 0 no. Subclasses see the answer first through
// on_answer. The dialog takes the given size itself.
class YesNoDialogScreen : public BaseScreenControl
{
public:
    YesNoDialogScreen(user_interface::UserInterfaceContext* context, const std::string& layout_name, float width,
                      float height);

    // Each plays the answer sound, calls on_answer, gives the result, then pops the dialog.
    void on_yes();
    void on_no();

    std::function<void(int)> m_on_result;

protected:
    virtual void on_answer(bool /*yes*/) {}

private:
    void answer(bool yes);
};

} // namespace kq::base_game
