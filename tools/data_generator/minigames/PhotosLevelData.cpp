#include "minigames/PhotosLevelData.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "DataFolders.h"
#include "ResourceData.h"
#include "TextureData.h"
#include "TitlePicture.h"
#include "minigames/MiniGameData.h"

namespace kq::data_generator {

namespace {


const Rgb photos_level_clear = {0, 0, 0, 0};
const Rgb photos_dark_ink = {60, 40, 25};

// A picture drawn whole and then cut, so the pieces' edges run on into each other.
class Canvas
{
public:
    Canvas(int32_t width, int32_t height, const std::function<void(int32_t, int32_t, uint8_t*)>& paint)
        : m_width(width)
        , m_height(height)
        , m_pixels(size_t(width) * size_t(height) * 4)
    {
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                uint8_t* p = at(x, y);
                paint(x, y, p);
                p[3] = 255;
            }
        }
    }

    // A line of writing centred on a band of the picture.
    void write(const std::wstring& text, int32_t top, int32_t band, int32_t size, const Rgb& ink)
    {
        const std::vector<uint8_t> line = title_pixels(m_width, band, photos_level_clear, ink, text, size);
        for (int32_t y = 0; y < band && top + y < m_height; ++y) {
            for (int32_t x = 0; x < m_width; ++x) {
                const uint8_t* s = &line[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
                uint8_t* p = at(x, top + y);
                for (int c = 0; c < 3; ++c) {
                    p[c] = uint8_t((s[c] * s[3] + p[c] * (255 - s[3])) / 255);
                }
            }
        }
    }

    std::string crop_png(int32_t left, int32_t top, int32_t width, int32_t height)
    {
        return png_file(width, height, 4, [&](int32_t x, int32_t y, uint8_t* p) {
            const uint8_t* s = at(left + x, top + y);
            std::copy(s, s + 4, p);
        });
    }

private:
    uint8_t* at(int32_t x, int32_t y) { return &m_pixels[(size_t(y) * size_t(m_width) + size_t(x)) * 4]; }

    int32_t m_width;
    int32_t m_height;
    std::vector<uint8_t> m_pixels;
};

// A fixed grain: the same bytes on every run.
int32_t grain(int32_t x, int32_t y)
{
    uint32_t h = uint32_t(x) * 2246822519u + uint32_t(y) * 3266489917u;
    h = (h ^ (h >> 15)) * 668265263u;
    return int32_t((h ^ (h >> 13)) % 13u) - 6;
}

// The pieces of a cols x rows grid, each linking every neighbour, on the
// layout with the picture's left edge at left.
void cut(MiniGameData& level, base_game::LevelDesc& layout, Canvas& canvas, const std::string& name, int32_t width,
         int32_t height, int32_t cols, int32_t rows, int32_t left = 0)
{
    const int32_t piece_width = width / cols;
    const int32_t piece_height = height / rows;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < cols; ++c) {
            const int32_t n = r * cols + c + 1;
            std::string layer = "piece-" + std::to_string(n);
            if (r > 0) {
                layer += " -" + std::to_string(n - cols);
            }
            if (c > 0) {
                layer += " -" + std::to_string(n - 1);
            }
            if (c + 1 < cols) {
                layer += " -" + std::to_string(n + 1);
            }
            if (r + 1 < rows) {
                layer += " -" + std::to_string(n + cols);
            }
            const std::string texture = name + "_piece_" + std::to_string(n) + ".png";
            const int32_t x = c * piece_width;
            const int32_t y = r * piece_height;
            level.texture(texture, canvas.crop_png(x, y, piece_width, piece_height));
            layout.m_items.push_back(MiniGameData::layer(layer, texture, left + x, y, piece_width, piece_height));
        }
    }
}

