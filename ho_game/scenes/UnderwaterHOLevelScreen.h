#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseHOLevelScreen.h"

namespace kq::ho_game {

// The sea floor, taller than the view: its tickets raise the chest stage by
// stage. Its row says everything (SceneRows).
class UnderwaterHOLevelScreen : public BaseHOLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    UnderwaterHOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                            GameScreen* game_screen);
    ~UnderwaterHOLevelScreen() override;

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
};

} // namespace kq::ho_game
