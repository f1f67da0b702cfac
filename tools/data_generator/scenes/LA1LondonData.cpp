/*
 * Describes five hidden-object scenes: the writer's room, the London street, and three pictures
 * that share one builder. Each scene is made once, on first use, and kept for the program's life.
 * Small helpers shorten the tables: item fills a SceneItem, above and sparkle mark layers that are
 * drawn over the items, and twinkle builds a fading loop track. add_la1_london_scenes passes each
 * scene in turn to add_scene_content, which resolves and checks it and throws at the first scene
 * that cannot be played. append_la1_london_dictionary adds the scenes' words in the same order.
 */
#include "scenes/LA1LondonData.h"

#include <stdexcept>

namespace kq::data_generator {

namespace {

// An empty many makes append_scene_dictionary fall back to name + "s". pieces above 1 makes
// Resolver lay out "name 1", "name 2" and so on, and only the first piece gets the shadow.
SceneItem item(const std::string& name, const std::string& many = {}, bool shadow = false, int32_t pieces = 1)
{
    return SceneItem{name, pieces, many, shadow};
}

// Resolver draws layers marked above items after every item, so such a layer covers whatever item
// lies beneath it.
SceneLayer above(SceneLayer layer)
{
    layer.m_above_items = true;
    return layer;
}

// A sparkle: a small picture naming itself, outside the grid of items.
SceneLayer sparkle(const std::string& name, int32_t x, int32_t y)
{
    // A fixed 70 by 24 picture in its own colour, drawn over the items.
    SceneLayer layer = placed_layer(name, x, y, 70, 24, L"sparkle");
    layer.m_ground = {250, 236, 150};
    layer.m_above_items = true;
    return layer;
}

// Fades out and back in, a loop.
SceneTrack twinkle(const std::string& name, float phase)
{
    // Keys fall at 0, at 0.8 + phase with alpha 0.25, and at 1.6 + 2·phase. With phase 0.2 that is
    // 0, 1.0 and 2.0, so each sparkle gets its own period and the sparkles drift out of step.
    SceneKey bright{0.0f};
    SceneKey dim{0.8f + phase};
    dim.m_alpha = 0.25f;
    SceneKey back{1.6f + 2.0f * phase};
    // The layer field is left empty, so the track is bound by its own name, as looping animations
    // require.
    return SceneTrack{name, {}, {bright, dim, back}};
}

// The writer's room: items on the grid, the fan and brushes in cells, and the round paper that the
// collage slides out from under the blotter.
SceneContent make_la1()
{
    SceneContent s;
    s.m_layout = "la_1";
    s.m_texture_prefix = "la1";
    s.m_segment = "la_1_ho_level";
    s.m_width = 1650;
    s.m_height = 720;
    s.m_title = L"Writer's room, LA";
    s.m_backdrop_ground = {92, 64, 48};
    s.m_backdrop_ink = {120, 88, 66};
    // The clock has two pieces, so its layers are "clock 1" and "clock 2"; m_expected_layers lists
    // "clock 1".
    s.m_items = {
        item("typewriter", "typewriters", true), item("telephone", "telephones", true),
        item("clock", "clocks", false, 2),       item("lamp", "lamps", true),
        item("vase", "vases"),                   item("book", "books", true),
        item("pencil", "pencils"),               item("scissors", "scissors"),
        item("stapler", "staplers"),             item("glasses", "glasses"),
        item("camera", "cameras", true),         item("umbrella", "umbrellas"),
        item("hat", "hats"),                     item("guitar", "guitars"),
        item("record", "records"),               item("ashtray", "ashtrays"),
        item("envelope", "envelopes"),           item("ink pot", "ink pots"),
        item("stamp", "stamps"),                 item("key", "keys"),
        item("coffee cup", "coffee cups", true), item("newspaper", "newspapers"),
        item("film reel", "film reels"),         item("palm", "palms"),
        item("sunglasses", "sunglasses"),        item("notebook", "notebooks"),
        item("ruler", "rulers"),                 item("eraser", "erasers"),
        item("paper clip", "paper clips"),       item("magnifier", "magnifiers"),
        item("candle", "candles"),               item("globe", "globes", true),
        item("fountain pen", "fountain pens"),   item("bottle", "bottles"),
        item("cigar box", "cigar boxes"),        item("tie", "ties"),
        item("wallet", "wallets"),               item("letter", "letters"),
        item("map", "maps"),                     item("radio", "radios", true),
        item("trophy", "trophies"),              item("shoe", "shoes"),
        item("picture frame", "picture frames"), item("calendar", "calendars"),
    };
    // Layers wrapped in above or sparkle are drawn after the items; the rest come before them in
    // this order.
    s.m_layers = {
        // The fan turns all day; a "$" layer is never an item.
        cell_layer("$Layer 69", L"fan"),
        cell_layer("brush", L"brush"),
        cell_layer("brush 2", L"brush"),
        // The round paper lies half under the blotter until the collage slides it out.
        placed_layer("paper_round", 650, 300, 140, 56, L"round paper"),
        above(placed_layer("$blotter", 720, 290, 150, 80, L"blotter")),
        cell_layer("paper_round 2", L"paper scrap"),
        cell_layer("paper_round 3", L"paper scrap"),
        sparkle("particle_1", 1572, 60),
        sparkle("particle_2", 1572, 260),
        sparkle("particle_3", 1572, 460),
        sparkle("particle_4", 1572, 660),
    };
    // This animation loops; twinkle's empty layer field keeps each track named after the layer it
    // poses.
    SceneAnimation sparkles;
    sparkles.m_name = "la_1";
    sparkles.m_looping = true;
    sparkles.m_tracks = {twinkle("particle_1", 0.0f), twinkle("particle_2", 0.2f), twinkle("particle_3", 0.4f),
                         twinkle("particle_4", 0.1f)};
    // Slides up from under the blotter and turns a little.
    SceneAnimation collage;
    // paper_round ends 40 left and 150 up from where it lies, turned by −0.2. m_expected_markers
    // requires a "default_end", which build_animation adds at the duration when the description
    // asks for one and lists none.
    collage.m_name = "add2";
    SceneKey start{0.0f};
    SceneKey out{1.5f, -40.0f, -150.0f};
    out.m_angle = -0.2f;
    collage.m_tracks = {{"paper_round", {}, {start, out}}};
    s.m_animations = {sparkles, collage};
    // Sounds already written by an earlier scene, such as the shared phone ring, are skipped by
    // add_sound, so the first scene's tone is kept.
    s.m_sounds = {
        {"room_0.ogg", 4.0, 220.0, true, 2},
        {"src/type-machine_0.ogg", 0.4, 900.0},
        {"src/type-machine_1.ogg", 0.4, 980.0},
        {"src/type-machine_2.ogg", 0.4, 1060.0},
        {"src/clock_2.ogg", 1.0, 520.0, true},
        {"src/old_phone_ring_0.ogg", 0.6, 1400.0},
        {"src/fan_0.ogg", 1.0, 110.0, true},
    };
    // Gives the dictionary key "paper_round" readable singular and plural forms.
    s.m_words = {{"paper_round", "round paper", "round papers"}};
    // "$Layer 69" is the fan cell and "clock 1" the first clock piece; resolution fails if either
    // name goes missing.
    s.m_expected_layers = {"typewriter", "clock 1", "telephone", "$Layer 69", "paper_round"};
    s.m_expected_markers = {{"add2", {"default_end"}}};
    s.m_expected_tracks = {{"add2", "paper_round"}};
    // Every layer whose name holds "paper_round" (paper_round, paper_round 2 and paper_round 3)
    // must take clicks and must not start hidden.
    s.m_group_fragments = {"paper_round"};
    return s;
}

// The London street: grid items, four paper scrolls and the fog lamp in cells, and three drizzle
// dots in a looping fade.
SceneContent make_london()
{
    SceneContent s;
    s.m_layout = "london_x2";
    s.m_texture_prefix = "london";
    s.m_segment = "ho_level_london";
    s.m_width = 1600;
    s.m_height = 700;
    s.m_title = L"London street";
    s.m_backdrop_ground = {60, 66, 74};
    s.m_backdrop_ink = {86, 94, 104};
    s.m_items = {
        item("cat", "cats", true),                item("clock", "clocks"),
        item("crow", "crows", false, 2),          item("motocycle", "motocycles", true),
        item("umbrella", "umbrellas"),            item("bowler hat", "bowler hats", true),
        item("teapot", "teapots"),                item("teacup", "teacups"),
        item("newspaper", "newspapers"),          item("lantern", "lanterns", true),
        item("bicycle", "bicycles"),              item("letterbox", "letterboxes"),
        item("pipe", "pipes"),                    item("walking stick", "walking sticks"),
        item("pocket watch", "pocket watches"),   item("bus ticket", "bus tickets"),
        item("key", "keys"),                      item("glove", "gloves"),
        item("scarf", "scarves"),                 item("book", "books"),
        item("bottle", "bottles"),                item("flower pot", "flower pots"),
        item("bell", "bells"),                    item("coin", "coins"),
        item("map", "maps"),                      item("suitcase", "suitcases", true),
        item("camera", "cameras"),                item("candle", "candles"),
        item("horseshoe", "horseshoes"),          item("kettle", "kettles"),
        item("postcard", "postcards"),            item("pigeon", "pigeons"),
        item("shoe", "shoes"),                    item("lamp", "lamps"),
        item("basket", "baskets"),                item("apple", "apples"),
        item("chess piece", "chess pieces"),      item("toy soldier", "toy soldiers"),
        item("flag", "flags"),                    item("anchor", "anchors"),
        item("radio", "radios"),                  item("wallet", "wallets"),
        item("mug", "mugs"),                      item("ladder", "ladders"),
    };
    s.m_layers = {
        cell_layer("paper scroll 1", L"paper scroll"), cell_layer("paper scroll 2", L"paper scroll"),
        cell_layer("paper scroll 3", L"paper scroll"), cell_layer("paper scroll 4", L"paper scroll"),
        cell_layer("$fog lamp", L"street lamp"),
        plain_scene_layer("particle_1", 1568, 80, 24, 24, {210, 220, 235, 180}),
        plain_scene_layer("particle_2", 1568, 330, 24, 24, {210, 220, 235, 180}),
        plain_scene_layer("particle_3", 1568, 580, 24, 24, {210, 220, 235, 180}),
    };
    SceneAnimation drizzle;
    drizzle.m_name = "london_x2_particles";
    drizzle.m_looping = true;
    // Phases 0, 0.3 and 0.15 give periods of 1.6, 2.2 and 1.9 seconds.
    drizzle.m_tracks = {twinkle("particle_1", 0.0f), twinkle("particle_2", 0.3f), twinkle("particle_3", 0.15f)};
    s.m_animations = {drizzle};
    s.m_sounds = {
        {"london_0.ogg", 4.0, 196.0, true, 2},
        {"src/cat_0.ogg", 0.5, 700.0},
        {"src/cat_1.ogg", 0.5, 760.0},
        {"src/cat_2.ogg", 0.5, 820.0},
        {"src/ring-bell_1.ogg", 1.0, 660.0},
        {"src/raven_0.ogg", 0.5, 380.0},
        {"src/moto_0.ogg", 1.0, 90.0, true},
    };
    s.m_words = {{"paper scroll", "paper scroll", "paper scrolls"}};
    // "crow 1" and "crow 2" come from the crow's two pieces.
    s.m_expected_layers = {"cat", "clock", "crow 1", "crow 2", "motocycle", "paper scroll 1"};
    // Each of the four scroll cells holds "paper scroll" in its name, so all four must be
    // clickable and visible at the start.
    s.m_group_fragments = {"paper scroll"};
    return s;
}

// A picture of 25 items and more, with its "!" marks and paper circles, over
// the leather backdrop.
SceneContent make_picture(const std::string& layout, const std::string& segment, const std::string& prefix,
                          int32_t width, int32_t height, const std::wstring& title, std::vector<SceneItem> items)
{
    // There are no animations; every picture scene gets the same backdrop colours, four extra
    // cells and one music tone.
    SceneContent s;
    s.m_layout = layout;
    s.m_texture_prefix = prefix;
    s.m_segment = segment;
    s.m_width = width;
    s.m_height = height;
    s.m_title = title;
    s.m_backdrop_ground = {186, 170, 140};
    s.m_backdrop_ink = {150, 134, 106};
    s.m_items = std::move(items);
    // In texture stems, '!' becomes 'X', so "!stamp" yields "..._Xstamp.png".
    s.m_layers = {cell_layer("!stamp", L"stamp"), cell_layer("!seal", L"seal"),
                  cell_layer("paper circle 1", L"paper circle"), cell_layer("paper circle 2", L"paper circle")};
    // This tone has the same name as la_1's, and add_sound skips an entry that exists, so the
    // first scene added generates it.
    s.m_sounds = {{"room_0.ogg", 4.0, 220.0, true, 2}};
    s.m_words = {{"!stamp", "stamp", "stamps"}, {"!seal", "seal", "seals"},
                 {"paper circle", "paper circle", "paper circles"}};
    return s;
}

// The item at every fifth index (0, 5, 10 …) gets a shadow: the 26 LA or London names get six
// shadows and the 25 Colombia names get five.
std::vector<SceneItem> picture_items(const std::vector<std::string>& names)
{
    std::vector<SceneItem> items;
    for (size_t i = 0; i < names.size(); ++i) {
        items.push_back(item(names[i], {}, i % 5 == 0));
    }
    return items;
}

} // namespace

const SceneContent& la1_content()
{
    // Built on the first call and shared afterwards; both functions below reach the same objects.
    static const SceneContent scene = make_la1();
    return scene;
}

const SceneContent& london_content()
{
    static const SceneContent scene = make_london();
    return scene;
}

const SceneContent& la_picture_content()
{
    // The LA picture: 1200 by 700 with 26 items.
    static const SceneContent scene = make_picture(
        "level_add1", "la_picture_ho_level", "la_pic", 1200, 700, L"LA picture",
        picture_items({"palm", "car", "star", "film reel", "camera", "sunglasses", "surfboard", "guitar", "hat",
                       "trophy", "record", "bottle", "lamp", "clock", "book", "key", "map", "shell", "ball",
                       "umbrella", "bicycle", "radio", "cactus", "boot", "flag", "kite"}));
    return scene;
}

const SceneContent& colombia_picture_content()
{
    // The Colombia picture: 760 by 600 with 25 items.
    static const SceneContent scene = make_picture(
        "level_add2_done", "colombia_picture_ho_level", "col_pic", 760, 600, L"Colombia picture",
        picture_items({"parrot", "coffee bean", "hat", "guitar", "banana", "mask", "pot", "basket", "drum",
                       "feather", "machete", "rope", "map", "key", "compass", "candle", "bottle", "shell", "lamp",
                       "boot", "flag", "frog", "cup", "book", "coin"}));
    return scene;
}

const SceneContent& london_picture_content()
{
    // The London picture: 1100 by 768 with 26 items.
    static const SceneContent scene = make_picture(
        "level_add3", "london_picture_ho_level", "ldn_pic", 1100, 768, L"London picture",
        picture_items({"umbrella", "bowler hat", "teapot", "teacup", "crown", "clock", "key", "pipe", "book",
                       "lantern", "bell", "coin", "glove", "scarf", "newspaper", "stamp", "flag", "boot", "map",
                       "candle", "bottle", "kettle", "bus ticket", "pigeon", "chess piece", "lamp"}));
    return scene;
}

void add_la1_london_scenes(DataSet& data)
{
    // add_scene_content throws on a scene with errors, so the scenes after it in this list are
    // never reached.
    for (const SceneContent* scene : {&la1_content(), &london_content(), &la_picture_content(),
                                      &colombia_picture_content(), &london_picture_content()}) {
        add_scene_content(data, *scene);
    }
}

void append_la1_london_dictionary(std::wstring& text)
{
    // Keys already in the text are skipped, so words shared by several scenes, such as "umbrella"
    // or "map", are written once with the first scene's plural.
    for (const SceneContent* scene : {&la1_content(), &london_content(), &la_picture_content(),
                                      &colombia_picture_content(), &london_picture_content()}) {
        append_scene_dictionary(text, *scene);
    }
}

} // namespace kq::data_generator
