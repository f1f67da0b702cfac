/*
 * Connects the Pelmarin letter puzzle to its shared puzzle row. The row is looked up by the class
 * name "PelmarinLetterPuzzleLevelScreen" twice: once in the constructor for its level key, and
 * again in build_scene, which hands the whole scene build to that row.
 */
#include "ho_game/minigames/PelmarinLetterPuzzleLevelScreen.h"

#include "ho_game/levels/PuzzleLevel.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(PelmarinLetterPuzzleLevelScreen)

PelmarinLetterPuzzleLevelScreen::PelmarinLetterPuzzleLevelScreen(user_interface::UserInterfaceContext* context,
                                                                 const std::string& level_name,
                                                                 GameScreen* game_screen)
    : BasePuzzleLevelScreen(context, level_name,
                            PuzzleLevel::of("PelmarinLetterPuzzleLevelScreen").level_key, game_screen)
{
}

// The row builds the scene and restores from the state itself, so this screen adds no step of its
// own.
void PelmarinLetterPuzzleLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    PuzzleLevel::of("PelmarinLetterPuzzleLevelScreen").build(*this, state);
}

} // namespace kq::ho_game
