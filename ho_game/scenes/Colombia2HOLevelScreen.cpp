#include "ho_game/scenes/Colombia2HOLevelScreen.h"

#include "ho_game/scenes/SceneBuilder.h"
#include "ho_game/scenes/SceneRows.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(Colombia2HOLevelScreen)

Colombia2HOLevelScreen::Colombia2HOLevelScreen(user_interface::UserInterfaceContext* context,
                                               const std::string& level_name, GameScreen* game_screen)
    : BaseHOLevelScreen(context, level_name, "ho_level_5", game_screen)
{
}

Colombia2HOLevelScreen::~Colombia2HOLevelScreen()
{
    m_background_plane.reset();
}

void Colombia2HOLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    SceneBuilder::build(*this, colombia_manuscript_scene_row(), m_background_plane, state);
}

} // namespace kq::ho_game