// A labelled object plate over part of a photo.
struct Overlay
{
    std::string layer;
    std::wstring label;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

struct PhotoContent
{
    std::wstring title;
    Rgb sky;
    Rgb ground;
    std::vector<Overlay> overlays;
};

constexpr int32_t photo_width = 360;
constexpr int32_t photo_height = 270;

// The photo stands in the upper left corner of a larger layout. The scatter
// spaces a piece by its box, which reaches from the piece to the layout's
// middle, and the loose pieces are larger than the boxes they are spaced by
// below a factor of 1: the layout's size sets the rows so that the pieces
// start spread over the table and inside it.
struct PhotoSet
{
    std::string prefix;
    std::vector<PhotoContent> photos;
    int32_t layout_width;
    int32_t layout_height;
    // The factor its level scatters the pieces by.
    float scatter;
};

// Three photos a level, each cut in four; on each set an object stands on
// the first two photos and one lies over the first photo's pieces 1 and 2.
const std::vector<PhotoSet>& photo_sets()
{
    static const std::vector<PhotoSet> sets = {
        {"pl_photo_",
         {{L"Harbour at dawn",
           {150, 190, 230},
           {90, 120, 80},
           {{"cup1 -1", L"cup", 30, 20, 70, 44},
            {"lamp -1", L"lamp", 140, 60, 40, 44},
            {"lamp -2", L"lamp", 180, 60, 40, 44},
            {"key -4", L"key", 230, 190, 60, 40}}},
          {L"Market square",
           {210, 180, 140},
           {140, 100, 70},
           {{"cup2 -4", L"cup", 230, 170, 70, 44}, {"bottle -1", L"bottle", 30, 30, 70, 44}}},
          {L"Old bridge",
           {170, 200, 220},
           {100, 100, 110},
           {{"hat -2", L"hat", 200, 30, 70, 44}, {"book -4", L"book", 260, 180, 70, 44}}}},
         1200,
         510,
         0.6f},
        {"london_photo_",
         {{L"Clock tower",
           {180, 180, 190},
           {90, 90, 100},
           {{"umbrella1 -1", L"umbrella", 10, 20, 100, 44},
            {"coin -1", L"coin", 140, 60, 40, 44},
            {"coin -2", L"coin", 180, 60, 40, 44}}},
          {L"River bank",
           {160, 180, 200},
           {80, 110, 90},
           {{"umbrella2 -3", L"umbrella", 20, 180, 100, 44}, {"camera -2", L"camera", 230, 30, 80, 44}}},
          {L"Red bus",
           {200, 190, 180},
           {150, 60, 50},
           {{"glove -3", L"glove", 20, 170, 80, 44}, {"pipe -2", L"pipe", 270, 40, 70, 44}}}},
         1200,
         510,
         0.6f},
        {"malta_photo_",
         {{L"Grand harbour",
           {120, 180, 230},
           {200, 170, 110},
           {{"shell1 -1", L"shell", 20, 20, 70, 44},
            {"boat -1", L"boat", 140, 80, 40, 44},
            {"boat -2", L"boat", 180, 80, 40, 44}}},
          {L"Fort walls",
           {140, 190, 230},
           {210, 180, 120},
           {{"shell2 -2", L"shell", 240, 30, 70, 44}, {"lantern -3", L"lantern", 30, 170, 80, 44}}},
          {L"Blue window",
           {100, 160, 220},
           {190, 160, 100},
           {{"anchor -4", L"anchor", 200, 180, 80, 44}, {"flag -1", L"flag", 20, 30, 70, 44}}}},
         1280,
         710,
         0.5f},
        // Less margin: the first photo flies to the table's middle at the end.
        {"castle_photo_",
         {{L"Castle gate",
           {170, 170, 190},
           {110, 100, 90},
           {{"shield1 -1", L"shield", 20, 20, 80, 44},
            {"sword -1", L"sword", 140, 70, 40, 44},
            {"sword -2", L"sword", 180, 70, 40, 44}}},
          {L"Great hall",
           {150, 120, 100},
           {90, 70, 60},
           {{"shield2 -4", L"shield", 220, 170, 80, 44}, {"helmet -1", L"helmet", 30, 30, 80, 44}}},
          {L"Tower stairs",
           {160, 160, 180},
           {100, 90, 80},
           {{"candle -4", L"candle", 250, 180, 80, 44}, {"crown -2", L"crown", 200, 40, 80, 44}}}},
         1020,
         390,
         0.65f},
    };
    return sets;
}

// The table the pieces are scattered on.
constexpr float table_width = 1024.0f;

void check(const std::string& name, const base_game::LevelDesc& layout, float scatter)
{
    const std::vector<std::string> faults = photo_layout_faults(name, layout, scatter);
    if (!faults.empty()) {
        throw std::runtime_error("layout " + name + ": " + faults.front());
    }
}

void add_photo(MiniGameData& level, const std::string& name, const PhotoSet& set, const PhotoContent& content)
{
    base_game::LevelDesc layout;
    layout.m_original_width = set.layout_width;
    layout.m_original_height = set.layout_height;
    Canvas canvas(photo_width, photo_height, [&](int32_t x, int32_t y, uint8_t* p) {
        const bool frame = x < 8 || y < 8 || x >= photo_width - 8 || y >= photo_height - 8;
        const bool sky = y < photo_height * 3 / 5 + (x / 40) % 2 * 6;
        const Rgb& colour = frame ? Rgb{236, 230, 214} : (sky ? content.sky : content.ground);
        const int32_t shade = frame ? 0 : grain(x, y) - (sky ? y / 8 : 0);
        for (int c = 0; c < 3; ++c) {
            p[c] = uint8_t(std::clamp(colour[size_t(c)] + shade, 0, 255));
        }
    });
    canvas.write(content.title, photo_height / 2 - 24, 48, 30, {30, 30, 40});
    cut(level, layout, canvas, name, photo_width, photo_height, 2, 2);
    for (const Overlay& overlay : content.overlays) {
        std::string plate = name + "_" + overlay.layer;
        std::replace(plate.begin(), plate.end(), ' ', '_');
        std::replace(plate.begin(), plate.end(), '-', '_');
        const std::string mask = level.picture(plate, overlay.width, overlay.height, {246, 236, 200}, photos_dark_ink,
                                               overlay.label, 16, &MiniGameData::rounded);
        layout.m_items.push_back(MiniGameData::layer(overlay.layer, plate + ".png", overlay.x, overlay.y,
                                                     overlay.width, overlay.height, mask));
    }
    check(name, layout, set.scatter);
    level.layout(name, layout);
}

// Where a paper stands in its layout, which sets the boxes its pieces are
// scattered by (see PhotoSet), and that factor.
struct PaperPlace
{
    int32_t layout_width;
    int32_t left;
    float scatter;
};

// A torn paper: a ground of paper, its lines of writing, cut into a grid.
void add_paper(MiniGameData& level, const std::string& name, int32_t width, int32_t height, int32_t cols,
               int32_t rows, const PaperPlace& place, const Rgb& paper, const std::vector<std::wstring>& lines,
               int32_t size)
{
    base_game::LevelDesc layout;
    layout.m_original_width = place.layout_width;
    layout.m_original_height = height;
    Canvas canvas(width, height, [&](int32_t x, int32_t y, uint8_t* p) {
        const bool rule = y % 40 == 39 && x > 20 && x < width - 20;
        const int32_t shade = grain(x, y) / 2 - (rule ? 30 : 0);
        for (int c = 0; c < 3; ++c) {
            p[c] = uint8_t(std::clamp(paper[size_t(c)] + shade, 0, 255));
        }
    });
    const int32_t band = height / int32_t(lines.size() + 1);
    int32_t top = band / 2;
    for (const std::wstring& line : lines) {
        canvas.write(line, top, band, size, photos_dark_ink);
        top += band;
    }
    cut(level, layout, canvas, name, width, height, cols, rows, place.left);
    check(name, layout, place.scatter);
    level.layout(name, layout);
}

void add_fabric_back(MiniGameData& level)
{
    constexpr int32_t width = 256;
    constexpr int32_t height = 192;
    level.texture("fabric_back.png", png_file(width, height, 3, [](int32_t x, int32_t y, uint8_t* p) {
                      const bool thread = (x + y) % 4 == 0 || (x - y + 400) % 4 == 0;
                      const int32_t shade = grain(x, y) / 2 + (thread ? -10 : 6);
                      p[0] = uint8_t(std::clamp(70 + shade, 0, 255));
                      p[1] = uint8_t(std::clamp(40 + shade, 0, 255));
                      p[2] = uint8_t(std::clamp(80 + shade, 0, 255));
                  }));
    base_game::LevelDesc layout;
    // Narrower than the screen: the table then stands right of the panel.
    layout.m_original_width = 800;
    layout.m_original_height = 768;
    base_game::LevelDescItem cloth = MiniGameData::layer("fabric", "fabric_back.png", 0, 0, 800, 768);
    cloth.m_texture_bounds = {{0, 0}, {width, height}};
    layout.m_items.push_back(cloth);
    level.layout("fabric_back", layout);
}

// The naming the levels read: "piece-<id> -<link>...", "<object> -<piece>",
// a "$" or "@" for decoration.
bool is_decoration(const std::string& name)
{
    return name.find('$') != std::string::npos || name.find('@') != std::string::npos;
}

bool is_piece(const std::string& name)
{
    return name.find("piece") != std::string::npos;
}

// The words of a layer's name.
std::vector<std::string> words(const std::string& name)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < name.size()) {
        const size_t end = std::min(name.find(' ', start), name.size());
        if (end > start) {
            out.push_back(name.substr(start, end - start));
        }
        start = end + 1;
    }
    return out;
}

