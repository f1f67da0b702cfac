#pragma once

#include <string>
#include <vector>

#include "DataSet.h"

namespace kq::data_generator {

// The help screen and the tutorial prompt, layers at opacity 255 without masks:
//   "help_file"  "background", "title", the topic buttons "<topic> -n" with
//                their " -r" rollovers (scrolling, visibility, tickets,
//                puzzles, photos, diff, dna), "animation" (the 480 x 300
//                area of the demonstrations at (300, 130)), "close -n",
//                "next -n" and "prev -n" with rollovers.
//   Each topic's demonstration: a 480 x 300 layout and a looping animation
//   of the same name, a pointer going round the scene in 3 s (in some, the
//   pointer is the " -t" layer of an invisible carrier), and its text: a
//   design-area layout of two lines below the area (some with a " -t" note).
//   "tutorial_dialog": "frame", "title", "yes -n", "no -n" with rollovers
//   and "ask_label" left of the check box at (640, 570).
void add_help_screens(DataSet& data);

// What the help screen and the prompt load.
std::vector<std::string> help_screen_layouts();
std::vector<std::string> help_screen_animations();

} // namespace kq::data_generator
