#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseHOLevelScreen.h"

namespace kq::ho_game {

// The yacht: the numbers to find after the items, then the tickets. Its row
// says everything (SceneRows).
class YachtHOLevelScreen : public BaseHOLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    YachtHOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                       GameScreen* game_screen);
    ~YachtHOLevelScreen() override;

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
};

} // namespace kq::ho_game
