#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace kq::ho_game {

// The levels of free play: each free-play name with the level screen class
// that plays it. The first page offers the first eleven, the second the rest.
class FreeplayLevelTable
{
public:
    struct Row
    {
        const char* name;
        const char* class_name;
    };

    static constexpr size_t level_count = 22;
    static constexpr size_t page_size = 11;

    static const std::array<Row, level_count>& rows();
    // Null for a name outside the table (compared exactly, case included).
    static const char* class_name(const std::string& name);
};

} // namespace kq::ho_game
