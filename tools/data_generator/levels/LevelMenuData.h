#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// What every level screen shows around its scene, on the 1024 x 768 design
// area ("en_rd/level_descs", pictures in "en_rd/textures", no masks):
//   "level_menu": a panel at the left, "map_menu -n", "options -n",
//     "help_button -n", "get_hint -n", "skip_it -n" (each with its "-r"
//     rollover), "ready", "infinity", the hint digits "0" ... "9" and
//     "00" ... "90", "skip_ready" and the skip digits "skip_0" ... "skip_90",
//     the clock places "watches_m0", "watches_m1", "watches_s0",
//     "watches_s1", "items_count" with "object_total" and "objects_total",
//     and "scrollable"; "ready", "infinity", "skip_ready" and every digit
//     start hidden, for the screen shows them;
//   "watches_numbers": the digits "0" ... "9" of one clock place;
//   "stroke": a row's underline; "gears": the tool mark;
//   "skip_promt_dialog": the skip question with "yes -n", "no -n", "cancel -n".
// And the layered animations ("data/animations"): "hint" and "skip" (the
// button "normal" and the ready layer pulse; markers "default", "appear",
// "default_end"), "watches_numbers" (digit d shown from d to d + 1, so a pose
// at d + 0.5 shows it), "HOItem" (tracks "text_control", "stroke"; markers
// "did_appear" 0.5, "change" 1.0, "disappear" 1.5, end 2.0),
// "HOItemVisibility" (track "text": grey, "half_view" 0.5 brown, black at
// 1.0) and
// "ticket" (track "control" fading in over 0.5 s; "default", "default_end").
void add_level_menu(DataSet& data);

} // namespace kq::data_generator
