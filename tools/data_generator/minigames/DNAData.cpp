/*
 * Generates the data for the DNA mini-game: the board and cell layouts with procedurally drawn
 * PNGs and selection masks, four effect layouts with matching animations, the cell and row
 * animations, a help strip, a retry question and three beeps. The Layout helper writes each
 * layer's PNG, and its mask if it has one, into the main archive as soon as the layer is added.
 * The layout itself is written only on save. Animations go to separate files under
 * "data/animations/". After everything is written, add_dna_levels adds up the bytes the loading
 * job reads and records that total for each of the three DNA level keys.
 */
#include "minigames/DNAData.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DataFolders.h"
#include "LayoutParts.h"
#include "ResourceData.h"
#include "SoundData.h"
#include "TextureData.h"
#include "TitlePicture.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/BaseRasterizerFace.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/SelectionMask.h"
#include "kq/base_game_pc/FreeTypeFontRasterizer.h"
#include "kq/render_system/FontStyle.h"
#include "kq/render_system/TrueTypeFont.h"

namespace kq::data_generator {

namespace {

using base_game::Animation;
using base_game::HierarchyAnimationTrack;
using Matrix = HierarchyAnimationTrack::Matrix;

// The board's slots stand 44 px apart, the first centre at (320, 110).
constexpr int32_t slot = 44;
// A cell disc is 6 px narrower than a slot, which leaves 3 px on each side when centred in the
// slot.
constexpr int32_t dna_cell = 38;
// The effects' tracks are offset by the level this far to the right.
constexpr float effect_offset = 190.0f;

// The name becomes a layer name both in "dna_cells" and, with "item_" in front, in "dna_items".
// The letter is drawn on the disc.
struct CellColour
{
    const char* name;
    const wchar_t* letter;
    Rgb rgb;
};

// The four cell kinds, named so that no name holds another.
const CellColour cell_colours[] = {
    {"adenine", L"A", {206, 64, 56}},
    {"cytosine", L"C", {60, 150, 70}},
    {"guanine", L"G", {58, 96, 200}},
    {"thymine", L"T", {222, 180, 40}},
};

// A layout of the level's own pictures, layers with optional masks and hidden flags.
class Layout
{
public:
    // The layout holds only a reference to the data set, so it must not outlive it.
    Layout(DataSet& data, std::string name, int32_t width, int32_t height)
        : m_data(data)
        , m_name(std::move(name))
    {
        m_layout.m_original_width = width;
        m_layout.m_original_height = height;
    }

    void add(const std::string& layer, int32_t x, int32_t y, int32_t width, int32_t height, const std::string& png,
             bool hidden = false, base_game::SelectionMask* mask = nullptr)
    {
        // The texture name joins the layout and layer names. For example, "dna_cells" and
        // "adenine" give "dna_cells_adenine.png". Spaces become underscores.
        std::string texture = m_name + "_" + layer + ".png";
        std::replace(texture.begin(), texture.end(), ' ', '_');
        m_data.add_archive_entry(main_archive, texture_folder + texture, png);
        base_game::LevelDescItem item;
        item.m_name = layer;
        item.m_bounds = {{x, y}, {x + width, y + height}};
        item.m_texture_bounds = {{0, 0}, {width, height}};
        item.m_opacity = 255.0f;
        item.m_hidden = hidden;
        item.m_texture_resource = resource_manager::ResourceID("rt_texture", texture, 0);
        std::string mask_name;
        // A mask is saved beside its texture under a ".mask" name. The byte count in
        // add_dna_levels adds up exactly those files.
        if (mask) {
            mask_name = m_name + "_" + layer + ".mask";
            std::ostringstream out;
            mask->save(out);
            m_data.add_archive_entry(main_archive, texture_folder + mask_name, out.str());
        }
        item.m_mask_resource = resource_manager::ResourceID("rt_selection_mask", mask_name, 0);
        m_layout.m_items.push_back(item);
    }

