// Feeds arbitrary bytes to the fonts manager as the per-user fonts cache of a
// font the archive holds: its description, its texture, both or neither,
// each absent, whole, the input's bytes, or cut short. Nothing may escape,
// the font and its texture always come, and both from the same place: the
// cache only when both of its files are there and load.
//
// The first byte chooses the description (bits 0-1) and the texture (bits
// 2-3): 0 absent, 1 a pair that loads, 2 the input's bytes (halved between
// the two when both take them), 3 a file of that pair cut at the input's length.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "MemoryStreams.h"
#include "kq/Exception.h"
#include "kq/base_game/FontRasterization.h"
#include "kq/base_game/FontsManager.h"
#include "kq/graphics/DeviceTexture.h"
#include "kq/graphics/GraphicsDeviceContext.h"
#include "kq/graphics/TextureResourceContext.h"
#include "kq/graphics_soft_pc/SoftGraphicsDevice.h"
#include "kq/image/Image.h"
#include "kq/render_system/GlyphLayout.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/render_system/TrueTypeFontResourceContext.h"
#include "kq/resource_manager/ResourceContextManager.h"

namespace {

using kq::base_game::BaseRasterizerFace;
using kq::render_system::GlyphLayout;

// Glyphs of (3 + c % 4) x height pixels, each covering its box's first row.
class BoxRasterizer : public kq::base_game::BaseFontRasterizer
{
    class Face : public BaseRasterizerFace
    {
    public:
        explicit Face(float height)
            : m_height(height)
        {
        }

        kq::base_game::FontMetrics metrics() const override
        {
            kq::base_game::FontMetrics metrics;
            metrics.height = m_height;
            metrics.ascent = m_height - 2.0f;
            metrics.descent = 2.0f;
            metrics.line_spacing = m_height + 1.0f;
            metrics.space_width = 3.0f;
            return metrics;
        }

        kq::base_game::RenderedGlyph render(uint16_t code_unit) override
        {
            kq::base_game::RenderedGlyph glyph;
            glyph.box.width = float(3 + code_unit % 4);
            glyph.box.height = m_height;
            glyph.box.advance = glyph.box.width + 1.0f;
            glyph.surface = kq::render_system::GlyphSurface(GlyphLayout::block_columns(glyph.box),
                                                            GlyphLayout::block_rows(glyph.box));
            for (int32_t x = 1; x <= int32_t(glyph.box.width); ++x) {
                glyph.surface.set(x, 1, uint8_t(code_unit));
            }
            return glyph;
        }

    private:
        float m_height;
    };

public:
    std::unique_ptr<BaseRasterizerFace> open(const std::string&, int32_t size, uint32_t) override
    {
        return std::make_unique<Face>(float(size));
    }
};

struct FontFiles
{
    std::string description;
    std::string texture;
};

FontFiles font_files(int32_t size)
{
    BoxRasterizer rasterizer;
    const kq::base_game::RasterizedFont font =
        kq::base_game::rasterize_font(rasterizer, L"ab c!?\u00e9", "box", size, 1);
    FontFiles files;
    std::ostringstream description;
    font.font->save(description);
    files.description = description.str();
    std::ostringstream texture;
    kq::image::Image::save(texture, font.texture);
    files.texture = texture.str();
    return files;
}

const char* const description_name = "box_10_regular.ttfd";
const char* const texture_name = "box_10_regular.png";

// The cache's file of one mode.
bool cached_file(int mode, const std::string& valid, const std::string& input, std::string& file)
{
    switch (mode) {
    case 1:
        file = valid;
        return true;
    case 2:
        file = input;
        return true;
    case 3:
        file = valid.substr(0, input.size() % (valid.size() + 1));
        return true;
    default:
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FontFiles archive = font_files(10);
    static const FontFiles cache = font_files(13);
    static const bool device_ready = [] {
        auto registry = std::make_shared<kq::graphics::GraphicsDeviceContext>();
        // The registry does not own its devices.
        static auto* device = new kq::graphics_soft_pc::SoftGraphicsDevice(registry.get());
        device->set_threads(1);
        registry->add_device(device);
        kq::graphics::GraphicsDeviceContext::set_current(registry);
        return true;
    }();
    (void)device_ready;
    if (size == 0) {
        return 0;
    }
    const int description_mode = data[0] & 3;
    const int texture_mode = (data[0] >> 2) & 3;
    std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string description_input = input;
    std::string texture_input = input;
    if (description_mode == 2 && texture_mode == 2) {
        description_input = input.substr(0, input.size() / 2);
        texture_input = input.substr(input.size() / 2);
    }

    auto streams = std::make_shared<fuzz::MemoryStreams>();
    streams->put("rt_true_type_font", description_name, archive.description);
    streams->put("rt_font_texture", texture_name, archive.texture);
    std::string file;
    if (cached_file(description_mode, cache.description, description_input, file)) {
        streams->put_writable("rt_true_type_font", description_name, file);
    }
    if (cached_file(texture_mode, cache.texture, texture_input, file)) {
        streams->put_writable("rt_font_texture", texture_name, file);
    }
    auto manager = std::make_shared<kq::resource_manager::ResourceContextManager>(streams);
    manager->contexts()["rt_true_type_font"] =
        std::make_shared<kq::render_system::TrueTypeFontResourceContext>(streams);
    manager->contexts()["rt_font_texture"] = std::make_shared<kq::graphics::TextureResourceContext>(streams);
    kq::resource_manager::ResourceContextManager::set_current(manager);

    // The glyph list is read only to render, which a font of the archive never is.
    kq::base_game::FontsManager fonts(std::make_shared<BoxRasterizer>(),
                                    kq::file_system::Url(L"file:///nonexistent/glyphs.txt"));
    try {
        const auto font = fonts.true_type_font("box", 10, 1);
        const auto texture = fonts.font_texture("box", 10, 1, 0);
        if (!font || !texture) {
            std::abort();
        }
        (void)font->text_width(L"ab c\u00e9\u4e2d");
    } catch (const kq::Exception&) {
        std::abort();
    }
    const bool description_cached = streams->m_read_writable.at({"rt_true_type_font", description_name});
    const bool texture_cached = streams->m_read_writable.at({"rt_font_texture", texture_name});
    if (description_cached != texture_cached || (description_cached && (description_mode == 0 || texture_mode == 0))
        || (description_mode == 1 && texture_mode == 1 && !description_cached)) {
        std::abort();
    }
    kq::resource_manager::ResourceContextManager::set_current(nullptr);
    return 0;
}
