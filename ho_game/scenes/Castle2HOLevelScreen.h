#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseHOLevelScreen.h"

namespace kq::ho_game {

// The castle's armoury: every sword and axe, then the collage they open.
// Its row says everything (SceneRows).
class Castle2HOLevelScreen : public BaseHOLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    Castle2HOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                         GameScreen* game_screen);
    ~Castle2HOLevelScreen() override;

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
};

} // namespace kq::ho_game
