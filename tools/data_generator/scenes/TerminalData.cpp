#include "scenes/TerminalData.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <stdexcept>

#include "DataFolders.h"
#include "LayoutParts.h"
#include "ResourceData.h"
#include "SoundData.h"
#include "TextureData.h"
#include "TitlePicture.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/SelectionMask.h"
#include "kq/render_system/FontStyle.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/resource_manager/SegmentSizeResource.h"
#include "kq/system_tools/Utf8.h"
#include "scenes/TicketLayerCheck.h"

namespace kq::data_generator {

namespace {

const char* const layout_name = "level_0";
const char* const animation_name = "level_0_particles";
constexpr int32_t board_width = 1600;
constexpr int32_t board_height = 700;

// The hall is cut into a grid of cells; each picture stands in a cell of
// its own, the cells scattered over the hall by a fixed stride.
constexpr int32_t grid_columns = 10;
constexpr int32_t grid_rows = 10;
constexpr int32_t slot_width = 152;
constexpr int32_t slot_height = 64;
constexpr int32_t rack_left = 40;
constexpr int32_t rack_top = 30;
constexpr int32_t entry_height = 40;
constexpr int32_t shadow_shift = 5;

struct Item
{
    // The item name; a piece count above 1 makes layers "<name> 1", "<name> 2" ...
    const char* name;
    int32_t pieces;
    const char* many;
    bool shadow;
};

// 38 one-piece items and five in two pieces: 48 item layers. The hosts of
// the ambient sounds are among them ("walkie-talkie 2", "airplane", "clock 2").
const Item items[] = {
    {"suitcase", 1, "suitcases", true},    {"umbrella", 1, "umbrellas", true},
    {"newspaper", 1, "newspapers", false}, {"passport", 1, "passports", false},
    {"camera", 1, "cameras", false},       {"hat", 1, "hats", true},
    {"scarf", 1, "scarves", false},        {"glasses", 1, "glasses", false},
    {"coffee cup", 1, "coffee cups", false}, {"key", 1, "keys", false},
    {"book", 1, "books", false},           {"map", 1, "maps", false},
    {"compass", 1, "compasses", false},    {"wallet", 1, "wallets", false},
    {"globe", 1, "globes", true},          {"lamp", 1, "lamps", false},
    {"bottle", 1, "bottles", false},       {"ball", 1, "balls", false},
    {"shoe", 1, "shoes", false},           {"pen", 1, "pens", false},
    {"envelope", 1, "envelopes", false},   {"flower", 1, "flowers", false},
    {"candle", 1, "candles", false},       {"guitar", 1, "guitars", true},
    {"teddy bear", 1, "teddy bears", false}, {"kite", 1, "kites", false},
    {"anchor", 1, "anchors", false},       {"lantern", 1, "lanterns", false},
    {"binoculars", 1, "binoculars", false}, {"helmet", 1, "helmets", false},
    {"ladder", 1, "ladders", false},       {"bucket", 1, "buckets", false},
    {"banana", 1, "bananas", false},       {"apple", 1, "apples", false},
    {"cheese", 1, "cheeses", false},       {"airplane", 1, "airplanes", true},
    {"backpack", 1, "backpacks", false},   {"violin", 1, "violins", false},
    {"telephone", 2, "telephones", true},  {"walkie-talkie", 2, "walkie-talkies", false},
    {"clock", 2, "clocks", true},          {"headphones", 2, "headphones", false},
    {"radio", 2, "radios", false},
};

constexpr int32_t ticket_pieces = 3;

struct PlacedLabel
{
    std::string name;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

std::wstring widen(const std::string& text)
{
    return system_tools::from_utf8(text);
}

int32_t label_width(const std::string& text)
{
    return std::min(slot_width - shadow_shift - 1, std::max(80, 10 * int32_t(text.size()) + 28));
}

std::string texture_name(const std::string& layer)
{
    std::string name = "level_0_";
    for (const char c : layer) {
        name.push_back(c == ' ' ? '_' : c);
    }
    return name + ".png";
}

base_game::LevelDescItem layout_item(const std::string& name, const std::string& texture, int32_t x, int32_t y,
                                     int32_t width, int32_t height, int32_t texture_width, int32_t texture_height,
                                     const std::string& mask)
{
    base_game::LevelDescItem item;
    item.m_name = name;
    item.m_bounds = {{x, y}, {x + width, y + height}};
    item.m_texture_bounds = {{0, 0}, {texture_width, texture_height}};
    item.m_opacity = 255.0f;
    item.m_texture_resource = resource_manager::ResourceID("rt_texture", texture, 0);
    item.m_mask_resource = resource_manager::ResourceID("rt_selection_mask", mask, 0);
    return item;
}

class SceneLayout
{
public:
    explicit SceneLayout(DataSet& data)
        : m_data(data)
    {
        m_layout.m_original_width = board_width;
        m_layout.m_original_height = board_height;
    }

