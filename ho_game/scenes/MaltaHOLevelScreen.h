#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseHOLevelScreen.h"

namespace kq::ho_game {

// Malta: the flag, the letter opener and the safe move one chain. Its row
// says everything (SceneRows).
class MaltaHOLevelScreen : public BaseHOLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    MaltaHOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                       GameScreen* game_screen);
    ~MaltaHOLevelScreen() override;

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
};

} // namespace kq::ho_game
