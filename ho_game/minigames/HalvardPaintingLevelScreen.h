#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseHOLevelScreen.h"

namespace kq::ho_game {

// A painting whose every item is to be found; a click beside them is wrong.
class HalvardPaintingLevelScreen : public BaseHOLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    HalvardPaintingLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                      GameScreen* game_screen);
    ~HalvardPaintingLevelScreen() override;

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
};

} // namespace kq::ho_game
