/*
 * Builds four scenes as SceneContent values: the jungle camp with its fire, the river camp of
 * manuscripts, the birds and flowers, and the coast. Each make_ function fills one scene, and a
 * matching accessor keeps the result in a function-local static built on first call. Shared
 * helpers make one-piece items with no plural, layers with input off, and the falling-leaf layer
 * and looping animation used by both the river and bird scenes. The two public functions pass the
 * four scenes, always in the same order, to add_scene_content and append_scene_dictionary.
 */
#include "scenes/ColombiaCoastData.h"

#include <vector>

namespace kq::data_generator {

namespace {

// Every scene in this file uses this 1700 x 700 plane; the coast's wave layer spans its full
// width.
constexpr int32_t colombia_plane_width = 1700;
constexpr int32_t colombia_plane_height = 700;

// Each name becomes a one-piece item with an empty plural and no shadow. Items that need a plural,
// two pieces or a shadow are pushed separately after the list.
std::vector<SceneItem> items(const std::vector<std::string>& names)
{
    std::vector<SceneItem> list;
    for (const std::string& name : names) {
        list.push_back({name, 1, "", false});
    }
    return list;
}

SceneAnimation named(const std::string& name)
{
    SceneAnimation animation;
    animation.m_name = name;
    return animation;
}

// Takes the layer by value and returns the copy with input off, so it can wrap a builder call
// inline.
SceneLayer hidden_input(SceneLayer layer)
{
    layer.m_input = false;
    return layer;
}

// The falling leaves over both forest scenes, one animation file for the two:
// the leaf stands at one place in both layouts.
SceneLayer leaf_layer()
{
    // A 24 x 16 layer at (1560, 4), near the top-right corner of the 1700-wide plane.
    return plain_scene_layer("particle_leaf", 1560, 4, 24, 16, {90, 170, 60}, false);
}

// One looping animation with three tracks: the leaf and its copies $1 and $2, placed 0, -500 and
// -1100 away in x. Each track sways 40 further left at 2 s and ends at its own x, 24 further in y,
// at 4 s; for $1 that is -500, then (-540, 12), then (-500, 24).
SceneAnimation leaves()
{
    SceneAnimation animation = named("colombia1");
    animation.m_looping = true;
    const std::vector<std::pair<std::string, float>> leaves = {
        {"particle_leaf", 0.0f}, {"particle_leaf$1", -500.0f}, {"particle_leaf$2", -1100.0f}};
    for (const auto& [name, dx] : leaves) {
        animation.m_tracks.push_back({name, "", {{0.0f, dx, 0.0f}, {2.0f, dx - 40.0f, 12.0f}, {4.0f, dx, 24.0f}}});
    }
    return animation;
}

// Sound list shared by the river and bird scenes; the river scene copies it and adds a crocodile.
const std::vector<SceneSound> forest_sounds = {
    {"src/monkey_0.ogg", 1.2, 520.0, false, 1},
    {"src/ocean_0.ogg", 3.0, 110.0, true, 1},
};

// In the jungle camp the monkey brings the key and the fire starts at its marker. Tickets 1 and 2
// stand for the wood and the loupe, and ticket 3, which lists ticket 2, stands for the key.
SceneContent make_fire()
{
    SceneContent s;
    s.m_layout = "level_4";
    s.m_texture_prefix = "colombia_fire";
    s.m_segment = "ho_level_4";
    s.m_width = colombia_plane_width;
    s.m_height = colombia_plane_height;
    s.m_title = L"Jungle camp";
    s.m_backdrop_ground = {34, 62, 40};
    s.m_backdrop_ink = {56, 92, 60};
    // 39 one-piece items, then six pushed with their own plural, piece count and shadow: the cat
    // and the helmet get shadows, and the cat, crow, guitar and clock come in two pieces.
    s.m_items = items({"hat",     "boot",   "cup",      "pan",     "spoon",    "rope",    "lamp",   "map",
                       "compass", "machete", "hammock", "bucket",  "basket",   "candle",  "pipe",   "bell",
                       "drum",    "flute",  "shell",    "feather", "banana",   "pineapple", "coconut", "mango",
                       "axe",     "saw",    "shovel",   "kettle",  "pot",      "tent",    "bag",    "belt",
                       "glove",   "scarf",  "comb",     "mirror",  "paddle",   "canoe",   "torch"});
    s.m_items.push_back({"cat", 2, "cats", true});
    s.m_items.push_back({"crow", 2, "crows", false});
    s.m_items.push_back({"guitar", 2, "guitars", false});
    s.m_items.push_back({"clock", 2, "clocks", false});
    s.m_items.push_back({"radio", 1, "radios", false});
    s.m_items.push_back({"helmet", 1, "helmets", true});
    // The layers marked -c are the ones the monkey and smoke tracks name as their layer.
    s.m_layers = {
        placed_layer("$campfire", 790, 286, 220, 150, L"campfire"),
        plain_scene_layer("particle_fire", 840, 330, 120, 60, {250, 120, 30}, false),
        plain_scene_layer("smoke1 -c", 850, 290, 30, 40, {160, 160, 160, 200}, false),
        plain_scene_layer("smoke2 -c", 920, 290, 30, 40, {180, 180, 180, 200}, false),
        plain_scene_layer("particle_rays", 1040, 40, 260, 24, {255, 240, 150, 160}, false),
        placed_layer("monkey -c", 1270, 478, 130, 50, L"monkey"),
        plain_scene_layer("particle_spark", 1300, 460, 16, 16, {255, 250, 120}, false),
        // The key waits by the monkey, hidden until the monkey brings it.
        placed_layer("key", 1420, 478, 90, 40, L"key"),
        placed_layer("wood -t", 560, 606, 110, 44, L"wood"),
        cell_layer("loupe -t", L"loupe"),
        placed_layer("eye_cover", 40, 606, 150, 50, L"eye cover"),
        hidden_input(placed_layer("$motorcycle", 220, 606, 150, 50, L"motorcycle")),
        hidden_input(placed_layer("$radio box 4", 1540, 30, 130, 44, L"radio box")),
        ticket_layer("1", {}, "wood -t"),
        ticket_layer("2", {}, "loupe -t"),
        ticket_layer("3", {"2"}, "key"),
    };
    // The monkey goes out by (-140, -70) at 1.5 s and is back at rest by 3.0 s. The key track
    // keeps false on its keys until 2.9 and drops it at 3.0, so the key shows just as the monkey
    // returns.
    SceneAnimation monkey = named("level4_monkey");
    monkey.m_tracks = {
        {"monkey", "monkey -c", {{0.0f}, {1.5f, -140.0f, -70.0f}, {3.0f}}},
        {"key", "", {{0.0f, 0.0f, 0.0f, 1.0f, false}, {2.9f, 0.0f, 0.0f, 1.0f, false}, {3.0f}}},
    };
    // The fire keeps false until 0.9 and shows at 1.0 with 0.6, the time of the start_fire marker.
    // It then swings between 0.6 and 1.0 and moves -8 in y at 2.0.
    SceneAnimation fire = named("fire_smoke");
    fire.m_tracks = {{"particle_fire",
                      "",
                      {{0.0f, 0.0f, 0.0f, 1.0f, false},
                       {0.9f, 0.0f, 0.0f, 1.0f, false},
                       {1.0f, 0.0f, 0.0f, 0.6f},
                       {2.0f, 0.0f, -8.0f, 1.0f},
                       {3.0f, 0.0f, 0.0f, 0.6f}}}};
    fire.m_markers = {{"start_fire", 1.0f}};
    // Each smoke puff moves -40 or -50 in y and reaches 0 in its fourth value, fading out as it
    // goes; this animation does not loop.
    SceneAnimation particles = named("level4_particles");
    particles.m_tracks = {{"smoke1", "smoke1 -c", {{0.0f}, {2.0f, -6.0f, -40.0f, 0.0f}}},
                          {"smoke2", "smoke2 -c", {{0.0f}, {2.5f, 8.0f, -50.0f, 0.0f}}}};
    // This animation loops. The spark has false at 0 and 1.0 and true at 0.2 and 0.6; at 0.6 it is
    // offset by (10, -20) with 0.2.
    SceneAnimation sparks = named("level4_monkey_particles");
    sparks.m_looping = true;
    sparks.m_tracks = {{"particle_spark",
                        "",
                        {{0.0f, 0.0f, 0.0f, 1.0f, false},
                         {0.2f, 0.0f, 0.0f, 1.0f, true},
                         {0.6f, 10.0f, -20.0f, 0.2f, true},
                         {1.0f, 0.0f, 0.0f, 1.0f, false}}}};
    // The rays go from 0 to 1 by 0.5 and back to 0 by 1.5, with false on the first and last keys.
    SceneAnimation rays = named("rays");
    rays.m_tracks = {{"particle_rays",
                      "",
                      {{0.0f, 0.0f, 0.0f, 0.0f, false}, {0.5f, 0.0f, 0.0f, 1.0f}, {1.5f, 0.0f, 0.0f, 0.0f, false}}}};
    SceneAnimation wood = named("wood");
    // Onto the fire's foot.
    wood.m_tracks = {{"wood -t", "", {{0.0f}, {1.2f, 290.0f, -200.0f}}}};
    s.m_animations = {monkey, fire, particles, sparks, rays, wood};
    s.m_sounds = {
        {"src/monkey_0.ogg", 1.2, 520.0, false, 1},  {"src/guitar_0.ogg", 1.5, 196.0, false, 1},
        {"src/cat_0.ogg", 0.8, 600.0, false, 1},     {"src/cat_1.ogg", 0.8, 640.0, false, 1},
        {"src/cat_2.ogg", 0.8, 560.0, false, 1},     {"src/raven_0.ogg", 0.8, 380.0, false, 1},
        {"src/moto_0.ogg", 2.0, 90.0, true, 1},      {"src/radio_0.ogg", 1.0, 700.0, false, 1},
        {"src/radio_1.ogg", 1.0, 740.0, false, 1},   {"src/radio_2.ogg", 1.0, 680.0, false, 1},
        {"src/radio_buzz_0.ogg", 0.6, 150.0, false, 1}, {"src/radio_buzz_1.ogg", 0.6, 170.0, false, 1},
        {"src/clock_1.ogg", 1.0, 1000.0, true, 1},
    };
    s.m_words = {{"wood", "wood", "woods"}, {"loupe", "loupe", "loupes"}};
    s.m_ticket_keys = {"wood", "loupe"};
    s.m_expected_layers = {"monkey -c", "smoke1 -c", "smoke2 -c", "key",          "wood -t",
                           "loupe -t",  "cat 1",     "crow 2",    "$motorcycle",  "guitar 1",
                           "$radio box 4", "clock 2", "eye_cover"};
    s.m_expected_tracks = {{"level4_monkey", "monkey"},  {"level4_monkey", "key"},
                           {"level4_particles", "smoke1"}, {"level4_particles", "smoke2"},
                           {"fire_smoke", "particle_fire"}, {"level4_monkey_particles", "particle_spark"},
                           {"rays", "particle_rays"},    {"wood", "wood -t"}};
    // The monkey and spark animations list default, a name no marker here sets; fire_smoke lists
    // its start_fire before default_end.
    s.m_expected_markers = {{"fire_smoke", {"start_fire", "default_end"}},
                            {"level4_monkey", {"default", "default_end"}},
                            {"level4_monkey_particles", {"default"}},
                            {"wood", {"default_end"}}};
    return s;
}

// Unlike the other three scenes, this one sets no m_segment.
SceneContent make_manuscript()
{
    SceneContent s;
    s.m_layout = "ho_colombia";
    s.m_texture_prefix = "colombia_river";
    s.m_width = colombia_plane_width;
    s.m_height = colombia_plane_height;
    s.m_title = L"River camp";
    s.m_backdrop_ground = {30, 58, 62};
    s.m_backdrop_ink = {52, 88, 92};
    // 38 one-piece items; motocycle, crocodile and radio set come from this list and are named
    // again in m_expected_layers.
    s.m_items = items({"anchor", "oar",     "net bag",  "fishing rod", "lantern", "jug",    "plate",  "fork",
                       "knife",  "bowl",    "barrel",   "crate",       "ladder",  "sack",   "hook",   "whistle",
                       "cap",    "poncho",  "sandal",   "umbrella",    "book",    "pencil", "envelope", "stamp",
                       "coin",   "ring",    "necklace", "mask",        "statue",  "vase",   "jar",    "spade",
                       "rake",   "binoculars", "camera", "crocodile", "radio set", "motocycle"});
    s.m_items.push_back({"cat", 2, "cats", true});
    s.m_items.push_back({"parrot", 2, "parrots", false});
    s.m_items.push_back({"turtle", 1, "turtles", true});
    s.m_items.push_back({"frog", 1, "frogs", false});
    s.m_items.push_back({"snake", 1, "snakes", false});
    s.m_items.push_back({"candle", 1, "candles", false});
    s.m_items.push_back({"compass", 1, "compasses", false});
    // The manuscripts: one in two pieces, one with a shadow.
    s.m_items.push_back({"manuscript page", 1, "manuscript pages", false});
    s.m_items.push_back({"manuscript map", 2, "manuscript maps", false});
    s.m_items.push_back({"manuscript scroll", 1, "manuscript scrolls", true});
    s.m_items.push_back({"manuscript letter", 1, "manuscript letters", false});
    // The river bank layer has its input turned off.
    s.m_layers = {leaf_layer(), hidden_input(placed_layer("!river bank", 40, 606, 200, 50, L"river bank"))};
    s.m_animations = {leaves()};
    s.m_sounds = forest_sounds;
    // Copies the shared sounds and adds the crocodile to this scene only.
    s.m_sounds.push_back({"src/crocodile_0.ogg", 1.0, 120.0, false, 1});
    s.m_expected_layers = {"motocycle", "cat 1", "radio set", "crocodile", "particle_leaf"};
    // Only the first leaf copy is listed as an expected track.
    s.m_expected_tracks = {{"colombia1", "particle_leaf$1"}};
    return s;
}

// 48 items, a bird and then a flower for each of the 24 colours.
SceneContent make_birds()
{
    SceneContent s;
    s.m_layout = "colombia_20_20";
    s.m_texture_prefix = "colombia_birds";
    // The level key the river camp shares: its loading is sized by the
    // larger scene, this one.
    s.m_segment = "ho_level_5";
    s.m_width = colombia_plane_width;
    s.m_height = colombia_plane_height;
    s.m_title = L"Birds and flowers";
    s.m_backdrop_ground = {38, 66, 36};
    s.m_backdrop_ink = {62, 98, 58};
    const std::vector<std::string> colours = {"red",    "blue",   "green",  "yellow", "orange", "purple",
                                              "pink",   "white",  "black",  "grey",   "brown",  "golden",
                                              "silver", "violet", "scarlet", "teal",  "crimson", "amber",
                                              "ivory",  "indigo", "lime",   "olive",  "coral",  "navy"};
    for (size_t i = 0; i < colours.size(); ++i) {
        // Every sixth bird gets a shadow: red, pink, silver and ivory, at i = 0, 6, 12 and 18.
        s.m_items.push_back({colours[i] + " bird", 1, colours[i] + " birds", i % 6 == 0});
        s.m_items.push_back({colours[i] + " flower", 1, colours[i] + " flowers", false});
    }
    // Never items: neither word is in their names.
    s.m_layers = {leaf_layer(), cell_layer("hut"), cell_layer("tree"), cell_layer("stone"), cell_layer("river")};
    s.m_animations = {leaves()};
    s.m_sounds = forest_sounds;
    s.m_expected_layers = {"particle_leaf"};
    return s;
}

// The coast's chain lifts the net away, shows the scroll and then carries the bottle across to its
// two parts, while the waves loop along the bottom edge.
SceneContent make_coast()
{
    SceneContent s;
    s.m_layout = "coast";
    s.m_texture_prefix = "coast";
    s.m_segment = "ho_level_coast";
    s.m_width = colombia_plane_width;
    s.m_height = colombia_plane_height;
    s.m_title = L"Coast";
    s.m_backdrop_ground = {40, 70, 100};
    s.m_backdrop_ink = {70, 104, 140};
    s.m_items = items({"yacht",   "cannon",  "watch",   "raven",  "anchor", "oar",     "shell",
                       "starfish", "crab",   "seagull", "buoy",   "lighthouse", "flag",  "barrel",  "chest",
                       "coin",    "pistol",  "sword",   "hat",    "boot",    "spyglass", "map",    "compass",
                       "lantern", "rope",    "hook",    "sail",   "wheel",   "bucket", "mop",     "parrot",
                       "cup",     "plate",   "candle",  "skull",  "pearl",   "ring",   "drum",    "whistle"});
    s.m_items.push_back({"gull feather", 2, "gull feathers", true});
    s.m_items.push_back({"shoe", 2, "shoes", false});
    s.m_items.push_back({"fish", 1, "fish", true});
    s.m_items.push_back({"crate", 1, "crates", false});
    s.m_items.push_back({"jug", 1, "jugs", false});
    // The wave layer runs the full 1700 width from y 672 with height 28, ending at the plane's
    // bottom edge at 700.
    s.m_layers = {
        placed_layer("particle_net", 1180, 222, 160, 60, L"net"),
        placed_layer("!svitok", 1200, 350, 120, 40, L"scroll"),
        placed_layer("bottle -t", 300, 606, 110, 44, L"bottle"),
        placed_layer("!bottle_part_1", 1420, 478, 90, 40, L"bottle part"),
        placed_layer("!bottle_part_2", 1530, 478, 90, 40, L"bottle part"),
        cell_layer("aircraft 922", L"aircraft"),
        cell_layer("knight helmet"),
        cell_layer("knight shield"),
        plain_scene_layer("particle_wave", 0, 672, colombia_plane_width, 28, {60, 120, 200}, false),
        ticket_layer("1", {}, "particle_net"),
        ticket_layer("2", {"1"}, "bottle -t"),
    };
    // By 1.0 the net is offset -160 in y with 0 and false on its keys, and the scroll shows from
    // 1.0, the net marker's time. The bottle rests until 1.0 and by 2.5 has moved (1170, -128),
    // from (300, 606) to (1470, 478), the row of its two parts, which keep false until 2.4 and
    // show at 2.5.
    SceneAnimation chain = named("coast_chain");
    chain.m_tracks = {
        {"particle_net", "", {{0.0f}, {1.0f, 0.0f, -160.0f, 0.0f, false}, {2.5f, 0.0f, -160.0f, 0.0f, false}}},
        {"svitok", "!svitok", {{0.0f, 0.0f, 0.0f, 1.0f, false}, {0.9f, 0.0f, 0.0f, 1.0f, false}, {1.0f}, {2.5f}}},
        {"bottle", "bottle -t", {{0.0f}, {1.0f}, {2.5f, 1170.0f, -128.0f}}},
        {"bottle_part_1", "!bottle_part_1", {{0.0f, 0.0f, 0.0f, 1.0f, false}, {2.4f, 0.0f, 0.0f, 1.0f, false}, {2.5f}}},
        {"bottle_part_2", "!bottle_part_2", {{0.0f, 0.0f, 0.0f, 1.0f, false}, {2.4f, 0.0f, 0.0f, 1.0f, false}, {2.5f}}},
    };
    chain.m_markers = {{"net", 1.0f}};
    SceneAnimation waves = named("coast_particles");
    waves.m_looping = true;
    waves.m_tracks = {{"particle_wave", "", {{0.0f}, {1.5f, -20.0f, 0.0f}, {3.0f}}}};
    s.m_animations = {chain, waves};
    s.m_sounds = {
        {"coast_0.ogg", 4.0, 247.0, true, 2},     {"src/ocean_0.ogg", 3.0, 110.0, true, 1},
        {"src/cannon_3.ogg", 0.8, 70.0, false, 1}, {"src/cannon_4.ogg", 0.8, 60.0, false, 1},
        {"src/clock_3.ogg", 1.0, 900.0, true, 1},  {"src/raven_0.ogg", 0.8, 380.0, false, 1},
    };
    // aircraft has the same singular and plural, and its word covers the aircraft 922 layer.
    s.m_words = {{"bottle", "bottle", "bottles"}, {"aircraft", "aircraft", "aircraft"}};
    // In ticket order: net, then bottle.
    s.m_ticket_keys = {"net", "bottle"};
    s.m_expected_layers = {"particle_net", "!svitok", "bottle -t", "!bottle_part_1", "!bottle_part_2",
                           "yacht",        "aircraft 922", "cannon", "watch",       "raven"};
    s.m_expected_tracks = {{"coast_chain", "particle_net"}, {"coast_chain", "svitok"},
                           {"coast_chain", "bottle"},       {"coast_chain", "bottle_part_1"},
                           {"coast_chain", "bottle_part_2"}};
    // default is listed before net and default_end.
    s.m_expected_markers = {{"coast_chain", {"default", "net", "default_end"}}};
    return s;
}

} // namespace

const SceneContent& colombia_fire_content()
{
    // Built once, on the first call, from make_fire; later calls return the same object.
    static const SceneContent scene = make_fire();
    return scene;
}

const SceneContent& colombia_manuscript_content()
{
    static const SceneContent scene = make_manuscript();
    return scene;
}

const SceneContent& colombia_birds_content()
{
    static const SceneContent scene = make_birds();
    return scene;
}

const SceneContent& coast_content()
{
    static const SceneContent scene = make_coast();
    return scene;
}

void add_colombia_coast_scenes(DataSet& data)
{
    // Pointers in a braced list let one loop walk the four statics in a fixed order: fire, river,
    // birds, coast.
    for (const SceneContent* scene :
         {&colombia_fire_content(), &colombia_manuscript_content(), &colombia_birds_content(), &coast_content()}) {
        add_scene_content(data, *scene);
    }
}

void append_colombia_coast_dictionary(std::wstring& text)
{
    // Same four scenes, in the same order as add_colombia_coast_scenes.
    for (const SceneContent* scene :
         {&colombia_fire_content(), &colombia_manuscript_content(), &colombia_birds_content(), &coast_content()}) {
        append_scene_dictionary(text, *scene);
    }
}

} // namespace kq::data_generator
