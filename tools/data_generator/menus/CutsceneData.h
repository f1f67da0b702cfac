#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// The cutscenes of the chapter scripts, on the 1024 x 768 design area:
//   cutscene1 .. cutscene24 and cutscene10_1 (layouts in "en_rd/level_descs"):
//     "background" (0, 0)-(1024, 768)   opaque, the cutscene's name and where it plays
//     "figure"     a labelled plate that crosses the scene
//     "caption"    (32, 600)-(992, 660)  a line of the story, fading in
//   and a layered animation of the same name ("cutscene10_en" for
//   "cutscene10") moving these three: every track with transform, visibility
//   and held colour keys, markers "default" (0 s) and "default_end" (3 s),
//   the animation running on for half a second after the marker.
//   continue_button: "continue -n", "continue -r"   (824, 690)-(984, 738)
//   skip_it_cutscene: "skip_it -n", "skip_it -r"    at the same place
//   fade_to_black: track "control", opaque black to clear in 1 s in held steps.
// And the cutscenes' music (streamed, looping without a seam, all tuned to
// one chord so any location track sounds in tune with either cutscene track).
void add_cutscenes(DataSet& data);

} // namespace kq::data_generator
