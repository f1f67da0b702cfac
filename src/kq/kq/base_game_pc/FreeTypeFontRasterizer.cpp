/*
 * Resolves a face name and style code to a font file, then opens that file as a FreeType face at
 * the given size.
 */
#include "kq/base_game_pc/FreeTypeFontRasterizer.h"

#include "kq/Exception.h"
#include "kq/base_game_pc/FontFileTable.h"
#include "kq/base_game_pc/FreeTypeFace.h"

namespace kq::base_game_pc {

std::unique_ptr<base_game::BaseRasterizerFace> FreeTypeFontRasterizer::open(const std::string& face, int32_t size,
                                                                            uint32_t style)
{
    // The codes are matched exactly, not as bits: style 3 or 7 resolves as regular.
    const bool bold = style == 2 || style == 6;
    const bool italic = style == 4 || style == 6;
    const FontFile file = resolve_font_file(face, bold, italic);
    if (file.path.empty()) {
        KQ_THROW_UNREACHABLE("No font file for the face " + face);
    }
    return std::make_unique<FreeTypeFace>(file, size);
}

} // namespace kq::base_game_pc