    // Only the layers added before this call are written, so save comes last.
    void save()
    {
        std::ostringstream out;
        m_layout.save(out);
        m_data.add_archive_entry(main_archive, layout_folder + m_name, out.str());
    }

private:
    DataSet& m_data;
    std::string m_name;
    base_game::LevelDesc m_layout;
};

uint8_t mix(uint8_t a, uint8_t b, int32_t amount)
{
    // A rounded blend where an amount of 0 gives a and 255 gives b. For example, mix(100, 255,
    // 120) = (13500 + 30600 + 127) / 255, which is 173.
    return uint8_t((a * (255 - amount) + b * amount + 127) / 255);
}

// A disc of the colour with a lighter top-left and its letter, white in the
// middle, or dark in the upper half (a cell, so that the size the chain
// preview writes over a cell's copy stays readable).
std::string disc_png(int32_t size, const Rgb& rgb, const wchar_t* letter, int32_t letter_size, bool letter_above)
{
    // With letter_above the letter is set in the top half only. For a 38 px cell the band is 19
    // rows.
    const int32_t band = letter_above ? size / 2 : size;
    const std::vector<uint8_t> ink = text_coverage(size, band, letter, letter_size);
    const float r = float(size) / 2.0f - 0.5f;
    return png_file(size, size, 4, [&](int32_t x, int32_t y, uint8_t* p) {
        const float dx = float(x) + 0.5f - float(size) / 2.0f;
        const float dy = float(y) + 0.5f - float(size) / 2.0f;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The brightness falls off with distance from a point half a radius up and left of the
        // centre. It reaches zero at 1.5 radii from that point and lifts the colour by up to
        // 120/255 toward white.
        const float light = std::clamp(1.0f - std::sqrt((dx + r / 2) * (dx + r / 2) + (dy + r / 2) * (dy + r / 2)) / (1.5f * r),
                                       0.0f, 1.0f);
        // The letter is drawn 2 rows lower, so it does not touch the disc's top edge.
        const int32_t letter_y = letter_above ? y - 2 : y;
        const int32_t covered = letter_y >= 0 && letter_y < band ? ink[size_t(letter_y * size + x)] : 0;
        for (int c = 0; c < 3; ++c) {
            const uint8_t base = mix(rgb[size_t(c)], 255, int32_t(light * 120.0f));
            // The outer 2 px of the disc take half the colour, which forms a dark rim.
            const uint8_t ground = d > r - 2.0f ? uint8_t(rgb[size_t(c)] / 2) : base;
            // The coverage is used as the blend amount. Cells get a quarter-brightness letter and
            // items get a white letter.
            p[c] = mix(ground, letter_above ? uint8_t(rgb[size_t(c)] / 4) : 255, covered);
        }
        // Alpha is full out to r and fades to 0 over the next pixel, which gives a smooth edge.
        p[3] = d <= r ? 255 : (d <= r + 1.0f ? uint8_t(255.0f * (r + 1.0f - d)) : 0);
    });
}

base_game::SelectionMask disc_mask(int32_t size)
{
    base_game::SelectionMask mask(size, size, false);
    // The mask uses a radius of size/2, half a pixel more than the drawn disc's r.
    const float r = float(size) / 2.0f;
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - r;
            const float dy = float(y) + 0.5f - r;
            mask.set(x, y, dx * dx + dy * dy <= r * r);
        }
    }
    return mask;
}

// Inside a flat-topped hexagon filling the width of a square of that size.
bool in_hexagon(float x, float y, float size)
{
    const float half = size / 2.0f;
    const float dx = std::fabs(x - half);
    const float dy = std::fabs(y - half);
    // The hexagon is 0.9 × half high on each side. Its width narrows from half at the middle row
    // to half/2 at the top and bottom. For 44 px that means up to 22 px out at dy 0 and 11 px out
    // at dy 19.8.
    const float h = half * 0.9f;
    return dy <= h && dx <= half - (dy / h) * (half / 2.0f);
}

