#pragma once

#include <string>

#include "DataSet.h"

namespace kq::data_generator {

// The characters every TrueType font holds: printable ASCII, Latin-1, Latin
// Extended-A and -B, Greek, Cyrillic and a few typographic marks, in code
// order (so the space is the fallback glyph).
std::wstring font_glyphs();

// The glyph list "data/fonts/base_ttf_glyphs.txt" (UCS-2, low byte first, no
// byte-order mark) and every font the game asks for, rendered through the
// engine into the archive's "fonts" folder as ".ttfd" and ".png":
//   arial 24 bold, impact 24 bold, courier 15, 16 and 18 bold,
//   book antiqua 20 and 30 bold and 26 regular.
void add_fonts(DataSet& data);

} // namespace kq::data_generator
