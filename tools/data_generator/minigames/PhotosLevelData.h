#pragma once

#include <string>
#include <vector>

#include "DataSet.h"
#include "kq/base_game/LevelDesc.h"

namespace kq::data_generator {

// The photos and piece-puzzle levels' content:
//   "fabric_back", a 1024 x 768 table of cloth;
//   the photos "pl_photo_0" ... "castle_photo_2": a titled picture of
//     360 x 270 cut into a grid of four or six pieces "piece-<n> -<neighbour>...",
//     each linking every neighbour, with titled objects "<object><n> -<piece>"
//     (one object of a level on two photos, one lying over two pieces);
//   the torn papers "ticket_pieces" (480 x 240 in six pieces), "pelmarin_letter"
//     and "malta_letter" (480 x 639 in nine), their writing across the cuts;
//   the segments "photos_level_0", "malta_photos_level", "puzzle_level_0" and
//     "puzzle_level_1", each what the key's first story level loads.
void add_photos_levels(DataSet& data);

// The names of the pictured objects, for the dictionary.
std::vector<std::string> photo_object_names();

// The faults of a photo or puzzle layout, one text each: a repeated id, an
// overlay on a missing piece, pieces not joined into one picture by their
// links, a piece's group box (its maximum starting at 0) scaled by the factor
// not narrower than the table less 170, an object name holding "-" or "piece".
std::vector<std::string> photo_layout_faults(const std::string& layout_name, const base_game::LevelDesc& layout,
                                             float scale);

} // namespace kq::data_generator
