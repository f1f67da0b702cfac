/*
 * Builds the Underwater scene's content once and caches it in a function-local static that is
 * returned by reference. The scene's items, its layers and four chained tickets are set first.
 * Then come a looping ambient animation and a staged chain that lowers a rope and a hook and
 * raises a chest. Sounds, dictionary words, ticket keys and the expected layer, track and marker
 * names follow.
 */
#include "scenes/UnderwaterData.h"

namespace kq::data_generator {

namespace {

SceneContent make_underwater()
{
    SceneContent s;
    s.m_layout = "level_underwater";
    s.m_texture_prefix = "underwater_scene";
    s.m_segment = "ho_level_underwater";
    s.m_width = 1650;
    s.m_height = 900;
    s.m_title = L"Underwater";
    s.m_backdrop_ground = {24, 62, 96};
    s.m_backdrop_ink = {44, 92, 130};
    s.m_item_ground = {206, 232, 236};
    s.m_item_ink = {16, 40, 56};
    // 38 one-piece items and three in two pieces; the clock ticks among them.
    s.m_items = {
        {"shell", 1, "shells", true},         {"starfish", 1, "starfish", true}, {"crab", 1, "crabs", true},
        {"octopus", 1, "octopuses"},          {"seahorse", 1, "seahorses"},      {"coral", 1, "corals"},
        {"pearl", 1, "pearls"},               {"coin", 1, "coins"},              {"goblet", 1, "goblets"},
        {"sword", 1, "swords", true},         {"helmet", 1, "helmets"},          {"diving mask", 1, "diving masks"},
        {"flipper", 1, "flippers"},           {"snorkel", 1, "snorkels"},        {"bottle", 1, "bottles"},
        {"urn", 1, "urns", true},             {"cannonball", 1, "cannonballs"},  {"ring", 1, "rings"},
        {"necklace", 1, "necklaces"},         {"compass", 1, "compasses"},       {"spyglass", 1, "spyglasses"},
        {"lantern", 1, "lanterns"},           {"bell", 1, "bells"},              {"skull", 1, "skulls"},
        {"fish", 1, "fish"},                  {"jellyfish", 1, "jellyfish"},     {"sponge", 1, "sponges"},
        {"oyster", 1, "oysters"},             {"trident", 1, "tridents"},        {"key", 1, "keys"},
        {"boot", 1, "boots"},                 {"cup", 1, "cups"},                {"plate", 1, "plates"},
        {"harpoon", 1, "harpoons"},           {"net", 1, "nets"},                {"buoy", 1, "buoys", true},
        {"paddle", 1, "paddles"},             {"ship wheel", 1, "ship wheels"},
        {"clock", 2, "clocks", true},         {"anchor", 2, "anchors"},          {"amphora", 2, "amphoras"},
    };
    // The rope comes down from the boat in two lengths, then the hook; the
    // chest comes up. Their way stays clear of items.
    SceneLayer hook = placed_layer("$hook layer", 750, 330, 80, 50, L"hook");
    // The sweep values match the farthest offsets the chain tracks give these layers: 400 down for
    // the hook, 300 for the second rope, and 200 up for the chest.
    hook.m_sweep_dy = 400;
    SceneLayer rope = placed_layer("$rope layer 1", 770, 180, 40, 150, L"rope");
    rope.m_sweep_dy = 300;
    // "chest -t" is both the target of the chain's chest track and the host of ticket 4.
    SceneLayer chest = placed_layer("chest -t", 720, 780, 140, 70, L"chest");
    chest.m_sweep_dy = -200;
    // The tickets form the chain 1 ← 2 ← 3 ← 4. Each one's host is a layer in this same list, so
    // ticket_layer_errors finds no host missing, no dependency missing and no cycle.
    s.m_layers = {
        placed_layer("$rope layer -c", 770, 30, 40, 150, L"rope"),
        rope,
        hook,
        chest,
        cell_layer("walkie-talkie -t", L"walkie-talkie"),
        cell_layer("hook -t", L"hook"),
        cell_layer("rope -t", L"rope"),
        plain_scene_layer("particle_bubble", 300, 820, 12, 12, {220, 240, 255, 180}),
        plain_scene_layer("post_effect water", 0, 0, 1650, 140, {160, 220, 255, 40}),
        ticket_layer("1", {}, "walkie-talkie -t"),
        ticket_layer("2", {"1"}, "hook -t"),
        ticket_layer("3", {"2"}, "rope -t"),
        ticket_layer("4", {"3"}, "chest -t"),
    };

    // Bubbles rise from the floor, each clone a column of its own; the
    // light over the water breathes.
    SceneAnimation ambient;
    // The ambient animation carries the same name as the layout.
    ambient.m_name = "level_underwater";
    ambient.m_looping = true;
    ambient.m_tracks.push_back(
        {"particle_bubble", "", {{0.0f, 0, 0, 0.8f}, {3.0f, 20, -380, 0.8f}, {6.0f, 0, -760, 0.0f}}});
    // Clone i starts 220·i to the right and -100·(i % 3) up. That makes clones 1 to 5 start at y
    // -100, -200, 0, -100 and -200, so the columns do not rise in step. Each clone ends faded out
    // at -760.
    for (int i = 1; i <= 5; ++i) {
        const float dx = 220.0f * float(i);
        ambient.m_tracks.push_back({"particle_bubble$" + std::to_string(i),
                                    "",
                                    {{0.0f, dx, -100.0f * float(i % 3), 0.8f},
                                     {3.0f, dx - 20, -450, 0.8f},
                                     {6.0f, dx, -760, 0.0f}}});
    }
    ambient.m_tracks.push_back(
        {"post_effect water", "", {{0.0f, 0, 0, 0.5f}, {3.0f, 0, 0, 1.0f}, {6.0f, 0, 0, 0.5f}}});

    // Stage by stage: the rope lowers, the hook follows, the second length
    // comes down to the chest, and the chest rises with all of them.
    SceneAnimation chain;
    chain.m_name = "level_underwater_chain";
    // Between 3 s and 4 s every part rises by 200 together. The first rope goes from 150 to -50,
    // the hook from 400 to 200, the second rope from 300 to 100, and the chest from 0 to -200.
    chain.m_tracks = {
        {"rope_0", "$rope layer -c", {{0.0f}, {1.0f, 0, 150}, {3.0f, 0, 150}, {4.0f, 0, -50}}},
        {"hook", "$hook layer", {{0.0f}, {1.0f, 0, 150}, {2.0f, 0, 400}, {3.0f, 0, 400}, {4.0f, 0, 200}}},
        {"rope_1", "$rope layer 1", {{0.0f}, {1.0f, 0, 150}, {2.0f, 0, 150}, {3.0f, 0, 300}, {4.0f, 0, 100}}},
        {"chest", "chest -t", {{0.0f}, {3.0f}, {4.0f, 0, -200}}},
    };
    // Each marker falls where its stage ends, at 1 s, 2 s and 3 s, and they appear in the same
    // order in the expected marker list.
    chain.m_markers = {{"rope_0", 1.0f}, {"hook", 2.0f}, {"rope_1", 3.0f}};
    s.m_animations = {ambient, chain};

    // The music and the clock tone carry the same true flag, which the Terminal scene gives the
    // sounds that loop without a seam.
    s.m_sounds = {
        {"underwater_0.ogg", 4.0, 147.0, true, 2},
        {"src/underwater_0.ogg", 1.0, 110.0},
        {"src/underwater_2.ogg", 1.0, 130.0},
        {"src/underwater_3.ogg", 1.0, 150.0},
        {"src/clock_2.ogg", 1.0, 470.0, true},
    };
    s.m_words = {{"walkie-talkie", "walkie-talkie", "walkie-talkies"},
                 {"hook", "hook", "hooks"},
                 {"rope", "rope", "ropes"},
                 {"chest", "chest", "chests"}};
    // The keys follow the ticket order: ticket 1 is on the walkie-talkie, and ticket 4 is on the
    // chest.
    s.m_ticket_keys = {"walkie", "hook", "rope", "chest"};
    // Along with the chain layers and the host of ticket 1, this lists one layer of the two-piece
    // clock, the item whose tone ticks.
    s.m_expected_layers = {"chest -t", "$rope layer 1", "$rope layer -c", "$hook layer", "walkie-talkie -t",
                           "clock 1"};
    s.m_expected_tracks = {{"level_underwater_chain", "chest"},
                           {"level_underwater_chain", "rope_1"},
                           {"level_underwater_chain", "rope_0"},
                           {"level_underwater_chain", "hook"}};
    s.m_expected_markers = {{"level_underwater_chain", {"default", "rope_0", "hook", "rope_1", "default_end"}}};
    return s;
}

} // namespace

const SceneContent& underwater_scene_content()
{
    static const SceneContent scene = make_underwater();
    return scene;
}

} // namespace kq::data_generator
