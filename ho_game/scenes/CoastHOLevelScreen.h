#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseHOLevelScreen.h"

namespace kq::ho_game {

// The coast: the net's and the bottle's tickets run one chain in two
// stages. Its row says everything (ColombiaCoastSceneRows).
class CoastHOLevelScreen : public BaseHOLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    CoastHOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                       GameScreen* game_screen);
    ~CoastHOLevelScreen() override;

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
};

} // namespace kq::ho_game
