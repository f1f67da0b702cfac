#include "ho_game/scenes/CoastHOLevelScreen.h"

#include "ho_game/scenes/SceneBuilder.h"
#include "ho_game/scenes/SceneRows.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(CoastHOLevelScreen)

CoastHOLevelScreen::CoastHOLevelScreen(user_interface::UserInterfaceContext* context,
                                       const std::string& level_name, GameScreen* game_screen)
    : BaseHOLevelScreen(context, level_name, "ho_level_coast", game_screen)
{
}

CoastHOLevelScreen::~CoastHOLevelScreen()
{
    m_background_plane.reset();
}

void CoastHOLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    SceneBuilder::build(*this, coast_scene_row(), m_background_plane, state);
}

} // namespace kq::ho_game
