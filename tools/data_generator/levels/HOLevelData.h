#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// What every hidden-object scene uses besides its own pictures:
//   layered animations ("data/animations") "item_check" and "shadow_check"
//     (track "item" fading out over 0.8 s, respectively 0.5 s: a found layer,
//     and its shadow, go), and "kodak_picture" (one track per layer of its
//     layout: in over 0.5 s to "idle", a pulse to "idle_end" at 1.5 s, out by 2.0 s);
//   layouts "help_tickets" (the tickets phase's help panel over the items
//     list) and "kodak_picture" (the hint's snapshot frame, 200 x 160, its
//     layers "frame" and "caption");
//   the effect sounds "ticket_mark.wav" (a ticket checked) and "error_0.ogg"
//     to "error_5.ogg" (wrong clicks: six short tones, each higher).
// The ticket numbers use "impact" 24 bold, among the game's fonts.
void add_hidden_object_level_data(DataSet& data);

} // namespace kq::data_generator
