/*
 * Generates the help screens: an index layout with one button per topic and a frame where
 * demonstrations play, a demonstration layout and animation for each topic, a two-line text layout
 * for each topic, and a tutorial dialog. The topics table drives every per-topic step.
 * help_screen_layouts and help_screen_animations list the same names that add_help_screens writes,
 * so the two must change together with the table. Topics flagged as carried swap a layer for a
 * magenta carrier named after it, with the real content added as a " -t" layer.
 */
#include "menus/HelpScreenData.h"

#include <cmath>
#include <string>

#include "LayoutParts.h"
#include "TextureData.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/HierarchyAnimationTrack.h"

namespace kq::data_generator {

namespace {

using base_game::Animation;

constexpr int32_t area_x = 300;
constexpr int32_t area_y = 130;
constexpr int32_t area_width = 480;
constexpr int32_t area_height = 300;
constexpr int32_t pointer_size = 48;
// Length of one pointer round; the last key of pointer_round returns to the first position at this
// time, so the round repeats without a jump.
constexpr float round_seconds = 3.0f;

const Rgb help_parchment = {236, 224, 196};
const Rgb help_ink = {48, 32, 16};
// Same colour as help_ink with a fourth component of 0; passed as the plate colour of every help
// text layer.
const Rgb clear_ink = {48, 32, 16, 0};

struct Topic
{
    const char* m_name;
    const wchar_t* m_label;
    // Name of both the demonstration layout and its animation file.
    const char* m_demonstration;
    const char* m_text;
    const wchar_t* m_scene;
    const wchar_t* m_lines[2];
    // The pointer rides on a carrier as its " -t" layer.
    bool m_carried_pointer;
    // The text has a note carried as a " -t" layer.
    bool m_carried_note;
};

const Topic topics[] = {
    {"scrolling", L"Scrolling", "scrollable_help_screen_0", "scrollable_help_screen_text_0", L"A wide scene",
     {L"Move the pointer to an edge of the scene", L"and the view scrolls along with it."}, true, false},
    {"visibility", L"Visibility", "scrollable_help_screen_1", "scrollable_help_screen_text_1", L"Look closely",
     {L"Some things show only where the light falls.", L"Search every corner of the scene."}, false, true},
    {"tickets", L"Tickets", "scrollable_help_screen_2", "scrollable_help_screen_text_2", L"Tickets",
     {L"A ticket names a thing you must find", L"before the next part of the story opens."}, false, false},
    {"puzzles", L"Puzzles", "puzzles_help_screen_0", "puzzles_help_screen_text_0", L"Pieces",
     {L"Drag the pieces to their places", L"until the picture is whole again."}, true, false},
    {"photos", L"Photos", "puzzles_help_screen_1", "puzzles_help_screen_text_1", L"Torn photos",
     {L"Put the torn photos together,", L"then find the things pictured on them."}, false, true},
    {"diff", L"Differences", "diff_help_screen_0", "diff_help_screen_text_0", L"Two pictures",
     {L"Drag what the right picture lacks", L"from the left one to its spot."}, true, false},
    {"dna", L"DNA", "dna_help_screen_0", "dna_help_screen_text_0", L"A chain",
     {L"Join the cells into a chain", L"that matches the sample."}, false, false},
};

// An arrow pointing up and left.
std::string pointer_png()
{
    // The head is the triangle with x <= y and x + y < 40, so (10, 20) is opaque and (20, 19) is
    // not. The shaft is the band |x - y| < 5 with 30 <= x + y < 80, so (30, 32) is opaque.
    // Everything else has alpha 0.
    return png_file(pointer_size, pointer_size, 4, [](int32_t x, int32_t y, uint8_t* p) {
        const bool head = x <= y && x + y < 40;
        const bool shaft = std::abs(x - y) < 5 && x + y >= 30 && x + y < 80;
        p[0] = 250;
        p[1] = 250;
        p[2] = 250;
        p[3] = head || shaft ? 255 : 0;
    });
}

// Round the scene: left, right, up, back.
std::vector<TrackKey> pointer_round()
{
    // All positions stay inside the 480 x 300 area: the rightmost x of 380 plus the 48-pixel
    // pointer reaches 428.
    return {{0.0f, 60.0f, 200.0f}, {1.0f, 380.0f, 200.0f}, {2.0f, 380.0f, 80.0f}, {round_seconds, 60.0f, 200.0f}};
}

void add_demonstration(DataSet& data, const Topic& topic)
{
    const std::string name = topic.m_demonstration;
    LayoutLayers layers;
    layers.push_back(text_layer(data, name, "scene", topic.m_scene, 0, 0, area_width, area_height, {58, 70, 88},
                                {200, 210, 226}, 36));
    add_layout_texture(data, name + "_pointer.png", pointer_png());
    if (topic.m_carried_pointer) {
        // The carrier draws nothing once the pointer is attached to it.
        LayoutLayer carrier = plain_layer(data, name, "carrier", 60, 200, pointer_size, pointer_size, {255, 0, 255});
        // The carrier texture keeps the "carrier" name, but the layer is renamed "pointer" so the
        // animation's "pointer" track moves the carrier, and with it the " -t" layer.
        carrier.m_name = "pointer";
        layers.push_back(carrier);
        layers.push_back({"pointer -t", name + "_pointer.png", 60, 200, pointer_size, pointer_size});
    } else {
        layers.push_back({"pointer", name + "_pointer.png", 60, 200, pointer_size, pointer_size});
    }
    // Sized to the demonstration area rather than the full screen, matching the "animation" frame
    // of help_file.
    add_layout(data, name, layers, area_width, area_height);

    Animation animation;
    animation.m_tracks.push_back(
        posed_track("scene", area_width, area_height, {{0.0f, 0.0f, 0.0f}, {round_seconds, 0.0f, 0.0f}}));
    // Targets the layer named "pointer", which is the carrier when the pointer is carried and the
    // arrow itself otherwise.
    animation.m_tracks.push_back(posed_track("pointer", pointer_size, pointer_size, pointer_round()));
    add_animation_file(data, name, animation);
}

void add_text(DataSet& data, const Topic& topic)
{
    const std::string name = topic.m_text;
    LayoutLayers layers;
    // Both lines sit below the demonstration area, which ends at y = 430.
    layers.push_back(text_layer(data, name, "line_1", topic.m_lines[0], 300, 450, 660, 50, clear_ink, help_ink, 24));
    layers.push_back(text_layer(data, name, "line_2", topic.m_lines[1], 300, 500, 660, 50, clear_ink, help_ink, 24));
    if (topic.m_carried_note) {
        // Same scheme as the carried pointer: the carrier's layer takes the name "note" and the
        // text follows as "note -t" at the same place.
        LayoutLayer carrier = plain_layer(data, name, "note_carrier", 300, 560, 660, 40, {255, 0, 255});
        carrier.m_name = "note";
        layers.push_back(carrier);
        LayoutLayer note =
            text_layer(data, name, "note_text", L"The help button shows this again.", 300, 560, 660, 40, clear_ink,
                       {120, 60, 20}, 20);
        note.m_name = "note -t";
        layers.push_back(note);
    }
    add_layout(data, name, layers);
}

void add_help_file(DataSet& data)
{
    LayoutLayers layers;
    layers.push_back(plain_layer(data, "help_file", "background", 0, 0, 1024, 768, help_parchment));
    layers.push_back(text_layer(data, "help_file", "title", L"Help", 262, 30, 500, 70, clear_ink, help_ink, 44));
    // Buttons step 64 down from y = 130, so the seventh starts at 514 and ends at 566.
    int32_t y = 130;
    for (const Topic& topic : topics) {
        add_text_button(data, layers, "help_file", topic.m_name, topic.m_label, 40, y, 220, 52);
        y += 64;
    }
    layers.push_back(
        plain_layer(data, "help_file", "animation", area_x, area_y, area_width, area_height, {40, 44, 56}));
    add_text_button(data, layers, "help_file", "prev", L"Back", 424, 690, 160, 48);
    add_text_button(data, layers, "help_file", "next", L"Next", 624, 690, 160, 48);
    add_text_button(data, layers, "help_file", "close", L"Close", 824, 690, 160, 48);
    add_layout(data, "help_file", layers);
}

void add_tutorial_dialog(DataSet& data)
{
    LayoutLayers layers;
    // The 600-wide frame at x = 212 is centred on the 1024-wide area, as is the 500-wide title of
    // help_file at x = 262.
    layers.push_back(plain_layer(data, "tutorial_dialog", "frame", 212, 200, 600, 440, help_parchment));
    layers.push_back(text_layer(data, "tutorial_dialog", "title", L"Show the help for this level?", 232, 240, 560, 60,
                                clear_ink, help_ink, 30));
    add_text_button(data, layers, "tutorial_dialog", "yes", L"Yes", 332, 420, 140, 48);
    add_text_button(data, layers, "tutorial_dialog", "no", L"No", 552, 420, 140, 48);
    layers.push_back(text_layer(data, "tutorial_dialog", "ask_label", L"Do not ask again", 372, 570, 260, 48,
                                clear_ink, help_ink, 22));
    add_layout(data, "tutorial_dialog", layers);
}

} // namespace

void add_help_screens(DataSet& data)
{
    add_help_file(data);
    // Each topic adds its demonstration before its text, in table order.
    for (const Topic& topic : topics) {
        add_demonstration(data, topic);
        add_text(data, topic);
    }
    add_tutorial_dialog(data);
}

std::vector<std::string> help_screen_layouts()
{
    // The two fixed layouts come first, then a demonstration and a text name for each topic, in
    // table order.
    std::vector<std::string> names = {"help_file", "tutorial_dialog"};
    for (const Topic& topic : topics) {
        names.push_back(topic.m_demonstration);
        names.push_back(topic.m_text);
    }
    return names;
}

std::vector<std::string> help_screen_animations()
{
    // Only the demonstrations get animations; add_text writes a layout alone.
    std::vector<std::string> names;
    for (const Topic& topic : topics) {
        names.push_back(topic.m_demonstration);
    }
    return names;
}

} // namespace kq::data_generator
