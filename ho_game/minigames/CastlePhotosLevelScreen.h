#pragma once

#include <string>

#include "ho_game/levels/BasePhotosLevelScreen.h"

namespace kq::ho_game {

// The photos level of the castle; its first photo flies to the middle before the level ends.
class CastlePhotosLevelScreen : public BasePhotosLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    CastlePhotosLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                            GameScreen* game_screen);

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;
    float completion_delay() override;
};

} // namespace kq::ho_game
