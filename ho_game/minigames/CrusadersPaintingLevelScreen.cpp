/*
 * Sets up the crusaders painting level from PaintingLevelBuilder's crusaders entry. It takes the
 * level key at construction and a help panel from the builder's shared help layout. The builder
 * builds the scene and returns the background plane the screen keeps.
 */
#include "ho_game/minigames/CrusadersPaintingLevelScreen.h"

#include "ho_game/minigames/PaintingLevelBuilder.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(CrusadersPaintingLevelScreen)

CrusadersPaintingLevelScreen::CrusadersPaintingLevelScreen(user_interface::UserInterfaceContext* context,
                                                 const std::string& level_name, GameScreen* game_screen)
    : BaseHOLevelScreen(context, level_name, PaintingLevelBuilder::crusaders.level_key, game_screen)
{
    // Created in the constructor, before any scene is built.
    create_help_panel(PaintingLevelBuilder::help_layout, 0);
}

CrusadersPaintingLevelScreen::~CrusadersPaintingLevelScreen()
{
    // Drops the screen's reference to the plane in the destructor's body, before the base part is
    // torn down.
    m_background_plane.reset();
}

void CrusadersPaintingLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    // A rebuild replaces the plane kept from the last build.
    m_background_plane = PaintingLevelBuilder::build(*this, PaintingLevelBuilder::crusaders, state);
}

} // namespace kq::ho_game