    // The next free cell of the scattered grid.
    std::pair<int32_t, int32_t> next_cell()
    {
        const int32_t cell = (m_next_cell * 37 + 11) % (grid_columns * grid_rows);
        ++m_next_cell;
        if (m_next_cell > grid_columns * grid_rows) {
            throw std::runtime_error("level_0: more pictures than cells");
        }
        return {rack_left + (cell % grid_columns) * slot_width, rack_top + (cell / grid_columns) * slot_height};
    }

    // A picture naming what it is, taking clicks on all of it.
    PlacedLabel add_named(const std::string& layer, const std::wstring& text, const std::vector<uint8_t>& ground,
                     const std::vector<uint8_t>& ink, bool shadow)
    {
        const auto [x, y] = next_cell();
        const int32_t width = label_width(system_tools::to_utf8(text));
        if (shadow) {
            const std::string shadow_name = layer + " -shadow";
            add_texture(texture_name(shadow_name),
                        png_file(8, 8, 4, [](int32_t, int32_t, uint8_t* p) {
                            p[0] = 8;
                            p[1] = 10;
                            p[2] = 16;
                            p[3] = 120;
                        }));
            m_layout.m_items.push_back(layout_item(shadow_name, texture_name(shadow_name), x + shadow_shift,
                                                   y + shadow_shift, width, entry_height, 8, 8, ""));
        }
        // Long names in a smaller size, so that they fit the cell.
        const int32_t size = text.size() > 12 ? 15 : 18;
        add_texture(texture_name(layer), title_png(width, entry_height, ground, ink, text, size));
        m_layout.m_items.push_back(layout_item(layer, texture_name(layer), x, y, width, entry_height, width,
                                               entry_height, mask_for(width, entry_height)));
        return {layer, x, y, width, entry_height};
    }

    void add_plain(const std::string& layer, int32_t x, int32_t y, int32_t width, int32_t height,
                   const std::vector<uint8_t>& colour)
    {
        add_texture(texture_name(layer), png_file(4, 4, uint8_t(colour.size()), [&](int32_t, int32_t, uint8_t* p) {
                        std::copy(colour.begin(), colour.end(), p);
                    }));
        m_layout.m_items.push_back(layout_item(layer, texture_name(layer), x, y, width, height, 4, 4, ""));
    }

    void add_picture(const std::string& layer, const std::string& png, int32_t x, int32_t y, int32_t width,
                     int32_t height)
    {
        add_texture(texture_name(layer), png);
        m_layout.m_items.push_back(layout_item(layer, texture_name(layer), x, y, width, height, width, height, ""));
    }

    const std::set<std::string>& masks() const { return m_masks; }

    void save()
    {
        std::vector<std::string> names;
        for (const base_game::LevelDescItem& item : m_layout.m_items) {
            names.push_back(item.m_name);
        }
        check_ticket_layers(layout_name, names);
        std::ostringstream out;
        m_layout.save(out);
        m_data.add_archive_entry(main_archive, std::string(layout_folder) + layout_name, out.str());
    }

private:
    void add_texture(const std::string& name, const std::string& bytes)
    {
        m_data.add_archive_entry(main_archive, texture_folder + name, bytes);
    }

