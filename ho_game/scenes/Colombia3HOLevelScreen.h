#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseHOLevelScreen.h"

namespace kq::ho_game {

// Birds and flowers: every one of them is an item, in the story and in free
// play. Its row says everything (ColombiaCoastSceneRows).
class Colombia3HOLevelScreen : public BaseHOLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    Colombia3HOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                           GameScreen* game_screen);
    ~Colombia3HOLevelScreen() override;

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
};

} // namespace kq::ho_game
