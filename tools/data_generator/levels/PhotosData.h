#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// What the photos and puzzle levels share:
//   the layered animation "photo_piece" (track "control", rotation, scale
//     and colours only): a loose piece a little dim at 0, a flash that
//     settles to full colour at marker "0", then from marker "1" a slight
//     turn and shrink to the final pose at "default_end";
//   "paper_piece_0.ogg", the sound of a piece picked up or joined;
//   "help_photos": the instruction over the items list's top two rows.
void add_photos_data(DataSet& data);

} // namespace kq::data_generator
