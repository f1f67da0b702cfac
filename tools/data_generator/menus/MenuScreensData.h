#pragma once

#include <cstdint>

#include "DataSet.h"

namespace kq::data_generator {

// The main menu and what it opens, on the 1024 x 768 design area, layers at
// opacity 255 without masks:
//   "main_menu"  "background", "title", "sea", the decorations "roza_vetrov",
//                "flare1", "flare2", "flare3" and "ship", the buttons
//                "start_game -n", "options -n", "help -n", "bonus -n" and
//                "quit_game -n" (each with its "-r" rollover over it),
//                "bonus_star" (shown with free play), "name_plate" (under the
//                player's name label at (190, 668), 180 x 36, so no button
//                lies there), "change_profile -b" with its highlight
//                "change_profile" over it.
//   The decorations' animations of the same names: "roza_vetrov" turns once
//   in 24 s; "flare1" to "flare3" glint for 1.2 s ("flare2" with the clone
//   tracks "flare2$1" and "flare2$2"); "ship" and its clone "ship$1" sail
//   across the sea in 20 s.
//   "start_game" (continue the story: yes, no for a new one, cancel) and
//   "start_game_modes" (timed: yes, relaxed: no, cancel), each a "frame",
//   "title", "subtitle" and "yes -n", "no -n", "cancel -n" with rollovers.
void add_main_menu_screens(DataSet& data);

// The bytes the menus' loading job counts while it builds the main menu,
// the help screen, the tutorial prompt and the intro: their layouts, the
// animations they are the first to load, the description of the name
// label's font and the text effect and material (textures and sounds report
// no size). Needs the menus, help, intro, animation, effect and font data first.
uint64_t menus_job_bytes(const DataSet& data);

} // namespace kq::data_generator
