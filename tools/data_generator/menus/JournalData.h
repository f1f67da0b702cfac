#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// The journal's layout "journal" on the 1024 x 768 design area: an opaque
// book, "map_menu -n" with its "map_menu -r", and for each of the twelve
// entry keys K of the story, all hidden:
//   "K -n"  a tab naming K, in a column at the right edge (never overlapping)
//   "K -r"  its rollover, at the same place
//   "K -t"  a ribbon on the book's edge beside the tab
//   "K"     the page, titled K
//   "K -c"  the page's text, below its title
// No other layer's name contains "-n"; every layer's opacity is 255.
void add_journal(DataSet& data);

} // namespace kq::data_generator
