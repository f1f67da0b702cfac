/*
 * Builds three paper puzzles: rings turned to line up a picture, a torn sea chart to reassemble,
 * and a letter with missing words. Each level uses its own MiniGameData to write pictures and
 * drawings, then its layout, its help page, any tunes missing from the archive, and its segment
 * last, so the segment counts that level's layout and masks. Layer names carry their role in a
 * leading mark: '#' a target, '!' a loose piece, '-' a word's image, '$' decoration, and a space
 * marks a letter spot. map_pairing_faults and letter_pairing_faults read these marks to check the
 * chart and letter layouts before they are written, and the first fault found stops the build.
 */
#include "minigames/PaperPuzzlesData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataFolders.h"
#include "LayoutParts.h"
#include "ResourceData.h"
#include "SoundData.h"
#include "TextureData.h"
#include "TitlePicture.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/system_tools/Utf8.h"
#include "minigames/MiniGameData.h"

namespace kq::data_generator {

namespace {

// A clear ground for plates whose text lies straight on whatever is beneath them.
const Rgb paper_clear = {0, 0, 0, 0};
const Rgb paper_dark_ink = {48, 40, 32};
const Rgb paper_light_ink = {246, 236, 212};
const Rgb paper = {240, 230, 204};
const Rgb blue_ink = {30, 44, 120};

// Any std::exception from entry_size is read as the entry being absent.
bool paper_has_entry(const DataSet& data, const std::string& path)
{
    try {
        data.entry_size(main_archive, path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Shared tunes are written once, by whichever content comes first.
void sound_unless_there(DataSet& data, MiniGameData& level, const ToneLayout& tone)
{
    // The check reads the main archive rather than this MiniGameData, so a tune already written by
    // any earlier content is skipped.
    if (!paper_has_entry(data, std::string("sounds/") + tone.m_name)) {
        level.sound(tone);
    }
}

// Lines of help below the items list.
void add_help(MiniGameData& level, const std::string& name, const std::vector<std::wstring>& lines)
{
    // Full-screen page. Its plates "<name>_0", "<name>_1"… stack from y 420 in 26 px steps, and
    // the page is saved under name itself.
    base_game::LevelDesc help;
    help.m_original_width = 1024;
    help.m_original_height = 768;
    int32_t y = 420;
    int32_t n = 0;
    for (const std::wstring& line : lines) {
        const std::string plate = name + "_" + std::to_string(n++);
        level.picture(plate, 200, 24, paper_clear, paper_dark_ink, line, 16);
        help.m_items.push_back(MiniGameData::layer(plate, plate + ".png", 10, y, 200, 24));
        y += 26;
    }
    level.help_layout(name, help);
}

// The first mark of a layer's name, in the order the screens test them.
char first_mark(const std::string& name, const std::string& marks)
{
    // Marks are tried in the order given, not by where they sit in the name, and may appear
    // anywhere in it: with "$!#", the name "!a#b" gives '!'. Returns 0 when no mark is found, and
    // every caller then ignores the layer.
    for (const char mark : marks) {
        if (name.find(mark) != std::string::npos) {
            return mark;
        }
    }
    return 0;
}

void throw_on_faults(const std::vector<std::string>& faults)
{
    // Only the first fault is reported; the rest are dropped.
    if (!faults.empty()) {
        throw std::runtime_error(faults.front());
    }
}

// HSV with hue in turns.
void hue_colour(double hue, double saturation, double value, uint8_t* p)
{
    // Taking the fractional part keeps negative hues in range: -0.25 becomes 0.75, giving h = 4.5
    // and sector 4. A tiny negative hue gives hue - floor = 1.0 and h = 6.0, which % 6 folds into
    // sector 0. Only p[0..2] are written; callers set alpha themselves.
    const double h = (hue - std::floor(hue)) * 6.0;
    const int32_t sector = int32_t(h) % 6;
    const double f = h - std::floor(h);
    const double a = value * (1.0 - saturation);
    const double b = value * (1.0 - saturation * f);
    const double c = value * (1.0 - saturation * (1.0 - f));
    double rgb[3];
    switch (sector) {
    case 0: rgb[0] = value; rgb[1] = c; rgb[2] = a; break;
    case 1: rgb[0] = b; rgb[1] = value; rgb[2] = a; break;
    case 2: rgb[0] = a; rgb[1] = value; rgb[2] = c; break;
    case 3: rgb[0] = a; rgb[1] = b; rgb[2] = value; break;
    case 4: rgb[0] = c; rgb[1] = a; rgb[2] = value; break;
    default: rgb[0] = value; rgb[1] = a; rgb[2] = b; break;
    }
    for (int i = 0; i < 3; ++i) {
        // Clamped before the cast, so a value pushed past 0..1 by rounding cannot wrap.
        p[i] = uint8_t(std::clamp(rgb[i] * 255.0, 0.0, 255.0));
    }
}

// Reads pixel (x, y) from a row-major RGBA buffer width pixels wide; x and y must lie inside that
// buffer.
void copy_pixel(const std::vector<uint8_t>& pixels, int32_t width, int32_t x, int32_t y, uint8_t* p)
{
    const uint8_t* source = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    std::copy(source, source + 4, p);
}

} // namespace

// Every '!' piece needs a '#' layer with the same name after the mark, e.g. "!3" needs "#3".
// Targets without pieces are not reported. Names are taken to begin with their mark, since exactly
// one character is cut off.
std::vector<std::string> map_pairing_faults(const base_game::LevelDesc& layout)
{
    std::set<std::string> targets;
    for (const auto& item : layout.m_items) {
        if (first_mark(item.m_name, "$!#") == '#') {
            targets.insert(item.m_name.substr(1));
        }
    }
    std::vector<std::string> faults;
    for (const auto& item : layout.m_items) {
        if (first_mark(item.m_name, "$!#") == '!' && targets.count(item.m_name.substr(1)) == 0) {
            faults.push_back("yacht_minigame: the piece " + item.m_name + " has no target");
        }
    }
    return faults;
}

// A name with a space (and no '$' or '!') is a spot whose word is the text before the space. Names
// marked '!', '-' and '#' are grouped by mark with the mark cut off. Each piece needs exactly one
// '-' and one '#' of its word, each '-' or '#' needs a piece, and each spot needs a piece, so "ink
// 1" and "ink 2" both rely on "!ink".
std::vector<std::string> letter_pairing_faults(const base_game::LevelDesc& layout)
{
    // Multisets, so a doubled layer counts twice and fails the exactly-one test.
    std::map<char, std::multiset<std::string>> by_mark;
    std::vector<std::pair<std::string, std::string>> spots;
    for (const auto& item : layout.m_items) {
        const std::string& name = item.m_name;
        const char mark = first_mark(name, "$! -#");
        if (mark == ' ') {
            spots.push_back({name, name.substr(0, name.find(' '))});
        } else if (mark == '!' || mark == '-' || mark == '#') {
            by_mark[mark].insert(name.substr(1));
        }
    }
    std::vector<std::string> faults;
    for (const std::string& piece : by_mark['!']) {
        for (const char mark : {'#', '-'}) {
            if (by_mark[mark].count(piece) != 1) {
                faults.push_back("letter_level: the piece !" + piece + " needs one layer " + mark + piece);
            }
        }
    }
    for (const char mark : {'#', '-'}) {
        for (const std::string& name : by_mark[mark]) {
            if (by_mark['!'].count(name) == 0) {
                faults.push_back(std::string("letter_level: the layer ") + mark + name + " has no piece");
            }
        }
    }
    for (const auto& spot : spots) {
        if (by_mark['!'].count(spot.second) == 0) {
            faults.push_back("letter_level: the spot " + spot.first + " has no piece");
        }
    }
    return faults;
}

// Four annular drawings share the centre (603, 387) and together make one picture when every ring
// is turned into line.
void add_round_level(DataSet& data)
{
    constexpr int32_t cx = 603;
    constexpr int32_t cy = 387;
    MiniGameData level(data);
    base_game::LevelDesc layout;
    layout.m_original_width = 1024;
    layout.m_original_height = 768;

    level.picture("round_title", 600, 44, paper_clear, paper_light_ink, L"Turn the rings until the picture lines up",
                  24);
    layout.m_items.push_back(MiniGameData::layer("title", "round_title.png", cx - 300, 24, 600, 44));
    // The ellipse shape on a square plate makes the frame a disc 640 across, reaching 20 px beyond
    // the outer ring's 300 px radius.
    const std::string frame_mask =
        level.picture("round_frame", 640, 640, {70, 44, 26}, paper_light_ink, L"", 12, MiniGameData::ellipse);
    layout.m_items.push_back(MiniGameData::layer("frame", "round_frame.png", cx - 320, cy - 320, 640, 640, frame_mask));

    // One picture cut into rings: colours that turn once round the centre,
    // a pointer up through every ring and a star at the middle, so a ring
    // out of line shows at a glance.
    const int32_t radii[] = {300, 225, 150, 80};
    for (int32_t ring = 0; ring < 4; ++ring) {
        const int32_t outer = radii[ring];
        // Each ring runs from its own radius in to the next one; the last ring, radius 80, is a
        // full disc.
        const int32_t inner = ring + 1 < 4 ? radii[ring + 1] : 0;
        // The rings darken inward, with value 0.95, 0.87, 0.79 and 0.71.
        const double value = 0.95 - 0.08 * ring;
        const std::string name = "circle_" + std::to_string(ring);
        const std::string mask =
            level.drawing("round_" + name, 2 * outer, 2 * outer, [&](int32_t x, int32_t y, uint8_t* p) {
                // Offsets from the drawing's centre, measured at pixel centres.
                const double dx = x + 0.5 - outer;
                const double dy = y + 0.5 - outer;
                const double r = std::sqrt(dx * dx + dy * dy);
                // Outside the annulus the pixel is fully clear, so the drawing's mask holds only
                // the ring.
                if (r >= outer || r < inner) {
                    p[0] = p[1] = p[2] = p[3] = 0;
                    return;
                }
                p[3] = 255;
                // Turns are measured clockwise from straight up on screen: right of centre (dx >
                // 0, dy = 0) gives atan2(1, 0) / 2π = 0.25. The hue therefore runs round once and
                // continues across the ring borders when the rings line up.
                const double turn = std::atan2(dx, -dy) / (2.0 * 3.14159265358979);
                hue_colour(turn, 0.55, value, p);
                // A 3 px dark band runs along each border; the inner band appears only where the
                // ring has a hole.
                const bool edge = r > outer - 3 || (inner > 0 && r < inner + 3);
                // The pointer lies above the centre with half-width 14 - 0.02 r: 8 px at r = 300
                // and 12.4 px at r = 80. The outline is the 2 px band on either side of that edge.
                const bool pointer = dy < 0 && std::fabs(dx) < 14.0 - r * 0.02;
                const bool outline = dy < 0 && std::fabs(std::fabs(dx) - (14.0 - r * 0.02)) < 2.0;
                // |sin 4θ| peaks eight times a turn, so the star has eight points reaching from 12
                // px out to 42 px. Only the innermost ring, which has no hole, draws it.
                const double star = std::fabs(std::sin(4.0 * std::atan2(dy, dx))) * 30.0 + 12.0;
                // The dark edges and outline take precedence over the light pointer and star.
                if (edge || outline) {
                    p[0] = 58;
                    p[1] = 40;
                    p[2] = 30;
                } else if (pointer || (ring == 3 && r < star)) {
                    p[0] = 250;
                    p[1] = 244;
                    p[2] = 226;
                }
            });
        layout.m_items.push_back(
            MiniGameData::layer(name, "round_" + name + ".png", cx - outer, cy - outer, 2 * outer, 2 * outer, mask));
    }
    level.layout("round_level", layout);
    add_help(level, "help_paper_circle",
             {L"Click a ring to turn it", L"an eighth of a circle.", L"Line up the picture."});
    sound_unless_there(data, level, {"room_0.ogg", 22050, 2, 16, 4.0, 220.0, true});
    level.segment("round_level_0", {std::string(layout_folder) + "leather_back"});
}

// Six '#' targets form the chart, and six '!' pieces lie loose to its left. Each piece is drawn
// from the same chart coordinates, so neighbouring pieces match.
void add_yacht_minigame(DataSet& data)
{
    // The chart right of the level menu: 3 x 2 pieces of 130 x 150.
    constexpr int32_t chart_x = 590;
    constexpr int32_t chart_y = 200;
    constexpr int32_t piece_width = 130;
    constexpr int32_t piece_height = 150;
    MiniGameData level(data);
    base_game::LevelDesc layout;
    layout.m_original_width = 1024;
    layout.m_original_height = 768;

    level.picture("yacht_title", 600, 44, paper_clear, paper_light_ink, L"Put the torn chart back together", 24);
    layout.m_items.push_back(MiniGameData::layer("title", "yacht_title.png", 300, 24, 600, 44));
    // The frame reaches 20 px past the 390 x 300 chart (3 x 130 by 2 x 150) on each side.
    level.picture("yacht_frame", 430, 340, {206, 190, 150}, paper_dark_ink, L"", 12);
    layout.m_items.push_back(MiniGameData::layer("chart_frame", "yacht_frame.png", chart_x - 20, chart_y - 20, 430, 340));
    // The label runs from y 146 to 176, 4 px above the frame's top at 180.
    level.picture("yacht_frame_label", 430, 30, paper_clear, paper_light_ink, L"Sea chart", 20);
    layout.m_items.push_back(
        MiniGameData::layer("chart_label", "yacht_frame_label.png", chart_x - 20, chart_y - 54, 430, 30));
    level.picture("yacht_target", piece_width, piece_height, {180, 200, 210}, paper_dark_ink, L"place", 14);

    std::vector<base_game::LevelDescItem> pieces;
    for (int32_t n = 1; n <= 6; ++n) {
        const int32_t column = (n - 1) % 3;
        const int32_t row = (n - 1) / 3;
        const int32_t at_x = chart_x + column * piece_width;
        const int32_t at_y = chart_y + row * piece_height;
        // Targets are named "#1".."#6" in row-major order, three per row, all using the same
        // plate.
        layout.m_items.push_back(MiniGameData::layer("#" + std::to_string(n), "yacht_target.png", at_x, at_y,
                                                     piece_width, piece_height));
        // The chart's sea, grid and islands in chart coordinates, so the
        // pieces join up; the piece's number over it.
        const std::vector<uint8_t> label =
            title_pixels(piece_width, piece_height, paper_clear, paper_dark_ink, L"Chart " + std::to_wstring(n), 18);
        const std::string name = "yacht_piece_" + std::to_string(n);
        const std::string mask =
            level.drawing(name, piece_width, piece_height, [&](int32_t x, int32_t y, uint8_t* p) {
                // Torn corners.
                const int32_t cx = std::max(0, std::max(8 - x, x - (piece_width - 9)));
                const int32_t cy = std::max(0, std::max(8 - y, y - (piece_height - 9)));
                if (cx * cx + cy * cy > 64) {
                    p[0] = p[1] = p[2] = p[3] = 0;
                    return;
                }
                // Label pixels with any alpha become fully opaque; the chart shows only where the
                // label is clear.
                copy_pixel(label, piece_width, x, y, p);
                if (p[3] != 0) {
                    p[3] = 255;
                    return;
                }
                // Chart coordinates: for piece 5 (column 1, row 1), pixel (0, 0) maps to (130,
                // 150), so the drawing continues across piece edges.
                const int32_t gx = column * piece_width + x;
                const int32_t gy = row * piece_height + y;
                // The two islands are ellipses centred at (140, 100) and (300, 210), with
                // half-axes 90 x 55 and 60 x 50.
                const double ix = (gx - 140.0) / 90.0;
                const double iy = (gy - 100.0) / 55.0;
                const double jx = (gx - 300.0) / 60.0;
                const double jy = (gy - 210.0) / 50.0;
                const bool island = ix * ix + iy * iy < 1.0 || jx * jx + jy * jy < 1.0;
                // Grid lines fall every 65 px across and 75 px down, so the piece borders at
                // multiples of 130 and 150 also lie on lines.
                const bool grid = gx % 65 == 0 || gy % 75 == 0;
                p[3] = 255;
                if (island) {
                    p[0] = 196;
                    p[1] = 172;
                    p[2] = 112;
                } else if (grid) {
                    p[0] = 70;
                    p[1] = 110;
                    p[2] = 150;
                } else {
                    p[0] = 120;
                    p[1] = 170;
                    // The sea's blue steps from 200 to 204, one step every 4 rows, repeating every
                    // 20 rows.
                    p[2] = uint8_t(200 + (gy % 20) / 4);
                }
            });
        // Loose pieces sit two to a row at x 240 and 400, in rows at y 110, 300 and 490; piece 6
        // goes to (400, 490).
        const int32_t loose_x = 240 + ((n - 1) % 2) * 160;
        const int32_t loose_y = 110 + ((n - 1) / 2) * 190;
        pieces.push_back(
            MiniGameData::layer("!" + std::to_string(n), name + ".png", loose_x, loose_y, piece_width, piece_height, mask));
    }
    // The pieces are appended after all six targets rather than interleaved with them.
    layout.m_items.insert(layout.m_items.end(), pieces.begin(), pieces.end());

    const std::string compass = level.picture("yacht_compass", 110, 110, {226, 210, 170}, paper_dark_ink, L"N", 28,
                                              MiniGameData::ellipse);
    layout.m_items.push_back(MiniGameData::layer("$compass", "yacht_compass.png", 880, 560, 110, 110, compass));
    // A glowing border: alpha 220 at the outer edge, dropping 12 per px over 16 px (edge 15 gives
    // 40), and clear inside. At 450 x 360 it covers the chart plus 30 px on each side.
    level.texture("yacht_glow.png", png_file(450, 360, 4, [](int32_t x, int32_t y, uint8_t* p) {
                      const int32_t edge = std::min(std::min(x, 449 - x), std::min(y, 359 - y));
                      p[0] = 255;
                      p[1] = 226;
                      p[2] = 120;
                      p[3] = uint8_t(edge < 16 ? 220 - edge * 12 : 0);
                  }));
    layout.m_items.push_back(MiniGameData::layer("$glow", "yacht_glow.png", chart_x - 30, chart_y - 30, 450, 360));
    // Checked before the layout is written, so a piece without a target stops the build.
    throw_on_faults(map_pairing_faults(layout));
    level.layout("yacht_minigame", layout);

    base_game::Animation glow;
    // The glow layer keeps the same place in both keys while its last key value goes from 0 to 1
    // over 1.5. The animation takes the layout's name.
    glow.m_tracks.push_back(posed_track("$glow", 450, 360,
                                        {{0.0f, float(chart_x - 30), float(chart_y - 30), 0.0f},
                                         {1.5f, float(chart_x - 30), float(chart_y - 30), 1.0f}}));
    level.animation("yacht_minigame", glow);

    add_help(level, "help_map", {L"Drag each torn piece", L"onto its place", L"in the chart."});
    sound_unless_there(data, level, {"rain_0.ogg", 22050, 2, 16, 4.0, 220.0, true});
    sound_unless_there(data, level, {"paper_piece_0.ogg", 22050, 1, 16, 0.2, 330.0});
    level.segment("yacht_minigame", {std::string(layout_folder) + "leather_back"});
}

// Seven lines of text plates with word spots between them, five loose word pieces, and for each
// word an image and a marker at its first spot.
void add_letter_level(DataSet& data)
{
    constexpr int32_t text_height = 40;
    constexpr int32_t spot_width = 120;
    constexpr int32_t spot_height = 34;
    MiniGameData level(data);
    base_game::LevelDesc layout;
    layout.m_original_width = 824;
    layout.m_original_height = 768;

    // The desk fills the screen right of the level menu.
    level.picture("letter_desk", 824, 768, {58, 40, 30}, paper_light_ink, L"", 12);
    layout.m_items.push_back(MiniGameData::layer("desk", "letter_desk.png", 0, 0, 824, 768));
    level.picture("letter_page", 760, 728, paper, paper_dark_ink, L"", 12);
    layout.m_items.push_back(MiniGameData::layer("page", "letter_page.png", 20, 20, 760, 728));
    level.picture("letter_title", 680, 40, paper_clear, {120, 80, 50}, L"Put the missing words back into the letter",
                  22);
    layout.m_items.push_back(MiniGameData::layer("title", "letter_title.png", 60, 34, 680, 40));

    // A line of the letter: its text in pieces, a word's spot between them.
    struct Token
    {
        std::wstring text;
        std::string spot;
    };
    // Each token has either text or a spot name. Spot names have the form "<word> <n>", and ink
    // appears twice.
    const std::vector<std::vector<Token>> lines = {
        {{L"My dear friend,", ""}},
        {{L"The", ""}, {L"", "ink 1"}, {L"ran dry twice tonight,", ""}},
        {{L"so I cut a fresh", ""}, {L"", "quill 1"}, {L"and wrote on.", ""}},
        {{L"Tie the", ""}, {L"", "ribbon 1"}, {L"round these pages", ""}},
        {{L"and press the", ""}, {L"", "seal 1"}, {L"on the knot.", ""}},
        {{L"The", ""}, {L"", "candle 1"}, {L"is low, the", ""}, {L"", "ink 2"}, {L"is cold.", ""}},
        {{L"Yours ever, M.", ""}},
    };
    // A faint spot (alpha 40) with a dashed underline in its bottom 3 rows; the dashes are 6 px
    // long with 6 px gaps.
    level.texture("letter_spot.png", png_file(spot_width, spot_height, 4, [](int32_t x, int32_t y, uint8_t* p) {
                      const bool line = y >= spot_height - 3 && (x / 6) % 2 == 0;
                      p[0] = 150;
                      p[1] = 120;
                      p[2] = 90;
                      p[3] = uint8_t(line ? 255 : 40);
                  }));
    std::map<std::string, std::pair<int32_t, int32_t>> first_spot;
    int32_t y = 110;
    int32_t plate = 0;
    for (const auto& line : lines) {
        int32_t x = 70;
        for (const Token& token : line) {
            if (!token.spot.empty()) {
                layout.m_items.push_back(
                    MiniGameData::layer(token.spot, "letter_spot.png", x, y + 3, spot_width, spot_height));
                const std::string word = token.spot.substr(0, token.spot.find(' '));
                // emplace keeps a word's first spot, so "ink 1", not "ink 2", decides where "#ink"
                // goes.
                first_spot.emplace(word, std::make_pair(x, y + 3));
                x += spot_width + 10;
                continue;
            }
            // Plate width is taken as 13 px per character plus 20: "My dear friend," has 15
            // characters and gets 215 px. Spots sit 3 px lower, so a 34 px spot is centred in the
            // 40 px line.
            const int32_t width = int32_t(token.text.size()) * 13 + 20;
            const std::string name = "letter_line_" + std::to_string(plate++);
            level.picture(name, width, text_height, paper_clear, paper_dark_ink, token.text, 22);
            layout.m_items.push_back(MiniGameData::layer(name, name + ".png", x, y, width, text_height));
            x += width + 10;
        }
        // Lines are 66 px apart starting at y 110, so the seventh line starts at 506.
        y += 66;
    }

    // The loose words below the letter; each image is the spot grown by 3 px a side.
    const std::vector<std::string> words = {"ink", "quill", "ribbon", "seal", "candle"};
    const int32_t word_width = spot_width + 6;
    const int32_t word_height = spot_height + 6;
    level.picture("letter_marker", word_width, word_height, {200, 190, 160}, paper_dark_ink, L"", 12);
    // The loose words start at x 70 in 138 px steps, all at y 620. The fifth starts at 622 and
    // ends at 748, inside the page's right edge at 780.
    int32_t loose_x = 70;
    for (const std::string& word : words) {
        const std::wstring title = system_tools::from_utf8(word);
        const std::string piece = "letter_piece_" + word;
        const std::string mask =
            level.picture(piece, word_width, word_height, {222, 204, 164}, paper_dark_ink, title, 20,
                          MiniGameData::rounded);
        layout.m_items.push_back(MiniGameData::layer("!" + word, piece + ".png", loose_x, 620, word_width, word_height, mask));
        loose_x += word_width + 12;
        const std::string image = "letter_image_" + word;
        // Opaque on the page's paper: at the first spot it covers the piece that filled the slot.
        level.picture(image, word_width, word_height, paper, blue_ink, title, 20);
        // The image layer is placed at (0, 0); its plate is the same size as the marker.
        layout.m_items.push_back(MiniGameData::layer("-" + word, image + ".png", 0, 0, word_width, word_height));
        // at throws when a word has no spot in the letter.
        const auto spot = first_spot.at(word);
        // Shifted 3 px up and left, so the 126 x 40 marker rings the 120 x 34 spot.
        layout.m_items.push_back(MiniGameData::layer("#" + word, "letter_marker.png", spot.first - 3, spot.second - 3,
                                                     word_width, word_height));
    }
    // Checked before the layout is written, so a word without its piece, image or marker stops the
    // build.
    throw_on_faults(letter_pairing_faults(layout));
    level.layout("letter_level", layout);
    add_help(level, "help_letter", {L"Drag each loose word", L"to its gap in the letter.", L"It fills every such gap."});
    sound_unless_there(data, level, {"rain_0.ogg", 22050, 2, 16, 4.0, 220.0, true});
    sound_unless_there(data, level, {"paper_piece_0.ogg", 22050, 1, 16, 0.2, 330.0});
    // No shared entries, so the segment counts only what this MiniGameData added.
    level.segment("letter_level_0");
}

} // namespace kq::data_generator
