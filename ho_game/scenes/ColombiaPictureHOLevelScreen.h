#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseHOLevelScreen.h"

namespace kq::ho_game {

// The Colombia picture, played over the leather backdrop; narrower than
// the view, it stands still. Its row says everything (SceneRows).
class ColombiaPictureHOLevelScreen : public BaseHOLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    ColombiaPictureHOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name, GameScreen* game_screen);
    ~ColombiaPictureHOLevelScreen() override;

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
};

} // namespace kq::ho_game
