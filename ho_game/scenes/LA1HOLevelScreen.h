#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseHOLevelScreen.h"

namespace kq::ho_game {

// The writer's room in LA: after its items the round paper slides out on
// top of the table and its scraps are the last finds. Its row says
// everything (SceneRows).
class LA1HOLevelScreen : public BaseHOLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    LA1HOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name, GameScreen* game_screen);
    ~LA1HOLevelScreen() override;

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
};

} // namespace kq::ho_game
