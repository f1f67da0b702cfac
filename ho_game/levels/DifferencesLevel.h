#pragma once

#include <string>
#include <vector>

namespace kq::ho_game {

// What tells one differences level from another: its key, music, picture
// layout, the distance between the picture's two copies and the help
// topics it offers on a fresh story visit (none for most).
struct DifferencesLevel
{
    const char* class_name;
    const char* level_key;
    const char* music;
    const char* layout;
    float copy_distance;
    std::vector<std::string> help_topics;

    static const std::vector<DifferencesLevel>& rows();
    // The row of the class; the engine exception for a class without one.
    static const DifferencesLevel& of(const std::string& class_name);
};

} // namespace kq::ho_game
