/*
 * Builds the main menu's data: its layout with background, title, sea, compass rose, flares, ship,
 * buttons and player plate; the animations that turn the rose, make the flares glint and sail
 * ships across; and the two start-game questions. The pictures are drawn pixel by pixel into PNG
 * textures, and each animation's tracks use the layout's layer names, with "$1" and "$2" tracks
 * for extra copies. menus_job_bytes sums the stored sizes of what the menus load, including the
 * help and intro screens, so it reads entries the add_ functions have already written.
 */
#include "menus/MenuScreensData.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LayoutParts.h"
#include "ResourceData.h"
#include "TextureData.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/render_system/FontStyle.h"
#include "kq/render_system/TrueTypeFont.h"
#include "menus/HelpScreenData.h"
#include "menus/IntroScreenData.h"

namespace kq::data_generator {

namespace {

using base_game::Animation;

constexpr float pi = 3.14159265f;
const Rgb parchment = {236, 222, 190};
const Rgb menu_screens_ink = {48, 32, 16};
const Rgb clear_ink = {48, 32, 16, 0};
const Rgb gold = {240, 206, 120};
const Rgb clear_gold = {240, 206, 120, 0};

// Where the decorations stand and how big they are.
struct Place
{
    // m_x and m_y are the picture's top-left corner and m_size both its width and height, used by
    // the layer and by its animation.
    const char* m_name;
    int32_t m_x;
    int32_t m_y;
    int32_t m_size;
};

const Place rose = {"roza_vetrov", 60, 40, 180};
// Three 48-pixel flares; only "flare2" gets copies in its animation.
const Place flares[] = {{"flare1", 300, 170, 48}, {"flare2", 600, 120, 48}, {"flare3", 880, 560, 48}};
constexpr int32_t ship_width = 120;
constexpr int32_t ship_height = 80;
constexpr int32_t ship_y = 600;

// Every picture here has four channels, with alpha.
std::string png_of(int32_t width, int32_t height, const PixelFunction& pixel)
{
    return png_file(width, height, 4, pixel);
}

// An eight-pointed star in gold and white, transparent around it.
std::string rose_png(int32_t size)
{
    return png_of(size, size, [size](int32_t x, int32_t y, uint8_t* p) {
        const float c = float(size) / 2.0f;
        const float dx = float(x) + 0.5f - c;
        const float dy = float(y) + 0.5f - c;
        // r is the distance from the centre in half-sizes and a the angle.
        const float r = std::sqrt(dx * dx + dy * dy) / c;
        const float a = std::atan2(dy, dx);
        // Long points on the axes, short ones between them.
        const float reach = 0.25f + 0.75f * std::pow(std::fabs(std::cos(2.0f * a)), 8.0f) +
                            0.35f * std::pow(std::fabs(std::sin(2.0f * a)), 8.0f);
        // cos(2a)^8 peaks on the axes, where reach is 1.0, the picture's edge, and sin(2a)^8 on
        // the diagonals, where reach is 0.25 + 0.35 = 0.6; halfway between, at a = π/8, it drops
        // to about 0.32.
        const bool inside = r < reach;
        // A faint ring at radius 0.57 to 0.63 shows with alpha 160 wherever no point covers it.
        const bool ring = std::fabs(r - 0.6f) < 0.03f;
        p[0] = inside ? 250 : 220;
        // Inside a point r < reach ≤ 1, so green stays within 200 to 250 and blue within 110 to
        // 250: white-gold at the centre, gold at the tips.
        p[1] = inside ? uint8_t(200 + 50 * (1.0f - r)) : 210;
        p[2] = inside ? uint8_t(110 + 140 * (1.0f - r)) : 170;
        p[3] = inside ? 255 : ring ? 160 : 0;
    });
}

// A soft white-gold glint.
std::string flare_png(int32_t size)
{
    return png_of(size, size, [size](int32_t x, int32_t y, uint8_t* p) {
        const float c = float(size) / 2.0f;
        // Absolute distances from the centre in half-sizes, so the glint is symmetric about both
        // axes.
        const float dx = std::fabs(float(x) + 0.5f - c) / c;
        const float dy = std::fabs(float(y) + 0.5f - c) / c;
        const float glow = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
        // The cross is lit within a twelfth of a half-size of either axis, 2 pixels for a 48
        // picture, and fades toward the edge; the sum is clamped to 1, so the centre is fully
        // opaque.
        const float cross = std::max(0.0f, 1.0f - std::min(dx, dy) * 12.0f) * (1.0f - std::max(dx, dy));
        const float value = std::min(1.0f, glow * glow + cross);
        p[0] = 255;
        p[1] = 244;
        p[2] = 200;
        p[3] = uint8_t(255.0f * value);
    });
}

// A hull and a sail, dark on the sea.
std::string ship_png()
{
    return png_of(ship_width, ship_height, [](int32_t x, int32_t y, uint8_t* p) {
        // The hull is rows 56 to 71, narrowing one pixel a side per row: 10 to 109 on its top row,
        // 25 to 94 on its bottom row.
        const bool hull = y >= 56 && y < 72 && x >= 10 + (y - 56) && x < ship_width - 10 - (y - 56);
        const bool mast = x >= 58 && x < 62 && y >= 6 && y < 56;
        // The sail widens one pixel per row right of the mast and the jib three pixels per four
        // rows left of it; both end at row 53, above the hull.
        const bool sail = y >= 10 && y < 54 && x >= 64 && x < 64 + (y - 10);
        const bool jib = y >= 18 && y < 54 && x < 56 && x >= 56 - (y - 18) * 3 / 4;
        // The mast falls through to the dark (50, 40, 30) but stays opaque; outside the four
        // shapes alpha is 0.
        p[0] = hull ? 70 : sail || jib ? 240 : 50;
        p[1] = hull ? 44 : sail || jib ? 232 : 40;
        p[2] = hull ? 24 : sail || jib ? 214 : 30;
        p[3] = hull || mast || sail || jib ? 255 : 0;
    });
}

LayoutLayer picture(DataSet& data, const std::string& name, const std::string& png, int32_t x, int32_t y,
                    int32_t width, int32_t height)
{
    // The texture name is "main_menu_" + layer name + ".png", so each layer name gives its own
    // texture.
    const std::string texture = "main_menu_" + name + ".png";
    add_layout_texture(data, texture, png);
    return {name, texture, x, y, width, height};
}

void add_main_menu_layout(DataSet& data)
{
    LayoutLayers layers;
    // A small gradient, stretched over the screen.
    add_layout_texture(data, "main_menu_background.png", png_file(64, 48, 3, [](int32_t, int32_t y, uint8_t* p) {
                           p[0] = uint8_t(16 + y / 2);
                           p[1] = uint8_t(40 + y);
                           p[2] = uint8_t(90 + y);
                       }));
    layers.push_back({"background", "main_menu_background.png", 0, 0, 1024, 768, 64, 48});
    layers.push_back(
        text_layer(data, "main_menu", "title", L"Quorin Vault", 262, 40, 500, 100, clear_gold, gold, 60));
    // A band with alpha 200 from y 590 to 700; the ships, at y 600 to 680 and 624 to 704, sail
    // across it.
    layers.push_back(plain_layer(data, "main_menu", "sea", 0, 590, 1024, 110, {20, 60, 110, 200}));
    layers.push_back(picture(data, rose.m_name, rose_png(rose.m_size), rose.m_x, rose.m_y, rose.m_size, rose.m_size));
    for (const Place& flare : flares) {
        layers.push_back(picture(data, flare.m_name, flare_png(flare.m_size), flare.m_x, flare.m_y, flare.m_size,
                                 flare.m_size));
    }
    layers.push_back(picture(data, "ship", ship_png(), 900, ship_y, ship_width, ship_height));

    // Five 220 x 52 buttons in a column 66 apart (14-pixel gaps), from y 200 to 516.
    add_text_button(data, layers, "main_menu", "start_game", L"Start game", 762, 200, 220, 52);
    add_text_button(data, layers, "main_menu", "options", L"Options", 762, 266, 220, 52);
    add_text_button(data, layers, "main_menu", "help", L"Help", 762, 332, 220, 52);
    add_text_button(data, layers, "main_menu", "bonus", L"Free play", 762, 398, 220, 52);
    // Centred by height on the "bonus" button: 404 + 20 = 398 + 26.
    layers.push_back(picture(data, "bonus_star", flare_png(40), 724, 404, 40, 40));
    add_text_button(data, layers, "main_menu", "quit_game", L"Quit", 762, 464, 220, 52);

    // The label draws the player's name over the plate, dark so the name's light ink reads on it.
    layers.push_back(plain_layer(data, "main_menu", "name_plate", 180, 660, 200, 52, {48, 32, 16, 230}));
    layers.push_back(text_layer(data, "main_menu", "change_profile_button", L"Change player", 392, 662, 200, 48,
                                {92, 64, 36}, {246, 226, 170}, 24));
    // Only the layer name changes; the layer keeps the texture text_layer made for it.
    layers.back().m_name = "change_profile -b";
    // The highlight over the button: opaque, it shows the button's look and glows under the pointer.
    layers.push_back(text_layer(data, "main_menu", "change_profile_light", L"Change player", 392, 662, 200, 48,
                                {92, 64, 36}, {246, 226, 170}, 24));
    // Same text, colours and place as the layer below it; only the names differ.
    layers.back().m_name = "change_profile";
    add_layout(data, "main_menu", layers);
}

void add_decorations(DataSet& data)
{
    {
        // Five degrees a key: the turn between keys stays close to rigid.
        std::vector<TrackKey> keys;
        // 73 keys a third of a second apart make a full turn of 2π in 24 s, ending on the first
        // key's pose.
        for (int step = 0; step <= 72; ++step) {
            keys.push_back({float(step) / 3.0f, float(rose.m_x), float(rose.m_y), 1.0f, true,
                            2.0f * pi * float(step) / 72.0f});
        }
        Animation animation;
        animation.m_tracks.push_back(posed_track(rose.m_name, rose.m_size, rose.m_size, keys));
        add_animation_file(data, rose.m_name, animation);
    }

    // A glint: out, up to full, out again, turning a little.
    const auto glint = [](const std::string& track, int32_t x, int32_t y, int32_t size, float start) {
        const float fx = float(x);
        const float fy = float(y);
        // Keys are time, x, y, opacity, visibility and turn: the glint peaks 0.6 s after its start
        // and is out again 1.2 s after it, turning 0.8 in all.
        return posed_track(track, size, size,
                           {{0.0f, fx, fy, 0.0f, true, 0.0f},
                            {start, fx, fy, 0.0f, true, 0.0f},
                            {start + 0.6f, fx, fy, 1.0f, true, 0.4f},
                            {start + 1.2f, fx, fy, 0.0f, true, 0.8f}});
    };
    for (const Place& flare : flares) {
        Animation animation;
        animation.m_tracks.push_back(glint(flare.m_name, flare.m_x, flare.m_y, flare.m_size, 0.0f));
        if (std::string(flare.m_name) == "flare2") {
            // The copies stand at (690, 190) and (520, 230) and start 0.4 s and 0.8 s later, so
            // the three glints follow one another and end at 1.2, 1.6 and 2.0 s.
            animation.m_tracks.push_back(glint("flare2$1", flare.m_x + 90, flare.m_y + 70, flare.m_size, 0.4f));
            animation.m_tracks.push_back(glint("flare2$2", flare.m_x - 80, flare.m_y + 110, flare.m_size, 0.8f));
        }
        add_animation_file(data, flare.m_name, animation);
    }

    // Right to left across the sea; the second ship a little behind and lower.
    Animation ship;
    // Puts the ship's right edge at x 0, fully off the left side.
    const float gone = float(-ship_width);
    // The first ship enters at the right edge and covers 1144 pixels in 20 s.
    ship.m_tracks.push_back(posed_track("ship", ship_width, ship_height,
                                        {{0.0f, 1024.0f, float(ship_y)}, {20.0f, gone, float(ship_y)}}));
    // The second waits just off the right edge for 6 s, then sails to x 300 by 20 s, 24 pixels
    // lower.
    ship.m_tracks.push_back(posed_track("ship$1", ship_width, ship_height,
                                        {{0.0f, 1024.0f, float(ship_y + 24)},
                                         {6.0f, 1024.0f, float(ship_y + 24)},
                                         {20.0f, 300.0f, float(ship_y + 24)}}));
    add_animation_file(data, "ship", ship);
}

// A question of the main menu: the frame, two lines and three answers.
void add_question(DataSet& data, const std::string& name, const std::wstring& title, const std::wstring& subtitle,
                  const std::wstring& yes, const std::wstring& no)
{
    // Same frame and button places as the quit dialog: the frame centred across, three 150-wide
    // buttons 10 apart.
    LayoutLayers layers;
    layers.push_back(plain_layer(data, name, "frame", 262, 214, 500, 300, parchment));
    layers.push_back(text_layer(data, name, "title", title, 282, 240, 460, 60, clear_ink, menu_screens_ink, 30));
    layers.push_back(text_layer(data, name, "subtitle", subtitle, 282, 310, 460, 40, clear_ink, menu_screens_ink, 20));
    // Wide enough for "New game" at the buttons' size.
    add_text_button(data, layers, name, "yes", yes, 277, 420, 150, 48);
    add_text_button(data, layers, name, "no", no, 437, 420, 150, 48);
    // The third answer is always "Cancel", whatever the question.
    add_text_button(data, layers, name, "cancel", L"Cancel", 597, 420, 150, 48);
    add_layout(data, name, layers);
}

} // namespace

void add_main_menu_screens(DataSet& data)
{
    add_main_menu_layout(data);
    add_decorations(data);
    // Each question is a layout of its own; "start_game" shares its name with the main menu's
    // start button.
    add_question(data, "start_game", L"Continue the story?", L"New game starts over.",
                 L"Continue", L"New game");
    add_question(data, "start_game_modes", L"Play against the clock?", L"Relaxed has no countdown.",
                 L"Timed", L"Relaxed");
}

uint64_t menus_job_bytes(const DataSet& data)
{
    // Only the names listed here are counted, and a name is counted once for each time it is
    // listed.
    std::vector<std::string> layouts = {"main_menu"};
    std::vector<std::string> animations = {"main_menu_on_mouse_over", "new_main_menu_on_mouse_over", rose.m_name,
                                           "ship"};
    for (const Place& flare : flares) {
        animations.push_back(flare.m_name);
    }
    for (const std::string& name : help_screen_layouts()) {
        layouts.push_back(name);
    }
    for (const std::string& name : help_screen_animations()) {
        animations.push_back(name);
    }
    for (const std::string& name : intro_screen_layouts()) {
        layouts.push_back(name);
    }
    for (const std::string& name : intro_screen_animations()) {
        animations.push_back(name);
    }
    // The menu's own dialogs, loaded with the menus so that opening them loads nothing.
    for (const char* name : {"options", "quit_game_dialog", "profiles", "profile_cell", "empty_profile_cell",
                             "delete_profile_dialog", "enter_name", "same_profile_dialog"}) {
        layouts.push_back(name);
    }
    uint64_t total = 0;
    for (const std::string& name : layouts) {
        // Layouts are read from the main archive's level descriptions and animations from files
        // under "data/animations/".
        total += data.entry_size(main_archive, "en_rd/level_descs/" + name);
    }
    for (const std::string& name : animations) {
        total += data.file_size("data/animations/" + name);
    }
    // The player's name label: the menus draw the first text of the game.
    const std::string font = render_system::true_type_font_file_name("book antiqua", 26, render_system::fs_regular);
    total += data.entry_size(main_archive, "fonts/" + font);
    total += data.entry_size(main_archive, "effects/default_font.fx");
    total += data.entry_size(main_archive, "materials/default_font.rm");
    return total;
}

} // namespace kq::data_generator
