#pragma once

#include <string>

namespace kq::ho_game {

// One cutscene as the chapter table describes it: a layout with its
// animation, optionally a second pair played after the first, the music
// around it, the journal entry it adds and how it ends.
class ScenarioDescription
{
public:
    // All names empty, no continue button.
    ScenarioDescription();
    // One layout only; the second pair stays empty.
    ScenarioDescription(const std::string& layout, const std::string& animation, bool has_continue_button,
                        const std::string& music_after, const std::string& cutscene_music,
                        const std::string& journal_key);
    // Six names would otherwise pass the third as the flag.
    ScenarioDescription(const std::string&, const std::string&, const char*, const std::string&,
                        const std::string&, const std::string&) = delete;
    // Two layouts, played one after the other; always waits for its continue button.
    ScenarioDescription(const std::string& layout, const std::string& animation, const std::string& second_layout,
                        const std::string& second_animation, const std::string& music_after,
                        const std::string& cutscene_music, const std::string& journal_key);

    // Also the resource segment the cutscene screen unloads when it goes.
    std::string m_layout;
    std::string m_animation;
    std::string m_second_layout;
    std::string m_second_animation;
    // The location's music, played as a pair with the cutscene's own.
    std::string m_music_after;
    std::string m_cutscene_music;
    // Empty: no journal entry.
    std::string m_journal_key;
    // Clear: the cutscene ends by itself with its animation.
    bool m_has_continue_button;
};

} // namespace kq::ho_game
