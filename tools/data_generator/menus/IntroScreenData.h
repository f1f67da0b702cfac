#pragma once

#include <string>
#include <vector>

#include "DataSet.h"

namespace kq::data_generator {

// The start-up pictures "screenbranding/splash1.jpg" and "splash2.jpg",
// 1024 x 768 RGB, each a title on a ground of its own.
void add_splash_pictures(DataSet& data);

// The intro, on the 1024 x 768 design area:
//   "intro_new"      "sky", "cloud", the story's lines "page_1" to "page_5"
//                    and "star" (cloned by page 3)
//   "frame"          four wooden bars round the edges
//   "skip_it_intro"  "skip_it -n" with its rollover "skip_it -r"
//   Animations over "intro_new": "intro_new" (the sky, the cloud drifting
//   across in 8 s, looped by the screen) and the pages "intro_new_1" to
//   "intro_new_5", 2 s each: the page's line fades in, holds and fades out,
//   hidden at its end; page 3 also twinkles "star" and its clones "star$1",
//   "star$2".
//   The music "intro_1_1_pre.ogg": 6 s, played once, shorter than the intro.
void add_intro_screen(DataSet& data);

// What the intro loads.
std::vector<std::string> intro_screen_layouts();
std::vector<std::string> intro_screen_animations();

} // namespace kq::data_generator
