#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// What the game's screens manager plays its transitions with:
//   level description "menu_slide" (1024 x 768, archive folder
//   "en_rd/level_descs"): one layer "slide_band", a 1024 x 24 band of
//   (230, 200, 120) ("slide_band.png" in "en_rd/textures"), opacity 255;
//   layered animation "slide_up" ("data/animations"): tracks "slide_band",
//   "from" and "to", markers "default" 0, "slide" 0.5, "fade_in" 1,
//   "fade_out" 1.5, "swap_start" 2, "swap_end" 3, so:
//     0 ... 0.5  slide: "from" goes up out of the design area, "to" comes
//                up into it, the band riding on the seam between them;
//     1 ... 1.5  fade: "to" from transparent to opaque over a resting "from";
//     2 ... 3    swap: "from" fades out, then "to" fades in.
// At the end of each segment (and of the whole) "to", the top screen, rests
// at (0, 0), opaque and visible; "from" rests so at the start of the fade,
// where a fade played backwards ends.
void add_transitions(DataSet& data);

} // namespace kq::data_generator
