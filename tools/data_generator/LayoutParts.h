#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DataSet.h"
#include "Rgb.h"

namespace kq::base_game {
class Animation;
class HierarchyAnimationTrack;
} // namespace kq::base_game

namespace kq::data_generator {

// The pieces the menu screens' data is made of: picture layers, layouts,
// buttons with their rollovers and animation tracks posed at keys.

// One layer of a layout: its rectangle on the layout, the whole texture
// drawn into it, opacity 255, no selection mask.
struct LayoutLayer
{
    std::string m_name;
    std::string m_texture;
    int32_t m_x;
    int32_t m_y;
    int32_t m_width;
    int32_t m_height;
    // The texture's size when it is stretched; 0: the layer's size.
    int32_t m_texture_width = 0;
    int32_t m_texture_height = 0;
};

using LayoutLayers = std::vector<LayoutLayer>;

// A texture of the archive folder "en_rd/textures".
void add_layout_texture(DataSet& data, const std::string& name, const std::string& bytes);
// A layout ("en_rd/level_descs") of the given authoring size.
void add_layout(DataSet& data, const std::string& name, const LayoutLayers& layers, int32_t width = 1024,
                int32_t height = 768);
// A picture of one line of text, added as a texture named "<prefix>_<name>.png", and its layer.
LayoutLayer text_layer(DataSet& data, const std::string& prefix, const std::string& name, const std::wstring& text,
                       int32_t x, int32_t y, int32_t width, int32_t height, const Rgb& ground, const Rgb& ink,
                       int32_t size);
// A one-colour picture and its layer (RGB or RGBA colour).
LayoutLayer plain_layer(DataSet& data, const std::string& prefix, const std::string& name, int32_t x, int32_t y,
                        int32_t width, int32_t height, const Rgb& colour);
// The button "<stem><mark>" and, drawn over it, its rollover "<stem><rollover mark>",
// both showing the label: dark on the button, light on the rollover.
void add_text_button(DataSet& data, LayoutLayers& layers, const std::string& prefix, const std::string& stem,
                     const std::wstring& label, int32_t x, int32_t y, int32_t width = 200, int32_t height = 48,
                     const std::string& mark = " -n", const std::string& rollover_mark = " -r");

// A pose of a track: where the control stands, its opacity, whether it is
// shown, and a turn in radians about the centre of a control of the track's size.
struct TrackKey
{
    float m_time;
    float m_x;
    float m_y;
    float m_alpha = 1.0f;
    bool m_visible = true;
    float m_angle = 0.0f;
};

// A track of a control of the given size with transform, visibility and
// colour keys at the given poses. Colours hold from key to key, so a fade
// between two poses of different opacity is laid down in steps of
// 1/25 s; positions and turns are interpolated.
std::shared_ptr<base_game::HierarchyAnimationTrack> posed_track(const std::string& name, int32_t width,
                                                                int32_t height, const std::vector<TrackKey>& keys);

// A layered animation file of the folder "data/animations".
void add_animation_file(DataSet& data, const std::string& name, base_game::Animation& animation);

} // namespace kq::data_generator
