/*
 * Connects the ticket puzzle to the puzzle row looked up by the class name
 * "TicketPuzzleLevelScreen". The constructor takes that row's level key, and build_scene hands the
 * scene build to the same row.
 */
#include "ho_game/minigames/TicketPuzzleLevelScreen.h"

#include "ho_game/levels/PuzzleLevel.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(TicketPuzzleLevelScreen)

TicketPuzzleLevelScreen::TicketPuzzleLevelScreen(user_interface::UserInterfaceContext* context,
                                                 const std::string& level_name,
                                                 GameScreen* game_screen)
    : BasePuzzleLevelScreen(context, level_name, PuzzleLevel::of("TicketPuzzleLevelScreen").level_key, game_screen)
{
}

// The row builds the scene and handles the state, so this screen keeps no state of its own.
void TicketPuzzleLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    PuzzleLevel::of("TicketPuzzleLevelScreen").build(*this, state);
}

} // namespace kq::ho_game
