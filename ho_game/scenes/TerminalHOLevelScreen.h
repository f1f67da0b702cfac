#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseHOLevelScreen.h"

namespace kq::ho_game {

// The departure hall: the first hidden-object scene of the story, the one
// that teaches scrolling and the visibility mark. Its row says everything
// else (SceneRows).
class TerminalHOLevelScreen : public BaseHOLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    TerminalHOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                          GameScreen* game_screen);
    ~TerminalHOLevelScreen() override;

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;
    void show_help() override;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
};

} // namespace kq::ho_game
