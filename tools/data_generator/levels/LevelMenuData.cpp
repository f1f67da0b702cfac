#include "levels/LevelMenuData.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

using base_game::Animation;
using base_game::HierarchyAnimationTrack;

const Rgb menu_ink = {40, 28, 16};
const Rgb clear_ground = {40, 28, 16, 0};
const Rgb plate = {214, 196, 150, 255};
const Rgb lit_plate = {246, 226, 160, 255};

struct Rect
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

class Layout
{
public:
    Layout(DataSet& data, std::string name, int32_t width = 1024, int32_t height = 768)
        : m_data(data)
        , m_name(std::move(name))
    {
        m_layout.m_original_width = width;
        m_layout.m_original_height = height;
    }

    // A layer over its own picture, named after the layout and the layer.
    void add(const std::string& layer, const Rect& r, const std::string& png, bool hidden = false)
    {
        std::string texture = m_name + "_" + layer + ".png";
        for (char& c : texture) {
            if (c == ' ') {
                c = '_';
            }
        }
        m_data.add_archive_entry(main_archive, texture_folder + texture, png);
        base_game::LevelDescItem item;
        item.m_name = layer;
        item.m_bounds = {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
        item.m_texture_bounds = {{0, 0}, {r.width, r.height}};
        item.m_opacity = 255.0f;
        item.m_hidden = hidden;
        item.m_texture_resource = resource_manager::ResourceID("rt_texture", texture, 0);
        item.m_mask_resource = resource_manager::ResourceID("rt_selection_mask", "", 0);
        m_layout.m_items.push_back(item);
    }

    void add_text(const std::string& layer, const Rect& r, const std::wstring& text, const Rgb& ground,
                  int32_t size = 18, bool hidden = false)
    {
        add(layer, r, title_png(r.width, r.height, ground, menu_ink, text, size), hidden);
    }

    // "<name> -n" and its lit rollover "<name> -r" over it.
    void add_button(const std::string& name, const Rect& r, const std::wstring& label)
    {
        add_text(name + " -n", r, label, plate);
        add_text(name + " -r", r, label, lit_plate);
    }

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

std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

constexpr Rect hint_button = {12, 640, 96, 56};
constexpr Rect skip_button = {116, 640, 96, 56};

void add_level_menu_layout(DataSet& data)
{
    Layout menu(data, "level_menu");
    // A light parchment, so the items list's rows read in every shade of their visibility.
    menu.add("panel", {0, 0, 220, 768}, png_file(22, 77, 3, [](int32_t, int32_t y, uint8_t* p) {
                 p[0] = uint8_t(246 - y / 4);
                 p[1] = uint8_t(234 - y / 4);
                 p[2] = uint8_t(204 - y / 4);
             }));
    menu.add_text("scrollable", {220, 0, 804, 16}, L"", {90, 70, 50, 255});
    const char* const clock[] = {"watches_m0", "watches_m1", "watches_s0", "watches_s1"};
    const int32_t clock_x[] = {58, 82, 114, 138};
    for (int i = 0; i < 4; ++i) {
        menu.add_text(clock[i], {clock_x[i], 24, 24, 32}, L"", {250, 244, 226, 255});
    }
    // Nothing shows before the level counts its first row: a level that never
    // lists anything (a puzzle, most mini-games) shows no count at all.
    menu.add_text("object_total", {12, 90, 120, 40}, L"Object:", clear_ground, 18, true);
    menu.add_text("objects_total", {12, 90, 120, 40}, L"Objects:", clear_ground, 18, true);
    menu.add_text("items_count", {136, 90, 72, 40}, L"", clear_ground);
    menu.add_button("map_menu", {12, 540, 96, 40}, L"Map");
    menu.add_button("options", {116, 540, 96, 40}, L"Options");
    menu.add_button("help_button", {12, 588, 96, 40}, L"Help");
    menu.add_button("get_hint", hint_button, L"Hint");
    menu.add_button("skip_it", skip_button, L"Skip");
    // The screen shows these as the hint and the skip recharge.
    menu.add_text("ready", {12, 700, 96, 24}, L"Ready", clear_ground, 16, true);
    // Shown while a given hint waits to be followed: the recharge starts after it.
    menu.add_text("infinity", {12, 700, 96, 24}, L"In use", clear_ground, 16, true);
    menu.add_text("skip_ready", {116, 700, 96, 24}, L"Ready", clear_ground, 16, true);
    for (int d = 0; d < 10; ++d) {
        const std::string units = std::to_string(d);
        const std::string tens = units + "0";
        // Narrow cells side by side under the button's middle, so two digits read as one number.
        menu.add_text(units, {60, 700, 12, 24}, wide(units), clear_ground, 16, true);
        menu.add_text(tens, {48, 700, 12, 24}, wide(units), clear_ground, 16, true);
        menu.add_text("skip_" + units, {164, 700, 12, 24}, wide(units), clear_ground, 16, true);
        menu.add_text("skip_" + tens, {152, 700, 12, 24}, wide(units), clear_ground, 16, true);
    }
    menu.save();
}

void add_small_layouts(DataSet& data)
{
    Layout numbers(data, "watches_numbers", 24, 32);
    for (int d = 0; d < 10; ++d) {
        numbers.add_text(std::to_string(d), {0, 0, 24, 32}, wide(std::to_string(d)), {250, 244, 226, 255}, 22);
    }
    numbers.save();

    Layout stroke(data, "stroke", 210, 48);
    stroke.add("stroke", {20, 40, 170, 2}, png_file(170, 2, 3, [](int32_t, int32_t, uint8_t* p) {
                   p[0] = 90;
                   p[1] = 70;
                   p[2] = 50;
               }));
    stroke.save();

    // Wider than the picture: the row's text stands 10 pixels left of where
    // the tool is measured from, and the empty strip keeps the gears off its first letter.
    Layout gears(data, "gears", 26, 16);
    gears.add("gears", {0, 0, 16, 16}, png_file(16, 16, 4, [](int32_t x, int32_t y, uint8_t* p) {
                  const int32_t dx = 2 * x - 15;
                  const int32_t dy = 2 * y - 15;
                  const int32_t r = dx * dx + dy * dy;
                  p[0] = 120;
                  p[1] = 120;
                  p[2] = 130;
                  p[3] = r <= 225 && r >= 36 ? 255 : 0;
              }));
    gears.save();

    Layout dialog(data, "skip_promt_dialog");
    // The answers say what they do: yes skips, no and cancel both play on.
    dialog.add_text("frame", {262, 254, 500, 220}, L"", {232, 220, 190, 255}, 28);
    dialog.add_text("title", {282, 270, 460, 50}, L"Skip this level?", clear_ground, 28);
    dialog.add_text("subtitle", {282, 330, 460, 40}, L"Skipping counts it as done.", clear_ground, 18);
    dialog.add_button("yes", {282, 404, 140, 48}, L"Skip it");
    dialog.add_button("no", {442, 404, 140, 48}, L"Play on");
    dialog.add_button("cancel", {602, 404, 140, 48}, L"Cancel");
    dialog.save();
}

std::shared_ptr<HierarchyAnimationTrack> placed_track(const std::string& name, float x, float y)
{
    auto track = std::make_shared<HierarchyAnimationTrack>();
    track->m_name = name;
    HierarchyAnimationTrack::Matrix place(1.0f);
    place.e41 = x;
    place.e42 = y;
    track->m_transformation.add_key(place, 0.0f);
    track->m_visibility.add_key(true, 0.0f);
    return track;
}

void save_animation(DataSet& data, const std::string& name, Animation& animation)
{
    animation.set_id(resource_manager::ResourceID(base_game::rt_layered_animation_id(), name, 0));
    std::ostringstream out(std::ios::binary);
    animation.save(out);
    data.add_file("data/animations/" + name, out.str());
}

// The button glows from "appear" to "default_end". Only the button has a
// track: a posed layer takes the track's visibility, and the ready and digit
// layers are the screen's to show.
void add_button_animation(DataSet& data, const std::string& name, const Rect& button)
{
    Animation animation;
    auto track = placed_track("normal", float(button.x), float(button.y));
    track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), 0.0f);
    const float glow[] = {1.0f, 0.8f, 0.6f, 0.8f, 1.0f};
    for (int i = 0; i < 5; ++i) {
        track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, glow[i], 1), 0.2f + 0.2f * float(i));
    }
    animation.m_tracks.push_back(track);
    animation.add_marker(0.2f, "appear");
    animation.add_marker(1.0f, "default_end");
    save_animation(data, name, animation);
}

