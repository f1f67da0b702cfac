#include "scenes/TerminalData.h"

#include <cstdint>
#include <iterator>
#include <string>

namespace kq::data_generator {

namespace {

constexpr float loop_seconds = 6.0f;

SceneContent make_terminal()
{
    SceneContent s;
    s.m_layout = "level_0";
    s.m_texture_prefix = "level_0";
    s.m_segment = "ho_level_0";
    s.m_title = L"Terminal  -  departure hall";
    s.m_backdrop = "hall @";
    s.m_layer_named_textures = true;
    s.m_segment_counts_tickets = false;
    // 38 one-piece items and five in two pieces: 48 item layers. The hosts of
    // the ambient sounds are among them ("walkie-talkie 2", "airplane", "clock 2").
    s.m_items = {
        {"suitcase", 1, "suitcases", true},     {"umbrella", 1, "umbrellas", true},
        {"newspaper", 1, "newspapers"},         {"passport", 1, "passports"},
        {"camera", 1, "cameras"},               {"hat", 1, "hats", true},
        {"scarf", 1, "scarves"},                {"glasses", 1, "glasses"},
        {"coffee cup", 1, "coffee cups"},       {"key", 1, "keys"},
        {"book", 1, "books"},                   {"map", 1, "maps"},
        {"compass", 1, "compasses"},            {"wallet", 1, "wallets"},
        {"globe", 1, "globes", true},           {"lamp", 1, "lamps"},
        {"bottle", 1, "bottles"},               {"ball", 1, "balls"},
        {"shoe", 1, "shoes"},                   {"pen", 1, "pens"},
        {"envelope", 1, "envelopes"},           {"flower", 1, "flowers"},
        {"candle", 1, "candles"},               {"guitar", 1, "guitars", true},
        {"teddy bear", 1, "teddy bears"},       {"kite", 1, "kites"},
        {"anchor", 1, "anchors"},               {"lantern", 1, "lanterns"},
        {"binoculars", 1, "binoculars"},        {"helmet", 1, "helmets"},
        {"ladder", 1, "ladders"},               {"bucket", 1, "buckets"},
        {"banana", 1, "bananas"},               {"apple", 1, "apples"},
        {"cheese", 1, "cheeses"},               {"airplane", 1, "airplanes", true},
        {"backpack", 1, "backpacks"},           {"violin", 1, "violins"},
        {"telephone", 2, "telephones", true},   {"walkie-talkie", 2, "walkie-talkies"},
        {"clock", 2, "clocks", true},           {"headphones", 2, "headphones"},
        {"radio", 2, "radios"},
    };

    // Clickable, never to be found; then the three pieces of the ticket.
    const Rgb tool_ground = {200, 206, 214};
    const Rgb tool_ink = {60, 64, 72};
    for (const char* name : {"fan", "brush"}) {
        SceneLayer layer = cell_layer(name);
        layer.m_ground = tool_ground;
        layer.m_ink = tool_ink;
        s.m_layers.push_back(layer);
    }
    for (int32_t piece = 1; piece <= 3; ++piece) {
        SceneLayer layer = cell_layer("piece of ticket " + std::to_string(piece), L"piece of ticket");
        layer.m_ground = {250, 214, 120};
        layer.m_ink = {90, 40, 20};
        s.m_layers.push_back(layer);
    }

    // Dust above the items, drifting right and down and back; the haze over
    // the hall breathes. The first and the last pose are the same, so the
    // loop has no seam.
    SceneAnimation particles;
    particles.m_name = "level_0_particles";
    particles.m_looping = true;
    particles.m_end_marker = false;
    const int32_t dust[][2] = {{260, 120}, {640, 300}, {980, 90}, {1240, 420}, {420, 560}, {1420, 220}};
    for (size_t i = 0; i < std::size(dust); ++i) {
        const std::string name = "particle_dust " + std::to_string(i + 1);
        s.m_layers.push_back(plain_scene_layer(name, dust[i][0], dust[i][1], 10, 10, {255, 244, 200, 200}));
        particles.m_tracks.push_back(
            {name, "", {{0.0f, 0, 0, 0.9f}, {loop_seconds / 2, 120.0f, 40.0f, 0.9f}, {loop_seconds, 0, 0, 0.9f}}});
    }
    s.m_layers.push_back(plain_scene_layer("post_effect haze", 0, 0, 1600, 120, {180, 200, 255, 40}));
    particles.m_tracks.push_back(
        {"post_effect haze", "", {{0.0f, 0, 0, 0.5f}, {loop_seconds / 2, 0, 0, 1.0f}, {loop_seconds, 0, 0, 0.5f}}});
    s.m_animations = {particles};

    // The hall's music is stereo and streamed; the ambient tones are short
    // mono 3D sounds. The music and the clock are whole periods, so they loop
    // without a seam.
    s.m_sounds = {
        {"terminal_0.ogg", 4.0, 196.0, true, 2},     {"src/walkie-talkie_0.ogg", 0.3, 620.0},
        {"src/walkie-talkie_1.ogg", 0.3, 700.0},     {"src/walkie-talkie_2.ogg", 0.3, 780.0},
        {"src/walkie-talkie_3.ogg", 0.3, 860.0},     {"src/walkie-talkie_4.ogg", 0.3, 940.0},
        {"src/phone_ring_0.ogg", 0.5, 1200.0},       {"src/phone_ring_1.ogg", 0.5, 1320.0},
        {"src/phone_ring_2.ogg", 0.5, 1100.0},       {"src/phone_ring_3.ogg", 0.5, 1250.0},
        {"src/airplane_0.ogg", 1.0, 150.0},          {"src/clock_1.ogg", 1.0, 440.0, true},
    };
    s.m_words = {{"piece of ticket", "piece of ticket", "pieces of ticket"}};
    s.m_expected_layers = {"walkie-talkie 2", "airplane", "clock 2"};
    s.m_group_fragments = {"piece of ticket"};
    return s;
}

} // namespace

const SceneContent& terminal_scene_content()
{
    static const SceneContent scene = make_terminal();
    return scene;
}

std::wstring terminal_dictionary()
{
    std::wstring text;
    append_scene_dictionary(text, terminal_scene_content());
    return text;
}

} // namespace kq::data_generator
