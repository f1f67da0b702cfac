#pragma once

#include <string>

#include "ho_game/levels/BasePhotosLevelScreen.h"

namespace kq::ho_game {

// The first photos level; it offers its help on a fresh story visit.
class PhotosLevelScreen : public BasePhotosLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    PhotosLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                      GameScreen* game_screen);

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;
    void show_help() override;
};

} // namespace kq::ho_game
