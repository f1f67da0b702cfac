/*
 * Builds four hidden-object scenes as SceneContent values: the castle at night, the castle armoury
 * collage, the forest and Malta. Each accessor fills its scene inside a lambda that initialises a
 * function-local static, and returns a reference to it, so every later call shares that one
 * object. The anonymous-namespace helpers build the repeated pieces: three-key tracks, an
 * animation with only its name set, and the radio clips appended to three of the scenes. The two
 * public functions at the end hand the four scenes, in one fixed order, to add_scene_content and
 * append_scene_dictionary.
 */
#include "scenes/CastleForestMaltaData.h"

namespace kq::data_generator {

namespace {

// Radio clips shared by the castle night, armoury and Malta scenes; with() appends them after each
// scene's own sounds, so in those lists they always come last.
const std::vector<SceneSound> radio_sounds = {
    {"src/radio_0.ogg", 0.6, 520.0},      {"src/radio_1.ogg", 0.6, 560.0},      {"src/radio_2.ogg", 0.6, 600.0},
    {"src/radio_buzz_0.ogg", 0.4, 180.0}, {"src/radio_buzz_1.ogg", 0.4, 210.0},
};

// Takes the first list by value, so the caller's braced list becomes the copy that is extended and
// returned, and more is left untouched; with({a, b}, radio_sounds) yields a, b and then the five
// radio entries.
std::vector<SceneSound> with(std::vector<SceneSound> sounds, const std::vector<SceneSound>& more)
{
    sounds.insert(sounds.end(), more.begin(), more.end());
    return sounds;
}

// A track that slides its layer by (dx, dy) over the seconds, fading in.
SceneTrack slide(const std::string& track, const std::string& layer, float from, float to, float dx, float dy)
{
    // Three keys: one at time 0 and one at from, both with no offset, so the layer rests until
    // from; only the key at to carries (dx, dy). For the golden chain, 0.2 to 1.5 moves the layer
    // by -30 in y.
    return {track, layer, {{0.0f}, {from}, {to, dx, dy}}};
}

// A track that lights its layer from faint to full.
SceneTrack light(const std::string& track, float from, float to, float dy = 0.0f)
{
    // The fourth key value runs 0.2, 0.2, 1.0, so the layer stays faint until from and is full at
    // to, and only the last key takes dy. The layer field is left empty: the track name is itself
    // the layer's name, as with the lamp layers passed in below.
    return {track, "", {{0.0f, 0.0f, 0.0f, 0.2f}, {from, 0.0f, 0.0f, 0.2f}, {to, 0.0f, dy, 1.0f}}};
}

// Returns an animation with only its name set; callers then fill its tracks, markers and looping
// flag.
SceneAnimation animation(const std::string& name)
{
    SceneAnimation made;
    made.m_name = name;
    return made;
}

// A slow sway of a particle layer.
SceneTrack drift(const std::string& layer)
{
    // The track is named after the layer and leaves the layer field empty. Keys sit at 0, 2 and 4
    // seconds; only the middle one offsets, by (12, 6) with 0.6, and the outer two carry no
    // offset, so a looping animation ends where it began.
    return {layer, "", {{0.0f}, {2.0f, 12.0f, 6.0f, 0.6f}, {4.0f}}};
}

} // namespace

const SceneContent& castle_night_content()
{
    // The lambda runs once, on the first call, and its result initialises the static; C++ makes
    // that first initialisation thread-safe.
    static const SceneContent scene = [] {
        SceneContent s;
        s.m_layout = "level_13";
        s.m_texture_prefix = "castle_night";
        s.m_segment = "ho_level_13";
        s.m_width = 1700;
        s.m_height = 700;
        s.m_title = L"Castle at night";
        s.m_backdrop_ground = {28, 30, 52};
        s.m_backdrop_ink = {58, 62, 96};
        // Each entry gives a name, a piece count and a plural; a fourth value of true marks the
        // items with a shadow, here the candlestick and the crown, while the helmet and the arrow
        // come in two pieces.
        s.m_items = {
            {"candlestick", 1, "candlesticks", true}, {"goblet", 1, "goblets"},      {"helmet", 2, "helmets"},
            {"tapestry", 1, "tapestries"},             {"lantern", 1, "lanterns"},    {"quill", 1, "quills"},
            {"inkwell", 1, "inkwells"},                {"scroll", 1, "scrolls"},      {"crown", 1, "crowns", true},
            {"chalice", 1, "chalices"},                {"bellows", 1, "bellows"},     {"mug", 1, "mugs"},
            {"spoon", 1, "spoons"},                    {"hourglass", 1, "hourglasses"}, {"globe", 1, "globes"},
            {"compass", 1, "compasses"},               {"dagger", 1, "daggers"},      {"bow", 1, "bows"},
            {"arrow", 2, "arrows"},                    {"gauntlet", 1, "gauntlets"},  {"banner", 1, "banners"},
            {"bread", 1, "loaves"},                    {"apple", 1, "apples"},        {"pear", 1, "pears"},
            {"jug", 1, "jugs"},                        {"bottle", 1, "bottles"},      {"book", 1, "books"},
            {"harp", 1, "harps"},                      {"lute", 1, "lutes"},          {"drum", 1, "drums"},
            {"horn", 1, "horns"},                      {"ring", 1, "rings"},          {"coin", 1, "coins"},
            {"bell", 1, "bells"},                      {"broom", 1, "brooms"},        {"bucket", 1, "buckets"},
            {"spider", 1, "spiders"},                  {"bat", 1, "bats"},            {"owl figure", 1, "owl figures"},
            {"mask", 1, "masks"},                      {"feather", 1, "feathers"},    {"candle", 1, "candles"},
            {"map", 1, "maps"},                        {"hat", 1, "hats"},            {"glasses", 1, "glasses"},
            {"telephone", 1, "telephones"},            {"ring-bell", 1, "ring-bells"},
            {"radio-station", 1, "radio-stations"},
        };
        // Order matters here: the m_shadow line below picks a layer by index. Each ticket layer
        // names the tickets it depends on and the layer it stands for: ticket 3 (golden shield)
        // lists ticket 1 (golden chain), while tickets 1 and 2 list none.
        s.m_layers = {
            cell_layer("golden chain -t", L"golden chain"),
            cell_layer("golden shield -t", L"golden shield"),
            cell_layer("flashlight -t", L"flashlight"),
            placed_layer("$PUSH  RIGHT", 1480, 600, 150, 40, L"PUSH RIGHT"),
            // Lamps the lightings switch on; clickable, never items.
            cell_layer("particle_light_off_second", L"lamp light"),
            cell_layer("particle_light_first", L"torch light"),
            cell_layer("particle_light_third", L"window light"),
            cell_layer("key 1", L"key"),
            cell_layer("key 2", L"key"),
            cell_layer("number 1", L"number 1"),
            cell_layer("number 2", L"number 2"),
            cell_layer("number 3", L"number 3"),
            cell_layer("number 4", L"number 4"),
            cell_layer("number 5", L"number 5"),
            // In the strip right of the pictures' grid, clear of every item.
            plain_scene_layer("particle_dust 1", 1600, 100, 40, 40, {200, 200, 230, 90}),
            plain_scene_layer("particle_dust 2", 1620, 450, 40, 40, {200, 200, 230, 90}),
            ticket_layer("1", {}, "golden chain -t"),
            ticket_layer("2", {}, "flashlight -t"),
            ticket_layer("3", {"1"}, "golden shield -t"),
        };
        // Index 10, counted from zero over the list above, is "number 2"; inserting or removing a
        // layer before it moves the shadow onto another layer.
        s.m_layers[10].m_shadow = true;
        // The four chain animations are one-shot, each with one or two three-key tracks; only the
        // particle animation below loops.
        SceneAnimation chain = animation("level13_chain1");
        chain.m_tracks = {slide("golden chain", "golden chain -t", 0.2f, 1.5f, 0.0f, -30.0f)};
        SceneAnimation lighter0 = animation("level13_chain2");
        // Both lighting animations move the shared lamp layer particle_light_off_second, by +10 in
        // y here and by -10 in level13_chain3, while each one lights its own torch or window
        // layer.
        lighter0.m_tracks = {light("particle_light_first", 0.2f, 1.2f),
                             light("particle_light_off_second", 0.2f, 1.2f, 10.0f)};
        SceneAnimation lighter1 = animation("level13_chain3");
        lighter1.m_tracks = {light("particle_light_third", 0.2f, 1.2f),
                             light("particle_light_off_second", 0.2f, 1.2f, -10.0f)};
        SceneAnimation shield = animation("level13_chain4");
        // The shield and the PUSH RIGHT sign share the same timing and both move 40 in x, so they
        // travel together.
        shield.m_tracks = {slide("golden shield", "golden shield -t", 0.2f, 1.5f, 40.0f, 0.0f),
                           slide("push", "$PUSH  RIGHT", 0.2f, 1.5f, 40.0f, 0.0f)};
        SceneAnimation particles = animation("level13_particles");
        particles.m_looping = true;
        particles.m_tracks = {drift("particle_dust 1"), drift("particle_dust 2")};
        s.m_animations = {chain, lighter0, lighter1, shield, particles};
        // The castle's own sounds first, then the five radio clips appended after them.
        s.m_sounds = with(
            {
                {"castle_night_0.ogg", 4.0, 110.0, true, 2},
                {"src/fireplace_0.ogg", 1.0, 90.0, true},
                {"src/phone_dial_0.ogg", 0.5, 425.0},
                {"src/ring-bell_0.ogg", 0.5, 1500.0},
                {"src/door-scretch_0.ogg", 0.6, 240.0},
                {"src/coin-drop_0.ogg", 0.3, 2200.0},
                {"src/knock-knock_0.ogg", 0.4, 160.0},
                {"src/book-drop_0.ogg", 0.3, 130.0},
                {"src/old_phone_ring_0.ogg", 0.6, 1000.0},
            },
            radio_sounds);
        // Each word entry gives a key, its singular and its plural; the keys match the labels
        // given to the ticket and cell layers above.
        s.m_words = {{"golden chain", "golden chain", "golden chains"},
                     {"golden shield", "golden shield", "golden shields"},
                     {"flashlight", "flashlight", "flashlights"},
                     {"number", "number", "numbers"},
                     {"key", "key", "keys"}};
        // In ticket order: ticket 1 is the golden chain, ticket 2 the flashlight and ticket 3 the
        // golden shield.
        s.m_ticket_keys = {"golden chain", "flashlight", "golden shield"};
        // Mixes layers built above with three item names from m_items; particle_light_off_second
        // is the layer both lighting animations move.
        s.m_expected_layers = {"golden chain -t", "golden shield -t", "$PUSH  RIGHT", "particle_light_off_second",
                               "telephone", "ring-bell", "radio-station"};
        // Pairs of animation name and track name; level13_chain4 appears twice, once for each of
        // its two tracks.
        s.m_expected_tracks = {{"level13_chain1", "golden chain"},
                               {"level13_chain2", "particle_light_off_second"},
                               {"level13_chain3", "particle_light_off_second"},
                               {"level13_chain4", "golden shield"},
                               {"level13_chain4", "push"}};
        return s;
    }();
    return scene;
}

// Built like the castle at night, but with one chain animation whose tracks run in three stages,
// separated by the magnet and key markers.
const SceneContent& forest_content()
{
    static const SceneContent scene = [] {
        SceneContent s;
        s.m_layout = "forest";
        s.m_texture_prefix = "forest";
        s.m_segment = "forest_ho_level";
        s.m_width = 1700;
        s.m_height = 700;
        s.m_title = L"Forest";
        s.m_backdrop_ground = {30, 58, 38};
        s.m_backdrop_ink = {60, 96, 66};
        // Only the mushroom carries the fourth, shadow, value; the butterfly and the crow come in
        // two pieces.
        s.m_items = {
            {"mushroom", 1, "mushrooms", true}, {"acorn", 1, "acorns"},         {"pine cone", 1, "pine cones"},
            {"axe handle", 1, "axe handles"},   {"basket", 1, "baskets"},       {"fox", 1, "foxes"},
            {"hedgehog", 1, "hedgehogs"},       {"squirrel", 1, "squirrels"},   {"snail", 1, "snails"},
            {"frog", 1, "frogs"},               {"butterfly", 2, "butterflies"}, {"berry", 1, "berries"},
            {"leaf", 1, "leaves"},              {"stick", 1, "sticks"},         {"stone", 1, "stones"},
            {"nest", 1, "nests"},               {"egg", 1, "eggs"},             {"feather", 1, "feathers"},
            {"boot", 1, "boots"},               {"hat", 1, "hats"},             {"canteen", 1, "canteens"},
            {"tent peg", 1, "tent pegs"},       {"map", 1, "maps"},             {"compass", 1, "compasses"},
            {"binoculars", 1, "binoculars"},    {"kettle", 1, "kettles"},       {"mug", 1, "mugs"},
            {"spoon", 1, "spoons"},             {"candle", 1, "candles"},       {"bell", 1, "bells"},
            {"fishing rod", 1, "fishing rods"}, {"bucket", 1, "buckets"},       {"shovel", 1, "shovels"},
            {"saw", 1, "saws"},                 {"hammer", 1, "hammers"},       {"glove", 1, "gloves"},
            {"scarf", 1, "scarves"},            {"whistle", 1, "whistles"},     {"lantern", 1, "lanterns"},
            {"apple", 1, "apples"},             {"bread", 1, "loaves"},         {"ladybird", 1, "ladybirds"},
            {"bear", 1, "bears"},               {"owl", 1, "owls"},             {"crow", 2, "crows"},
            {"raven", 1, "ravens"},
        };
        // The "!" layers are the states the chain reveals. The tickets form a line: 1 (magnet)
        // needs nothing, 2 (key) lists 1, and 3 (lock) lists 2.
        s.m_layers = {
            cell_layer("key -t", L"key"),
            cell_layer("spear -t", L"spear"),
            cell_layer("magnet -t", L"magnet"),
            cell_layer("rope -t", L"rope"),
            cell_layer("lock -t", L"lock"),
            cell_layer("!magnet_rope", L"magnet on a rope"),
            cell_layer("!hole", L"hole"),
            cell_layer("!jewel-box", L"jewel box"),
            cell_layer("!letter", L"letter"),
            cell_layer("male sign 1", L"male sign"),
            cell_layer("male sign 2", L"male sign"),
            // In the strip right of the pictures' grid, clear of every item.
            plain_scene_layer("particle_leaves 1", 1600, 60, 40, 40, {120, 190, 90, 110}),
            plain_scene_layer("particle_leaves 2", 1620, 500, 40, 40, {120, 190, 90, 110}),
            ticket_layer("1", {}, "magnet -t"),
            ticket_layer("2", {"1"}, "key -t"),
            ticket_layer("3", {"2"}, "lock -t"),
        };
        // Three stages one second apart. Magnet and rope move -40 in y from 0.1 to 0.9, and their
        // joined layer keeps false until 0.9 and shows at 1.0. Key and spear move 40 in x from 1.1
        // to 1.9 while the hole rises from 0.3. The lock moves from 2.1 to 2.9 as the jewel box
        // rises, and the letter shows at 3.0.
        SceneAnimation chain = animation("forest_chain");
        chain.m_tracks = {
            slide("magnet", "magnet -t", 0.1f, 0.9f, 0.0f, -40.0f),
            slide("rope", "rope -t", 0.1f, 0.9f, 0.0f, -40.0f),
            {"magnet_with_rope", "!magnet_rope", {{0.0f, 0, 0, 0, false}, {0.9f, 0, 0, 0, false}, {1.0f}}},
            slide("key", "key -t", 1.1f, 1.9f, 40.0f, 0.0f),
            slide("spear", "spear -t", 1.1f, 1.9f, 40.0f, 0.0f),
            {"hole", "!hole", {{0.0f, 0, 0, 0.3f}, {1.1f, 0, 0, 0.3f}, {1.9f}}},
            slide("lock", "lock -t", 2.1f, 2.9f, 0.0f, -40.0f),
            {"jewel_box", "!jewel-box", {{0.0f, 0, 0, 0.3f}, {2.1f, 0, 0, 0.3f}, {2.9f}}},
            {"letter", "!letter", {{0.0f, 0, 0, 0, false}, {2.8f, 0, 0, 0, false}, {3.0f}}},
        };
        // Each marker sits in the gap between two stages: magnet at 1.0, after the first slides
        // end at 0.9, and key at 2.0, between 1.9 and 2.1.
        chain.m_markers = {{"magnet", 1.0f}, {"key", 2.0f}};
        SceneAnimation particles = animation("forest_particles");
        particles.m_looping = true;
        particles.m_tracks = {drift("particle_leaves 1"), drift("particle_leaves 2")};
        s.m_animations = {chain, particles};
        s.m_sounds = {
            {"forest_0.ogg", 4.0, 275.0, true, 2},  {"src/ocean_0.ogg", 1.0, 70.0, true},
            {"src/bear_0.ogg", 0.6, 95.0},          {"src/bear_2.ogg", 0.6, 105.0},
            {"src/bear_3.ogg", 0.6, 115.0},         {"src/owl_0.ogg", 0.5, 380.0},
            {"src/raven_0.ogg", 0.4, 700.0},
        };
        s.m_words = {{"key", "key", "keys"},       {"spear", "spear", "spears"}, {"magnet", "magnet", "magnets"},
                     {"rope", "rope", "ropes"},    {"lock", "lock", "locks"}};
        // In ticket order: magnet, key, lock.
        s.m_ticket_keys = {"magnet", "key", "lock"};
        s.m_expected_layers = {"key -t", "spear -t", "magnet -t", "rope -t", "!magnet_rope", "lock -t",
                               "!hole", "!jewel-box", "!letter", "bear", "owl", "crow 1", "crow 2", "raven"};
        // default_end is listed after the chain's two markers, though no marker of that name is
        // set in this function.
        s.m_expected_markers = {{"forest_chain", {"magnet", "key", "default_end"}}};
        s.m_expected_tracks = {{"forest_chain", "key"},  {"forest_chain", "spear"},
                               {"forest_chain", "magnet"}, {"forest_chain", "rope"},
                               {"forest_chain", "magnet_with_rope"}, {"forest_chain", "lock"},
                               {"forest_chain", "hole"}, {"forest_chain", "jewel_box"},
                               {"forest_chain", "letter"}};
        return s;
    }();
    return scene;
}

// Malta has a single one-shot chain and no particle animation, and its four tickets form a line
// from the flag to the safe's back.
const SceneContent& malta_content()
{
    static const SceneContent scene = [] {
        SceneContent s;
        s.m_layout = "final_level_malta";
        s.m_texture_prefix = "malta";
        s.m_segment = "ho_level_malta";
        s.m_width = 1700;
        s.m_height = 700;
        s.m_title = L"Malta";
        s.m_backdrop_ground = {70, 56, 36};
        s.m_backdrop_ink = {110, 92, 62};
        s.m_items = {
            {"vase", 1, "vases", true},       {"fan", 1, "fans"},            {"seashell", 1, "seashells"},
            {"anchor", 1, "anchors"},         {"lemon", 1, "lemons"},        {"orange", 1, "oranges"},
            {"olive jar", 1, "olive jars"},   {"sunhat", 1, "sunhats"},      {"parasol", 1, "parasols"},
            {"postcard", 2, "postcards"},     {"stamp", 1, "stamps"},        {"candle", 1, "candles"},
            {"rosary", 1, "rosaries"},        {"cross", 1, "crosses"},       {"lace", 1, "laces"},
            {"teapot", 1, "teapots"},         {"cup", 1, "cups"},            {"saucer", 1, "saucers"},
            {"spoon", 1, "spoons"},           {"clock", 1, "clocks"},        {"book", 1, "books"},
            {"magnifier", 1, "magnifiers"},   {"pen", 1, "pens"},            {"ink pot", 1, "ink pots"},
            {"glasses", 1, "glasses"},        {"pipe", 1, "pipes"},          {"umbrella", 1, "umbrellas"},
            {"boot", 1, "boots"},             {"bottle", 1, "bottles"},      {"basket", 1, "baskets"},
            {"fish", 1, "fish"},              {"boat model", 1, "boat models"}, {"lamp", 1, "lamps"},
            {"mirror", 1, "mirrors"},         {"brush", 1, "brushes"},       {"comb", 1, "combs"},
            {"ring", 1, "rings"},             {"coin", 1, "coins"},          {"medal", 1, "medals"},
            {"picture frame", 1, "picture frames"}, {"doll", 1, "dolls"},   {"guitar", 1, "guitars"},
            {"kitten", 1, "kittens"},         {"radio set", 1, "radio sets"},
        };
        // Ticket 3 stands for the opened letter and ticket 4 for the safe's back, both "!" layers
        // that the chain brings up from 0.3.
        s.m_layers = {
            cell_layer("letter -t", L"letter"),
            cell_layer("flag -t", L"flag"),
            cell_layer("letter opener -t", L"letter opener"),
            cell_layer("!letter_open", L"open letter"),
            cell_layer("!safe_back", L"safe"),
            // Three bells, one item.
            cell_layer("handbell 89", L"handbell"),
            cell_layer("handbell 1", L"handbell"),
            cell_layer("handbell 865", L"handbell"),
            ticket_layer("1", {}, "flag -t"),
            ticket_layer("2", {"1"}, "letter opener -t"),
            ticket_layer("3", {"2"}, "!letter_open"),
            ticket_layer("4", {"3"}, "!safe_back"),
        };
        SceneAnimation chain = animation("malta_chain");
        // The flag moves -40 in y by 0.9. The letter moves 40 in x from 1.1 to 1.9 while the open
        // letter rises from 0.3. The safe back rises from 0.3 between 2.1 and 2.9, its last key
        // giving 1.0 explicitly.
        chain.m_tracks = {
            slide("flag", "flag -t", 0.1f, 0.9f, 0.0f, -40.0f),
            slide("letter", "letter -t", 1.1f, 1.9f, 40.0f, 0.0f),
            {"letter_open", "!letter_open", {{0.0f, 0, 0, 0.3f}, {1.1f, 0, 0, 0.3f}, {1.9f}}},
            {"safe_back", "!safe_back", {{0.0f, 0, 0, 0.3f}, {2.1f, 0, 0, 0.3f}, {2.9f, 0, 0, 1.0f}}},
        };
        // The markers fall in the gaps between stages, at 1.0 and 2.0.
        chain.m_markers = {{"flag", 1.0f}, {"safe", 2.0f}};
        s.m_animations = {chain};
        s.m_sounds = with(
            {
                {"malta_0.ogg", 4.0, 196.0, true, 2},
                {"src/cat_0.ogg", 0.4, 660.0},
                {"src/cat_1.ogg", 0.4, 720.0},
                {"src/cat_2.ogg", 0.4, 780.0},
                {"src/ring-bell_0.ogg", 0.5, 1500.0},
                {"src/door_scretch_0.ogg", 0.6, 250.0},
            },
            radio_sounds);
        // The single handbell word covers all three handbell layers.
        s.m_words = {{"letter", "letter", "letters"},
                     {"flag", "flag", "flags"},
                     {"letter opener", "letter opener", "letter openers"},
                     {"handbell", "handbell", "handbells"}};
        // Three keys, in the order flag, letter opener, safe.
        s.m_ticket_keys = {"flag", "letter opener", "safe"};
        s.m_expected_layers = {"letter -t",  "flag -t",     "!letter_open", "!safe_back",   "kitten",
                               "radio set", "handbell 89", "handbell 1",   "handbell 865"};
        s.m_expected_markers = {{"malta_chain", {"flag", "safe", "default_end"}}};
        s.m_expected_tracks = {{"malta_chain", "letter"},
                               {"malta_chain", "flag"},
                               {"malta_chain", "letter_open"},
                               {"malta_chain", "safe_back"}};
        return s;
    }();
    return scene;
}

// Its 46 items come from two lists of 23 adjectives each, swords first and then axes.
const SceneContent& castle_collage_content()
{
    static const SceneContent scene = [] {
        SceneContent s;
        s.m_layout = "level_14";
        s.m_texture_prefix = "castle_collage";
        s.m_segment = "ho_level_14";
        s.m_width = 1700;
        s.m_height = 700;
        s.m_title = L"Castle armoury";
        s.m_backdrop_ground = {40, 34, 48};
        s.m_backdrop_ink = {74, 64, 88};
        // Swords take indices 0 to 22 of m_items, in this order.
        for (const char* kind : {"iron", "bronze", "silver", "golden", "broad", "short", "long", "curved", "rusty",
                                 "wooden", "royal", "great", "small", "heavy", "jewelled", "knight", "pirate",
                                 "old", "twin", "ceremonial", "practice", "bent", "blunt"}) {
            s.m_items.push_back({std::string(kind) + " sword", 1, std::string(kind) + " swords"});
        }
        // Axes follow at indices 23 to 45.
        for (const char* kind : {"battle", "hand", "iron", "wood", "double", "fire", "ice", "stone", "throwing",
                                 "bearded", "broad", "golden", "silver", "rusty", "royal", "war", "small", "old",
                                 "long", "short", "heavy", "pick", "tiny"}) {
            s.m_items.push_back({std::string(kind) + " axe", 1, std::string(kind) + " axes"});
        }
        // Index 0 is "iron sword" and index 30, the eighth axe, is "stone axe". Both get shadows,
        // so the word order in the two loops decides which items these are.
        s.m_items[0].m_shadow = true;
        s.m_items[30].m_shadow = true;
        s.m_layers = {
            // The collage's title card, and the board its pieces come together on.
            placed_layer("collage", 760, 250, 160, 80, L"collage"),
            placed_layer("$pieces board", 760, 340, 160, 80, L"board"),
            placed_layer("collage 1", 200, 560, 80, 40, L"piece 1"),
            placed_layer("collage 2", 1300, 80, 80, 40, L"piece 2"),
            placed_layer("collage 3", 500, 80, 80, 40, L"piece 3"),
            placed_layer("collage 4", 1450, 560, 80, 40, L"piece 4"),
            cell_layer("telephone"),
            cell_layer("ring-bell"),
            cell_layer("radio-station"),
        };
        // Index 1 is the "$pieces board" layer, so the board is the only layer here with input
        // turned off; reordering the list above changes which layer that is.
        s.m_layers[1].m_input = false;
        SceneAnimation collage = animation("add1_new");
        // Each move is the offset that carries a piece from its placed position onto a quarter of
        // the board's 160 x 80 rectangle at (760, 340). For example, collage 1 goes from (200,
        // 560) by (560, -220) to (760, 340), and collage 4 goes from (1450, 560) by (-610, -180)
        // to (840, 380).
        const struct
        {
            const char* layer;
            float dx;
            float dy;
        } moves[] = {{"collage 1", 560.0f, -220.0f},
                     {"collage 2", -460.0f, 260.0f},
                     {"collage 3", 260.0f, 300.0f},
                     {"collage 4", -610.0f, -180.0f}};
        for (const auto& move : moves) {
            // Every piece rests until 0.2 and reaches its offset at 1.5, so all four arrive
            // together; the track name is the layer name and the layer field is empty.
            collage.m_tracks.push_back({move.layer, "", {{0.0f}, {0.2f}, {1.5f, move.dx, move.dy}}});
        }
        s.m_animations = {collage};
        // The same sounds as the castle at night, with the radio clips last.
        s.m_sounds = with(
            {
                {"castle_night_0.ogg", 4.0, 110.0, true, 2},
                {"src/fireplace_0.ogg", 1.0, 90.0, true},
                {"src/phone_dial_0.ogg", 0.5, 425.0},
                {"src/ring-bell_0.ogg", 0.5, 1500.0},
                {"src/door-scretch_0.ogg", 0.6, 240.0},
                {"src/coin-drop_0.ogg", 0.3, 2200.0},
                {"src/knock-knock_0.ogg", 0.4, 160.0},
                {"src/book-drop_0.ogg", 0.3, 130.0},
                {"src/old_phone_ring_0.ogg", 0.6, 1000.0},
            },
            radio_sounds);
        // The key collage differs from its forms, whose singular is collage piece.
        s.m_words = {{"collage", "collage piece", "collage pieces"}};
        s.m_expected_layers = {"collage", "telephone", "ring-bell", "radio-station"};
        // Only default_end is expected, as the collage animation sets no markers of its own.
        s.m_expected_markers = {{"add1_new", {"default_end"}}};
        s.m_expected_tracks = {{"add1_new", "collage 1"}, {"add1_new", "collage 2"}, {"add1_new", "collage 3"},
                               {"add1_new", "collage 4"}};
        return s;
    }();
    return scene;
}

void add_castle_forest_malta_scenes(DataSet& data)
{
    // Scenes are added in this order: night, armoury, forest, Malta. The first call to each
    // accessor is what builds its scene.
    add_scene_content(data, castle_night_content());
    add_scene_content(data, castle_collage_content());
    add_scene_content(data, forest_content());
    add_scene_content(data, malta_content());
}

void append_castle_forest_malta_dictionary(std::wstring& text)
{
    // Same four scenes, in the same order as add_castle_forest_malta_scenes.
    append_scene_dictionary(text, castle_night_content());
    append_scene_dictionary(text, castle_collage_content());
    append_scene_dictionary(text, forest_content());
    append_scene_dictionary(text, malta_content());
}

} // namespace kq::data_generator
