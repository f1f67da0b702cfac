#pragma once

#include <functional>
#include <string>

namespace kq::ho_game {

// One entry of the game screen's chapter table; the first entry is the
// chapter in play.
class ChapterRecord
{
public:
    ChapterRecord(std::string name, float seconds, std::function<void()> script)
        : m_name(std::move(name))
        , m_seconds(seconds)
        , m_script(std::move(script))
    {
    }

    // Also the chapter map's layout and the chapter's resource segment.
    std::string m_name;
    // The chapter's countdown.
    float m_seconds;
    // Registers the chapter's levels, prerequisites and cutscenes; run by
    // the chapter's loading job once the map is built.
    std::function<void()> m_script;
};

} // namespace kq::ho_game
