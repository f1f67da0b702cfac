#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// The user-interface atlas "user_interface.png" (256 x 256 RGBA, archive
// folder "en_rd/textures") with every region the toolkit and the game cut
// from it; the rest is transparent. Regions as (x, y) w x h:
//   frame buttons     minimize (0, 100) 27x19, maximize (27, 100) 24x19, close (51, 100) 44x19
//   window frame      a 3 x 3 grid at x 129, 145, 161 and y 0, 8, 71: corners and edges 8 wide
//                     (edges 63 long), the header (145, 8) 8x8; each piece as image 0
//                     (active) with image 1 (inactive) 8 pixels to its right
//   check box         frame (181, 0) 50x50, hovered frame (181, 117) 50x50,
//                     mark (190, 57) 32x32 (also the slider's thumb), glow (183, 167) 46x46
//   slider track      (186, 90) 27x24, caps within 11 pixels of each end
//   edit caret        (235, 3) 12x35
//   back shade        (238, 53) 4x4, black at alpha 160
//   black rectangle   (238, 72) 4x4, opaque black
// The frames and the track keep their rounded corners within 6 pixels of
// the edge, so a nine-patch with wider borders stretches straight runs only.
void add_user_interface_atlas(DataSet& data);

} // namespace kq::data_generator
