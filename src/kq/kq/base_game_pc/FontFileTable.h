#pragma once

#include <string>

namespace kq::base_game_pc {

// The font file that stands for a face name of the game.
struct FontFile
{
    std::string path;
    int index = 0;
    // The file is upright where an italic was asked for: slant it when drawing.
    bool synthetic_italic = false;
};

// The fixed table of the game's faces ("arial", "courier", "book antiqua",
// "impact", any letter case) to DejaVu files, so rendered fonts are the same
// on every machine; empty for other names.
std::string table_font_file(const std::string& face, bool bold);

// The table's file when it exists on disk; otherwise fontconfig's best match
// for the family, weight and slant (a table face asks fontconfig for its
// DejaVu family). Empty path when nothing matches.
FontFile resolve_font_file(const std::string& face, bool bold, bool italic);

} // namespace kq::base_game_pc
