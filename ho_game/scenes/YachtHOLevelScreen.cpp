#include "ho_game/scenes/YachtHOLevelScreen.h"

#include "ho_game/scenes/SceneBuilder.h"
#include "ho_game/scenes/SceneRows.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(YachtHOLevelScreen)

YachtHOLevelScreen::YachtHOLevelScreen(user_interface::UserInterfaceContext* context,
                                       const std::string& level_name, GameScreen* game_screen)
    : BaseHOLevelScreen(context, level_name, "yacht_ho_level", game_screen)
{
}

YachtHOLevelScreen::~YachtHOLevelScreen()
{
    m_background_plane.reset();
}

void YachtHOLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    SceneBuilder::build(*this, yacht_scene_row(), m_background_plane, state);
}

} // namespace kq::ho_game
