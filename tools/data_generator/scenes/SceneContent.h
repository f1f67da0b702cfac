#pragma once

// A whole hidden-object scene written from a plain description.
//
//   const SceneContent& garage()
//   {
//       static const SceneContent scene = [] {
//           SceneContent s;
//           s.m_layout = "ho_level_1";          // "en_rd/level_descs/ho_level_1"
//           s.m_texture_prefix = "garage_scene"; // "en_rd/textures/garage_scene_*.png", unique
//           s.m_segment = "ho_level_1";         // "en_rd/segments/ho_level_1"
//           s.m_width = 1700;
//           s.m_height = 700;
//           s.m_title = L"Garage";
//           s.m_items = {{"hammer", 1, "hammers", true}, {"clock", 2, "clocks"}};
//           s.m_layers = {cell_layer("plug -t -c", L"plug"),
//                         placed_layer("$chain -c", 900, 40, 40, 300, L"chain"),
//                         ticket_layer("1", {}, "plug -t -c")};
//           SceneAnimation plug{"shteker_ticket"};
//           plug.m_tracks = {{"control", "plug -t -c", {{0.0f}, {1.0f, 0.0f, 30.0f}}}};
//           s.m_animations = {plug};
//           s.m_sounds = {{"garage_0.ogg", 4.0, 174.6, true, 2}};
//           s.m_ticket_keys = {"plug"};
//           return s;
//       }();
//       return scene;
//   }
//   // main.cpp, after the Terminal:      add_scene_content(data, garage());
//   // DictionaryData.cpp, at its end:    append_scene_dictionary(text, garage());
//
// Items ("<name>", or "<name> 1" ... for pieces) and layers without a place
// stand in the cells of a grid over the plane, scattered, each a picture
// naming what it is with a solid selection mask, so nothing overlaps and a
// person can read every one. Placed layers keep their rectangle and take the
// cells they cover. The backdrop ("backdrop @" unless named otherwise)
// fills the plane under everything. Fields are added at the end of each
// struct, with defaults, so existing descriptions keep building.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DataSet.h"
#include "LayoutParts.h"