    // Solid masks, shared by the pictures of one size.
    std::string mask_for(int32_t width, int32_t height)
    {
        const std::string name = "level_0_" + std::to_string(width) + "x" + std::to_string(height) + ".mask";
        if (m_masks.insert(name).second) {
            base_game::SelectionMask mask(width, height, true);
            std::ostringstream out;
            mask.save(out);
            add_texture(name, out.str());
        }
        return name;
    }

    DataSet& m_data;
    base_game::LevelDesc m_layout;
    int32_t m_next_cell = 0;
    std::set<std::string> m_masks;
};

struct Dust
{
    const char* name;
    int32_t x;
    int32_t y;
};

const Dust dust[] = {
    {"particle_dust 1", 260, 120}, {"particle_dust 2", 640, 300}, {"particle_dust 3", 980, 90},
    {"particle_dust 4", 1240, 420}, {"particle_dust 5", 420, 560}, {"particle_dust 6", 1420, 220},
};
constexpr int32_t dust_size = 10;
constexpr float loop_seconds = 6.0f;

// The dust drifts right and down and back; the haze over the hall breathes.
// The first and the last pose are the same, so the loop has no seam.
void add_particles_animation(DataSet& data)
{
    base_game::Animation animation;
    for (const Dust& d : dust) {
        const float x = float(d.x);
        const float y = float(d.y);
        animation.m_tracks.push_back(posed_track(d.name, dust_size, dust_size,
                                                 {{0.0f, x, y, 0.9f},
                                                  {loop_seconds / 2, x + 120.0f, y + 40.0f, 0.9f},
                                                  {loop_seconds, x, y, 0.9f}}));
    }
    animation.m_tracks.push_back(posed_track("post_effect haze", board_width, 120,
                                             {{0.0f, 0.0f, 0.0f, 0.5f},
                                              {loop_seconds / 2, 0.0f, 0.0f, 1.0f},
                                              {loop_seconds, 0.0f, 0.0f, 0.5f}}));
    add_animation_file(data, animation_name, animation);
}

// Short mono tones, loaded as 3D sounds; the clock's loops without a seam.
const std::vector<ToneLayout>& ambient_tones()
{
    static const std::vector<ToneLayout> tones = {
        {"src/walkie-talkie_0.ogg", 22050, 1, 16, 0.3, 620.0},
        {"src/walkie-talkie_1.ogg", 22050, 1, 16, 0.3, 700.0},
        {"src/walkie-talkie_2.ogg", 22050, 1, 16, 0.3, 780.0},
        {"src/walkie-talkie_3.ogg", 22050, 1, 16, 0.3, 860.0},
        {"src/walkie-talkie_4.ogg", 22050, 1, 16, 0.3, 940.0},
        {"src/phone_ring_0.ogg", 22050, 1, 16, 0.5, 1200.0},
        {"src/phone_ring_1.ogg", 22050, 1, 16, 0.5, 1320.0},
        {"src/phone_ring_2.ogg", 22050, 1, 16, 0.5, 1100.0},
        {"src/phone_ring_3.ogg", 22050, 1, 16, 0.5, 1250.0},
        {"src/airplane_0.ogg", 22050, 1, 16, 1.0, 150.0},
        {"src/clock_1.ogg", 22050, 1, 16, 1.0, 440.0, true},
    };
    return tones;
}

void add_scene_sounds(DataSet& data)
{
    // The hall's music: stereo, streamed, whole periods so its loop is clean.
    const ToneLayout music = {"terminal_0.ogg", 22050, 2, 16, 4.0, 196.0, true};
    data.add_archive_entry(main_archive, std::string("sounds/") + music.m_name, encode_ogg_vorbis(music));
    for (const ToneLayout& tone : ambient_tones()) {
        data.add_archive_entry(main_archive, std::string("sounds/") + tone.m_name, encode_ogg_vorbis(tone));
    }
}

void add_terminal_segment_size(DataSet& data, const std::set<std::string>& masks)
{
    // What the level's loading job counts: the layout with its masks and
    // animation, the finds' fades, and what its first rows load: their
    // fonts, their layout and animations. Sounds and pictures count nothing.
    uint64_t bytes = data.entry_size(main_archive, std::string(layout_folder) + layout_name);
    bytes += data.file_size(std::string("data/animations/") + animation_name);
    for (const std::string& mask : masks) {
        bytes += data.entry_size(main_archive, texture_folder + mask);
    }
    for (const char* animation : {"HOItem", "HOItemVisibility", "item_check", "shadow_check"}) {
        bytes += data.file_size(std::string("data/animations/") + animation);
    }
    bytes += data.entry_size(main_archive, std::string(layout_folder) + "stroke");
    for (const int32_t size : {15, 16, 18}) {
        bytes += data.entry_size(main_archive,
                                 "fonts/" + render_system::true_type_font_file_name("courier", size, render_system::fs_bold));
    }
    resource_manager::SegmentSizeResource size("ho_level_0");
    size.m_size = static_cast<uint32_t>(bytes);
    std::ostringstream out;
    size.save(out);
    data.add_archive_entry(main_archive, "en_rd/segments/ho_level_0", out.str());
}

const std::vector<uint8_t> item_ground = {238, 226, 196};
const std::vector<uint8_t> item_ink = {36, 30, 24};

} // namespace

std::vector<std::string> terminal_item_names()
{
    std::vector<std::string> names;
    for (const Item& item : items) {
        names.push_back(item.name);
    }
    return names;
}

void add_terminal_scene(DataSet& data)
{
    SceneLayout layout(data);
    layout.add_picture("hall @",
                       title_png(board_width, board_height, {46, 54, 70}, {72, 84, 104},
                                 L"Terminal  -  departure hall", 64),
                       0, 0, board_width, board_height);
    // Clickable, never to be found.
    layout.add_named("fan", L"fan", {200, 206, 214}, {60, 64, 72}, false);
    layout.add_named("brush", L"brush", {200, 206, 214}, {60, 64, 72}, false);
    for (int32_t piece = 1; piece <= ticket_pieces; ++piece) {
        layout.add_named("piece of ticket " + std::to_string(piece), L"piece of ticket", {250, 214, 120},
                         {90, 40, 20}, false);
    }
    for (const Item& item : items) {
        for (int32_t piece = 1; piece <= item.pieces; ++piece) {
            const std::string name = item.pieces == 1 ? std::string(item.name)
                                                      : std::string(item.name) + " " + std::to_string(piece);
            layout.add_named(name, widen(name), item_ground, item_ink, item.shadow && piece == 1);
        }
    }
    // Decoration above the items: it takes no input.
    for (const Dust& d : dust) {
        layout.add_plain(d.name, d.x, d.y, dust_size, dust_size, {255, 244, 200, 200});
    }
    layout.add_plain("post_effect haze", 0, 0, board_width, 120, {180, 200, 255, 40});
    layout.save();

    add_particles_animation(data);
    add_scene_sounds(data);
    add_terminal_segment_size(data, layout.masks());
}

std::wstring terminal_dictionary()
{
    std::wstring text;
    const auto add = [&text](const std::string& key, const std::string& one, const std::string& many) {
        // "-key-": one, two to four, five and more.
        text += L"-" + widen(key) + L"-\r\n" + widen(one) + L"\r\n" + widen(many) + L"\r\n" + widen(many) + L"\r\n";
    };
    for (const Item& item : items) {
        add(item.name, item.name, item.many);
    }
    add("piece of ticket", "piece of ticket", "pieces of ticket");
    return text;
}

} // namespace kq::data_generator
