#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseHOLevelScreen.h"

namespace kq::ho_game {

// The fire camp in the jungle: the wood ticket lays the wood, the loupe's
// ticket stops the monkey's sparks, lights the fire and sends the monkey off
// with the key, whose ticket is the last. Its row says everything
// (ColombiaCoastSceneRows), the shown "scrollable" included.
class Colombia1HOLevelScreen : public BaseHOLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    Colombia1HOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                           GameScreen* game_screen);
    ~Colombia1HOLevelScreen() override;

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
};

} // namespace kq::ho_game
