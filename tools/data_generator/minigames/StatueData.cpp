/*
 * Builds the statue mini-game's data in one MiniGameData. The layout "statue_level" shows each of
 * five pieces three times over a gradient, a title, a pedestal and a faint outline: placed on the
 * statue with the pieces it rests on written into its layer name, loose at a side spot, and as a
 * "#" marker that shows the placed look at the loose spot. The piece table is checked first, so a
 * bad or repeated key, a repeated name, an unknown support or a circle of supports throws before
 * any texture is added. Two looping mote layouts with their animations, a help layout, two sounds
 * and the segment "statue_level_0" follow.
 */
#include "minigames/StatueData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "LayoutParts.h"
#include "SoundData.h"
#include "TextureData.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/system_tools/Utf8.h"
#include "minigames/MiniGameData.h"

namespace kq::data_generator {

namespace {

// The layout space of the level and of both mote layouts; the help layout uses 1024 x 768 instead.
constexpr int32_t plane_width = 800;
constexpr int32_t plane_height = 768;

const Rgb marble = {228, 224, 212};
const Rgb weathered = {122, 104, 84};
const Rgb statue_dark_ink = {48, 40, 32};
const Rgb statue_light_ink = {246, 236, 212};

struct Rect
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// A statue part: key names its loose, "place[...]" and "#" layers, name is what other pieces'
// rests_on refer to, and oval picks the ellipse shape over the rounded one for its pictures, masks
// and outline.
struct Piece
{
    const char* key;
    const char* name;
    const wchar_t* title;
    // Where it belongs on the statue, and where it lies loose.
    Rect place;
    int32_t loose_x;
    int32_t loose_y;
    bool oval;
    int32_t title_size;
    // Names of the pieces this one must sit on; each becomes a " -<name>" word in its place
    // layer's name.
    std::vector<const char*> rests_on;
};

// Base first, then body, then head and arms on the body, matching the help's "from the base up".
const std::vector<Piece>& pieces()
{
    static const std::vector<Piece> list = {
        {"p1", "base", L"Base", {330, 570, 240, 80}, 30, 660, false, 18, {}},
        {"p2", "body", L"Body", {385, 350, 130, 220}, 60, 300, false, 18, {"base"}},
        {"p3", "head", L"Head", {405, 255, 90, 95}, 650, 110, true, 18, {"body"}},
        // The arms' titles fit their narrow ovals.
        {"p4", "left_arm", L"Left arm", {305, 360, 80, 170}, 680, 250, true, 12, {"body"}},
        {"p5", "right_arm", L"Right arm", {515, 360, 80, 170}, 650, 460, true, 12, {"body"}},
    };
    return list;
}

// For the body this gives "place[p2] -body -base"; the base, resting on nothing, gives "place[p1]
// -base".
std::string place_layer_name(const Piece& piece)
{
    std::string name = std::string("place[") + piece.key + "] -" + piece.name;
    for (const char* below : piece.rests_on) {
        name += std::string(" -") + below;
    }
    return name;
}

// Keys once each, names once each, every dependency a piece, and no piece
// resting on itself through others.
void check_pieces(const std::vector<Piece>& list)
{
    std::set<std::string> keys;
    std::map<std::string, const Piece*> by_name;
    for (const Piece& piece : list) {
        const std::string key = piece.key;
        // The refused characters are the ones layer names here use as structure: brackets enclose
        // the key, a blank splits words, "-" starts a link, and "#" and "$" open marker and
        // decoration layers.
        if (key.empty() || key.find_first_of("[] -$#") != std::string::npos || !keys.insert(key).second) {
            throw std::runtime_error("statue: bad or repeated piece key " + key);
        }
        if (!by_name.emplace(piece.name, &piece).second) {
            throw std::runtime_error(std::string("statue: repeated piece name ") + piece.name);
        }
    }
    for (const Piece& piece : list) {
        for (const char* below : piece.rests_on) {
            if (by_name.count(below) == 0) {
                throw std::runtime_error(std::string("statue: ") + piece.name + " rests on no piece " + below);
            }
        }
    }
    // Depth-first: a piece met again on its own path closes a cycle.
    std::map<std::string, int> state;
    std::function<void(const Piece&)> visit = [&](const Piece& piece) {
        // A mark is 0 when unseen (the map's default), 1 while the piece is on the current path
        // and 2 once finished, so a support shared by several pieces, such as the body, is walked
        // only once.
        int& mark = state[piece.name];
        if (mark == 2) {
            return;
        }
        if (mark == 1) {
            throw std::runtime_error(std::string("statue: the pieces rest on each other in a circle at ") + piece.name);
        }
        mark = 1;
        for (const char* below : piece.rests_on) {
            visit(*by_name.at(below));
        }
        state[piece.name] = 2;
    };
    // Starting from every piece also covers pieces that nothing rests on.
    for (const Piece& piece : list) {
        visit(piece);
    }
}

std::string gradient_png(int32_t width, int32_t height, const Rgb& top,
                         const Rgb& bottom)
{
    return png_file(width, height, 3, [&](int32_t, int32_t y, uint8_t* p) {
        for (size_t c = 0; c < 3; ++c) {
            // Dividing y by height - 1 puts the top colour on row 0 and exactly the bottom colour
            // on the last row; max(1, ...) keeps a one-row image from dividing by zero.
            p[c] = uint8_t(top[c] + (int32_t(bottom[c]) - int32_t(top[c])) * y / std::max(1, height - 1));
        }
    });
}

// A few motes crossing the scene in a loop.
void add_particles(MiniGameData& level, const std::string& name, int32_t count, float seconds, bool rising)
{
    base_game::LevelDesc layout;
    layout.m_original_width = plane_width;
    layout.m_original_height = plane_height;
    base_game::Animation animation;
    for (int32_t i = 0; i < count; ++i) {
        const std::string mote = "mote_" + std::to_string(i);
        // The motes spread evenly inside a 40-pixel margin: with 8 motes on 800, x = 40 + 90 i, so
        // 40, 130 ... 670.
        const float x = 40.0f + float(i) * float(plane_width - 80) / float(count);
        // A fixed scatter of heights from 120 to 619: mote 1 gets 120 + 173 = 293, mote 3 gets 120
        // + 519 % 500 = 139.
        const float y = 120.0f + float((i * 173) % 500);
        layout.m_items.push_back(MiniGameData::layer(mote, "statue_mote.png", int32_t(x), int32_t(y), 8, 8));
        // Staggers the motes so they do not move in step: with 8 motes over 6 s, mote 7 has offset
        // 5.25 and starts 210 higher, at y 490.
        const float offset = seconds * float(i) / float(count);
        std::vector<TrackKey> keys;
        if (rising) {
            // Rising motes climb from near the bottom towards the top while swaying 6 pixels each
            // way; the fourth value is 0 at both ends, so each loop starts and ends alike.
            keys = {{0.0f, x, 700.0f - offset * 40.0f, 0.0f},
                    {seconds * 0.3f, x + 6.0f, 520.0f - offset * 40.0f, 0.8f},
                    {seconds, x - 6.0f, 140.0f - offset * 40.0f, 0.0f}};
        } else {
            // Drifting motes cross 120 pixels left to right at their fixed height, lifting 10
            // pixels midway.
            keys = {{0.0f, x - 60.0f, y, 0.0f}, {seconds * 0.5f, x, y - 10.0f, 0.7f}, {seconds, x + 60.0f, y, 0.0f}};
        }
        animation.m_tracks.push_back(posed_track(mote, 8, 8, keys));
    }
    level.layout(name, layout);
    level.animation(name, animation);
}

void add_help(MiniGameData& level)
{
    base_game::LevelDesc help;
    help.m_original_width = 1024;
    help.m_original_height = 768;
    const wchar_t* const lines[] = {L"Drag each piece", L"onto the statue,", L"from the base up."};
    // The three 24-high lines stand at 420, 446 and 472, the 26-pixel step leaving a 2-pixel gap.
    int32_t y = 420;
    int32_t n = 0;
    for (const wchar_t* line : lines) {
        const std::string name = "help_statue_" + std::to_string(n++);
        level.picture(name, 200, 24, {0, 0, 0, 0}, statue_dark_ink, line, 16);
        help.m_items.push_back(MiniGameData::layer(name, name + ".png", 10, y, 200, 24));
        y += 26;
    }
    level.help_layout("help_statue", help);
}

} // namespace

void add_statue_level(DataSet& data)
{
    // Validated before the first texture, so a broken table adds nothing to the data set.
    check_pieces(pieces());
    MiniGameData level(data);
    base_game::LevelDesc layout;
    layout.m_original_width = plane_width;
    layout.m_original_height = plane_height;

    level.texture("statue_background.png", gradient_png(plane_width, plane_height, {58, 62, 78}, {104, 92, 82}));
    layout.m_items.push_back(MiniGameData::layer("background", "statue_background.png", 0, 0, plane_width, plane_height));
    level.picture("statue_title", 560, 48, {0, 0, 0, 0}, statue_light_ink, L"Put the statue together", 30);
    layout.m_items.push_back(MiniGameData::layer("title", "statue_title.png", 120, 14, 560, 48));
    const std::string pedestal = level.picture("statue_pedestal", 300, 110, {92, 84, 78}, statue_light_ink, L"Pedestal", 24,
                                               MiniGameData::rounded);
    layout.m_items.push_back(MiniGameData::layer("pedestal", "statue_pedestal.png", 300, 650, 300, 110, pedestal));

    // The statue's outline: where the pieces go, faintly.
    const Rect outline = {300, 250, 300, 400};
    // Each outline pixel is moved into every piece's own frame and counts as inside when it falls
    // in that piece's rectangle and shape: outline pixel (105, 5) is (405, 255) on the level, the
    // head's corner (0, 0).
    level.texture("statue_outline.png", png_file(outline.width, outline.height, 4, [&](int32_t x, int32_t y, uint8_t* p) {
                      bool inside = false;
                      for (const Piece& piece : pieces()) {
                          const int32_t px = x + outline.x - piece.place.x;
                          const int32_t py = y + outline.y - piece.place.y;
                          if (px >= 0 && py >= 0 && px < piece.place.width && py < piece.place.height) {
                              inside = inside || (piece.oval ? MiniGameData::ellipse(px, py, piece.place.width, piece.place.height)
                                                             : MiniGameData::rounded(px, py, piece.place.width, piece.place.height));
                          }
                      }
                      p[0] = 150;
                      p[1] = 150;
                      p[2] = 164;
                      // Inside pixels are drawn at alpha 110 for a faint silhouette; the rest
                      // stays clear.
                      p[3] = inside ? 110 : 0;
                  }));
    layout.m_items.push_back(
        MiniGameData::layer("statue_outline", "statue_outline.png", outline.x, outline.y, outline.width, outline.height));

    // The placed pieces, pale marble with dark titles, stand where they belong, each with its
    // shape's mask.
    for (const Piece& piece : pieces()) {
        const MiniGameData::Shape shape = piece.oval ? MiniGameData::Shape(MiniGameData::ellipse)
                                                     : MiniGameData::Shape(MiniGameData::rounded);
        const Rect& r = piece.place;
        const std::string placed = std::string("statue_placed_") + piece.key;
        const std::string mask = level.picture(placed, r.width, r.height, marble, statue_dark_ink, piece.title,
                                               piece.title_size, shape);
        layout.m_items.push_back(MiniGameData::layer(place_layer_name(piece), placed + ".png", r.x, r.y, r.width,
                                                     r.height, mask));
    }
    // The loose pieces, dark with light titles, are named by their key alone and lie at their
    // loose spots.
    for (const Piece& piece : pieces()) {
        const MiniGameData::Shape shape = piece.oval ? MiniGameData::Shape(MiniGameData::ellipse)
                                                     : MiniGameData::Shape(MiniGameData::rounded);
        const Rect& r = piece.place;
        const std::string loose = std::string("statue_loose_") + piece.key;
        const std::string mask = level.picture(loose, r.width, r.height, weathered, statue_light_ink, piece.title, piece.title_size, shape);
        layout.m_items.push_back(
            MiniGameData::layer(piece.key, loose + ".png", piece.loose_x, piece.loose_y, r.width, r.height, mask));
    }
    // The markers reuse the placed picture and its mask name but stand at the loose spot, after
    // the placed and loose layers.
    for (const Piece& piece : pieces()) {
        const Rect& r = piece.place;
        const std::string placed = std::string("statue_placed_") + piece.key;
        layout.m_items.push_back(MiniGameData::layer(std::string("#") + piece.key, placed + ".png", piece.loose_x,
                                                     piece.loose_y, r.width, r.height, placed + ".mask"));
    }

    level.texture("statue_lights.png", png_file(plane_width, 220, 4, [](int32_t, int32_t y, uint8_t* p) {
                      p[0] = 255;
                      p[1] = 236;
                      p[2] = 170;
                      // The glow fades downward from alpha 70 on the top row to 1 on row 219 (219
                      // * 70 / 220 = 69).
                      p[3] = uint8_t(70 - y * 70 / 220);
                  }));
    layout.m_items.push_back(MiniGameData::layer("$lights", "statue_lights.png", 0, 0, plane_width, 220));
    level.picture("statue_ivy", 40, 300, {70, 110, 60}, statue_light_ink, L"ivy", 14);
    // A 40-wide strip set flush against the right edge, at x 760.
    layout.m_items.push_back(MiniGameData::layer("$ivy", "statue_ivy.png", plane_width - 40, 300, 40, 300));
    level.layout("statue_level", layout);

    level.texture("statue_mote.png", png_file(8, 8, 4, [](int32_t x, int32_t y, uint8_t* p) {
                      p[0] = 255;
                      p[1] = 244;
                      p[2] = 200;
                      // A round mote: only pixels inside the 8 x 8 ellipse are opaque.
                      p[3] = MiniGameData::ellipse(x, y, 8, 8) ? 220 : 0;
                  }));
    // Eight motes rise over 6 seconds and five drift over 4 seconds, each set in its own layout
    // and animation.
    add_particles(level, "statue_particles_0", 8, 6.0f, true);
    add_particles(level, "statue_particles_1", 5, 4.0f, false);
    add_help(level);

    level.sound({"paintings_0.ogg", 22050, 2, 16, 4.0, 196.0, true});
    level.sound({"statue_piece_4.wav", 22050, 1, 16, 0.2, 392.0});
    level.segment("statue_level_0", MiniGameData::items_list_rows({18}));
}

} // namespace kq::data_generator