// The text after the first "-" of a word.
std::string after_dash(const std::string& word)
{
    const size_t dash = word.find('-');
    return dash == std::string::npos ? std::string() : word.substr(dash + 1);
}

// An object's list row: the name before its blank, less trailing digits.
std::string object_row(const std::string& layer)
{
    std::string name = words(layer).front();
    while (!name.empty() && name.back() >= '0' && name.back() <= '9') {
        name.pop_back();
    }
    return name;
}

} // namespace

void add_photos_levels(DataSet& data)
{
    // What a level's job counts besides its own layouts and masks.
    const std::string table = std::string(layout_folder) + "leather_back";
    const std::vector<std::string> photos_shared = {table, "data/animations/photo_piece",
                                                    "data/animations/item_check"};
    MiniGameData fabric(data);
    add_fabric_back(fabric);
    for (const PhotoSet& set : photo_sets()) {
        MiniGameData level(data);
        for (size_t n = 0; n < set.photos.size(); ++n) {
            add_photo(level, set.prefix + std::to_string(n), set, set.photos[n]);
        }
        // Three classes share "photos_level_0": its bar is the first story
        // level's; the other two load a few hundred bytes less or more.
        if (set.prefix == "pl_photo_") {
            level.segment("photos_level_0", photos_shared);
        } else if (set.prefix == "malta_photo_") {
            level.segment("malta_photos_level", photos_shared);
        }
    }

    MiniGameData ticket(data);
    // Right of its layout's middle: every piece's box is the piece itself.
    add_paper(ticket, "ticket_pieces", 540, 420, 2, 3, {1080, 540, 1.25f}, {236, 214, 160},
              {L"RAIL TICKET  -  SECOND CLASS", L"Valletta  to  Pelmarin", L"No. 4471   valid one day"}, 26);
    ticket.segment("puzzle_level_0", {table});

    // The two letters share a key: the bar is the first one's.
    MiniGameData pelmarin(data);
    add_paper(pelmarin, "pelmarin_letter", 420, 600, 2, 3, {990, 0, 0.75f}, {240, 232, 210},
              {L"Pelmarin, the ninth of May", L"My dear Tova,", L"the old keeper gave me", L"the key to the chapel",
               L"and said the map lies", L"under the third stone.", L"Come before the rains.", L"Yours, Aldo"},
              26);
    pelmarin.segment("puzzle_level_1", {table});
    MiniGameData malta_letter(data);
    add_paper(malta_letter, "malta_letter", 420, 600, 2, 3, {990, 0, 0.75f}, {230, 224, 200},
              {L"Valletta, at night", L"Dear friend,", L"the ship leaves at dawn", L"from the grand harbour.",
               L"Bring the photographs", L"and the torn ticket.", L"Trust no one here.", L"Ever yours, M."},
              26);
}

