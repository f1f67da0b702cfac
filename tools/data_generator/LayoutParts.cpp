/*
 * Builds layout data for the menu screens. It turns layer records into level-description items,
 * writes textures and serialised layouts into the main archive, and builds hierarchy animation
 * tracks from poses. text_layer and plain_layer each add their texture through add_layout_texture
 * and return a LayoutLayer. add_text_button uses text_layer for its two layers and appends them to
 * the caller's list. That list then goes to add_layout, which saves it. posed_track converts a
 * sequence of TrackKeys into transform, visibility and diffuse keys, and add_animation_file stamps
 * an id on an animation and adds it as a file.
 */
#include "LayoutParts.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "DataFolders.h"
#include "ResourceData.h"
#include "TextureData.h"
#include "TitlePicture.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/LevelDesc.h"

namespace kq::data_generator {

namespace {

using base_game::HierarchyAnimationTrack;

// Colour keys are laid down at this rate during a fade, so a fade of 0.4 s between two keys gets
// lround(10) = 10 steps.
constexpr float colour_steps_per_second = 25.0f;

// The item's name is the layer's name, and its bounds are the layer's rectangle. The mask id has
// an empty name, so no layer made here has a selection mask.
base_game::LevelDescItem item_of(const LayoutLayer& layer)
{
    base_game::LevelDescItem item;
    item.m_name = layer.m_name;
    item.m_bounds = {{layer.m_x, layer.m_y}, {layer.m_x + layer.m_width, layer.m_y + layer.m_height}};
    // A texture size of 0 falls back to the layer's size, so the texture bounds always cover the
    // whole texture. With plain_layer's 4 x 4 texture, bounds of (0,0)-(4,4) are stretched over a
    // larger rectangle.
    const int32_t texture_width = layer.m_texture_width > 0 ? layer.m_texture_width : layer.m_width;
    const int32_t texture_height = layer.m_texture_height > 0 ? layer.m_texture_height : layer.m_height;
    item.m_texture_bounds = {{0, 0}, {texture_width, texture_height}};
    item.m_opacity = 255.0f;
    item.m_texture_resource = resource_manager::ResourceID("rt_texture", layer.m_texture, 0);
    item.m_mask_resource = resource_manager::ResourceID("rt_selection_mask", "", 0);
    return item;
}

// Turned by the angle about the centre of a width x height control standing at (x, y).
HierarchyAnimationTrack::Matrix placement(const TrackKey& key, int32_t width, int32_t height)
{
    const float c = std::cos(key.m_angle);
    const float s = std::sin(key.m_angle);
    const float cx = float(width) / 2.0f;
    const float cy = float(height) / 2.0f;
    // The rotation sits in the upper 2 x 2 and the translation in e41/e42 (row-vector form). The
    // translation is chosen so the control's centre (cx, cy) lands at (x + cx, y + cy) whatever
    // the angle. At angle 0, c = 1 and s = 0, so e41 = x and e42 = y.
    HierarchyAnimationTrack::Matrix matrix(1.0f);
    matrix.e11 = c;
    matrix.e12 = s;
    matrix.e21 = -s;
    matrix.e22 = c;
    matrix.e41 = key.m_x + cx - (cx * c - cy * s);
    matrix.e42 = key.m_y + cy - (cx * s + cy * c);
    return matrix;
}

} // namespace

void add_layout_texture(DataSet& data, const std::string& name, const std::string& bytes)
{
    const std::string path = texture_folder + name;
    // Two pictures under one name would leave one layer showing the other's.
    bool taken = true;
    // A lookup that throws counts as "no entry yet". Asking again for an existing entry with
    // byte-identical content is not an error, so the same picture may be requested by several
    // layouts.
    try {
        taken = data.entry(main_archive, path) != bytes;
    } catch (const std::exception&) {
        taken = false;
    }
    if (taken) {
        throw std::runtime_error("two textures named " + name);
    }
    data.add_archive_entry(main_archive, path, bytes);
}

void add_layout(DataSet& data, const std::string& name, const LayoutLayers& layers, int32_t width, int32_t height)
{
    base_game::LevelDesc layout;
    layout.m_original_width = width;
    layout.m_original_height = height;
    // Items keep the order of the given layers, for example a button followed by its rollover.
    for (const LayoutLayer& layer : layers) {
        layout.m_items.push_back(item_of(layer));
    }
    std::ostringstream out;
    layout.save(out);
    data.add_archive_entry(main_archive, layout_folder + name, out.str());
}

LayoutLayer text_layer(DataSet& data, const std::string& prefix, const std::string& name, const std::wstring& text,
                       int32_t x, int32_t y, int32_t width, int32_t height, const Rgb& ground, const Rgb& ink,
                       int32_t size)
{
    // Textures are named "<prefix>_<name>.png", so two calls with the same prefix and name but
    // different pictures throw in add_layout_texture.
    const std::string texture = prefix + "_" + name + ".png";
    add_layout_texture(data, texture, title_png(width, height, ground, ink, text, size));
    return {name, texture, x, y, width, height};
}

LayoutLayer plain_layer(DataSet& data, const std::string& prefix, const std::string& name, int32_t x, int32_t y,
                        int32_t width, int32_t height, const Rgb& colour)
{
    const std::string texture = prefix + "_" + name + ".png";
    // Stretched: a small texture of one colour draws the same at any size.
    add_layout_texture(data, texture, png_file(4, 4, uint8_t(colour.size()), [&](int32_t, int32_t, uint8_t* p) {
                           std::copy(colour.begin(), colour.end(), p);
                       }));
    // The texture size is recorded as 4 x 4 so the item's texture bounds match the small picture,
    // while the bounds stay the layer's full rectangle. The channel count is the colour's length:
    // 3 for RGB, 4 for RGBA.
    return {name, texture, x, y, width, height, 4, 4};
}

void add_text_button(DataSet& data, LayoutLayers& layers, const std::string& prefix, const std::string& stem,
                     const std::wstring& label, int32_t x, int32_t y, int32_t width, int32_t height,
                     const std::string& mark, const std::string& rollover_mark)
{
    // The text size is 5/9 of the button height in integer arithmetic: the default 48 gives 240 /
    // 9 = 26.
    const int32_t size = height * 5 / 9;
    LayoutLayer button =
        text_layer(data, prefix, stem + "_button", label, x, y, width, height, {92, 64, 36}, {246, 226, 170}, size);
    // The textures keep the "_button" and "_rollover" names, and only the layer names take the
    // marks. The rollover is pushed after the button.
    button.m_name = stem + mark;
    LayoutLayer rollover = text_layer(data, prefix, stem + "_rollover", label, x, y, width, height, {226, 188, 96},
                                      {48, 30, 12}, size);
    rollover.m_name = stem + rollover_mark;
    layers.push_back(button);
    layers.push_back(rollover);
}

std::shared_ptr<HierarchyAnimationTrack> posed_track(const std::string& name, int32_t width, int32_t height,
                                                     const std::vector<TrackKey>& keys)
{
    auto track = std::make_shared<HierarchyAnimationTrack>();
    track->m_name = name;
    for (size_t i = 0; i < keys.size(); ++i) {
        const TrackKey& key = keys[i];
        track->m_transformation.add_key(placement(key, width, height), key.m_time);
        track->m_visibility.add_key(key.m_visible, key.m_time);
        track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, key.m_alpha), key.m_time);
        // No intermediate colour keys are added after the last pose, or when the next pose has the
        // same opacity.
        if (i + 1 == keys.size() || keys[i + 1].m_alpha == key.m_alpha) {
            continue;
        }
        const TrackKey& next = keys[i + 1];
        // For keys at 0 s and 0.5 s, steps = lround(12.5) = 13, adding alpha keys at 1/13 to 12/13
        // of the way. The next pose adds its own final key on the following pass. The floor of 1
        // means poses with equal times get no intermediate keys.
        const int steps = std::max(1, int(std::lround((next.m_time - key.m_time) * colour_steps_per_second)));
        for (int step = 1; step < steps; ++step) {
            const float part = float(step) / float(steps);
            const float alpha = key.m_alpha + (next.m_alpha - key.m_alpha) * part;
            track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, alpha),
                                   key.m_time + (next.m_time - key.m_time) * part);
        }
    }
    return track;
}

void add_animation_file(DataSet& data, const std::string& name, base_game::Animation& animation)
{
    // This overwrites the caller's animation id with a layered-animation id named after the file
    // before saving it in binary mode.
    animation.set_id(resource_manager::ResourceID(base_game::rt_layered_animation_id(), name, 0));
    std::ostringstream out(std::ios::binary);
    animation.save(out);
    data.add_file("data/animations/" + name, out.str());
}

} // namespace kq::data_generator