// A slot: a dark hexagon with a lighter rim, the board showing through its edge.
std::string hexagon_png(int32_t size)
{
    return png_file(size, size, 4, [size](int32_t x, int32_t y, uint8_t* p) {
        const float fx = float(x) + 0.5f;
        const float fy = float(y) + 0.5f;
        // Joining two hexagons of size minus 2, the second shifted by 1 px, fills a shape about
        // size minus 1 wide.
        const bool inside = in_hexagon(fx, fy, float(size) - 2.0f) || in_hexagon(fx - 1.0f, fy - 1.0f, float(size) - 2.0f);
        // The core is 6 px smaller and shifted by 3, which leaves a rim about 3 px wide.
        const bool core = in_hexagon(fx - 3.0f, fy - 3.0f, float(size) - 6.0f);
        p[0] = core ? 36 : 150;
        p[1] = core ? 46 : 160;
        p[2] = core ? 58 : 172;
        // The core is slightly translucent at 235, and the rim is opaque.
        p[3] = inside ? (core ? 235 : 255) : 0;
    });
}

base_game::SelectionMask hexagon_mask(int32_t size)
{
    base_game::SelectionMask mask(size, size, false);
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            // The mask uses the full-size hexagon, so a click counts on the whole slot shape.
            mask.set(x, y, in_hexagon(float(x) + 0.5f, float(y) + 0.5f, float(size)));
        }
    }
    return mask;
}

// A straight bar from (x0, y0) to (x1, y1) within a width x height picture.
std::string line_png(int32_t width, int32_t height, float x0, float y0, float x1, float y1)
{
    return png_file(width, height, 4, [=](int32_t x, int32_t y, uint8_t* p) {
        const float px = float(x) + 0.5f;
        const float py = float(y) + 0.5f;
        const float vx = x1 - x0;
        const float vy = y1 - y0;
        // The pixel is projected onto the segment and clamped to its ends, so the distance is
        // measured to the nearest point of the bar.
        const float t = std::clamp(((px - x0) * vx + (py - y0) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
        const float dx = px - (x0 + t * vx);
        const float dy = py - (y0 + t * vy);
        const float d = std::sqrt(dx * dx + dy * dy);
        p[0] = 255;
        p[1] = 250;
        p[2] = 200;
        // The alpha is 190 within 1.5 px of the bar and falls to 0 at 2.5 px.
        p[3] = d <= 1.5f ? 190 : (d <= 2.5f ? uint8_t(190.0f * (2.5f - d)) : 0);
    });
}

std::string ring_png(int32_t size, const Rgb& rgb, float thickness)
{
    return png_file(size, size, 4, [=](int32_t x, int32_t y, uint8_t* p) {
        const float r = float(size) / 2.0f;
        const float dx = float(x) + 0.5f - r;
        const float dy = float(y) + 0.5f - r;
        const float d = std::sqrt(dx * dx + dy * dy);
        p[0] = rgb[0];
        p[1] = rgb[1];
        p[2] = rgb[2];
        // A hard-edged band between r − 1 − thickness and r − 1. For 44 px and a thickness of 3
        // that is from 18 to 21 px out.
        p[3] = (d <= r - 1.0f && d >= r - 1.0f - thickness) ? 255 : 0;
    });
}

// A soft star of four rays.
std::string sparkle_png(int32_t size, const Rgb& rgb)
{
    return png_file(size, size, 4, [=](int32_t x, int32_t y, uint8_t* p) {
        const float r = float(size) / 2.0f;
        const float dx = std::fabs(float(x) + 0.5f - r) / r;
        const float dy = std::fabs(float(y) + 0.5f - r) / r;
        // The round glow ends at half the radius.
        const float glow = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) * 2.0f);
        // Each ray is full length along one axis and squeezed eight times across it, which makes
        // thin horizontal and vertical streaks.
        const float ray = std::max(std::max(0.0f, 1.0f - dx) * std::max(0.0f, 1.0f - dy * 8.0f),
                                   std::max(0.0f, 1.0f - dy) * std::max(0.0f, 1.0f - dx * 8.0f));
        p[0] = rgb[0];
        p[1] = rgb[1];
        p[2] = rgb[2];
        p[3] = uint8_t(255.0f * std::min(1.0f, glow + ray));
    });
}

