/*
 * Holds the fixed table of piece puzzles and builds a puzzle screen from one row. The build order
 * matches the photos levels: music, base scene, the shared background, the row's one piece layout,
 * scatter, view, then saved state. Missing layouts throw through PhotosLevel::required_layout.
 */
#include "ho_game/levels/PuzzleLevel.h"

#include "ho_game/levels/BasePuzzleLevelScreen.h"
#include "ho_game/levels/PhotosLevel.h"
#include "kq/Exception.h"
#include "kq/base_game/LevelDesc.h"

namespace kq::ho_game {

// Every puzzle row uses this one background layout.
const char* const PuzzleLevel::background = "leather_back";

const std::vector<PuzzleLevel>& PuzzleLevel::rows()
{
    // Two rows share the key puzzle_level_1, so of() tells them apart by class name alone.
    static const std::vector<PuzzleLevel> table = {
        {"TicketPuzzleLevelScreen", "puzzle_level_0", "terminal_0.ogg", "ticket_pieces", 1.25f},
        {"PelmarinLetterPuzzleLevelScreen", "puzzle_level_1", "forest_0.ogg", "pelmarin_letter", 0.75f},
        {"MaltaLetterPuzzleLevelScreen", "puzzle_level_1", "forest_0.ogg", "malta_letter", 0.75f},
    };
    return table;
}

const PuzzleLevel& PuzzleLevel::of(const std::string& class_name)
{
    for (const PuzzleLevel& row : rows()) {
        if (class_name == row.class_name) {
            return row;
        }
    }
    throw Exception(ExceptionMessage("No puzzle level is named " + class_name));
}

void PuzzleLevel::build(BasePuzzleLevelScreen& screen, const std::shared_ptr<base_game::Parameter>& state) const
{
    screen.m_music_name = music;
    screen.SimpleGameLevelScreen::build_scene(state);
    screen.load_scene(*PhotosLevel::required_layout(background));
    // The layout name is also the name the pieces are created under.
    screen.create_pieces(pieces, *PhotosLevel::required_layout(pieces));
    screen.scatter_pieces(scatter_factor);
    screen.create_panning_control();
    if (state) {
        screen.load_state(state);
    }
}

} // namespace kq::ho_game
