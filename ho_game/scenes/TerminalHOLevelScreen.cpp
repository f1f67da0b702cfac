#include "ho_game/scenes/TerminalHOLevelScreen.h"

#include "ho_game/scenes/SceneBuilder.h"
#include "ho_game/scenes/SceneRows.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(TerminalHOLevelScreen)

TerminalHOLevelScreen::TerminalHOLevelScreen(user_interface::UserInterfaceContext* context,
                                             const std::string& level_name, GameScreen* game_screen)
    : BaseHOLevelScreen(context, level_name, "ho_level_0", game_screen)
{
}

TerminalHOLevelScreen::~TerminalHOLevelScreen()
{
    m_background_plane.reset();
}

void TerminalHOLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    SceneBuilder::build(*this, terminal_scene_row(), m_background_plane, state);
}

void TerminalHOLevelScreen::show_help()
{
    SceneBuilder::show_help(*this, terminal_scene_row());
}

} // namespace kq::ho_game
