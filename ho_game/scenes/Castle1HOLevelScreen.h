#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseHOLevelScreen.h"

namespace kq::ho_game {

// The castle at night: its numbers after the items, then the tickets that
// light it in stages. Its row says everything (SceneRows).
class Castle1HOLevelScreen : public BaseHOLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    Castle1HOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                         GameScreen* game_screen);
    ~Castle1HOLevelScreen() override;

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
};

} // namespace kq::ho_game