std::shared_ptr<HierarchyAnimationTrack> track_named(const std::string& name)
{
    auto track = std::make_shared<HierarchyAnimationTrack>();
    track->m_name = name;
    return track;
}

Matrix scaled(float sx, float sy, float x = 0.0f, float y = 0.0f)
{
    // The matrix starts from Matrix(1.0f), sets the two scale entries and puts the translation in
    // e41 and e42.
    Matrix matrix(1.0f);
    matrix.e11 = sx;
    matrix.e22 = sy;
    matrix.e41 = x;
    matrix.e42 = y;
    return matrix;
}

void save_animation(DataSet& data, const std::string& name, Animation& animation)
{
    animation.set_id(resource_manager::ResourceID(base_game::rt_layered_animation_id(), name, 0));
    std::ostringstream out(std::ios::binary);
    animation.save(out);
    // The file goes under "data/animations/" and not into the archive, which is why the byte count
    // reads it with file_size.
    data.add_file("data/animations/" + name, out.str());
}

// Colour keys every 1/25 s between two opacities, as colours hold from key to key.
void fade(HierarchyAnimationTrack& track, float from_time, float from_alpha, float to_time, float to_alpha)
{
    // There is one step per 1/25 s and at least one. For example, 0.4 s gives 10 steps, and 0.25 s
    // gives lround(6.25), which is 6.
    const int steps = std::max(1, int(std::lround((to_time - from_time) * 25.0f)));
    // The loop includes both ends, so keys fall at both times and steps + 1 keys are added.
    for (int step = 0; step <= steps; ++step) {
        const float part = float(step) / float(steps);
        track.add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, from_alpha + (to_alpha - from_alpha) * part),
                              from_time + (to_time - from_time) * part);
    }
}

