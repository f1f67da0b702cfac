#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseItem.h"

namespace kq::base_game {
class LayeredControls;
}
namespace kq::user_interface {
class TrueTypeTextControl;
}

namespace kq::ho_game {

// The plain row: its text on a background, an underline, no layers.
class SimpleItem : public BaseItem
{
    KQ_TYPE_ID_DECLARE()

public:
    SimpleItem(const std::string& name, user_interface::UserInterfaceContext* context);
    ~SimpleItem() override;

    void update(float dt) override;
    void update_text() override;
    void appear() override;
    void on_found(const std::shared_ptr<user_interface::BaseControl>& layer) override;

    // The "courier" size for a text of that many characters.
    static int32_t font_size_for(size_t length);

    std::shared_ptr<user_interface::TrueTypeTextControl> m_text;
    std::shared_ptr<user_interface::BaseControl> m_background;
    std::shared_ptr<user_interface::BaseControl> m_stroke_plane;
    std::shared_ptr<base_game::LayeredControls> m_stroke;
};

} // namespace kq::ho_game
