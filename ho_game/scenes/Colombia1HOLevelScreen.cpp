#include "ho_game/scenes/Colombia1HOLevelScreen.h"

#include "ho_game/scenes/SceneBuilder.h"
#include "ho_game/scenes/SceneRows.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(Colombia1HOLevelScreen)

Colombia1HOLevelScreen::Colombia1HOLevelScreen(user_interface::UserInterfaceContext* context,
                                               const std::string& level_name, GameScreen* game_screen)
    : BaseHOLevelScreen(context, level_name, "ho_level_4", game_screen)
{
    SceneBuilder::construct(*this, colombia_fire_scene_row());
}

Colombia1HOLevelScreen::~Colombia1HOLevelScreen()
{
    m_background_plane.reset();
}

void Colombia1HOLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    SceneBuilder::build(*this, colombia_fire_scene_row(), m_background_plane, state);
}

} // namespace kq::ho_game
