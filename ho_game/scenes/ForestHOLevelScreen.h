#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseHOLevelScreen.h"

namespace kq::ho_game {

// The forest: the tools move in three stages as their tickets are checked,
// and the level ends a while after the last. Its row says everything (SceneRows).
class ForestHOLevelScreen : public BaseHOLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    ForestHOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                        GameScreen* game_screen);
    ~ForestHOLevelScreen() override;

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
};

} // namespace kq::ho_game
