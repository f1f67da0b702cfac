#include "ho_game/scenes/LondonHOLevelScreen.h"

#include "ho_game/scenes/SceneBuilder.h"
#include "ho_game/scenes/SceneRows.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(LondonHOLevelScreen)

LondonHOLevelScreen::LondonHOLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name, GameScreen* game_screen)
    : BaseHOLevelScreen(context, level_name, "ho_level_london", game_screen)
{
}

LondonHOLevelScreen::~LondonHOLevelScreen()
{
    m_background_plane.reset();
}

void LondonHOLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    SceneBuilder::build(*this, london_scene_row(), m_background_plane, state);
}

} // namespace kq::ho_game