void add_board(DataSet& data)
{
    Layout back(data, "dna_background", 1024, 768);
    // The board's frame around the slots (298, 88)-(738, 550).
    back.add("board", 280, 70, 476, 498, png_file(476, 498, 4, [](int32_t x, int32_t y, uint8_t* p) {
                 // The outer 6 px form an opaque wooden edge. The inside is 220 alpha with a faint
                 // diagonal grain from (x + y) % 7.
                 const bool edge = x < 6 || y < 6 || x >= 470 || y >= 492;
                 p[0] = edge ? 120 : uint8_t(70 + (x + y) % 7);
                 p[1] = edge ? 86 : uint8_t(84 + (x + y) % 7);
                 p[2] = edge ? 50 : 96;
                 p[3] = edge ? 255 : 220;
             }));
    back.add("title", 280, 580, 476, 44,
             title_png(476, 44, {64, 44, 28, 255}, {246, 226, 170}, L"DNA lab: make the chains the list asks for", 19));
    back.add("sample", 776, 80, 230, 120,
             title_png(230, 120, {52, 70, 84, 255}, {220, 232, 240}, L"Sample slide", 22));
    const std::pair<const char*, const wchar_t*> stages[] = {
        {"stage1", L"Stage 1: a strand"},
        {"stage2", L"Stage 2: a match"},
        {"stage3_1", L"Found: sample 1"},
        {"stage3_2", L"Found: sample 2"},
        {"stage3_3", L"Found: sample 3"},
    };
    // The three "Found" layers share y 440. All five stage layers start hidden.
    const int32_t stage_y[] = {220, 330, 440, 440, 440};
    // The count of 5 matches both arrays above.
    for (size_t i = 0; i < 5; ++i) {
        back.add(stages[i].first, 776, stage_y[i], 230, 96,
                 title_png(230, 96, {196, 222, 170, 255}, {30, 60, 24}, stages[i].second, 18), true);
    }
    back.save();

    Layout empty(data, "dna_empty_cell", slot, slot);
    base_game::SelectionMask hexagon = hexagon_mask(slot);
    empty.add("empty_cell", 0, 0, slot, slot, hexagon_png(slot), false, &hexagon);
    empty.save();

    Layout cells(data, "dna_cells", dna_cell, dna_cell);
    // One disc mask serves all four cell layers, but each layer saves its own copy under its own
    // ".mask" name.
    base_game::SelectionMask disc = disc_mask(dna_cell);
    for (const CellColour& colour : cell_colours) {
        cells.add(colour.name, 0, 0, dna_cell, dna_cell, disc_png(dna_cell, colour.rgb, colour.letter, 14, true), false,
                  &disc);
    }
    cells.save();

    Layout items(data, "dna_items", 28, 28);
    for (const CellColour& colour : cell_colours) {
        // Items draw a white letter centred on the whole disc and get no mask.
        items.add(std::string("item_") + colour.name, 0, 0, 28, 28, disc_png(28, colour.rgb, colour.letter, 15, false));
    }
    items.save();

    Layout item_back(data, "dna_item_back", 190, 40);
    // Rows stand 40 apart: the panel leaves a gap below.
    item_back.add("panel", 0, 0, 190, 36, png_file(190, 36, 4, [](int32_t x, int32_t y, uint8_t* p) {
                      const bool edge = x < 2 || y < 2 || x >= 188 || y >= 34;
                      p[0] = edge ? 120 : 236;
                      p[1] = edge ? 96 : 224;
                      p[2] = edge ? 60 : 190;
                      p[3] = 255;
                  }));
    item_back.add("times", 31, 8, 14, 20, title_png(14, 20, {236, 224, 190, 255}, {90, 70, 40}, L"x", 14));
    item_back.add("long", 100, 8, 80, 20, title_png(80, 20, {236, 224, 190, 255}, {90, 70, 40}, L"in a chain", 14));
    item_back.save();

    // The links of a chain cell to its six neighbours, from the centre (44, 44).
    Layout links(data, "dna_help_links", 2 * slot, 2 * slot);
    // Flat-topped hexagons touch neighbours above, below and on four diagonals, never directly
    // left or right. Each bar starts at the centre (44, 44). For "u", the bar from (4, 1) to (4,
    // 45), placed at x 40, runs down the layout's x 44 from y 1 to y 45.
    links.add("u", 40, 0, 8, 46, line_png(8, 46, 4.0f, 1.0f, 4.0f, 45.0f), true);
    links.add("d", 40, 42, 8, 46, line_png(8, 46, 4.0f, 1.0f, 4.0f, 45.0f), true);
    // In layout space this bar runs from (1, 23) to (45, 45), that is, from the upper-left
    // neighbour to the centre.
    links.add("lu", 0, 22, 46, 24, line_png(46, 24, 1.0f, 1.0f, 45.0f, 23.0f), true);
    links.add("ru", 42, 22, 46, 24, line_png(46, 24, 1.0f, 23.0f, 45.0f, 1.0f), true);
    links.add("ld", 0, 42, 46, 24, line_png(46, 24, 1.0f, 23.0f, 45.0f, 1.0f), true);
    links.add("rd", 42, 42, 46, 24, line_png(46, 24, 1.0f, 1.0f, 45.0f, 23.0f), true);
    links.save();

    Layout marker(data, "dna_help_cell", slot, slot);
    marker.add("target", 0, 0, slot, slot, ring_png(slot, {255, 250, 200}, 3.0f));
    marker.save();
}

