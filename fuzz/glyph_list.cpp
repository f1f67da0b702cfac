// Feeds arbitrary bytes, as a glyph list file read through a wide file
// stream with the UCS-2 facet, to the glyph list reader, then renders what it
// read. Every pair of bytes is one character, low byte first, in file order;
// a trailing odd byte is dropped. Rendering either gives a font with a glyph
// for every listed unit or says the characters do not fit.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <locale>
#include <string>

#include "RoundTrip.h"
#include "kq/Exception.h"
#include "kq/base_game/FontRasterization.h"
#include "kq/base_game_pc/FreeTypeFontRasterizer.h"
#include "kq/input_output/unicode/ucs2_conversion.h"

namespace {

std::string list_path()
{
    return "/tmp/fuzz_glyph_list_" + std::to_string(getpid()) + ".txt";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = list_path();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    std::wifstream in;
    in.imbue(std::locale(std::locale::classic(), new kq::input_output::unicode::ucs2_conversion));
    in.open(path, std::ios::binary);
    fuzz::check(in.is_open());
    const std::wstring glyphs = kq::base_game::read_glyph_list(in);
    fuzz::check(glyphs.size() == size / 2);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        fuzz::check(static_cast<uint32_t>(glyphs[i]) == (data[2 * i] | uint32_t(data[2 * i + 1]) << 8));
    }
    static kq::base_game_pc::FreeTypeFontRasterizer rasterizer;
    try {
        const kq::base_game::RasterizedFont font = kq::base_game::rasterize_font(rasterizer, glyphs, "arial", 12, 0);
        for (const wchar_t unit : glyphs) {
            fuzz::check(font.font->m_glyphs.count(static_cast<uint16_t>(unit)) == 1);
        }
    } catch (const kq::Exception&) {
    }
    return 0;
}
