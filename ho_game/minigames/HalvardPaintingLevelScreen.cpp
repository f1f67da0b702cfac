/*
 * Builds the Halvard painting level from PaintingLevelBuilder's halvard row, which also gives the
 * level key. The screen keeps the plane that the builder returns and releases it in its
 * destructor.
 */
#include "ho_game/minigames/HalvardPaintingLevelScreen.h"

#include "ho_game/minigames/PaintingLevelBuilder.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(HalvardPaintingLevelScreen)

HalvardPaintingLevelScreen::HalvardPaintingLevelScreen(user_interface::UserInterfaceContext* context,
                                                 const std::string& level_name, GameScreen* game_screen)
    : BaseHOLevelScreen(context, level_name, PaintingLevelBuilder::halvard.level_key, game_screen)
{
    create_help_panel(PaintingLevelBuilder::help_layout, 0);
}

HalvardPaintingLevelScreen::~HalvardPaintingLevelScreen()
{
    // Releases the screen's hold on the plane in the destructor body, before the base part is
    // destroyed.
    m_background_plane.reset();
}

void HalvardPaintingLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    // The builder sets the music, runs the common scene build, loads any state and returns the
    // plane, which is stored here.
    m_background_plane = PaintingLevelBuilder::build(*this, PaintingLevelBuilder::halvard, state);
}

} // namespace kq::ho_game
