#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

#include "kq/base_game/BaseFontRasterizer.h"
#include "kq/base_game/RasterizedFont.h"
#include "kq/base_game/UnwrittenFont.h"

namespace kq::base_game {

// The whole content of a UCS-2 glyph list stream (imbued with the UCS-2
// facet): every unit is a character to render, line breaks and a byte-order
// mark included.
std::wstring read_glyph_list(std::wistream& stream);

// Measures and draws every character of the list once, lays the boxes out
// in the smallest texture that holds them and composes the texture. A code
// unit listed twice keeps its last place. Throws the engine exception naming
// the font when the characters do not fit into 1024 x 1024.
RasterizedFont rasterize_font(BaseFontRasterizer& rasterizer, const std::wstring& glyphs, const std::string& face,
                              int32_t size, uint32_t style);

// Renders a font and stores it through the current resource context
// manager: the texture ("rt_font_texture") is written first, then the
// description is stored through the "rt_true_type_font" context, which
// caches it. A texture that cannot be written stores nothing: the font comes
// back with the texture's bytes instead, for the caller to use from memory.
// Both names pass the resource-name check before anything is rendered; a
// refused name throws the engine exception. Callers hold the fonts manager's
// lock.
std::optional<UnwrittenFont> rasterize_true_type_font(BaseFontRasterizer& rasterizer, const std::wstring& glyphs,
                                                      const std::string& face, int32_t size, uint32_t style);

} // namespace kq::base_game
