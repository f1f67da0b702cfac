#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseHOLevelScreen.h"

namespace kq::ho_game {

// The garage: the scene that teaches the tickets. Its script (the plug, the
// chain and the weight, the statue showing the last ticket, the help at the
// tickets phase) is its row (SceneRows).
class GarageHOLevelScreen : public BaseHOLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    GarageHOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                        GameScreen* game_screen);
    ~GarageHOLevelScreen() override;

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;
    void show_help() override;
    void on_tickets_phase(int restoring) override;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
};

} // namespace kq::ho_game
