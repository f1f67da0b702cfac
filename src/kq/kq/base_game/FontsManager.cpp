#include "kq/base_game/FontsManager.h"

#include <locale>
#include <utility>

#include "kq/Exception.h"
#include "kq/base_game/FontRasterization.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/input_output/unicode/ucs2_conversion.h"
#include "kq/render_system/RenderResourceTypes.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/resource_manager/ResourceLock.h"
#include "kq/system_tools/Utf8.h"

namespace kq::base_game {

FontsManager::FontsManager(std::shared_ptr<BaseFontRasterizer> rasterizer)
    : FontsManager(std::move(rasterizer),
                   file_system::Url(L"file://" + file_system_pc::executable_folder() + L"data/fonts/base_ttf_glyphs.txt"))
{
}

FontsManager::FontsManager(std::shared_ptr<BaseFontRasterizer> rasterizer, file_system::Url glyph_list)
    : m_rasterizer(std::move(rasterizer)), m_glyph_list(std::move(glyph_list))
{
}

std::shared_ptr<render_system::TrueTypeFont> FontsManager::true_type_font(const std::string& face, int32_t size,
                                                                          uint32_t style)
{
    if (resource_manager::ResourceLock::held_by_this_thread()) {
        KQ_THROW_UNREACHABLE("FontsManager: font " + face + " asked for under the resource lock");
    }
    const std::lock_guard<std::mutex> lock(rendering_mutex());
    const std::string name = render_system::true_type_font_file_name(face, size, style);
    if (auto font = render_system::get_true_type_font_resource(name)) {
        return font;
    }
    rasterize_true_type_font(*m_rasterizer, load_glyph_list(), face, size, style);
    return render_system::get_true_type_font_resource(name);
}

std::shared_ptr<graphics::DeviceTexture> FontsManager::font_texture(const std::string& face, int32_t size,
                                                                    uint32_t style, uint8_t device_index)
{
    return render_system::get_font_texture_resource(render_system::font_texture_file_name(face, size, style),
                                                    device_index);
}

std::wstring FontsManager::load_glyph_list() const
{
    const std::shared_ptr<std::wistream> stream = file_system::FileSystemManager::instance().open_wide_input(m_glyph_list);
    if (!stream) {
        KQ_THROW_UNREACHABLE("Glyph list cannot be read: " + system_tools::to_utf8(m_glyph_list.text()));
    }
    stream->imbue(std::locale(std::locale::classic(), new input_output::unicode::ucs2_conversion));
    const std::wstring glyphs = read_glyph_list(*stream);
    if (glyphs.empty()) {
        KQ_THROW_UNREACHABLE("Glyph list holds no characters: " + system_tools::to_utf8(m_glyph_list.text()));
    }
    return glyphs;
}

std::mutex& FontsManager::rendering_mutex()
{
    static std::mutex instance;
    return instance;
}

} // namespace kq::base_game
