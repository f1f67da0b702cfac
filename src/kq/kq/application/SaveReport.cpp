/*
 * Builds the end-of-game sentence from the two save outcomes. Both failed or both saved get fixed
 * sentences, and every other pair is joined from two clauses.
 */
#include "kq/application/SaveReport.h"

namespace kq::application {

std::string save_report(SaveOutcome progress, SaveOutcome options)
{
    if (progress == SaveOutcome::not_saved && options == SaveOutcome::not_saved) {
        return "Nothing could be saved.";
    }
    if (progress == SaveOutcome::saved && options == SaveOutcome::saved) {
        return "The progress and the options were saved.";
    }
    // Example: saved and cut_short give "The progress was saved; the options may not have been
    // saved."
    const auto clause = [](SaveOutcome outcome, const char* part, const char* was) {
        switch (outcome) {
        case SaveOutcome::saved:
            return std::string(part) + " " + was + " saved";
        case SaveOutcome::cut_short:
            return std::string(part) + " may not have been saved";
        case SaveOutcome::not_saved:
            break;
        }
        // Reached only for not_saved, through the switch's break.
        return std::string(part) + " could not be saved";
    };
    return clause(progress, "The progress", "was") + "; " + clause(options, "the options", "were") + ".";
}

} // namespace kq::application
