#pragma once

#include <string>

#include "DataSet.h"
#include "scenes/SceneContent.h"

namespace kq::data_generator {

// The jungle camp with its fire (layout "level_4"), the river camp with its
// manuscripts ("ho_colombia"), the birds and flowers ("colombia_20_20") and
// the coast ("coast"): layouts, pictures, animations, sounds and segments.
const SceneContent& colombia_fire_content();
const SceneContent& colombia_manuscript_content();
const SceneContent& colombia_birds_content();
const SceneContent& coast_content();

void add_colombia_coast_scenes(DataSet& data);

// Their items' and tools' dictionary entries not in the text yet.
void append_colombia_coast_dictionary(std::wstring& text);

} // namespace kq::data_generator
