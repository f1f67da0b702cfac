#include "minigames/LeatherBackData.h"

#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include "LayoutParts.h"
#include "TextureData.h"

namespace kq::data_generator {

namespace {

constexpr int32_t texture_width = 256;
constexpr int32_t texture_height = 192;

// A fixed grain: the same bytes on every run.
int32_t grain(int32_t x, int32_t y)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return int32_t((h ^ (h >> 16)) % 17u) - 8;
}

} // namespace

void add_leather_back(DataSet& data)
{
    // Drawn at a quarter of the size and stretched: a soft grain, a darker
    // rim and a stitched line inside it.
    const std::string png = png_file(texture_width, texture_height, 3, [](int32_t x, int32_t y, uint8_t* p) {
        const int32_t edge = std::min(std::min(x, texture_width - 1 - x), std::min(y, texture_height - 1 - y));
        const bool stitch = edge == 5 && ((x + y) / 3) % 2 == 0;
        const int32_t shade = grain(x, y) + grain(x / 4, y / 4) - (edge < 4 ? (4 - edge) * 10 : 0);
        if (stitch) {
            p[0] = 214;
            p[1] = 182;
            p[2] = 120;
            return;
        }
        p[0] = uint8_t(std::clamp(112 + shade, 0, 255));
        p[1] = uint8_t(std::clamp(66 + shade, 0, 255));
        p[2] = uint8_t(std::clamp(38 + shade / 2, 0, 255));
    });
    add_layout_texture(data, "leather_back.png", png);
    add_layout(data, "leather_back", {{"leather", "leather_back.png", 0, 0, 1024, 768, texture_width, texture_height}});
}

} // namespace kq::data_generator
