#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseHOLevelScreen.h"

namespace kq::ho_game {

// The river camp: after the first list the story asks for the manuscripts.
// Its row says everything (ColombiaCoastSceneRows).
class Colombia2HOLevelScreen : public BaseHOLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    Colombia2HOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                           GameScreen* game_screen);
    ~Colombia2HOLevelScreen() override;

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
};

} // namespace kq::ho_game