std::vector<std::string> photo_object_names()
{
    std::set<std::string> names;
    for (const PhotoSet& set : photo_sets()) {
        for (const PhotoContent& photo : set.photos) {
            for (const Overlay& overlay : photo.overlays) {
                names.insert(object_row(overlay.layer));
            }
        }
    }
    return {names.begin(), names.end()};
}

std::vector<std::string> photo_layout_faults(const std::string& layout_name, const base_game::LevelDesc& layout,
                                             float scale)
{
    std::vector<std::string> faults;
    std::map<std::string, std::vector<std::string>> links;
    std::vector<std::string> overlays;
    for (const base_game::LevelDescItem& item : layout.m_items) {
        if (is_decoration(item.m_name)) {
            continue;
        }
        const std::vector<std::string> parts = words(item.m_name);
        if (parts.empty()) {
            faults.push_back(layout_name + ": a layer without name");
            continue;
        }
        if (!is_piece(item.m_name)) {
            overlays.push_back(item.m_name);
            if (parts.front().find('-') != std::string::npos) {
                faults.push_back(item.m_name + ": an object name holds '-' or 'piece'");
            }
            continue;
        }
        // An object named with "piece" reads as a piece; only "piece-<id>" is one.
        if (parts.front().rfind("piece-", 0) != 0 || parts.front().size() == 6) {
            faults.push_back(item.m_name + ": an object name holds '-' or 'piece'");
            continue;
        }
        std::vector<std::string> next;
        for (size_t n = 1; n < parts.size(); ++n) {
            next.push_back(after_dash(parts[n]));
        }
        if (!links.emplace(after_dash(parts.front()), next).second) {
            faults.push_back(item.m_name + ": the id is taken");
        }
        // The group's box in its own space: the piece stands at its layout
        // place less half the layout, and the box's maximum starts at 0.
        const float left = float(item.m_bounds.min.x) - float(layout.m_original_width) / 2.0f;
        const float right = float(item.m_bounds.max.x) - float(layout.m_original_width) / 2.0f;
        const float width = (std::max(0.0f, right) - left) * scale;
        if (width >= table_width - 170.0f) {
            faults.push_back(item.m_name + ": too wide for the table");
        }
    }
    for (const std::string& overlay : overlays) {
        const std::vector<std::string> parts = words(overlay);
        if (parts.size() < 2 || links.count(after_dash(parts[1])) == 0) {
            faults.push_back(overlay + ": on no piece");
        }
    }
    if (!links.empty()) {
        // A link joins its two pieces whichever of them is dropped on the other.
        std::map<std::string, std::set<std::string>> joins;
        for (const auto& [id, next] : links) {
            for (const std::string& other : next) {
                if (links.count(other) != 0) {
                    joins[id].insert(other);
                    joins[other].insert(id);
                }
            }
        }
        std::set<std::string> reached = {links.begin()->first};
        std::vector<std::string> open = {links.begin()->first};
        while (!open.empty()) {
            const std::string id = open.back();
            open.pop_back();
            for (const std::string& next : joins[id]) {
                if (reached.insert(next).second) {
                    open.push_back(next);
                }
            }
        }
        if (reached.size() != links.size()) {
            faults.push_back(layout_name + ": the links leave the picture in parts");
        }
    }
    return faults;
}

} // namespace kq::data_generator
