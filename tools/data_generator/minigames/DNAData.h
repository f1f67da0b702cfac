#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// The DNA levels' data. Layouts: "dna_background" (the board's frame, a
// title, and the hidden stage pictures "stage1", "stage2", "stage3_1" to
// "stage3_3" right of the board), "dna_empty_cell" (a 44 px hexagon with its
// mask), "dna_cells" (the four 38 px cells "adenine", "cytosine", "guanine",
// "thymine", masked discs with their letter), "dna_items" ("item_<cell>"),
// "dna_item_back", "dna_help_links" (88 x 88, the six hidden links "u", "d",
// "lu", "ru", "ld", "rd" from the centre to each neighbour's centre),
// "dna_help_cell", "dna_effect_1" to "dna_effect_4", "help_dna" (over the
// list's first three rows) and the question "try_or_skip" ("yes -n",
// "no -n" with rollovers). Animations "dna_cell" (track "control", markers
// "start_appear", "did_appear", "did_activated", "pathway"), "DNAItem",
// "DNACell" and one per effect. Sounds "beep_0.wav", "beep_1.wav",
// "beep_2.ogg" and the music "room_0.ogg" when no one else made it; the
// segment sizes of "dna_level_1" to "dna_level_3".
void add_dna_levels(DataSet& data);

} // namespace kq::data_generator
