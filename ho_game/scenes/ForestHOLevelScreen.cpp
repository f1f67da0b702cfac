#include "ho_game/scenes/ForestHOLevelScreen.h"

#include "ho_game/scenes/SceneBuilder.h"
#include "ho_game/scenes/SceneRows.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(ForestHOLevelScreen)

ForestHOLevelScreen::ForestHOLevelScreen(user_interface::UserInterfaceContext* context,
                                         const std::string& level_name, GameScreen* game_screen)
    : BaseHOLevelScreen(context, level_name, "forest_ho_level", game_screen)
{
    completion_delay = forest_scene_row().m_completion_delay;
}

ForestHOLevelScreen::~ForestHOLevelScreen()
{
    m_background_plane.reset();
}

void ForestHOLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    SceneBuilder::build(*this, forest_scene_row(), m_background_plane, state);
}

} // namespace kq::ho_game