// The effects' layers; each has the track of its name in the animation of
// the layout's name. Positions are on the screen less the level's offset.
void add_dna_effects(DataSet& data)
{
    struct Spot
    {
        const char* layer;
        float x;
        float y;
        int32_t size;
    };
    // Each effect gets its own full-screen layout, with one layer and one same-named track for
    // each spot.
    const auto effect = [&data](const std::string& name, const std::vector<Spot>& spots, bool ripple, float length) {
        Layout layout(data, name, 1024, 768);
        Animation animation;
        for (const Spot& spot : spots) {
            // The layers are placed at the origin, and the tracks' transformations move them into
            // position.
            layout.add(spot.layer, 0, 0, spot.size, spot.size,
                       ripple ? ring_png(spot.size, {255, 246, 200}, 3.0f) : sparkle_png(spot.size, {255, 248, 210}));
            auto track = track_named(spot.layer);
            const float x = spot.x - effect_offset;
            // Hidden at rest, so a posed effect shows nothing.
            track->m_visibility.add_key(false, 0.0f);
            // The layer appears 0.01 s in and hides again at the end of the effect.
            track->m_visibility.add_key(true, 0.01f);
            track->m_visibility.add_key(false, length);
            const float half = float(spot.size) / 2.0f;
            // The start position offsets the layer by 0.6 × half, so the centre stays fixed while
            // it grows. For the ripple, x = 498 − 190 = 308, and 308 + 19.2 + 0.4 × 32 = 340 = 308
            // + 32.
            track->m_transformation.add_key(scaled(0.4f, 0.4f, x + half * 0.6f, spot.y + half * 0.6f), 0.0f);
            track->m_transformation.add_key(scaled(1.0f, 1.0f, x, spot.y), length);
            fade(*track, 0.0f, 1.0f, length, 0.0f);
            animation.m_tracks.push_back(track);
        }
        // The end marker sits at the effect's length, where the visibility key hides the layer.
        animation.add_marker(length, "default_end");
        layout.save();
        save_animation(data, name, animation);
    };
    effect("dna_effect_1", {{"ripple", 498.0f, 288.0f, 64}}, true, 0.4f);
    effect("dna_effect_2",
           {{"burst_1", 360.0f, 150.0f, 48}, {"burst_2", 600.0f, 220.0f, 48}, {"burst_3", 470.0f, 420.0f, 48}}, false,
           0.6f);
    effect("dna_effect_3", {{"sparkle", 850.0f, 110.0f, 40}}, false, 1.0f);
    effect("dna_effect_4", {{"glint", 960.0f, 170.0f, 32}}, false, 1.2f);
}

void add_animations(DataSet& data)
{
    // A cell grows in, lifts when hovered, and shrinks half-transparent on a path.
    Animation cell_animation;
    auto control = track_named("control");
    control->m_transformation.add_key(scaled(0.2f, 0.2f), 0.0f);
    control->m_transformation.add_key(scaled(1.0f, 1.0f), 0.25f);
    control->m_transformation.add_key(scaled(1.15f, 1.15f), 0.4f);
    control->m_transformation.add_key(scaled(0.55f, 0.55f), 0.6f);
    control->m_visibility.add_key(true, 0.0f);
    // No colour keys lie between 0.25 and 0.4, so the alpha holds at 1 while the cell is enlarged.
    fade(*control, 0.0f, 0.0f, 0.25f, 1.0f);
    fade(*control, 0.4f, 1.0f, 0.6f, 0.5f);
    cell_animation.m_tracks.push_back(control);
    // The markers mark the start of each phase of the transformation keys above: appearing,
    // appeared, hovered and path.
    cell_animation.add_marker(0.0f, "start_appear");
    cell_animation.add_marker(0.25f, "did_appear");
    cell_animation.add_marker(0.4f, "did_activated");
    cell_animation.add_marker(0.6f, "pathway");
    save_animation(data, "dna_cell", cell_animation);

    // A finished row folds to nothing and fades.
    Animation row;
    auto panel = track_named("control");
    // The dimensions match the 190 x 40 "dna_item_back" layout that a row uses.
    panel->m_dimensions = {190.0f, 40.0f};
    panel->m_transformation.add_key(scaled(1.0f, 1.0f), 0.0f);
    panel->m_transformation.add_key(scaled(1.0f, 0.0f), 0.5f);
    panel->m_visibility.add_key(true, 0.0f);
    fade(*panel, 0.0f, 1.0f, 0.5f, 0.0f);
    row.m_tracks.push_back(panel);
    save_animation(data, "DNAItem", row);

    Animation pulse;
    auto item = track_named("item");
    item->m_transformation.add_key(scaled(1.0f, 1.0f), 0.0f);
    item->m_transformation.add_key(scaled(1.35f, 1.35f), 0.2f);
    item->m_transformation.add_key(scaled(1.0f, 1.0f), 0.4f);
    item->m_visibility.add_key(true, 0.0f);
    // Colour keys give a track its length.
    item->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), 0.0f);
    item->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), 0.4f);
    pulse.m_tracks.push_back(item);
    save_animation(data, "DNACell", pulse);
}

