#include "ho_game/scenes/ColombiaPictureHOLevelScreen.h"

#include "ho_game/scenes/SceneBuilder.h"
#include "ho_game/scenes/SceneRows.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(ColombiaPictureHOLevelScreen)

ColombiaPictureHOLevelScreen::ColombiaPictureHOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name, GameScreen* game_screen)
    : BaseHOLevelScreen(context, level_name, "colombia_picture_ho_level", game_screen)
{
}

ColombiaPictureHOLevelScreen::~ColombiaPictureHOLevelScreen()
{
    m_background_plane.reset();
}

void ColombiaPictureHOLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    SceneBuilder::build(*this, colombia_picture_scene_row(), m_background_plane, state);
}

} // namespace kq::ho_game
