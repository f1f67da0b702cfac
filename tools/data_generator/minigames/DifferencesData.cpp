/*
 * Builds the three find-the-differences scenes from a fixed room table. Each scene gets a
 * background, a title and two drawn copies of the same room, the right copy shifted by the room's
 * distance. For every thing, the left copy gets a place layer and a "!" piece layer that share one
 * generated texture. After all layouts, the help panel, the hint animation and the sounds are
 * added. Then each saved layout is read back from the archive, checked by check_room, and its
 * segment size is summed by level_job_bytes.
 */
#include "minigames/DifferencesData.h"

#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include "LayoutParts.h"
#include "ResourceData.h"
#include "SoundData.h"
#include "TitlePicture.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/render_system/FontStyle.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/system_tools/Utf8.h"

namespace kq::data_generator {

namespace {

using base_game::HierarchyAnimationTrack;

// The scene size is also passed to add_layout and is the upper bound for any drop point's right
// edge.
constexpr int32_t scene_width = 834;
constexpr int32_t scene_height = 768;
// Each copy of the room; the left one starts here.
constexpr int32_t copy_left = 30;
// A drop point must end within copy_left + distance + copy_width, e.g. 434 + 390 = 824 for the
// first room.
constexpr int32_t copy_width = 390;
// The wall runs from wall_top to floor_top (380 px) and the floor from floor_top to room_bottom
// (300 px); check_room keeps places between wall_top and room_bottom.
constexpr int32_t wall_top = 60;
constexpr int32_t floor_top = 440;
constexpr int32_t room_bottom = 740;
// The level menu covers the scene's first 30 pixels: the left copy starts right of it.
constexpr int32_t first_free_x = 30;

const Rgb ink = {40, 28, 16};
// It has four values; the alpha of 0 gives the text layers drawn on it a see-through ground.
const Rgb clear = {0, 0, 0, 0};

// A thing in the room: the place and the piece share its picture.
struct Thing
{
    const char* m_name;
    const wchar_t* m_label;
    // In the copy, from its top-left corner.
    int32_t m_x;
    // add_differences uses m_y as the scene's y unchanged; only m_x is shifted by copy_left.
    int32_t m_y;
    int32_t m_width;
    int32_t m_height;
    Rgb m_colour;
};

struct Room
{
    const char* m_layout;
    const char* m_segment;
    const wchar_t* m_title;
    // The horizontal offset from the left copy's left edge to the right copy's; check_room also
    // shifts each place by it to find the drop point.
    int32_t m_distance;
    Rgb m_wall;
    Rgb m_floor;
    std::vector<Thing> m_things;
};

// Built once on first call; add_differences walks it twice, so both passes see the rooms in the
// same order.
const std::vector<Room>& rooms()
{
    static const std::vector<Room> table = {
        {"find_differences1",
         "differences_level_0",
         L"The fountain square",
         404,
         {178, 206, 226},
         {168, 160, 146},
         {{"cup 1", L"Cup", 40, 470, 70, 44, {236, 226, 200}},
          {"cup 2", L"Cup", 290, 620, 70, 44, {236, 226, 200}},
          {"coin", L"Coin", 170, 560, 64, 44, {232, 196, 80}},
          {"pigeon", L"Pigeon", 250, 330, 96, 48, {190, 190, 200}},
          {"bench", L"Bench", 60, 360, 140, 52, {150, 110, 70}},
          {"bucket", L"Bucket", 150, 660, 90, 52, {120, 150, 180}},
          {"umbrella", L"Umbrella", 230, 140, 130, 52, {200, 90, 90}}}},
        {"find_differences2",
         "differences_level_1",
         L"The excavation tent",
         406,
         {214, 196, 150},
         {150, 118, 80},
         {{"cup 1", L"Cup", 50, 500, 70, 44, {236, 226, 200}},
          {"cup 2", L"Cup", 300, 460, 70, 44, {236, 226, 200}},
          {"shovel", L"Shovel", 40, 150, 110, 48, {160, 160, 168}},
          {"brush", L"Brush", 200, 590, 90, 44, {200, 170, 110}},
          {"map", L"Map", 190, 130, 120, 80, {236, 222, 170}},
          {"jar", L"Jar", 60, 640, 70, 56, {170, 120, 90}},
          {"lantern", L"Lantern", 250, 300, 110, 52, {240, 200, 110}}}},
        {"find_differences3",
         "differences_level_2",
         L"The hotel room",
         413,
         {200, 186, 214},
         {126, 96, 84},
         {{"cup 1", L"Cup", 60, 480, 70, 44, {236, 226, 200}},
          {"cup 2", L"Cup", 280, 640, 70, 44, {236, 226, 200}},
          {"lamp", L"Lamp", 290, 300, 80, 60, {244, 220, 130}},
          {"clock", L"Clock", 170, 120, 90, 60, {220, 200, 170}},
          {"vase", L"Vase", 40, 300, 80, 60, {120, 170, 200}},
          {"book", L"Book", 160, 560, 90, 48, {160, 70, 60}},
          {"hat", L"Hat", 60, 640, 80, 48, {90, 90, 110}},
          {"globe", L"Globe", 170, 330, 90, 60, {110, 170, 130}}}},
    };
    return table;
}

// The keys are the things' labels in lower case; differences_dictionary returns a copy of this
// array.
const DifferencesText differences_texts[] = {
    {L"cup", L"cup", L"cups"},           {L"coin", L"coin", L"coins"},
    {L"pigeon", L"pigeon", L"pigeons"},  {L"bench", L"bench", L"benches"},
    {L"bucket", L"bucket", L"buckets"},  {L"umbrella", L"umbrella", L"umbrellas"},
    {L"shovel", L"shovel", L"shovels"},  {L"brush", L"brush", L"brushes"},
    {L"map", L"map", L"maps"},           {L"jar", L"jar", L"jars"},
    {L"lantern", L"lantern", L"lanterns"}, {L"lamp", L"lamp", L"lamps"},
    {L"clock", L"clock", L"clocks"},     {L"vase", L"vase", L"vases"},
    {L"book", L"book", L"books"},        {L"hat", L"hat", L"hats"},
    {L"globe", L"globe", L"globes"},
};

// One copy of the room: wall, floor, a window and a door, and its sign.
void add_room_copy(DataSet& data, LayoutLayers& layers, const Room& room, const std::string& side, int32_t left)
{
    const std::string prefix = room.m_layout;
    // Layer names carry the side, so the two copies never repeat a name, which check_room would
    // reject.
    layers.push_back(plain_layer(data, prefix, "wall " + side, left, wall_top, copy_width, floor_top - wall_top,
                                 room.m_wall));
    layers.push_back(plain_layer(data, prefix, "floor " + side, left, floor_top, copy_width, room_bottom - floor_top,
                                 room.m_floor));
    // The door is 56 wide at left + 330 and 200 tall (440 - 60 - 180), so its foot rests on
    // floor_top and its right edge, left + 386, stays inside the 390-pixel copy.
    layers.push_back(plain_layer(data, prefix, "window " + side, left + 150, wall_top + 60, 100, 110, {150, 200, 240}));
    layers.push_back(plain_layer(data, prefix, "door " + side, left + 330, wall_top + 180, 56, floor_top - wall_top - 180,
                                 {120, 84, 56}));
    // The sign spans the copy's width just below the wall's top, on the clear ground.
    layers.push_back(text_layer(data, prefix, "sign " + side, room.m_title, left, wall_top + 4, copy_width, 28, clear,
                                ink, 20));
}

void check_room(const Room& room, const base_game::LevelDesc& layout)
{
    // Names must be unique across the whole layout, scenery included; the first repeat throws.
    std::set<std::string> names;
    for (const base_game::LevelDescItem& item : layout.m_items) {
        if (!names.insert(item.m_name).second) {
            throw std::runtime_error(room.m_layout + std::string(" repeats the layer ") + item.m_name);
        }
    }
    const int32_t right_copy = copy_left + room.m_distance;
    for (const base_game::LevelDescItem& piece : layout.m_items) {
        // Only pieces, whose names start with '!', are checked; places and scenery are skipped.
        if (piece.m_name.empty() || piece.m_name[0] != '!') {
            continue;
        }
        const base_game::LevelDescItem* place = nullptr;
        // This matches the name without the '!'; with unique names, at most one item qualifies.
        for (const base_game::LevelDescItem& item : layout.m_items) {
            if (item.m_name == piece.m_name.substr(1)) {
                place = &item;
            }
        }
        // The place and its piece must have identical bounds, as add_differences writes them; this
        // reads them back from the saved layout.
        if (!place || place->m_bounds.min.x != piece.m_bounds.min.x ||
            place->m_bounds.min.y != piece.m_bounds.min.y || place->m_bounds.max.x != piece.m_bounds.max.x ||
            place->m_bounds.max.y != piece.m_bounds.max.y) {
            throw std::runtime_error(room.m_layout + std::string(": no place at the start of ") + piece.m_name);
        }
        // The drop point is the place moved by m_distance. E.g. the first room's umbrella: the
        // place spans x 260 to 390, the drop 664 to 794, inside 434 to 824 and under 834.
        const int32_t x = place->m_bounds.min.x + room.m_distance;
        const int32_t right = place->m_bounds.max.x + room.m_distance;
        // This rejects a place left of the level menu strip, a drop point outside the right copy
        // or the scene, or a place above the wall or below the room.
        if (place->m_bounds.min.x < first_free_x || x < right_copy ||
            right > right_copy + copy_width || place->m_bounds.min.y < wall_top ||
            place->m_bounds.max.y > room_bottom || right > scene_width) {
            throw std::runtime_error(room.m_layout + std::string(": the drop point of ") + piece.m_name +
                                     " leaves the right copy");
        }
    }
}

std::shared_ptr<base_game::Animation> hint_animation()
{
    auto track = std::make_shared<HierarchyAnimationTrack>();
    track->m_name = "control";
    // The identity transform and visibility keyed at 0 hold the piece still and shown throughout.
    track->m_transformation.add_key(HierarchyAnimationTrack::Matrix(1.0f), 0.0f);
    track->m_visibility.add_key(true, 0.0f);
    // Four warm flashes, then the piece's own colours.
    for (int32_t step = 0; step < 8; ++step) {
        // Even steps are warm: tint 0.35 gives colour (1, 0.675, 0.35), green being halfway
        // between tint and 1; odd steps are white. Keys fall every 0.25 s from 0 to 1.75 s.
        const float tint = step % 2 == 0 ? 0.35f : 1.0f;
        track->add_diffuse_key(HierarchyAnimationTrack::Color(1.0f, tint + (1.0f - tint) * 0.5f, tint, 1.0f),
                               0.25f * float(step));
    }
    // The white key at 2 s leaves the piece in its own colours.
    track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), 2.0f);
    auto animation = std::make_shared<base_game::Animation>();
    animation->m_tracks.push_back(track);
    return animation;
}

