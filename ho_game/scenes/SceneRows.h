/*
 * Declares one accessor per hidden-object scene row and the list that pairs each scene's class
 * name with its row. Every accessor hands back a const reference to a shared row rather than a
 * copy.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ho_game/scenes/SceneRow.h"

namespace kq::ho_game {

// The rows of the hidden-object scenes that are written, by class name.
const std::vector<std::pair<std::string, const SceneRow*>>& scene_rows();

// In SceneRowsLA1London.cpp each row is a function-local static, so its reference and the list's
// pointers stay valid until the program exits.
const SceneRow& terminal_scene_row();
const SceneRow& garage_scene_row();
const SceneRow& underwater_scene_row();
const SceneRow& yacht_scene_row();
const SceneRow& castle1_scene_row();
const SceneRow& castle2_scene_row();
const SceneRow& forest_scene_row();
const SceneRow& malta_scene_row();
const SceneRow& la1_scene_row();
const SceneRow& london_scene_row();
const SceneRow& la_picture_scene_row();
const SceneRow& colombia_picture_scene_row();
const SceneRow& london_picture_scene_row();
// In ColombiaCoastSceneRows.cpp.
const SceneRow& colombia_fire_scene_row();
const SceneRow& colombia_manuscript_scene_row();
const SceneRow& colombia_birds_scene_row();
const SceneRow& coast_scene_row();

} // namespace kq::ho_game
