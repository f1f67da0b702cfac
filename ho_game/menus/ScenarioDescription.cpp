/*
 * Holds the names a cutscene is built from. The constructors only copy values in: the first leaves
 * everything empty, the second takes one layout and an explicit continue flag, and the third takes
 * two layouts and always sets the flag.
 */
#include "ho_game/menus/ScenarioDescription.h"

namespace kq::ho_game {

// The flag is set explicitly because a bool member would otherwise have no defined value; the
// strings start empty.
ScenarioDescription::ScenarioDescription()
    : m_has_continue_button(false)
{
}

ScenarioDescription::ScenarioDescription(const std::string& layout, const std::string& animation,
                                         bool has_continue_button, const std::string& music_after,
                                         const std::string& cutscene_music, const std::string& journal_key)
    : m_layout(layout)
    , m_animation(animation)
    , m_music_after(music_after)
    , m_cutscene_music(cutscene_music)
    , m_journal_key(journal_key)
    , m_has_continue_button(has_continue_button)
{
}

// The initialisers follow the class's declaration order, which is the order C++ runs them in,
// whatever order the list is written in.
ScenarioDescription::ScenarioDescription(const std::string& layout, const std::string& animation,
                                         const std::string& second_layout, const std::string& second_animation,
                                         const std::string& music_after, const std::string& cutscene_music,
                                         const std::string& journal_key)
    : m_layout(layout)
    , m_animation(animation)
    , m_second_layout(second_layout)
    , m_second_animation(second_animation)
    , m_music_after(music_after)
    , m_cutscene_music(cutscene_music)
    , m_journal_key(journal_key)
    , m_has_continue_button(true)
{
}

} // namespace kq::ho_game
