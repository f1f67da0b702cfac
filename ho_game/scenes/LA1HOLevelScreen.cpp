#include "ho_game/scenes/LA1HOLevelScreen.h"

#include "ho_game/scenes/SceneBuilder.h"
#include "ho_game/scenes/SceneRows.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(LA1HOLevelScreen)

LA1HOLevelScreen::LA1HOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name, GameScreen* game_screen)
    : BaseHOLevelScreen(context, level_name, "la_1_ho_level", game_screen)
{
}

LA1HOLevelScreen::~LA1HOLevelScreen()
{
    m_background_plane.reset();
}

void LA1HOLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    SceneBuilder::build(*this, la1_scene_row(), m_background_plane, state);
}

} // namespace kq::ho_game
