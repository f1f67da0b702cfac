#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kq::base_game {
class Parameter;
}

namespace kq::ho_game {

// The part of the game screen a player's profile keeps. The game screen
// writes these fields after its base part and reads them into a separate
// object first, so a body that fails half-way changes nothing.
class PlayThroughState
{
public:
    // A level screen: (level name, level key).
    using LevelId = std::pair<std::string, std::string>;

    // Empty before the first chapter and after the last.
    std::string m_current_chapter_name;
    // Saved states of level screens not yet finished; an entry may be empty.
    std::map<LevelId, std::shared_ptr<base_game::Parameter>> m_progress_levels;
    // Remaining-item counts by level name.
    std::map<std::string, int32_t> m_level_numbers;
    // Finished level screens of the current chapter, in finishing order.
    std::vector<LevelId> m_complete_levels;
    std::vector<std::string> m_journal_entries;
    std::string m_active_journal_entry;
    // The journal as it was when the current chapter began.
    std::string m_stored_journal_entry;
    std::vector<std::string> m_stored_journal_entries;
    // Chapter countdown, seconds.
    float m_timer = 0.0f;
    bool m_is_relaxed_mode = true;
    bool m_is_freeplay_mode_available = false;
    // Best free-play times by level name, seconds.
    std::map<std::string, float> m_level_timings;
    bool m_need_help_screen = true;
    bool m_need_help_promt = true;

    // The fields in their saved order, each by its member's name. Defined
    // for the engine's three output and three input archive kinds.
    template <class Archive>
    void save_fields(Archive& archive) const;
    // Lists grow item by item as they are read (a damaged count fails when
    // the data runs out); maps are replaced by what is read.
    template <class Archive>
    void load_fields(Archive& archive);
};

} // namespace kq::ho_game
