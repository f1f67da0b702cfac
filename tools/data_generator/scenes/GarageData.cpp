/*
 * Builds the Garage hidden-object scene as one SceneContent: its size and colours, the items to
 * find, the fixed and grid layers, four animations, the generated sounds and the names that the
 * checks in SceneContent.cpp must find. make_garage fills the description and garage_scene_content
 * returns the same object on every call. The sweeps on the weight and the plug match how far
 * chain_ticket and shteker_ticket move them, so the grid keeps items out of their paths. The
 * expected layers, tracks and markers make resolution fail if a rename breaks the ticket chain.
 */
#include "scenes/GarageData.h"

namespace kq::data_generator {

namespace {

// Gives the half-turn and full-turn angles of the knight statue's keys.
constexpr float pi = 3.14159265f;

// Tracks, tickets and expectations find layers by exact name or by substring, so every name below
// that another table repeats must match it character for character.
SceneContent make_garage()
{
    SceneContent s;
    s.m_layout = "ho_level_1";
    s.m_texture_prefix = "garage_scene";
    s.m_segment = "ho_level_1";
    s.m_width = 1700;
    s.m_height = 700;
    s.m_title = L"Garage";
    s.m_backdrop_ground = {58, 52, 46};
    s.m_backdrop_ink = {88, 80, 70};
    // 39 one-piece items and two in two pieces; the sound hosts among them.
    s.m_items = {
        {"wrench", 1, "wrenches", true},      {"hammer", 1, "hammers", true},       {"screwdriver", 1, "screwdrivers"},
        {"pliers", 1, "pliers"},              {"oil can", 1, "oil cans", true},     {"tyre", 1, "tyres", true},
        {"jack", 1, "jacks"},                 {"helmet", 1, "helmets"},             {"gloves", 1, "gloves"},
        {"spark plug", 1, "spark plugs"},     {"bolt", 1, "bolts"},                 {"nut", 1, "nuts"},
        {"saw", 1, "saws"},                   {"drill", 1, "drills", true},         {"paint brush", 1, "paint brushes"},
        {"paint tin", 1, "paint tins"},       {"bicycle bell", 1, "bicycle bells"}, {"horn", 1, "horns"},
        {"headlamp", 1, "headlamps"},         {"rag", 1, "rags"},                   {"funnel", 1, "funnels"},
        {"jerrycan", 1, "jerrycans", true},   {"tape measure", 1, "tape measures"}, {"padlock", 1, "padlocks"},
        {"chisel", 1, "chisels"},             {"file", 1, "files"},                 {"magnet", 1, "magnets"},
        {"torch", 1, "torches"},              {"battery", 1, "batteries"},          {"sponge", 1, "sponges"},
        {"boot", 1, "boots"},                 {"cap", 1, "caps"},                   {"map", 1, "maps"},
        {"thermos", 1, "thermoses"},          {"mug", 1, "mugs"},                   {"radio set", 1, "radio sets"},
        {"watch", 1, "watches"},              {"calendar", 1, "calendars"},         {"hose", 1, "hoses"},
        {"telephone", 2, "telephones", true}, {"steering wheel", 2, "steering wheels"},
    };
    SceneLayer weight = placed_layer("weight -t", 1300, 300, 120, 50, L"weight");
    // Resolver reserves grid cells over the layer plus its sweep, so no item lands where the
    // weight falls; the 280 equals the weight's last dy in chain_ticket.
    weight.m_sweep_dy = 280;
    SceneLayer plug_layer = placed_layer("plug -t -c", 1040, 600, 90, 44, L"plug");
    // The 160 matches the plug's dx at the end of shteker_ticket, so the cells from x 1040 to 1040
    // + 90 + 160 = 1290 are kept free of items.
    plug_layer.m_sweep_dx = 160;
    // Layers not marked above items are drawn in this order before the items. Layers without a
    // position take free grid cells in this order before any item does.
    s.m_layers = {
        // The chain hangs from the beam, the weight on it; the knight stands by.
        placed_layer("$chain -c", 1330, 40, 60, 260, L"chain"),
        weight,
        placed_layer("$knight -c", 1480, 170, 160, 320, L"knight statue"),
        placed_layer("$socket", 1210, 600, 90, 44, L"socket"),
        plug_layer,
        cell_layer("switcher -t", L"switcher"),
        cell_layer("clock 8", L"clock"),
        plain_scene_layer("particle_statue", 1470, 140, 180, 30, {255, 220, 120, 150}),
        plain_scene_layer("particle_dust 1", 220, 110, 10, 10, {255, 244, 200, 200}),
        plain_scene_layer("particle_dust 2", 610, 330, 10, 10, {255, 244, 200, 200}),
        plain_scene_layer("particle_dust 3", 930, 80, 10, 10, {255, 244, 200, 200}),
        plain_scene_layer("particle_dust 4", 1160, 450, 10, 10, {255, 244, 200, 200}),
        plain_scene_layer("particle_dust 5", 400, 580, 10, 10, {255, 244, 200, 200}),
        plain_scene_layer("post_effect light", 0, 0, 1700, 110, {255, 236, 180, 36}),
        ticket_layer("1", {}, "plug -t -c"),
        ticket_layer("2", {}, "switcher -t"),
        ticket_layer("3", {"2"}, "weight -t"),
        ticket_layer("4", {"3"}, "particle_statue"),
    };

    // check_animations requires each track of a looping animation to be named after the layer it
    // poses, which is why each track's layer field is left empty.
    SceneAnimation particles;
    particles.m_name = "level_1_particles";
    particles.m_looping = true;
    // The five dust motes drift 110 right and 30 down over three seconds and return by six, each
    // holding alpha 0.9.
    for (int i = 1; i <= 5; ++i) {
        particles.m_tracks.push_back(
            {"particle_dust " + std::to_string(i), "", {{0.0f, 0, 0, 0.9f}, {3.0f, 110, 30, 0.9f}, {6.0f, 0, 0, 0.9f}}});
    }
    particles.m_tracks.push_back(
        {"post_effect light", "", {{0.0f, 0, 0, 0.5f}, {3.0f, 0, 0, 1.0f}, {6.0f, 0, 0, 0.5f}}});

    // The plug goes into its socket.
    SceneAnimation plug;
    plug.m_name = "shteker_ticket";
    // The track named "control" poses the layer "plug -t -c"; m_expected_tracks asks for this
    // exact track name.
    plug.m_tracks = {{"control", "plug -t -c", {{0.0f}, {1.0f, 160.0f}}}};

    // The statue turns round once; its glow brightens; every layer bound by its own name.
    SceneAnimation statue;
    statue.m_name = "knight_particles";
    // The knight's keys reach π at one second and 2π at two, one whole turn. particle_statue goes
    // from alpha 0.3 to 1 over the same two seconds and is posed only here, since check_animations
    // rejects a layer posed by both a looping and a scripted animation.
    statue.m_tracks = {
        {"$knight -c", "", {{0.0f}, {1.0f, 0, 0, 1, true, pi}, {2.0f, 0, 0, 1, true, 2.0f * pi}}},
        {"particle_statue", "", {{0.0f, 0, 0, 0.3f}, {2.0f, 0, 0, 1.0f}}},
    };

    // The switcher pulls the chain down to "chain"; the weight's ticket lets
    // it run on: the chain springs up and the weight drops to the floor.
    SceneAnimation chain;
    chain.m_name = "chain_ticket";
    // The tracks "chain" and "girya" pose "$chain -c" and "weight -t". Both move 60 down by the
    // one-second marker; then the chain rises to −30 and the weight reaches 280, the drop its
    // sweep reserves.
    chain.m_tracks = {
        {"chain", "$chain -c", {{0.0f}, {1.0f, 0, 60}, {2.0f, 0, -30}}},
        {"girya", "weight -t", {{0.0f}, {1.0f, 0, 60}, {2.0f, 0, 280}}},
    };
    // The "chain" marker at 1.0 must fall strictly between "default" and "default_end", as
    // m_expected_markers below demands.
    chain.m_markers = {{"chain", 1.0f}};
    s.m_animations = {particles, plug, statue, chain};

    // Each entry becomes a generated tone under "sounds/" unless that entry already exists; the
    // ".wav" name is encoded as WAV and the rest as Ogg Vorbis.
    s.m_sounds = {
        {"garage_0.ogg", 4.0, 175.0, true, 2},
        {"switcher.wav", 0.25, 880.0},
        {"src/radio_0.ogg", 0.4, 520.0},
        {"src/radio_1.ogg", 0.4, 560.0},
        {"src/radio_2.ogg", 0.4, 600.0},
        {"src/radio_buzz_0.ogg", 0.3, 120.0},
        {"src/radio_buzz_1.ogg", 0.3, 140.0},
        {"src/garage_door_1.ogg", 0.8, 90.0},
        {"src/garage_door_2.ogg", 0.8, 100.0},
        {"src/metal-door-close_0.ogg", 0.5, 180.0},
        {"src/clock_3.ogg", 1.0, 500.0, true},
        {"src/old_phone_ring_0.ogg", 0.6, 980.0},
        {"src/old_phone_ring_1.ogg", 0.6, 1040.0},
    };
    // These are dictionary entries for pictures that are not items; each item gets its entry from
    // m_items.
    s.m_words = {{"plug", "plug", "plugs"},
                 {"switcher", "switcher", "switchers"},
                 {"weight", "weight", "weights"},
                 {"clock", "clock", "clocks"}};
    // Each key must appear in some ticket layer's name, and no ticket's name may hold two of them.
    s.m_ticket_keys = {"plug", "switcher", "weight"};
    // "telephone 1" and "telephone 2" exist because two-piece items get " 1" and " 2" suffixes,
    // while one-piece items such as "radio set" and "watch" keep their bare names.
    s.m_expected_layers = {"plug -t -c", "$chain -c", "weight -t", "particle_statue", "radio set",
                           "watch",      "clock 8",   "telephone 1", "telephone 2", "switcher -t"};
    // Each pair gives an animation and one of its track names, not a layer name.
    s.m_expected_tracks = {{"shteker_ticket", "control"}, {"chain_ticket", "chain"}, {"chain_ticket", "girya"}};
    // Checked in list order: each marker must exist and come strictly later than the one before
    // it.
    s.m_expected_markers = {{"chain_ticket", {"default", "chain", "default_end"}},
                            {"shteker_ticket", {"default", "default_end"}},
                            {"knight_particles", {"default", "default_end"}}};
    return s;
}

} // namespace

const SceneContent& garage_scene_content()
{
    // A function-local static is built on the first call and then shared for the rest of the
    // program.
    static const SceneContent scene = make_garage();
    return scene;
}

} // namespace kq::data_generator
