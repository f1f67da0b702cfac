#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// The stand-in of the chapters' levels, laid out on the
// 1024 x 768 design area in "en_rd/level_descs", pictures in "en_rd/textures":
//   stand_in_level:
//     "background"   (0, 0)-(1024, 768)    opaque, "Stand-in level" on moss green
//     "done -n"      (412, 620)-(612, 690) "Done"
// Then the segment sizes of the chapters ("chapter_0" .. "chapter_4",
// "universal_chapter"): the bytes of their map layouts, which must be added before.
void add_chapter_stand_ins(DataSet& data);
void add_chapter_segment_sizes(DataSet& data);

} // namespace kq::data_generator
