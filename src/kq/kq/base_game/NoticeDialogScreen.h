#pragma once

#include <memory>
#include <string>

#include "kq/base_game/OkDialogScreen.h"

namespace kq::user_interface {
class TrueTypeTextControl;
}

namespace kq::base_game {

// A one-off notice: a dialog layout with an "ok" button and a "message"
// layer, over which one line shows the dictionary's words for a key.
class NoticeDialogScreen : public OkDialogScreen
{
public:
    NoticeDialogScreen(user_interface::UserInterfaceContext* context, const std::string& layout_name,
                       const std::string& key, float width, float height);

    const std::string& key() const { return m_key; }
    // Empty when the layout has no "message" layer.
    const std::shared_ptr<user_interface::TrueTypeTextControl>& message() const { return m_message; }

private:
    std::string m_key;
    std::shared_ptr<user_interface::TrueTypeTextControl> m_message;
};

} // namespace kq::base_game