void add_animations(DataSet& data)
{
    add_button_animation(data, "hint", hint_button);
    add_button_animation(data, "skip", skip_button);

    Animation numbers;
    for (int d = 0; d < 10; ++d) {
        auto track = std::make_shared<HierarchyAnimationTrack>();
        track->m_name = std::to_string(d);
        track->m_transformation.add_key(HierarchyAnimationTrack::Matrix(1.0f), 0.0f);
        track->m_visibility.add_key(false, 0.0f);
        track->m_visibility.add_key(true, float(d));
        track->m_visibility.add_key(false, float(d + 1));
        track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), 0.0f);
        track->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), 10.0f);
        numbers.m_tracks.push_back(track);
    }
    save_animation(data, "watches_numbers", numbers);

    Animation row;
    auto text = placed_track("text_control", 0.0f, 0.0f);
    text->m_dimensions = {210.0f, 48.0f};
    const std::pair<float, float> text_alpha[] = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 1.0f}, {1.5f, 1.0f},
                                                  {1.75f, 0.5f}, {2.0f, 0.0f}};
    for (const auto& [time, alpha] : text_alpha) {
        text->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, alpha), time);
    }
    // The find flashes the row between "did_appear" and "change".
    text->add_diffuse_key(HierarchyAnimationTrack::Color(1, 0.7f, 0.3f, 1), 0.75f);
    text->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), 1.0f);
    row.m_tracks.push_back(text);
    auto underline = placed_track("stroke", 0.0f, 0.0f);
    underline->m_dimensions = {210.0f, 48.0f};
    underline->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 0), 0.0f);
    underline->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 1), 0.5f);
    underline->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, 0), 2.0f);
    row.m_tracks.push_back(underline);
    row.add_marker(0.5f, "did_appear");
    row.add_marker(1.0f, "change");
    row.add_marker(1.5f, "disappear");
    save_animation(data, "HOItem", row);

    Animation visibility;
    // Out of view a mid grey, half in view a dark brown, in view black: apart
    // by lightness and hue, and each dark enough to read on the panel.
    auto shade = placed_track("text", 0.0f, 0.0f);
    shade->add_diffuse_key(HierarchyAnimationTrack::Color(0.34f, 0.34f, 0.34f, 1), 0.0f);
    shade->add_diffuse_key(HierarchyAnimationTrack::Color(0.45f, 0.2f, 0.05f, 1), 0.5f);
    shade->add_diffuse_key(HierarchyAnimationTrack::Color(0, 0, 0, 1), 1.0f);
    visibility.m_tracks.push_back(shade);
    visibility.add_marker(0.5f, "half_view");
    save_animation(data, "HOItemVisibility", visibility);

    Animation ticket;
    auto control = placed_track("control", 0.0f, 0.0f);
    for (int step = 0; step <= 5; ++step) {
        control->add_diffuse_key(HierarchyAnimationTrack::Color(1, 1, 1, float(step) / 5.0f), 0.1f * float(step));
    }
    ticket.m_tracks.push_back(control);
    ticket.add_marker(0.5f, "default_end");
    save_animation(data, "ticket", ticket);
}

} // namespace

void add_level_menu(DataSet& data)
{
    add_level_menu_layout(data);
    add_small_layouts(data);
    add_animations(data);
}

} // namespace kq::data_generator
