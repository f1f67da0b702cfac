#include "FontData.h"

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "ResourceData.h"
#include "Ucs2.h"
#include "kq/base_game/FontRasterization.h"
#include "kq/base_game_pc/FreeTypeFontRasterizer.h"
#include "kq/render_system/FontStyle.h"
#include "kq/render_system/TrueTypeFont.h"

namespace kq::data_generator {

namespace {

struct FontRequest
{
    const char* face;
    int32_t size;
    uint32_t style;
};

// Every text control, edit box and font change of the game, with the sizes
// the items list fits its names into.
const FontRequest game_fonts[] = {
    {"arial", 24, render_system::fs_bold},        {"impact", 24, render_system::fs_bold},
    {"courier", 15, render_system::fs_bold},      {"courier", 16, render_system::fs_bold},
    {"courier", 18, render_system::fs_bold},      {"book antiqua", 20, render_system::fs_bold},
    {"book antiqua", 26, render_system::fs_regular}, {"book antiqua", 30, render_system::fs_bold},
};

} // namespace

std::wstring font_glyphs()
{
    // The scripts a player may type into a name: Basic Latin, Latin-1,
    // Latin Extended-A and -B, Greek and Cyrillic. Assigned characters only,
    // and without the Coptic letters, the historic Cyrillic ones and the
    // combining marks, so the largest font (book antiqua 30 bold) still fits
    // its 1024 x 1024 texture.
    const std::pair<wchar_t, wchar_t> ranges[] = {
        {0x20, 0x7E},   {0xA0, 0x24F},  {0x370, 0x377}, {0x37A, 0x37F}, {0x384, 0x38A}, {0x38C, 0x38C},
        {0x38E, 0x3A1}, {0x3A3, 0x3E1}, {0x3F0, 0x3FF}, {0x400, 0x45F}, {0x48A, 0x4FF},
    };
    std::wstring glyphs;
    for (const auto& [first, last] : ranges) {
        for (wchar_t c = first; c <= last; ++c) {
            glyphs.push_back(c);
        }
    }
    glyphs += L"\u2013\u2014\u2018\u2019\u201C\u201D\u2026\u20AC\u2122";
    return glyphs;
}

void add_fonts(DataSet& data)
{
    const std::wstring glyphs = font_glyphs();
    data.add_file("data/fonts/base_ttf_glyphs.txt", ucs2(glyphs));

    base_game_pc::FreeTypeFontRasterizer rasterizer;
    for (const FontRequest& request : game_fonts) {
        base_game::RasterizedFont rendered =
            base_game::rasterize_font(rasterizer, glyphs, request.face, request.size, request.style);
        std::ostringstream texture;
        image::Image::save(texture, rendered.texture);
        std::ostringstream description;
        rendered.font->save(description);
        if (!texture || !description) {
            throw std::runtime_error(std::string("cannot encode the font ") + request.face);
        }
        data.add_archive_entry(
            main_archive, "fonts/" + render_system::font_texture_file_name(request.face, request.size, request.style),
            texture.str());
        data.add_archive_entry(
            main_archive, "fonts/" + render_system::true_type_font_file_name(request.face, request.size, request.style),
            description.str());
    }
}

} // namespace kq::data_generator
