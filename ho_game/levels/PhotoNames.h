#pragma once

#include <string>
#include <vector>

namespace kq::ho_game {

// How the layers of a photo or puzzle layout name their parts. The layout's
// name prefixes every piece id, so pieces of different pictures never match.

// A layer whose name holds "$" or "@" is a picture's decoration.
bool is_decoration_layer(const std::string& layer_name);
// Otherwise a layer whose name holds "piece" is a piece.
bool is_piece_layer(const std::string& layer_name);
// The layout's name and the text after the first "-" up to a blank;
// without "-", the name up to its first blank. Empty when the "-" is
// followed by nothing: such a piece has no number to be known by.
std::string piece_id(const std::string& layout_name, const std::string& layer_name);
// The ids of the pieces that fit against it: each further "-" opens one.
std::vector<std::string> piece_links(const std::string& layout_name, const std::string& layer_name);
// An overlay "cup2 -7" shows part of "cup2"; without "-" the whole name.
std::string overlay_item_name(const std::string& layer_name);
// The id of the piece an overlay lies on; empty without "-" or a number.
std::string overlay_piece_id(const std::string& layout_name, const std::string& layer_name);
// The row a pictured object is listed under: the last "-s" removed, then
// trailing blanks and digits, so cup1 and cup 2 share the row "cup".
std::string list_item_name(const std::string& item_name);

} // namespace kq::ho_game
