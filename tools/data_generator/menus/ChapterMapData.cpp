/*
 * Builds the chapter map screens together with their small companion layouts and layered
 * animations. All text is drawn into PNGs with a blocky built-in bitmap font: glyphs() holds the 5
 * x 7 patterns and text_plate scales and centres them. One MapWriter is shared by every builder.
 * It stores each texture name only once, writes each layout as a serialised LevelDesc into the
 * main archive's layout folder, and writes animations to "data/animations". Each screen builder
 * collects LevelDescItem layers from MapWriter::layer into a vector and hands that vector to
 * MapWriter::layout. Because the writer lives through all of add_chapter_maps, a texture shared
 * between screens, such as "map_particle.png", is stored once, and the first picture given for a
 * name is the one that is kept.
 */
#include "menus/ChapterMapData.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataFolders.h"
#include "ResourceData.h"
#include "Rgb.h"
#include "TextureData.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/LevelDesc.h"

namespace kq::data_generator {

namespace {

using base_game::Animation;
using base_game::HierarchyAnimationTrack;

// This is the full-screen size of every map layout and of the stretched backdrop.
constexpr int32_t design_width = 1024;
constexpr int32_t design_height = 768;
// This is the size of one glyph cell. Every row string in the table has glyph_width characters,
// and every glyph has glyph_height rows.
constexpr int32_t glyph_width = 5;
constexpr int32_t glyph_height = 7;

const Rgb ink_light = {240, 226, 180};
const Rgb ink_dark = {40, 28, 16};
const Rgb parchment = {232, 220, 190};
const Rgb button_plate = {70, 60, 40};
const Rgb rollover_plate = {200, 170, 90};

// Capitals, digits, the blank, the underscore and the colon.
const std::map<char, std::array<const char*, glyph_height>>& glyphs()
{
    // The table is built once, on the first call, and stays for the whole program, so pointers
    // into it stay valid. Its keys are capitals only; text_plate upper-cases each character before
    // the lookup.
    static const std::map<char, std::array<const char*, glyph_height>> table = {
        {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
        {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
        {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
        {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
        {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
        {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
        {'G', {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"}},
        {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
        {'I', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"}},
        {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
        {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
        {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
        {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
        {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
        {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
        {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
        {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
        {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
        {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
        {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
        {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
        {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
        {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"}},
        {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
        {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
        {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
        {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
        {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
        {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
        {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
        {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
        {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
        {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
        {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
        {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
        {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
        {' ', {"     ", "     ", "     ", "     ", "     ", "     ", "     "}},
        {'_', {"     ", "     ", "     ", "     ", "     ", "     ", "#####"}},
        {':', {"     ", "  #  ", "  #  ", "     ", "  #  ", "  #  ", "     "}},
        {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    };
    return table;
}

// An opaque plate with the text centred in blocky capitals at the largest
// scale (up to max_scale) that fits with a margin; letters are upper-cased.
std::string text_plate(int32_t width, int32_t height, const std::string& text, int32_t max_scale, const Rgb& plate,
                       const Rgb& ink)
{
    // Holds one pointer per character into the static table, in the order of the text.
    std::vector<const std::array<const char*, glyph_height>*> line;
    for (const char c : text) {
        // The cast to unsigned char keeps toupper defined for negative char values. Any character
        // missing from the table stops the generation with an exception.
        const auto found = glyphs().find(char(std::toupper(static_cast<unsigned char>(c))));
        if (found == glyphs().end()) {
            throw std::runtime_error(std::string("no map glyph for ") + c);
        }
        line.push_back(&found->second);
    }
    // The scale shrinks from max_scale until the text fits with a 2-pixel margin on every side.
    // For example, "level_painting_halvard" (22 characters) on a 180 x 36 plate needs 22 * 12 - 2
    // = 262 at scale 2, which is too wide, but only 131 at scale 1, which fits.
    int32_t scale = max_scale;
    // Each glyph takes glyph_width columns plus a one-column gap, and the final gap is dropped: 4
    // characters at scale 4 give 4 * 6 * 4 - 4 = 92.
    const auto text_width = [&line](int32_t s) { return int32_t(line.size()) * (glyph_width + 1) * s - s; };
    // The loop stops at scale 1 without checking the fit, so the check below catches text that is
    // still too wide.
    while (scale > 1 && (text_width(scale) + 4 > width || glyph_height * scale + 4 > height)) {
        --scale;
    }
    const int32_t advance = (glyph_width + 1) * scale;
    const int32_t left = (width - text_width(scale)) / 2;
    const int32_t top = (height - glyph_height * scale) / 2;
    // With empty text, text_width is -scale, so left stays positive and the picture is the bare
    // plate.
    if (left < 0 || top < 0) {
        throw std::runtime_error("map text does not fit: " + text);
    }
    return png_file(width, height, 3, [&](int32_t x, int32_t y, uint8_t* p) {
        const Rgb* colour = &plate;
        const int32_t gx = x - left;
        // The division truncates toward zero, so rows a little above top would also give gy 0. The
        // separate y >= top test in the next condition keeps those rows plain.
        const int32_t gy = (y - top) / scale;
        if (!line.empty() && gx >= 0 && gx < text_width(scale) && y >= top && gy < glyph_height) {
            // gx % advance is the pixel inside a glyph cell, and dividing by scale gives the glyph
            // column. Column glyph_width is the gap, so it is never inked. gx / advance picks the
            // glyph.
            const int32_t column = (gx % advance) / scale;
            if (column < glyph_width && (*line[size_t(gx / advance)])[size_t(gy)][column] == '#') {
                colour = &ink;
            }
        }
        std::copy(colour->begin(), colour->end(), p);
    });
}

// A solid picture in one colour, used for the places, plates and backdrops.
std::string flat_png(int32_t width, int32_t height, const Rgb& colour)
{
    return png_file(width, height, 3,
                    [&colour](int32_t, int32_t, uint8_t* p) { std::copy(colour.begin(), colour.end(), p); });
}

// A frame of one colour around a plate of another.
std::string framed_png(int32_t width, int32_t height, int32_t border, const Rgb& frame, const Rgb& inside)
{
    return png_file(width, height, 3, [&](int32_t x, int32_t y, uint8_t* p) {
        // border counts pixels on each of the four sides, so the inside area is width - 2 * border
        // wide.
        const bool edge = x < border || y < border || x >= width - border || y >= height - border;
        const Rgb& colour = edge ? frame : inside;
        std::copy(colour.begin(), colour.end(), p);
    });
}

// Adds amount to every channel and clamps the result to 0 to 255; a negative amount darkens. For
// example, {52, 70, 58} with -24 becomes {28, 46, 34}.
Rgb lighter(Rgb colour, int32_t amount)
{
    for (uint8_t& c : colour) {
        c = uint8_t(std::clamp(int32_t(c) + amount, 0, 255));
    }
    return colour;
}

// Layouts are written in full; textures are added once by name.
class MapWriter
{
public:
    explicit MapWriter(DataSet& data)
        : m_data(data)
    {
    }

    void texture(const std::string& name, const std::string& png)
    {
        // insert reports false for a name already stored, and the new picture is then dropped.
        // Callers that share a name must therefore give the same picture for it.
        if (m_textures.insert(name).second) {
            m_data.add_archive_entry(main_archive, texture_folder + name, png);
        }
    }

    // A layer whose texture has its own size, or (stretched) the given one.
    static base_game::LevelDescItem layer(const std::string& name, const std::string& texture, int32_t x, int32_t y,
                                          int32_t width, int32_t height, bool hidden = false, int32_t texture_width = 0,
                                          int32_t texture_height = 0)
    {
        base_game::LevelDescItem item;
        item.m_name = name;
        item.m_bounds = {{x, y}, {x + width, y + height}};
        // A texture size of zero or less falls back to the layer's own size. A positive size is
        // stretched over the bounds, as with the backdrop's 16 x 16 picture.
        item.m_texture_bounds = {{0, 0}, {texture_width > 0 ? texture_width : width,
                                          texture_height > 0 ? texture_height : height}};
        item.m_opacity = 255.0f;
        item.m_hidden = hidden;
        item.m_texture_resource = resource_manager::ResourceID("rt_texture", texture, 0);
        // Every map layer gets an empty selection mask name.
        item.m_mask_resource = resource_manager::ResourceID("rt_selection_mask", "", 0);
        return item;
    }

    // Layouts are not deduplicated: each call adds one more archive entry for name.
    void layout(const std::string& name, int32_t width, int32_t height,
                const std::vector<base_game::LevelDescItem>& items)
    {
        base_game::LevelDesc desc;
        desc.m_original_width = width;
        desc.m_original_height = height;
        desc.m_items = items;
        std::ostringstream out;
        desc.save(out);
        m_data.add_archive_entry(main_archive, layout_folder + name, out.str());
    }

    void animation(const std::string& name, Animation& animation)
    {
        // The id is set before saving, so the saved data carries its own name as a layered
        // animation resource.
        animation.set_id(resource_manager::ResourceID(base_game::rt_layered_animation_id(), name, 0));
        std::ostringstream out(std::ios::binary);
        animation.save(out);
        m_data.add_file("data/animations/" + name, out.str());
    }

private:
    DataSet& m_data;
    std::set<std::string> m_textures;
};

// A button "<name> -n" and its rollover "<name> -r" over it.
void add_button(MapWriter& writer, std::vector<base_game::LevelDescItem>& items, const std::string& name,
                const std::string& label, int32_t x, int32_t y, int32_t width, int32_t height, int32_t scale)
{
    // The size is part of the texture name, but the label is not. A button of the same name and
    // size with a different label would therefore reuse the first picture stored.
    const std::string texture = "map_" + name + "_" + std::to_string(width) + "x" + std::to_string(height);
    writer.texture(texture + ".png", text_plate(width, height, label, scale, button_plate, ink_light));
    writer.texture(texture + "_rollover.png", text_plate(width, height, label, scale, rollover_plate, ink_dark));
    // The normal and rollover layers share the same bounds, so one sits exactly on the other.
    items.push_back(MapWriter::layer(name + " -n", texture + ".png", x, y, width, height));
    items.push_back(MapWriter::layer(name + " -r", texture + "_rollover.png", x, y, width, height));
}

struct Place
{
    int32_t x;
    int32_t y;
};

// The background stretched from a flat texture, and the title.
void add_backdrop(MapWriter& writer, std::vector<base_game::LevelDescItem>& items, const std::string& map,
                  const std::string& title, const Rgb& colour)
{
    // One flat 16 x 16 texture per map is stretched over the whole 1024 x 768 design area.
    writer.texture(map + "_background.png", flat_png(16, 16, colour));
    items.push_back(MapWriter::layer("background", map + "_background.png", 0, 0, design_width, design_height, false,
                                     16, 16));
    // The title plate is the ground colour darkened by 24 on each channel.
    writer.texture(map + "_title.png", text_plate(360, 48, title, 4, lighter(colour, -24), ink_light));
    items.push_back(MapWriter::layer("title", map + "_title.png", 32, 24, 360, 48));
}

// The two minute places end at 866 + 32 = 898, and the seconds start at 914. The colon, at 900 and
// 12 pixels wide, fills the space between them.
const Place clock_places[] = {{832, 24}, {866, 24}, {914, 24}, {948, 24}};
const char* const clock_place_names[] = {"m00", "m01", "s00", "s01"};
constexpr int32_t digit_width = 32;
constexpr int32_t digit_height = 44;
const Rgb clock_plate = {20, 20, 20};

void add_clock(MapWriter& writer, std::vector<base_game::LevelDescItem>& items)
{
    writer.texture("map_clock_place.png", flat_png(digit_width, digit_height, clock_plate));
    writer.texture("map_clock_colon.png", text_plate(12, digit_height, ":", 2, clock_plate, ink_light));
    // The colon is pushed right after index 1, so the layer order is m00, m01, clock_colon, s00,
    // s01.
    for (size_t i = 0; i < 4; ++i) {
        items.push_back(MapWriter::layer(clock_place_names[i], "map_clock_place.png", clock_places[i].x,
                                         clock_places[i].y, digit_width, digit_height));
        if (i == 1) {
            items.push_back(MapWriter::layer("clock_colon", "map_clock_colon.png", 900, 24, 12, digit_height));
        }
    }
}

void add_map_buttons(MapWriter& writer, std::vector<base_game::LevelDescItem>& items, bool journal)
{
    add_button(writer, items, "main_menu", "MENU", 40, 690, 160, 48, 4);
    if (journal) {
        add_button(writer, items, "journal", "JOURNAL", 220, 690, 160, 48, 4);
    }
}

// Slots run from 1 to 5, giving x = 60, 246, 432, 618 and 804. The last slot ends at 964, inside
// the 1024-pixel width.
Place slot_place(int32_t slot)
{
    return {60 + 186 * (slot - 1), 300};
}

const Place particle_places[] = {{120, 200}, {340, 180}, {560, 200}, {780, 180}};
constexpr int32_t particle_size = 12;

// Only a placement key is added here. Callers add the visibility and colour keys each track needs.
std::shared_ptr<HierarchyAnimationTrack> held_track(const std::string& name, Place place)
{
    auto track = std::make_shared<HierarchyAnimationTrack>();
    track->m_name = name;
    HierarchyAnimationTrack::Matrix at(1.0f);
    at.e41 = float(place.x);
    at.e42 = float(place.y);
    track->m_transformation.add_key(at, 0.0f);
    return track;
}

// chapter indexes grounds, so it must be from 0 to 4. The title shows chapter + 1. Each chapter
// writes two layouts: "<map>" with the places, covers and marks, and "<map>_levels" with the level
// pictures over them.
void add_story_chapter(MapWriter& writer, int32_t chapter)
{
    static const Rgb grounds[] = {{52, 70, 58}, {70, 58, 44}, {44, 58, 80}, {66, 48, 62}, {40, 66, 72}};
    const Rgb ground = grounds[chapter];
    const std::string map = "chapter_" + std::to_string(chapter);
    std::vector<base_game::LevelDescItem> items;
    add_backdrop(writer, items, map, "CHAPTER " + std::to_string(chapter + 1), ground);

    // All five chapters give this same name and picture, so the texture is stored once. The
    // particles start hidden.
    writer.texture("map_particle.png", flat_png(particle_size, particle_size, {250, 220, 120}));
    for (size_t i = 0; i < 4; ++i) {
        items.push_back(MapWriter::layer("particle_" + std::to_string(i + 1), "map_particle.png", particle_places[i].x,
                                         particle_places[i].y, particle_size, particle_size, true));
    }

    writer.texture("map_slot_place.png", flat_png(160, 120, {90, 90, 90}));
    writer.texture("map_slot_preview_place.png", flat_png(144, 104, {120, 120, 120}));
    writer.texture("map_slot_cover.png", text_plate(160, 120, "LOCKED", 3, {34, 30, 28}, {150, 140, 120}));
    writer.texture("map_slot_pin.png", framed_png(24, 24, 4, {120, 20, 20}, {200, 50, 40}));
    std::vector<base_game::LevelDescItem> levels;
    // Levels are numbered on across chapters: chapter 2, slot 3 becomes level 2 * 5 + 3 = 13.
    for (int32_t slot = 1; slot <= 5; ++slot) {
        const Place at = slot_place(slot);
        const std::string n = "level" + std::to_string(slot);
        const std::string level_number = std::to_string(chapter * 5 + slot);
        // The frame is 14 pixels wide on the left, top and right, and 150 - 118 = 32 pixels at the
        // bottom. The mark is placed 6 pixels up and left of the slot.
        writer.texture(map + "_" + n + "_done.png", png_file(172, 150, 3, [](int32_t x, int32_t y, uint8_t* p) {
                           const bool frame = x < 14 || x >= 158 || y < 14 || y >= 118;
                           const Rgb colour = frame ? Rgb{196, 160, 80} : Rgb{90, 70, 30};
                           std::copy(colour.begin(), colour.end(), p);
                       }));
        items.push_back(MapWriter::layer(n + "_img", "map_slot_place.png", at.x, at.y, 160, 120));
        items.push_back(MapWriter::layer(n + "_prev", "map_slot_preview_place.png", at.x + 8, at.y + 8, 144, 104));
        items.push_back(MapWriter::layer(n + "_cover", "map_slot_cover.png", at.x, at.y, 160, 120));
        items.push_back(MapWriter::layer(n + "_done", map + "_" + n + "_done.png", at.x - 6, at.y - 6, 172, 150));
        items.push_back(MapWriter::layer(n + "_pintop", "map_slot_pin.png", at.x + 68, at.y - 16, 24, 24));

        const std::string picture = map + "_" + n;
        writer.texture(picture + "_img.png",
                       text_plate(160, 120, "LEVEL " + level_number, 3, lighter(ground, 40), ink_light));
        writer.texture(picture + "_img_rollover.png",
                       text_plate(160, 120, "LEVEL " + level_number, 3, lighter(ground, 110), ink_dark));
        writer.texture(picture + "_prev.png", text_plate(144, 104, "LEVEL " + level_number, 3, parchment, ink_dark));
        // These layers sit at the same bounds as the place layers of the map layout. "<n>_prev"
        // appears in both layouts, each time with a different texture.
        levels.push_back(MapWriter::layer(n + "_img -n", picture + "_img.png", at.x, at.y, 160, 120));
        levels.push_back(MapWriter::layer(n + "_img -r", picture + "_img_rollover.png", at.x, at.y, 160, 120));
        levels.push_back(MapWriter::layer(n + "_prev", picture + "_prev.png", at.x + 8, at.y + 8, 144, 104));
    }
    // The buttons and the clock are added after all five slots, so they come last in the map
    // layout's list.
    add_map_buttons(writer, items, true);
    add_clock(writer, items);
    writer.layout(map, design_width, design_height, items);
    writer.layout(map + "_levels", design_width, design_height, levels);
}

// The cover fades out up to "appear", the done mark fades in up to "default_end".
void add_slot_animations(MapWriter& writer)
{
    // This makes one animation per slot, "chapter_slot_1" to "chapter_slot_5". The tracks
    // "level_cover" and "level_done" are placed where that slot's cover and done mark sit in the
    // chapter layouts.
    for (int32_t slot = 1; slot <= 5; ++slot) {
        const Place at = slot_place(slot);
        auto cover = held_track("level_cover", at);
        cover->m_visibility.add_key(true, 0.0f);
        cover->m_visibility.add_key(false, 1.0f);
        // Hidden at "appear" itself: the open slot shows its button.
        auto done = held_track("level_done", {at.x - 6, at.y - 6});
        done->m_visibility.add_key(false, 0.0f);
        done->m_visibility.add_key(true, 1.2f);
        // The cover's alpha goes 1, 0.75, 0.5, 0.25 at 0, 0.25, 0.5, 0.75, then reaches 0 at 1.0.
        // The done mark's alpha goes 0.25, 0.5, 0.75, 1 at 1.2, 1.4, 1.6, 1.8, then 1 at 2.0.
        // Between 1.0 and 1.2 neither track is visible.
        for (int32_t step = 0; step < 4; ++step) {
            const float part = float(step) / 4.0f;
            cover->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1.0f - part), part);
            done->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, part + 0.25f), 1.2f + 0.2f * float(step));
        }
        cover->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 0), 1.0f);
        done->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), 2.0f);
        Animation animation;
        animation.m_tracks = {cover, done};
        // The markers are assigned in one go, covering the start, the cover's end at 1.0 and the
        // done mark's end at 2.0.
        animation.m_markers = {{0.0f, "default"}, {1.0f, "appear"}, {2.0f, "default_end"}};
        writer.animation("chapter_slot_" + std::to_string(slot), animation);
    }
}

// Each particle is shown in turn, particle i + 1 from 0.5 * i to 0.5 * (i + 1). Only the first
// particle has no hidden key at 0, because its shown key already sits at 0.
void add_particle_animation(MapWriter& writer)
{
    Animation animation;
    for (size_t i = 0; i < 4; ++i) {
        auto track = held_track("particle_" + std::to_string(i + 1), particle_places[i]);
        track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), 0.0f);
        track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), 2.0f);
        if (i > 0) {
            track->m_visibility.add_key(false, 0.0f);
        }
        track->m_visibility.add_key(true, 0.5f * float(i));
        track->m_visibility.add_key(false, 0.5f * float(i + 1));
        animation.m_tracks.push_back(track);
    }
    writer.animation("map_particle1", animation);
}

// Builds a 32 x 44 layout with ten stacked digit layers and an animation in which digit d is
// visible from d to d + 1. Posing at d + 0.5 therefore shows exactly one digit. Digit 0 takes its
// shown key at 0 directly.
void add_clock_numbers(MapWriter& writer)
{
    std::vector<base_game::LevelDescItem> items;
    Animation animation;
    for (int32_t digit = 0; digit < 10; ++digit) {
        const std::string name = "digit_" + std::to_string(digit);
        writer.texture("menu_numbers_" + std::to_string(digit) + ".png",
                       text_plate(digit_width, digit_height, std::to_string(digit), 4, clock_plate, ink_light));
        items.push_back(MapWriter::layer(name, "menu_numbers_" + std::to_string(digit) + ".png", 0, 0, digit_width,
                                         digit_height));
        auto track = held_track(name, {0, 0});
        track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), 0.0f);
        track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), 10.0f);
        track->m_visibility.add_key(digit == 0, 0.0f);
        if (digit > 0) {
            track->m_visibility.add_key(true, float(digit));
        }
        track->m_visibility.add_key(false, float(digit + 1));
        animation.m_tracks.push_back(track);
    }
    writer.layout("menu_numbers", digit_width, digit_height, items);
    writer.animation("menu_numbers", animation);
}

// Each digit picture is used twice: "<d>0 -n" in the tens place at x 4 and "<d> -n" in the units
// place at x 22. All of them start hidden. "items" and "without_s" overlap at x 42.
void add_object_counter(MapWriter& writer)
{
    std::vector<base_game::LevelDescItem> items;
    writer.texture("obj_counter_plate.png", flat_png(110, 36, parchment));
    items.push_back(MapWriter::layer("plate", "obj_counter_plate.png", 0, 0, 110, 36));
    for (int32_t digit = 0; digit < 10; ++digit) {
        const std::string texture = "obj_counter_" + std::to_string(digit) + ".png";
        writer.texture(texture, text_plate(18, 28, std::to_string(digit), 3, parchment, ink_dark));
        items.push_back(MapWriter::layer(std::to_string(digit) + "0 -n", texture, 4, 4, 18, 28, true));
        items.push_back(MapWriter::layer(std::to_string(digit) + " -n", texture, 22, 4, 18, 28, true));
    }
    // Wide enough for "ITEMS" at twice the glyph size: at 7 pixels it cannot be read.
    writer.texture("obj_counter_items.png", text_plate(64, 28, "ITEMS", 2, parchment, ink_dark));
    writer.texture("obj_counter_item.png", text_plate(64, 28, "ITEM", 2, parchment, ink_dark));
    items.push_back(MapWriter::layer("items", "obj_counter_items.png", 42, 4, 64, 28));
    items.push_back(MapWriter::layer("without_s", "obj_counter_item.png", 42, 4, 64, 28));
    writer.layout("obj_counter_scale", 110, 36, items);
}

// "record" and "new_record" share the same bounds at (6, 8), so only one of them is meant to be
// shown at a time.
void add_record_display(MapWriter& writer)
{
    writer.texture("level_record_plate.png", flat_png(210, 45, parchment));
    writer.texture("level_record_goal.png", text_plate(90, 29, "GOAL", 3, parchment, ink_dark));
    writer.texture("level_record_best.png", text_plate(90, 29, "BEST", 3, {214, 170, 60}, ink_dark));
    writer.texture("level_record_medal.png", framed_png(22, 22, 4, {150, 110, 30}, {240, 200, 80}));
    writer.layout("level_record", 210, 45,
                  {MapWriter::layer("plate", "level_record_plate.png", 0, 0, 210, 45),
                   MapWriter::layer("record", "level_record_goal.png", 6, 8, 90, 29),
                   MapWriter::layer("new_record", "level_record_best.png", 6, 8, 90, 29),
                   MapWriter::layer("record_medal", "level_record_medal.png", 102, 12, 22, 22)});
}

// The developer chapter's levels, in its script's order.
const char* const developer_levels[] = {
    "level_uw",         "level_yacht_minigame", "level_yacht",         "level_la1",        "level_london",
    "level_london_photos", "level_round",       "level_colombia_2",    "level_puzzle",     "level_diff_2",
    "level_diff_3",     "level_painting_halvard", "level_terminal",    "level_garage",     "level_statue",
    "level_dna",        "dna_2_level",          "dna_3_level",         "level_painting",   "level_colombia_1",
    "level_fifteens",   "level_photos",         "level_castle_1",      "level_letter",     "level_castle_2",
    "level_diff_1",     "level_forest",         "level_coast",         "level_malta",      "level_malta_photos",
    "level_colombia_20_20", "pelmarin_letter",  "malta_letter",        "level_add1",       "level_add2",
    "level_add3",       "level_add4",
};

// There are 37 names in 5 columns. The last one, index 36, lands at x 228 and y 96 + 66 * 7 = 558
// and ends at 594, above the buttons at 690. Every character of a name must be in the glyph table.
void add_universal_chapter(MapWriter& writer)
{
    std::vector<base_game::LevelDescItem> items;
    add_backdrop(writer, items, "universal_chapter", "DEVELOPER", {48, 48, 56});
    int32_t index = 0;
    for (const char* level : developer_levels) {
        const int32_t x = 32 + 196 * (index % 5);
        const int32_t y = 96 + 66 * (index / 5);
        const std::string texture = std::string("universal_") + level + ".png";
        writer.texture(texture, text_plate(180, 36, level, 2, button_plate, ink_light));
        // Developer buttons get a single " -b" layer and no rollover.
        items.push_back(MapWriter::layer(std::string(level) + " -b", texture, x, y, 180, 36));
        ++index;
    }
    add_map_buttons(writer, items, true);
    add_clock(writer, items);
    writer.layout("universal_chapter", design_width, design_height, items);
}

// Each page lists 11 levels, numbered page * 11 + i + 1, so page 1 shows levels 12 to 22. There
// are 4 columns: i = 10 lands at x 534 and y 510, and each pin sits 30 pixels above its picture.
void add_freeplay_page(MapWriter& writer, int32_t page)
{
    const std::string map = "freeplay_chapter_" + std::to_string(page);
    std::vector<base_game::LevelDescItem> items;
    add_backdrop(writer, items, map, "FREE PLAY " + std::to_string(page + 1), {60, 52, 70});
    writer.texture("freeplay_pin.png", framed_png(20, 20, 4, {120, 20, 20}, {200, 50, 40}));
    for (int32_t i = 0; i < 11; ++i) {
        const std::string level = "level" + std::to_string(page * 11 + i + 1);
        const int32_t x = 62 + 236 * (i % 4);
        const int32_t y = 150 + 180 * (i / 4);
        const std::string label = "LEVEL " + std::to_string(page * 11 + i + 1);
        writer.texture("freeplay_" + level + ".png", text_plate(180, 120, label, 3, {96, 84, 120}, ink_light));
        writer.texture("freeplay_" + level + "_rollover.png",
                       text_plate(180, 120, label, 3, {180, 164, 210}, ink_dark));
        items.push_back(MapWriter::layer(level + "_img -n", "freeplay_" + level + ".png", x, y, 180, 120));
        items.push_back(MapWriter::layer(level + "_img -r", "freeplay_" + level + "_rollover.png", x, y, 180, 120));
        items.push_back(MapWriter::layer(level + "_pin", "freeplay_pin.png", x + 80, y - 30, 20, 20));
    }
    // Free-play pages have no journal button. Instead they get a "more" button at the lower right.
    add_map_buttons(writer, items, false);
    add_button(writer, items, "more", "MORE", 824, 690, 160, 48, 4);
    writer.layout(map, design_width, design_height, items);
}

} // namespace

// The five story chapters come first, then the shared animations and small layouts, then the
// developer and free-play screens. All of them use one writer, so texture deduplication covers all
// of them.
void add_chapter_maps(DataSet& data)
{
    MapWriter writer(data);
    for (int32_t chapter = 0; chapter < 5; ++chapter) {
        add_story_chapter(writer, chapter);
    }
    add_slot_animations(writer);
    add_particle_animation(writer);
    add_clock_numbers(writer);
    add_object_counter(writer);
    add_record_display(writer);
    add_universal_chapter(writer);
    add_freeplay_page(writer, 0);
    add_freeplay_page(writer, 1);
}

} // namespace kq::data_generator
