/*
 * Implements MiniGameData, a collector that writes a level's textures, selection masks, layouts,
 * sounds and animations into the DataSet. It remembers their paths so that segment can later sum
 * the bytes a level loads. picture and drawing rasterize RGBA pixels and derive a selection mask
 * from a shape or from alpha, and layout notes the masks its items reference. segment counts only
 * layouts, those masks, animations and any shared paths; layer, ellipse and rounded are static
 * helpers for building items and shapes.
 */
#include "minigames/MiniGameData.h"

#include <algorithm>
#include <sstream>

#include "DataFolders.h"
#include "LayoutParts.h"
#include "ResourceData.h"
#include "SoundData.h"
#include "TextureData.h"
#include "TitlePicture.h"
#include "kq/base_game/SelectionMask.h"
#include "kq/render_system/FontStyle.h"
#include "kq/render_system/TrueTypeFont.h"

namespace kq::data_generator {

namespace {

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

MiniGameData::MiniGameData(DataSet& data)
    : m_data(data)
{
}

std::string MiniGameData::picture(const std::string& name, int32_t width, int32_t height,
                                  const Rgb& ground, const Rgb& ink,
                                  const std::wstring& title, int32_t size, const Shape& shape)
{
    // A three-value ground gets alpha 255; one that already has alpha, such as {0, 0, 0, 0}, keeps
    // it.
    Rgb rgba = ground;
    rgba.resize(4, 255);
    std::vector<uint8_t> pixels = title_pixels(width, height, rgba, ink, title, size);
    base_game::SelectionMask mask(width, height, false);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Without a shape every pixel is painted; with one, pixels outside it get alpha 0 and
            // a false mask bit.
            const bool painted = !shape || shape(x, y, width, height);
            if (!painted) {
                pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] = 0;
            }
            mask.set(x, y, painted);
        }
    }
    texture(name + ".png", png_file(width, height, 4, [&](int32_t x, int32_t y, uint8_t* p) {
                const uint8_t* source = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
                std::copy(source, source + 4, p);
            }));
    // With no shape the mask is built but not written, and the empty name leaves the layer without
    // a mask.
    if (!shape) {
        return "";
    }
    std::ostringstream out;
    mask.save(out);
    const std::string mask_name = name + ".mask";
    m_data.add_archive_entry(main_archive, texture_folder + mask_name, out.str());
    // Mask paths go into m_paths too, but segment counts a mask only once a layout names it.
    m_paths.push_back(texture_folder + mask_name);
    return mask_name;
}

std::string MiniGameData::drawing(const std::string& name, int32_t width, int32_t height,
                                  const std::function<void(int32_t x, int32_t y, uint8_t* rgba)>& paint)
{
    // The buffer starts fully transparent, so pixels that paint leaves untouched stay
    // unselectable; the mask is every pixel with nonzero alpha.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
    base_game::SelectionMask mask(width, height, false);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            paint(x, y, p);
            mask.set(x, y, p[3] != 0);
        }
    }
    texture(name + ".png", png_file(width, height, 4, [&](int32_t x, int32_t y, uint8_t* p) {
                const uint8_t* source = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
                std::copy(source, source + 4, p);
            }));
    std::ostringstream out;
    mask.save(out);
    const std::string mask_name = name + ".mask";
    m_data.add_archive_entry(main_archive, texture_folder + mask_name, out.str());
    m_paths.push_back(texture_folder + mask_name);
    return mask_name;
}

void MiniGameData::texture(const std::string& name, const std::string& bytes)
{
    add_layout_texture(m_data, name, bytes);
    // segment ignores this path, because it does not start with layout_folder.
    m_paths.push_back(texture_folder + name);
}

void MiniGameData::layout(const std::string& name, base_game::LevelDesc& layout)
{
    // A set, so a mask named by several items is counted once.
    for (const base_game::LevelDescItem& item : layout.m_items) {
        if (!item.m_mask_resource.m_name.empty()) {
            m_layout_masks.insert(texture_folder + item.m_mask_resource.m_name);
        }
    }
    std::ostringstream out;
    layout.save(out);
    m_data.add_archive_entry(main_archive, layout_folder + name, out.str());
    m_paths.push_back(layout_folder + name);
}

