/*
 * Builds the Yacht scene's content once and caches it in a function-local static that is returned
 * by reference. It sets the items, a cat, two ticket hosts with their tickets, spray and sun
 * decoration, and five numbers. It also sets a looping animation for the spray and the glare, the
 * sounds, the dictionary words and the layer names the scene is expected to hold.
 */
#include "scenes/YachtData.h"

namespace kq::data_generator {

namespace {

SceneContent make_yacht()
{
    SceneContent s;
    s.m_layout = "yacht";
    s.m_texture_prefix = "yacht_scene";
    s.m_segment = "yacht_ho_level";
    // The deck plane is 1500 by 650.
    s.m_width = 1500;
    s.m_height = 650;
    s.m_title = L"Yacht";
    s.m_backdrop_ground = {40, 78, 112};
    s.m_backdrop_ink = {70, 108, 142};
    s.m_item_ground = {246, 240, 226};
    s.m_item_ink = {20, 34, 60};
    // 37 one-piece items and two in two pieces; the cat, the transmitter and
    // the clock make their sounds until found.
    s.m_items = {
        {"life ring", 1, "life rings", true}, {"rope", 1, "ropes"},             {"sail", 1, "sails", true},
        {"flag", 1, "flags"},                 {"oar", 1, "oars"},               {"bucket", 1, "buckets"},
        {"mop", 1, "mops"},                   {"fishing rod", 1, "fishing rods"}, {"net", 1, "nets"},
        {"sunglasses", 1, "sunglasses"},      {"towel", 1, "towels"},           {"deck chair", 1, "deck chairs", true},
        {"parasol", 1, "parasols"},           {"lemonade", 1, "lemonades"},     {"glass", 1, "glasses"},
        {"plate", 1, "plates"},               {"fork", 1, "forks"},             {"knife", 1, "knives"},
        {"sandwich", 1, "sandwiches"},        {"orange", 1, "oranges"},         {"book", 1, "books"},
        {"map", 1, "maps"},                   {"compass", 1, "compasses"},      {"lantern", 1, "lanterns", true},
        {"whistle", 1, "whistles"},           {"flippers", 1, "flippers"},      {"shell", 1, "shells"},
        {"hat", 1, "hats"},                   {"camera", 1, "cameras"},         {"guitar", 1, "guitars", true},
        {"transmitter", 1, "transmitters"},   {"bell", 1, "bells"},             {"knot", 1, "knots"},
        {"kite", 1, "kites"},                 {"seagull", 1, "seagulls"},       {"bottle", 1, "bottles"},
        {"pillow", 1, "pillows"},
        {"clock", 2, "clocks", true},         {"oil lamp", 2, "oil lamps"},
    };
    // Ticket 2 depends on ticket 1. Their hosts "anchor -t" and "binoculars -t" are layers in this
    // same list, which keeps the ticket check free of errors.
    s.m_layers = {
        cell_layer("cat 5687", L"cat"),
        cell_layer("anchor -t", L"anchor"),
        cell_layer("binoculars -t", L"binoculars"),
        plain_scene_layer("particle_spray 1", 180, 560, 14, 14, {240, 250, 255, 200}),
        plain_scene_layer("particle_spray 2", 520, 590, 14, 14, {240, 250, 255, 200}),
        plain_scene_layer("particle_spray 3", 900, 570, 14, 14, {240, 250, 255, 200}),
        plain_scene_layer("particle_spray 4", 1260, 600, 14, 14, {240, 250, 255, 200}),
        plain_scene_layer("post_effect sun", 0, 0, 1500, 100, {255, 240, 170, 40}),
        ticket_layer("1", {}, "anchor -t"),
        ticket_layer("2", {"1"}, "binoculars -t"),
    };
    // Found after the items, one by one; one casts a shadow that goes with it.
    for (int i = 1; i <= 5; ++i) {
        // The captions run from "number 1" to "number 5", and only number 2 has m_shadow set.
        SceneLayer number = cell_layer("number " + std::to_string(i), L"number " + std::to_wstring(i));
        number.m_ground = {255, 214, 96};
        number.m_shadow = i == 2;
        s.m_layers.push_back(number);
    }

    // Spray leaps over the rail; the sun's glare breathes.
    SceneAnimation particles;
    particles.m_name = "yacht_particles";
    particles.m_looping = true;
    // All four sprays use the same keys. Each is unseen at rest, leaps to 30 right and 60 up at
    // full strength by 1 s, and lands 60 right at 2.5 s, faded out. It is back at its start by 4 s
    // while still unseen, so the loop's jump cannot be seen.
    for (int i = 1; i <= 4; ++i) {
        particles.m_tracks.push_back({"particle_spray " + std::to_string(i),
                                      "",
                                      {{0.0f, 0, 0, 0.0f}, {1.0f, 30, -60, 0.9f}, {2.5f, 60, 0, 0.0f}, {4.0f, 0, 0, 0.0f}}});
    }
    // The glare goes from 0.4 to 1.0 and back over 4 s, and its first and last keys are equal, so
    // the loop has no seam.
    particles.m_tracks.push_back({"post_effect sun", "", {{0.0f, 0, 0, 0.4f}, {2.0f, 0, 0, 1.0f}, {4.0f, 0, 0, 0.4f}}});
    s.m_animations = {particles};

    // After the music come three cat tones, three radio tones and two radio buzzes.
    s.m_sounds = {
        {"yacht_0.ogg", 4.0, 220.0, true, 2},
        {"src/cat_0.ogg", 0.5, 700.0},
        {"src/cat_1.ogg", 0.5, 760.0},
        {"src/cat_2.ogg", 0.5, 820.0},
        {"src/radio_0.ogg", 0.4, 520.0},
        {"src/radio_1.ogg", 0.4, 560.0},
        {"src/radio_2.ogg", 0.4, 600.0},
        {"src/radio_buzz_0.ogg", 0.3, 120.0},
        {"src/radio_buzz_1.ogg", 0.3, 140.0},
    };
    // The binoculars take the same form for one and for many.
    s.m_words = {{"number", "number", "numbers"},
                 {"cat", "cat", "cats"},
                 {"anchor", "anchor", "anchors"},
                 {"binoculars", "binoculars", "binoculars"}};
    // Two names here come from the item list rather than the layers: "transmitter" and one piece
    // of the two-piece clock.
    s.m_expected_layers = {"cat 5687", "transmitter", "clock 2", "number 1", "number 5", "anchor -t", "binoculars -t"};
    return s;
}

} // namespace

const SceneContent& yacht_scene_content()
{
    static const SceneContent scene = make_yacht();
    return scene;
}

} // namespace kq::data_generator
