#include "ho_game/scenes/Castle2HOLevelScreen.h"

#include "ho_game/scenes/SceneBuilder.h"
#include "ho_game/scenes/SceneRows.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(Castle2HOLevelScreen)

Castle2HOLevelScreen::Castle2HOLevelScreen(user_interface::UserInterfaceContext* context,
                                           const std::string& level_name, GameScreen* game_screen)
    : BaseHOLevelScreen(context, level_name, "ho_level_14", game_screen)
{
}

Castle2HOLevelScreen::~Castle2HOLevelScreen()
{
    m_background_plane.reset();
}

void Castle2HOLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    SceneBuilder::build(*this, castle2_scene_row(), m_background_plane, state);
}

} // namespace kq::ho_game