void add_panels(DataSet& data)
{
    // Over the list's first three rows, which the level leaves empty.
    Layout help(data, "help_dna", 1024, 768);
    const Rgb paper = {244, 236, 212, 255};
    const Rgb ink = {52, 36, 20};
    // The three strips touch, covering x 8 to 208 and y 152 to 290 with no gaps.
    help.add("help_1", 8, 152, 200, 46, title_png(200, 46, paper, ink, L"Click a cell, then click", 14));
    help.add("help_2", 8, 198, 200, 46, title_png(200, 46, paper, ink, L"a free slot it can reach.", 14));
    help.add("help_3", 8, 244, 200, 46, title_png(200, 46, paper, ink, L"Six alike together vanish.", 14));
    help.save();

    LayoutLayers question;
    question.push_back(text_layer(data, "try_or_skip", "frame", L"The board is full. Try this stage again?", 212, 254,
                                  600, 220, {232, 220, 190}, {40, 28, 16}, 24));
    add_text_button(data, question, "try_or_skip", "yes", L"Try again", 302, 404, 180, 48);
    add_text_button(data, question, "try_or_skip", "no", L"Skip level", 542, 404, 180, 48);
    add_layout(data, "try_or_skip", question);
}

void add_dna_sounds(DataSet& data)
{
    const ToneLayout beeps[] = {
        {"beep_0.wav", 22050, 1, 16, 0.08, 520.0},
        {"beep_1.wav", 22050, 1, 16, 0.08, 700.0},
        {"beep_2.ogg", 22050, 1, 16, 0.15, 880.0},
    };
    for (const ToneLayout& tone : beeps) {
        const std::string name = tone.m_name;
        // The name's extension picks the encoder: Ogg Vorbis for ".ogg" and WAVE for anything
        // else.
        const bool ogg = name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0;
        data.add_archive_entry(main_archive, "sounds/" + name, ogg ? encode_ogg_vorbis(tone) : encode_wave(tone));
    }
    bool has_room = true;
    // A throw from entry is taken as the file being absent. "room_0.ogg" is written only then, so
    // one already in the archive is kept.
    try {
        data.entry(main_archive, "sounds/room_0.ogg");
    } catch (const std::exception&) {
        has_room = false;
    }
    if (!has_room) {
        const ToneLayout room = {"room_0.ogg", 22050, 2, 16, 4.0, 196.0, true};
        data.add_archive_entry(main_archive, "sounds/room_0.ogg", encode_ogg_vorbis(room));
    }
}

} // namespace

void add_dna_levels(DataSet& data)
{
    add_board(data);
    add_dna_effects(data);
    add_animations(data);
    add_panels(data);
    add_dna_sounds(data);

    // The three DNA keys load the same: the loading job counts the layouts,
    // their masks and animations, the table, the question and the rows'
    // font. Pictures and sounds count nothing, nor the help pages, which the
    // help loads at the start.
    uint64_t bytes = data.archive_bytes(main_archive, std::string(layout_folder) + "dna_") -
                     data.archive_bytes(main_archive, std::string(layout_folder) + "dna_help_screen") +
                     data.archive_bytes(main_archive, std::string(texture_folder) + "dna_", ".mask") +
                     data.entry_size(main_archive, std::string(layout_folder) + "leather_back") +
                     data.entry_size(main_archive, std::string(layout_folder) + "try_or_skip") +
                     data.entry_size(main_archive, "fonts/" + render_system::true_type_font_file_name(
                                                                  "courier", 18, render_system::fs_bold));
    // The seven animations written above, read from their files by name.
    for (const char* animation :
         {"dna_cell", "DNAItem", "DNACell", "dna_effect_1", "dna_effect_2", "dna_effect_3", "dna_effect_4"}) {
        bytes += data.file_size(std::string("data/animations/") + animation);
    }
    // All three keys get the same total.
    for (const char* key : {"dna_level_1", "dna_level_2", "dna_level_3"}) {
        add_segment_size(data, key, bytes);
    }
}

} // namespace kq::data_generator
