#include "ho_game/scenes/GarageHOLevelScreen.h"

#include "ho_game/scenes/SceneBuilder.h"
#include "ho_game/scenes/SceneRows.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(GarageHOLevelScreen)

GarageHOLevelScreen::GarageHOLevelScreen(user_interface::UserInterfaceContext* context,
                                         const std::string& level_name, GameScreen* game_screen)
    : BaseHOLevelScreen(context, level_name, "ho_level_1", game_screen)
{
}

GarageHOLevelScreen::~GarageHOLevelScreen()
{
    m_background_plane.reset();
}

void GarageHOLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    SceneBuilder::build(*this, garage_scene_row(), m_background_plane, state);
}

void GarageHOLevelScreen::show_help()
{
    SceneBuilder::show_help(*this, garage_scene_row());
}

void GarageHOLevelScreen::on_tickets_phase(int restoring)
{
    SceneBuilder::on_tickets_phase(*this, garage_scene_row(), restoring);
}

} // namespace kq::ho_game