void MiniGameData::help_layout(const std::string& name, base_game::LevelDesc& layout)
{
    // Not added to m_paths, so help layouts stay out of the segment sum.
    std::ostringstream out;
    layout.save(out);
    m_data.add_archive_entry(main_archive, layout_folder + name, out.str());
}

void MiniGameData::sound(const ToneLayout& tone)
{
    const std::string name = tone.m_name;
    const std::string path = "sounds/" + name;
    // The extension picks the encoder: ".ogg" gives Ogg Vorbis, anything else a WAV.
    m_data.add_archive_entry(main_archive, path, ends_with(name, ".ogg") ? encode_ogg_vorbis(tone) : encode_wave(tone));
    m_paths.push_back(path);
}

void MiniGameData::animation(const std::string& name, base_game::Animation& animation)
{
    add_animation_file(m_data, name, animation);
    m_animations.push_back("data/animations/" + name);
}

void MiniGameData::segment(const std::string& name, const std::vector<std::string>& shared) const
{
    uint64_t bytes = 0;
    for (const std::string& path : m_paths) {
        // Only paths starting with layout_folder count; textures, sounds and masks in m_paths are
        // skipped here.
        if (path.rfind(layout_folder, 0) == 0) {
            bytes += m_data.entry_size(main_archive, path);
        }
    }
    for (const std::string& path : m_layout_masks) {
        bytes += m_data.entry_size(main_archive, path);
    }
    for (const std::string& path : m_animations) {
        bytes += m_data.file_size(path);
    }
    for (const std::string& path : shared) {
        // Shared paths under "data/" are plain files, others archive entries; e.g. items_list_rows
        // gives the stroke layout entry, the HOItem file and one font entry per size.
        bytes += path.rfind("data/", 0) == 0 ? m_data.file_size(path) : m_data.entry_size(main_archive, path);
    }
    add_segment_size(m_data, name, bytes);
}

std::vector<std::string> MiniGameData::items_list_rows(const std::vector<int32_t>& font_sizes)
{
    std::vector<std::string> paths = {std::string(layout_folder) + "stroke", "data/animations/HOItem"};
    for (const int32_t size : font_sizes) {
        paths.push_back("fonts/" + render_system::true_type_font_file_name("courier", size, render_system::fs_bold));
    }
    return paths;
}

base_game::LevelDescItem MiniGameData::layer(const std::string& name, const std::string& texture, int32_t x, int32_t y,
                                             int32_t width, int32_t height, const std::string& mask)
{
    base_game::LevelDescItem item;
    item.m_name = name;
    // The max corner is (x + width, y + height); the texture bounds cover the whole picture.
    item.m_bounds = {{x, y}, {x + width, y + height}};
    item.m_texture_bounds = {{0, 0}, {width, height}};
    item.m_opacity = 255.0f;
    item.m_texture_resource = resource_manager::ResourceID("rt_texture", texture, 0);
    // An empty mask name is stored as it is; layout() skips such items when collecting masks.
    item.m_mask_resource = resource_manager::ResourceID("rt_selection_mask", mask, 0);
    return item;
}

bool MiniGameData::ellipse(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Pixel centres are mapped to -1..1: for width 88, x 0 gives (1 - 88) / 88, about -0.99.
    const double dx = (2.0 * x + 1.0 - width) / width;
    const double dy = (2.0 * y + 1.0 - height) / height;
    return dx * dx + dy * dy <= 1.0;
}

bool MiniGameData::rounded(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Corners are cut by a quarter circle of radius min / 4. For 400 x 110 the cut is 27, so pixel
    // (0, 0) is 27 from the inner box on both axes, and 1458 > 729 leaves it unpainted.
    const int32_t cut = std::min(width, height) / 4;
    const int32_t dx = std::max(0, std::max(cut - x, x - (width - 1 - cut)));
    const int32_t dy = std::max(0, std::max(cut - y, y - (height - 1 - cut)));
    return dx * dx + dy * dy <= cut * cut;
}

} // namespace kq::data_generator
