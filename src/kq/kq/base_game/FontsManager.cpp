/*
 * Serves font descriptions and their textures, rendering any font the resource contexts cannot
 * supply. A request takes the process-wide rendering mutex and first looks in m_kept, which holds
 * fonts rendered this run whose texture never reached storage. It then vets the per-user copies
 * once, asks the resource system, and only then rasterizes with the glyph list read from
 * m_glyph_list. Fonts whose texture was written are fetched back from the context. The rest stay
 * in m_kept, where font_texture builds a device texture from the stored PNG the first time each
 * device asks.
 */
#include "kq/base_game/FontsManager.h"

#include <exception>
#include <locale>
#include <optional>
#include <sstream>
#include <utility>

#include "kq/Exception.h"
#include "kq/base_game/FontRasterization.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/ExecutableFolder.h"
#include "kq/graphics/TextureResourceContext.h"
#include "kq/image/Image.h"
#include "kq/image/ImageType.h"
#include "kq/input_output/unicode/ucs2_conversion.h"
#include "kq/render_system/GlyphLayout.h"
#include "kq/render_system/RenderResourceTypes.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceLock.h"
#include "kq/resource_manager/StreamLength.h"
#include "kq/system_tools/Utf8.h"

namespace kq::base_game {

namespace {

bool reads_as_description(std::istream& file)
{
    // The size is checked before parsing, so an oversized file is refused without being loaded.
    if (resource_manager::stream_size(file) > render_system::TrueTypeFont::max_file_size) {
        return false;
    }
    // Loading into a throwaway font is only a test: an exception of either kind means the file is
    // passed over.
    try {
        render_system::TrueTypeFont font;
        font.load(file);
        return true;
    } catch (const std::exception&) {
    } catch (const Exception&) {
    }
    return false;
}

// A picture no larger than the largest texture the fonts are laid out on.
bool decodes_as_font_texture(std::istream& file, const std::string& name)
{
    std::unique_ptr<uint8_t[]> pixels;
    try {
        image::Image::decode_bgra(
            file, image::image_type(name),
            [&](uint32_t width, uint32_t height, uint32_t) {
                // Checked in the size callback, before the pixel buffer is allocated, so an
                // oversized picture throws before any memory is taken; the throw is caught below
                // and reported as false.
                if (width > uint32_t(render_system::GlyphLayout::max_side)
                    || height > uint32_t(render_system::GlyphLayout::max_side)) {
                    KQ_THROW_UNREACHABLE("Font texture larger than any font's: " + name);
                }
                // Four bytes per pixel: a 256 x 128 picture takes 131072 bytes, with rows 1024
                // bytes apart.
                pixels.reset(new uint8_t[size_t(width) * height * 4]);
                return image::PixelTarget{pixels.get(), size_t(width) * 4};
            },
            name);
        return true;
    } catch (const std::exception&) {
    } catch (const Exception&) {
    }
    return false;
}

} // namespace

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
    // Refused before the mutex is taken, which keeps the order rendering mutex first, resource
    // lock second.
    if (resource_manager::ResourceLock::held_by_this_thread()) {
        KQ_THROW_UNREACHABLE("FontsManager: font " + face + " asked for under the resource lock");
    }
    const std::lock_guard<std::mutex> lock(rendering_mutex());
    const std::string name = render_system::true_type_font_file_name(face, size, style);
    // Kept fonts come first because they were never stored through a context.
    const auto kept = m_kept.find(name);
    if (kept != m_kept.end()) {
        return kept->second.font.font;
    }
    check_user_files(name, render_system::font_texture_file_name(face, size, style));
    // Whatever the resource system can supply is used before anything is rendered.
    if (auto font = render_system::get_true_type_font_resource(name)) {
        return font;
    }
    if (std::optional<UnwrittenFont> unwritten =
            rasterize_true_type_font(*m_rasterizer, load_glyph_list(), face, size, style)) {
        const auto font = unwritten->font;
        // operator[] creates the entry; its texture map starts empty and is filled per device by
        // font_texture.
        m_kept[name].font = std::move(*unwritten);
        return font;
    }
    // The texture was written and the description went into the context, so this lookup returns
    // what was just stored.
    return render_system::get_true_type_font_resource(name);
}

