/*
 * Builds the two painting levels from the fixed table in paintings(). add_paintings passes each
 * entry to add_painting, which uses one MiniGameData per level to write the frame, the canvas, the
 * title and a 5 x 5 grid of item plates. It then writes the layout, the help page (for the first
 * entry only), any tunes the archive lacks, and finally the segment. The segment comes last
 * because it counts only what that MiniGameData has added so far. The same table feeds
 * painting_dictionary, so each listed item gets a dictionary entry.
 */
#include "minigames/PaintingData.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataFolders.h"
#include "ResourceData.h"
#include "SoundData.h"
#include "kq/system_tools/Utf8.h"
#include "minigames/MiniGameData.h"

namespace kq::data_generator {

namespace {

// Used as the ground for the title and the painted-on layers, so only their ink shows over the
// canvas.
const Rgb clear = {0, 0, 0, 0};
const Rgb dark_ink = {40, 32, 26};
const Rgb light_ink = {246, 236, 212};

// One painting level. width is the layout's width; the canvas rectangle holds the title and the
// item grid.
struct Painting
{
    const char* layout;
    const char* segment;
    int32_t width;
    // The canvas inside the layout.
    int32_t x;
    int32_t y;
    int32_t canvas_width;
    int32_t canvas_height;
    const wchar_t* title;
    Rgb ground;
    // The last one is an item in two layers.
    std::vector<const char*> items;
    // Laid on the leather table, which the level loads with it.
    bool on_leather;
};

// Built once on first call and shared by add_paintings and painting_dictionary, so both see the
// same items in the same order.
const std::vector<Painting>& paintings()
{
    static const std::vector<Painting> list = {
        {"painting2", "painting_level_1", 1024, 210, 20, 794, 728, L"The merchant's study", {92, 70, 52},
         {"plum", "bell", "flask", "comb", "crown", "dice", "feather", "fish", "flute", "horn", "thimble", "mask",
          "mirror", "pear", "ring", "rose", "shell", "skull", "sword", "teapot", "taper"},
         true},
        {"painting_level_0", "painting_level_0", 832, 26, 20, 780, 728, L"The crusaders' camp", {70, 84, 96},
         {"axe", "banner", "boot", "bread", "chalice", "dagger", "drum", "flag", "goblet", "gauntlet", "horse",
          "lance", "pouch", "saddle", "scroll", "shield", "spear", "tent", "wheel", "wineskin", "torch"},
         false},
    };
    return list;
}

// Whether the main archive already holds path. Any std::exception thrown by entry_size is read as
// the entry being absent.
bool has_entry(const DataSet& data, const std::string& path)
{
    try {
        data.entry_size(main_archive, path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A shape that paints every pixel, so each item's mask covers its whole plate.
bool solid(int32_t, int32_t, int32_t, int32_t)
{
    return true;
}

// Writes one painting level through its own MiniGameData. add_paintings sets with_help only for
// the first painting, so the shared help page is written once.
void add_painting(DataSet& data, const Painting& painting, bool with_help)
{
    constexpr int32_t item_width = 118;
    constexpr int32_t item_height = 56;
    MiniGameData level(data);
    base_game::LevelDesc layout;
    layout.m_original_width = painting.width;
    layout.m_original_height = 768;
    const std::string prefix = std::string(painting.layout) + "_";

    // Of the two entries, only painting_level_0 (832 wide) takes this branch; painting2 spans the
    // full 1024 and gets no frame.
    if (painting.width < 1024) {
        // A frame round the canvas, filling the screen right of the level menu.
        level.picture(prefix + "frame", painting.width, 768, {52, 38, 28}, light_ink, L"", 12);
        layout.m_items.push_back(MiniGameData::layer("$frame", prefix + "frame.png", 0, 0, painting.width, 768));
    }

    level.picture(prefix + "canvas", painting.canvas_width, painting.canvas_height, painting.ground, light_ink, L"", 12);
    layout.m_items.push_back(MiniGameData::layer("$canvas", prefix + "canvas.png", painting.x, painting.y,
                                                 painting.canvas_width, painting.canvas_height));
    // The title plate sits 8 px into the top of the canvas on a clear ground, inside the 60 px the
    // grid leaves above it.
    level.picture(prefix + "title", painting.canvas_width, 40, clear, light_ink, painting.title, 24);
    layout.m_items.push_back(
        MiniGameData::layer("$title", prefix + "title.png", painting.x, painting.y + 8, painting.canvas_width, 40));

    // A grid of 5 x 5 places over the canvas, each shifted a little: the
    // items, their second layer, the decoration and the ticket's frame.
    std::vector<std::string> layers;
    for (const char* item : painting.items) {
        layers.push_back(item);
    }
    // The last item becomes two layers, e.g. "taper 1" and "taper 2", both titled "taper". With 21
    // items plus vine, signature and ticket this makes 25 layers, exactly filling the grid.
    const std::string twice = painting.items.back();
    layers.back() = twice + " 1";
    layers.push_back(twice + " 2");
    layers.push_back("$vine");
    layers.push_back("@signature");
    layers.push_back("ticket -1 [frame]");
    // The grid leaves 20 px at each side, 60 px above and 20 px below. For painting2 the cells are
    // (794 - 40) / 5 = 150 wide and (728 - 80) / 5 = 129 high.
    const int32_t cell_width = (painting.canvas_width - 40) / 5;
    const int32_t cell_height = (painting.canvas_height - 80) / 5;
    int32_t n = 0;
    for (const std::string& name : layers) {
        const int32_t column = n % 5;
        const int32_t row = n / 5;
        // Each plate is shifted over its cell's slack. (n * 7) % 5 runs 0..4 and is divided by 4,
        // so x moves 0 to 32 px in a 150 cell (n = 1 gives 32 * 2 / 4 = 16). The y shift uses 0..3
        // over 3, moving 0 to 73 px in a 129 cell.
        const int32_t x = painting.x + 20 + column * cell_width + (cell_width - item_width) * ((n * 7) % 5) / 4;
        const int32_t y = painting.y + 60 + row * cell_height + (cell_height - item_height) * ((n * 3) % 4) / 3;
        // The plate colours stay within 150..249, 130..239 and 110..229, so the casts never wrap.
        const uint8_t r = uint8_t(150 + (n * 37) % 100);
        const uint8_t g = uint8_t(130 + (n * 53) % 110);
        const uint8_t b = uint8_t(110 + (n * 29) % 120);
        // The title is the name up to its first space, so "taper 2" reads "taper". The decoration
        // and ticket titles are replaced just below.
        std::wstring title = system_tools::from_utf8(name.substr(0, name.find(' ')));
        if (name[0] == '$' || name[0] == '@') {
            title = name[0] == '$' ? L"vine" : L"signature";
        } else if (name.rfind("ticket", 0) == 0) {
            title = L"ticket";
        }
        const std::string picture = prefix + "item_" + std::to_string(n);
        // Decoration and the ticket's frame are painted on: no plate.
        const bool painted_on = title == L"vine" || title == L"signature" || title == L"ticket";
        // Both branches pass the solid shape, so every layer gets a mask name.
        const std::string mask =
            painted_on ? level.picture(picture, item_width, item_height, clear, {214, 200, 150}, title, 18, solid)
                       : level.picture(picture, item_width, item_height, {r, g, b}, dark_ink, title, 18, solid);
        layout.m_items.push_back(MiniGameData::layer(name, picture + ".png", x, y, item_width, item_height, mask));
        ++n;
    }
    // More than 25 layers would put plates in a sixth row below the canvas grid, so the build
    // stops here.
    if (n > 25) {
        throw std::runtime_error(std::string("painting: too many layers for the grid of ") + painting.layout);
    }
    level.layout(painting.layout, layout);
    if (with_help) {
        base_game::LevelDesc help;
        help.m_original_width = 1024;
        help.m_original_height = 768;
        const wchar_t* const lines[] = {L"Find every object", L"in the painting.", L"A miss costs time."};
        // The help plates stack downward from y 420 in 26 px steps: 24 px high with 2 px between
        // them.
        int32_t y = 420;
        int32_t line = 0;
        for (const wchar_t* text : lines) {
            const std::string plate = "help_painting_" + std::to_string(line++);
            level.picture(plate, 200, 24, clear, dark_ink, text, 16);
            help.m_items.push_back(MiniGameData::layer(plate, plate + ".png", 10, y, 200, 24));
            y += 26;
        }
        level.help_layout("help_painting", help);
    }
    for (const ToneLayout& tone : {ToneLayout{"terminal_0.ogg", 22050, 2, 16, 4.0, 196.0, true},
                                   ToneLayout{"paintings_0.ogg", 22050, 2, 16, 4.0, 196.0, true}}) {
        // A tune is written only when "sounds/<name>" is not yet in the main archive, so an
        // earlier writer may already have supplied it.
        if (!has_entry(data, std::string("sounds/") + tone.m_name)) {
            level.sound(tone);
        }
    }
    // These are the entries the level's loading also reads, and they are counted into the segment:
    // the items list rows, two animations and, for painting2, the leather table.
    std::vector<std::string> shared = MiniGameData::items_list_rows({18, 15, 16});
    shared.insert(shared.end(), {"data/animations/HOItemVisibility", "data/animations/item_check"});
    if (painting.on_leather) {
        shared.push_back(std::string(layout_folder) + "leather_back");
    }
    level.segment(painting.segment, shared);
}

} // namespace

void add_paintings(DataSet& data)
{
    bool first = true;
    for (const Painting& painting : paintings()) {
        add_painting(data, painting, first);
        first = false;
    }
}

std::vector<PaintingText> painting_dictionary()
{
    std::vector<PaintingText> texts;
    for (const Painting& painting : paintings()) {
        for (const char* item : painting.items) {
            const std::wstring one = system_tools::from_utf8(item);
            const bool same = one == L"dice" || one == L"fish";
            texts.push_back({system_tools::from_utf8(item), one, same ? one : one + L"s"});
        }
    }
    return texts;
}

} // namespace kq::data_generator
