#pragma once

#include <string>

namespace kq::application {

// What became of one save when the game ended.
enum class SaveOutcome
{
    not_saved,
    saved,
    // Begun, then the process had to end before it returned.
    cut_short,
};

// One sentence telling the player what became of the progress and of the
// options: the words of every message that reports the game's last saves.
std::string save_report(SaveOutcome progress, SaveOutcome options);

} // namespace kq::application