namespace kq::data_generator {

// An item found by name: one layer, or one per piece ("clock 1", "clock 2").
struct SceneItem
{
    std::string m_name;
    int32_t m_pieces = 1;
    // The dictionary's plural.
    std::string m_many;
    // A shadow layer "<name> -shadow" (the first piece's) offset under it.
    bool m_shadow = false;
};

// Any other layer: tools, hosts, "$..." "@..." "!..." layers, chains,
// particles, "post_effect ...", tickets.
struct SceneLayer
{
    std::string m_name;
    // Its place on the plane; a negative x takes the next free cell. With
    // m_near, an offset from that layer's top left instead.
    int32_t m_x = -1;
    int32_t m_y = -1;
    // 0: the size a picture of its caption takes in a cell.
    int32_t m_width = 0;
    int32_t m_height = 0;
    // The text drawn on it; empty: the name.
    std::wstring m_caption;
    // Empty: the items' colours. A plain layer is m_ground alone (RGB or RGBA), no text.
    Rgb m_ground;
    Rgb m_ink;
    bool m_plain = false;
    // A solid selection mask: clicks count on all of it.
    bool m_input = true;
    std::string m_near;
    // Drawn after the items (decoration); otherwise before them.
    bool m_above_items = false;
    bool m_shadow = false;
    // How far its moves take a placed layer: the cells on the way stay free.
    int32_t m_sweep_dx = 0;
    int32_t m_sweep_dy = 0;
};

// A picture in the next free cell, named on its picture.
SceneLayer cell_layer(const std::string& name, const std::wstring& caption = {});
// A picture at a place of its own.
SceneLayer placed_layer(const std::string& name, int32_t x, int32_t y, int32_t width, int32_t height,
                        const std::wstring& caption = {});
// One colour (RGB or RGBA), no text, no input: particles, hazes, ropes.
SceneLayer plain_scene_layer(const std::string& name, int32_t x, int32_t y, int32_t width, int32_t height,
                             const Rgb& colour, bool above_items = true);
// "ticket -<id>[ -<dependency>...] [<host>]", a small "ticket" picture at
// its host's lower left (the host's child once the level runs).
SceneLayer ticket_layer(const std::string& id, const std::vector<std::string>& dependencies,
                        const std::string& host);

// A pose of a track, as an offset from its layer's place.
struct SceneKey
{
    float m_time;
    float m_dx = 0.0f;
    float m_dy = 0.0f;
    float m_alpha = 1.0f;
    bool m_visible = true;
    float m_angle = 0.0f;
};

struct SceneTrack
{
    std::string m_name;
    // The layer it poses (its place and size); empty: the track's name, a
    // clone "<layer>$<n>" its layer's.
    std::string m_layer;
    std::vector<SceneKey> m_keys;
};

struct SceneMarker
{
    std::string m_name;
    float m_time;
};

struct SceneAnimation
{
    std::string m_name;
    // A looping (ambient) animation binds every layer by its own name: its
    // tracks must be named as the layers (or clones) they pose.
    bool m_looping = false;
    std::vector<SceneTrack> m_tracks;
    // Besides "default" at 0; "default_end" is added at the end unless given.
    std::vector<SceneMarker> m_markers;
    // Off: no "default_end" unless given (a loop nothing waits for).
    bool m_end_marker = true;
};

// A generated tone: ".wav" names are WAVE, others Ogg Vorbis.
struct SceneSound
{
    std::string m_name;
    double m_seconds = 1.0;
    double m_frequency = 440.0;
    bool m_loops = false;
    uint16_t m_channels = 1;
};

// A dictionary entry beyond the items' own.
struct SceneWord
{
    std::string m_key;
    std::string m_one;
    std::string m_many;
};

// Markers an animation must have, in this order of time.
struct SceneMarkerOrder
{
    std::string m_animation;
    std::vector<std::string> m_markers;
};

struct SceneContent
{
    std::string m_layout;
    std::string m_texture_prefix;
    // Empty: no segment size is written.
    std::string m_segment;
    int32_t m_width = 1600;
    int32_t m_height = 700;
    std::wstring m_title;
    Rgb m_backdrop_ground = {46, 54, 70};
    Rgb m_backdrop_ink = {72, 84, 104};
    Rgb m_item_ground = {238, 226, 196};
    Rgb m_item_ink = {36, 30, 24};
    std::vector<SceneItem> m_items;
    std::vector<SceneLayer> m_layers;
    std::vector<SceneAnimation> m_animations;
    // Music and effects, in the archive's "sounds" folder; a name some other
    // content already wrote is reused as it is.
    std::vector<SceneSound> m_sounds;
    std::vector<SceneWord> m_words;
    // The scene's ticket handler keys: each ticket name holds at most one,
    // each key is in some ticket's name.
    std::vector<std::string> m_ticket_keys;
    // Layers the scene's code names (scripted bindings, sound hosts).
    std::vector<std::string> m_expected_layers;
    std::vector<SceneMarkerOrder> m_expected_markers;
    // (animation, track) pairs the scene's code binds.
    std::vector<std::pair<std::string, std::string>> m_expected_tracks;
    // Fragments of the layer groups the scene asks for after its items: each
    // names one layer at least, and every layer it names shows and takes clicks.
    std::vector<std::string> m_group_fragments;
    // The layer under everything, a picture of the title.
    std::string m_backdrop = "backdrop @";
    // Textures named after their layers with only blanks changed (the layer
    // "hall @" has "level_0_hall_@.png"), and a shadow texture per shadowed item.
    bool m_layer_named_textures = false;
    // Off: the segment size leaves the tickets' animation out.
    bool m_segment_counts_tickets = true;
};

// Everything that would make the scene unplayable: ticket mistakes, a key
// in two tickets' names or in none, a missing layer, track or marker,
// markers out of order, a layer posed by a looping and a scripted animation,
// a group fragment naming no layer or one that cannot be found, a layer
// named twice, more pictures than cells. Empty when it is sound.
std::vector<std::string> scene_content_errors(const SceneContent& scene);

// Writes the layout, textures, masks, animations, sounds and segment size;
// throws naming the scene and its errors when scene_content_errors has any.
void add_scene_content(DataSet& data, const SceneContent& scene);

// Appends "-key-" entries (one, many, many) of the items and words whose
// key the text does not hold yet, in either form.
void append_scene_dictionary(std::wstring& text, const SceneContent& scene);

// The layer names in layout order, and where each stands once placed.
std::vector<LayoutLayer> scene_layers(const SceneContent& scene);

} // namespace kq::data_generator