void add_help_panel(DataSet& data)
{
    LayoutLayers layers;
    // The panel runs from y 150 to 534; six 44-pixel steps from y 190 put the last line at 410 to
    // 446, inside it.
    layers.push_back(plain_layer(data, "help_differences", "panel", 8, 150, 204, 384, {244, 234, 204, 230}));
    const wchar_t* const lines[] = {L"Things are missing", L"from the right room.", L"Drag each one",
                                    L"from the left room", L"to the same spot", L"in the right room."};
    int32_t y = 190;
    int32_t n = 0;
    for (const wchar_t* line : lines) {
        layers.push_back(text_layer(data, "help_differences", "line " + std::to_string(n++), line, 8, y, 204, 36,
                                    clear, ink, 18));
        y += 44;
    }
    add_layout(data, "help_differences", layers);
}

bool has_entry(const DataSet& data, const std::string& path)
{
    // Any std::exception from entry_size is read as "no such entry".
    try {
        data.entry_size(main_archive, path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// What a level's first build loads: its layout and the hint animation, and
// for its hidden rows the row's font, underline and animation. Textures and
// sounds count nothing. Every row text is short: one font size.
uint64_t level_job_bytes(const DataSet& data, const Room& room)
{
    // One font, courier bold at 18, is counted for all the hidden rows.
    const std::string font = render_system::true_type_font_file_name("courier", 18, render_system::fs_bold);
    // The layout and the font come from the archive, while the animations are plain files. The
    // hint animation must already be written, so add_differences calls this only in its second
    // loop.
    return data.entry_size(main_archive, std::string("en_rd/level_descs/") + room.m_layout) +
           data.file_size("data/animations/differences_hint") + data.entry_size(main_archive, "fonts/" + font) +
           data.entry_size(main_archive, "en_rd/level_descs/stroke") + data.file_size("data/animations/HOItem");
}

} // namespace

void add_differences(DataSet& data)
{
    for (const Room& room : rooms()) {
        const std::string prefix = room.m_layout;
        LayoutLayers layers;
        // An empty text layer serves as the full-scene backdrop colour.
        layers.push_back(text_layer(data, prefix, "background", L"", 0, 0, scene_width, scene_height, {58, 44, 34},
                                    ink, 20));
        layers.push_back(text_layer(data, prefix, "title", L"Drag to the right room what it lacks", 0, 14,
                                    scene_width, 36, clear, {244, 234, 204}, 24));
        add_room_copy(data, layers, room, "left", copy_left);
        // The right copy starts m_distance further right: at 434, 436 or 443 for the three rooms.
        add_room_copy(data, layers, room, "right", copy_left + room.m_distance);
        for (const Thing& thing : room.m_things) {
            const std::string texture = prefix + "_" + thing.m_name + ".png";
            add_layout_texture(data, texture,
                               title_png(thing.m_width, thing.m_height, thing.m_colour, ink, thing.m_label, 18));
            // Both layers sit in the left copy: the place first and its piece right after, with
            // the same texture and bounds.
            const int32_t x = copy_left + thing.m_x;
            layers.push_back({thing.m_name, texture, x, thing.m_y, thing.m_width, thing.m_height});
            layers.push_back({std::string("!") + thing.m_name, texture, x, thing.m_y, thing.m_width, thing.m_height});
        }
        add_layout(data, room.m_layout, layers, scene_width, scene_height);
    }

    add_help_panel(data);
    add_animation_file(data, "differences_hint", *hint_animation());

    // The drop sound is always written; each music track is written only when the archive lacks
    // it.
    const ToneLayout drop = {"statue_piece_2.wav", 22050, 1, 16, 0.15, 587.33};
    data.add_archive_entry(main_archive, std::string("sounds/") + drop.m_name, encode_wave(drop));
    const ToneLayout music[] = {{"london_0.ogg", 22050, 2, 16, 4.0, 196.0, true},
                                {"room_0.ogg", 22050, 2, 16, 4.0, 175.0, true}};
    for (const ToneLayout& tone : music) {
        const std::string path = std::string("sounds/") + tone.m_name;
        if (!has_entry(data, path)) {
            data.add_archive_entry(main_archive, path, encode_ogg_vorbis(tone));
        }
    }

    // A second pass: it reads each layout back from the archive, so the checks run on the saved
    // form, and its sizes include the hint animation added above.
    for (const Room& room : rooms()) {
        std::istringstream in(data.entry(main_archive, std::string("en_rd/level_descs/") + room.m_layout));
        base_game::LevelDesc layout;
        layout.load(in);
        check_room(room, layout);
        add_segment_size(data, room.m_segment, level_job_bytes(data, room));
    }
}

std::vector<DifferencesText> differences_dictionary()
{
    // Returns a fresh copy on each call.
    return std::vector<DifferencesText>(std::begin(differences_texts), std::end(differences_texts));
}

} // namespace kq::data_generator
