#include "ho_game/scenes/LAPictureHOLevelScreen.h"

#include "ho_game/scenes/SceneBuilder.h"
#include "ho_game/scenes/SceneRows.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(LAPictureHOLevelScreen)

LAPictureHOLevelScreen::LAPictureHOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name, GameScreen* game_screen)
    : BaseHOLevelScreen(context, level_name, "la_picture_ho_level", game_screen)
{
}

LAPictureHOLevelScreen::~LAPictureHOLevelScreen()
{
    m_background_plane.reset();
}

void LAPictureHOLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    SceneBuilder::build(*this, la_picture_scene_row(), m_background_plane, state);
}

} // namespace kq::ho_game
