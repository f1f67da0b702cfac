#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/BaseHOLevelScreen.h"
#include "ho_game/scenes/SceneRow.h"

namespace kq::ho_game {

// A hidden-object scene built from its row: the row says everything, from
// the build's steps to the help it offers. Each scene of the game is one
// of these under its own class name (SceneScreens.h); tests build it from
// rows of their own.
class SceneScreen : public BaseHOLevelScreen
{
public:
    SceneScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                const std::string& level_key, SceneRow row, GameScreen* game_screen);
    ~SceneScreen() override;

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;
    void show_help() override;
    void on_tickets_phase(int restoring) override;

    const SceneRow& row() const { return m_row; }

    std::shared_ptr<user_interface::BaseControl> m_background_plane;

private:
    // Held by value: the handlers built from it point into it for the screen's life.
    SceneRow m_row;
};

} // namespace kq::ho_game
