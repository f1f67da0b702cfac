// Feeds arbitrary bytes to the TrueType font description reader, which also
// reads the per-user fonts folder. The fonts context counts only a
// std::exception as a missing font, so nothing else may escape. A font that
// reads measures any text, and saves and reads back to the same font.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "RoundTrip.h"
#include "kq/render_system/TrueTypeFont.h"

using kq::render_system::TrueTypeFont;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::check_round_trip(
        data, size, [] { return std::make_shared<TrueTypeFont>(); },
        [](const TrueTypeFont& font) {
            for (const uint16_t unit : {0x0000, 0x0020, 0x0041, 0xD83D, 0xFFFF}) {
                (void)font.glyph(unit);
            }
            (void)font.text_width(L"A b\x00e9\x4e2d\U0001F600");
        },
        false);
    return 0;
}
