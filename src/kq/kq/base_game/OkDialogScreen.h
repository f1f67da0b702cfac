#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {

class LayeredControls;

// A notice to acknowledge. The caller sets the size and, when it wants to
// know, the acknowledgement function.
class OkDialogScreen : public BaseScreenControl
{
public:
    OkDialogScreen(user_interface::UserInterfaceContext* context, const std::string& layout_name, float width,
                   float height);

    // Plays the answer sound, calls the function when set, then pops the dialog.
    void on_ok();

    std::function<void()> m_on_ok;

protected:
    const std::shared_ptr<LayeredControls>& layers() const { return m_layers; }

private:
    std::shared_ptr<LayeredControls> m_layers;
};

} // namespace kq::base_game
