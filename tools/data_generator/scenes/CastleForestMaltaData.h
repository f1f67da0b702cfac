#pragma once

#include <string>

#include "DataSet.h"
#include "scenes/SceneContent.h"

namespace kq::data_generator {

// The castle at night ("level_13"), its collage ("level_14"), the forest and
// Malta, as scene content.
const SceneContent& castle_night_content();
const SceneContent& castle_collage_content();
const SceneContent& forest_content();
const SceneContent& malta_content();

void add_castle_forest_malta_scenes(DataSet& data);
void append_castle_forest_malta_dictionary(std::wstring& text);

} // namespace kq::data_generator
