#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {

class LayeredControls;

// A notice that closes on the first left-button release it receives once it
// is active, anywhere; silent. The base of the completion, record and
// time-up screens, which reach their layers through layered_controls.
class ClickDialogScreen : public BaseScreenControl
{
public:
    ClickDialogScreen(user_interface::UserInterfaceContext* context, const std::string& layout_name, float width,
                      float height);
    ~ClickDialogScreen() override;

    void on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t state) override;

    const std::shared_ptr<LayeredControls>& layered_controls() const { return m_layered_controls; }

    std::function<void()> m_on_click;

protected:
    std::shared_ptr<LayeredControls> m_layered_controls;
};

} // namespace kq::base_game