std::shared_ptr<graphics::DeviceTexture> FontsManager::font_texture(const std::string& face, int32_t size,
                                                                    uint32_t style, uint8_t device_index)
{
    if (resource_manager::ResourceLock::held_by_this_thread()) {
        KQ_THROW_UNREACHABLE("FontsManager: the texture of font " + face + " asked for under the resource lock");
    }
    const std::string texture_name = render_system::font_texture_file_name(face, size, style);
    {
        const std::lock_guard<std::mutex> lock(rendering_mutex());
        const auto kept = m_kept.find(render_system::true_type_font_file_name(face, size, style));
        if (kept != m_kept.end()) {
            // operator[] inserts an empty pointer for a device seen for the first time, so each
            // device's texture is made once and then reused.
            std::shared_ptr<graphics::DeviceTexture>& texture = kept->second.textures[device_index];
            if (!texture) {
                // Made as the texture context makes its textures.
                const resource_manager::ResourceLock resource_lock;
                std::istringstream png(kept->second.font.texture_png);
                texture = graphics::texture_from_picture(
                    resource_manager::ResourceID(render_system::rt_font_texture(), texture_name, device_index), png);
            }
            return texture;
        }
    }
    // A font not kept here is fetched through the resource system, after the mutex has been
    // released.
    return render_system::get_font_texture_resource(texture_name, device_index);
}

// The per-user pair is looked at once, before the description is first
// loaded in the run. Anything at one name only, or a pair that does not
// load, is passed over: the archive's files are read, or the font is
// rendered and replaces them.
void FontsManager::check_user_files(const std::string& name, const std::string& texture_name)
{
    const auto manager = resource_manager::ResourceContextManager::current();
    const resource_manager::ResourceID description(render_system::rt_true_type_font(), name, 0);
    const auto context = manager ? manager->context_for(description) : nullptr;
    // A cached description means this run already loaded it, so the per-user files are not
    // examined again; with no manager or context there is nothing to check.
    if (!context || context->is_cached(description)) {
        return;
    }
    resource_manager::BaseResourceStreamManager& streams = *manager->stream_manager();
    const resource_manager::ResourceID texture(render_system::rt_font_texture(), texture_name, 0);
    const std::shared_ptr<std::istream> description_file = streams.open_writable_input(description);
    const std::shared_ptr<std::istream> texture_file = streams.open_writable_input(texture);
    if (!description_file && !texture_file) {
        return;
    }
    // Both files must be present and valid; a good description beside a bad texture still has both
    // passed over.
    if (description_file && texture_file && reads_as_description(*description_file)
        && decodes_as_font_texture(*texture_file, texture_name)) {
        return;
    }
    streams.pass_over_writable(description);
    streams.pass_over_writable(texture);
}

std::wstring FontsManager::load_glyph_list() const
{
    const std::shared_ptr<std::wistream> stream = file_system::FileSystemManager::instance().open_wide_input(m_glyph_list);
    if (!stream) {
        KQ_THROW_UNREACHABLE("Glyph list cannot be read: " + system_tools::to_utf8(m_glyph_list.text()));
    }
    // Imbued before the first read, so every character goes through the UCS-2 facet; from here the
    // locale owns the facet.
    stream->imbue(std::locale(std::locale::classic(), new input_output::unicode::ucs2_conversion));
    const std::wstring glyphs = read_glyph_list(*stream);
    if (glyphs.empty()) {
        KQ_THROW_UNREACHABLE("Glyph list holds no characters: " + system_tools::to_utf8(m_glyph_list.text()));
    }
    return glyphs;
}

std::mutex& FontsManager::rendering_mutex()
{
    // One mutex for the whole process, shared by every FontsManager, so two managers cannot render
    // at the same time.
    static std::mutex instance;
    return instance;
}

} // namespace kq::base_game
