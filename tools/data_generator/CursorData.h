#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// The cursor files the game names ("default.cur", "pointer.cur" and the
// animated "wait.ani"), drawn here and written into "data/cursors".
void add_cursors(DataSet& data);

} // namespace kq::data_generator
