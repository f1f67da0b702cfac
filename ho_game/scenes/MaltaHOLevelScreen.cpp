#include "ho_game/scenes/MaltaHOLevelScreen.h"

#include "ho_game/scenes/SceneBuilder.h"
#include "ho_game/scenes/SceneRows.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(MaltaHOLevelScreen)

MaltaHOLevelScreen::MaltaHOLevelScreen(user_interface::UserInterfaceContext* context,
                                       const std::string& level_name, GameScreen* game_screen)
    : BaseHOLevelScreen(context, level_name, "ho_level_malta", game_screen)
{
}

MaltaHOLevelScreen::~MaltaHOLevelScreen()
{
    m_background_plane.reset();
}

void MaltaHOLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    SceneBuilder::build(*this, malta_scene_row(), m_background_plane, state);
}

} // namespace kq::ho_game
