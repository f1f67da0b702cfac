#pragma once

#include <string>

#include "DataSet.h"
#include "scenes/SceneContent.h"

namespace kq::data_generator {

// The writer's room "la_1" (its sparkles "la_1", the collage "add2"), the
// London street "london_x2" (its "london_x2_particles") and the three
// pictures laid over the leather backdrop ("level_add1", "level_add2_done",
// "level_add3"), with their tones and the segment sizes of their levels.
const SceneContent& la1_content();
const SceneContent& london_content();
const SceneContent& la_picture_content();
const SceneContent& colombia_picture_content();
const SceneContent& london_picture_content();

void add_la1_london_scenes(DataSet& data);

// Their items' and groups' dictionary entries not in the text yet.
void append_la1_london_dictionary(std::wstring& text);

} // namespace kq::data_generator
