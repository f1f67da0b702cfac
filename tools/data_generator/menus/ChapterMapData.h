#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// The chapter maps, the free-play pages and what they use, in the archive
// ("en_rd/level_descs", "en_rd/textures") and the disk folder of animations.
// Every texture is opaque and has its layer's size, so a layer's texels land
// 1:1 on the design area; words are in blocky capitals. No layer has a mask.
//
// "chapter_0" .. "chapter_4" (1024 x 768), in this order:
//   "background" (0, 0)-(1024, 768), a flat 16 x 16 texture stretched;
//   "title" (32, 24) 360 x 48; "particle_1" .. "particle_4", 12 x 12,
//   hidden (the timed map's "map_particle1" shows them in turn);
//   for slot N = 1 .. 5 at x = 60 + 186 (N - 1), y = 300: "levelN_img"
//   (x, y) 160 x 120, "levelN_prev" (x + 8, y + 8) 144 x 104, "levelN_cover"
//   (x, y) 160 x 120, "levelN_done" (x - 6, y - 6) 172 x 150, "levelN_pintop"
//   (x + 68, y - 16) 24 x 24; "main_menu -n" / "-r" (40, 690) and
//   "journal -n" / "-r" (220, 690), 160 x 48; the clock places "m00" (832, 24),
//   "m01" (866, 24), "s00" (914, 24), "s01" (948, 24), 32 x 44, with
//   "clock_colon" (900, 24) 12 x 44 between them.
// "chapter_K_levels": "levelN_img -n", "levelN_img -r" (160 x 120) and
//   "levelN_prev" (144 x 104) at the slot's image and preview places.
// "chapter_slot_1" .. "chapter_slot_5": "level_cover" and "level_done" held
//   at the slot's cover and done places; markers "default" 0, "appear" 1,
//   "default_end" 2. The cover fades out over [0, 1) and is hidden from 1;
//   the done mark is hidden up to 1.2 and fades in over [1.2, 2).
// "map_particle1": "particle_i" visible over [(i - 1) / 2, i / 2) of 2 s.
// "menu_numbers": layout 32 x 44 of "digit_0" .. "digit_9", each over all of
//   it, and an animation that shows digit d alone over [d, d + 1).
// "obj_counter_scale" (104 x 36): "plate", the tens "00 -n" .. "90 -n" at
//   (4, 4) and the units "0 -n" .. "9 -n" at (22, 4), 18 x 28, hidden;
//   "items" and "without_s" (the word without its s) at (42, 4) 60 x 28.
// "level_record" (210 x 45): "plate", "record" and "new_record" (6, 8)
//   90 x 29, "record_medal" (102, 12) 22 x 22.
// "universal_chapter": "background", "title", a "<level> -b" button
//   (180 x 36) for each of the 37 developer levels, five to a row, then the
//   buttons and the clock of the story chapters.
// "freeplay_chapter_0" / "_1": "background", "title", for each of the
//   page's 11 levels L at x = 62 + 236 c, y = 150 + 180 r (four to a row):
//   "L_img -n", "L_img -r" (180 x 120) and "L_pin" (x + 80, y - 30) 20 x 20;
//   then "main_menu -n" / "-r" (40, 690) and "more -n" / "-r" (824, 690).
void add_chapter_maps(DataSet& data);

} // namespace kq::data_generator
