#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// The dictionary source "data/en_rd/resources/resources.dictionary": every
// key the game asks the dictionary for, with its count forms: headers
// "<key>" (one form, then the form for every count above one), lines ending
// CR LF, the end line without a line end.
void add_dictionary(DataSet& data);

} // namespace kq::data_generator
