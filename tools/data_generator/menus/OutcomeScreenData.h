#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// The outcome dialogs and the pause screen, laid out on the 1024 x 768
// design area in "en_rd/level_descs", their pictures in "en_rd/textures",
// every layer at opacity 255 and without a mask:
//   level_complete_dialog, chapter_complete_dialog, time_is_up:
//     "frame"  (262, 214)-(762, 514)  flat parchment (232, 220, 190)
//     "title"  (282, 234)-(742, 294)  its title, dark ink on clear
//   freeplay_info: "frame" and "title" as above, then
//     "time_text"    (300, 330)-(580, 375)  "Your time:"
//     "record_text"  (300, 342)-(580, 387)  "New record:"
//     "record1"      (432, 420)-(592, 460)  "Record!" on gold
//   pause: "pause" (0, 0)-(1024, 768), opaque, "Pause" on slate (36, 44, 60),
//     texels taken 1:1 from the 1024 x 768 RGB "pause.png".
void add_outcome_screens(DataSet& data);

} // namespace kq::data_generator
