#include "ho_game/minigames/MaltaLetterPuzzleLevelScreen.h"

#include "ho_game/levels/PuzzleLevel.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(MaltaLetterPuzzleLevelScreen)

MaltaLetterPuzzleLevelScreen::MaltaLetterPuzzleLevelScreen(user_interface::UserInterfaceContext* context,
                                                           const std::string& level_name,
                                                           GameScreen* game_screen)
    : BasePuzzleLevelScreen(context, level_name, PuzzleLevel::of("MaltaLetterPuzzleLevelScreen").level_key, game_screen)
{
}

void MaltaLetterPuzzleLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    PuzzleLevel::of("MaltaLetterPuzzleLevelScreen").build(*this, state);
}

} // namespace kq::ho_game
