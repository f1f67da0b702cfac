#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ho_game/scenes/SceneRow.h"

// Small builders the scene tables share.
namespace kq::ho_game::scene_row_parts {

inline SceneSoundRow sound(const std::string& host, std::vector<std::string> files, float x, float y, float z,
                           float near, float far, float min_pause, float max_pause)
{
    SceneSoundRow source;
    source.m_host = host;
    source.m_files = std::move(files);
    source.m_x = x;
    source.m_y = y;
    source.m_z = z;
    source.m_min_distance = near;
    source.m_max_distance = far;
    source.m_min_pause = min_pause;
    source.m_max_pause = max_pause;
    return source;
}

inline const std::vector<std::string> radio_sounds = {"src/radio_0.ogg", "src/radio_1.ogg", "src/radio_2.ogg",
                                                      "src/radio_buzz_0.ogg", "src/radio_buzz_1.ogg"};

} // namespace kq::ho_game::scene_row_parts
