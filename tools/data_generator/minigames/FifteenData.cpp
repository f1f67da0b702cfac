/*
 * Writes the sliding-fifteen level through a MiniGameData collector. It adds textures and pictures
 * for the background, title, board, fifteen numbered stones and a note, plus the layout that
 * places them. It also adds a fade-in animation for the note, a separate help layout, the slide
 * sound and, last, the segment size summed from what was recorded. The stones are first built as a
 * list and checked by check_stones before any stone texture is written. cell_x and cell_y give one
 * grid to the board, the stones and the check.
 */
#include "minigames/FifteenData.h"

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "LayoutParts.h"
#include "SoundData.h"
#include "TextureData.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/HierarchyAnimationTrack.h"
#include "kq/system_tools/Utf8.h"
#include "minigames/MiniGameData.h"

namespace kq::data_generator {

namespace {

constexpr int32_t plane_width = 800;
constexpr int32_t plane_height = 768;
constexpr int32_t cell = 88;
// Cell 0's corner: the bottom row's left cell.
constexpr int32_t board_x = 224;
// Rows go upward from board_y: cells 12 to 15 sit in the top row at y 296.
constexpr int32_t board_y = 560;

const Rgb dark_ink = {40, 32, 24};
const Rgb light_ink = {246, 236, 212};

// Column c % 4; cell 15 is at x 224 + 3 * 88 = 488.
int32_t cell_x(int32_t c)
{
    return board_x + (c % 4) * cell;
}

int32_t cell_y(int32_t c)
{
    return board_y - (c / 4) * cell;
}

struct Stone
{
    std::string name;
    int32_t x;
    int32_t y;
};

// Every stone in a cell of its own among 1 to 15, standing where that cell is.
void check_stones(const std::vector<Stone>& stones)
{
    std::set<int32_t> cells;
    for (const Stone& stone : stones) {
        // A name is "stone_" plus the number; a shorter name gives 0 and fails, and a non-numeric
        // tail makes std::stoi throw.
        const int32_t home = stone.name.size() > 6 ? std::stoi(stone.name.substr(6)) : 0;
        if (home < 1 || home > 15 || !cells.insert(home).second) {
            throw std::runtime_error("fifteen: stone " + stone.name + " has no cell of its own");
        }
        // The position must match the home cell exactly, e.g. stone_5 at (312, 472).
        if (stone.x != cell_x(home) || stone.y != cell_y(home)) {
            throw std::runtime_error("fifteen: stone " + stone.name + " stands outside its cell");
        }
    }
}

} // namespace

void add_fifteen_level(DataSet& data)
{
    MiniGameData level(data);
    base_game::LevelDesc layout;
    layout.m_original_width = plane_width;
    layout.m_original_height = plane_height;

    level.texture("fifteen_background.png", png_file(plane_width, plane_height, 3, [](int32_t x, int32_t y, uint8_t* p) {
                      // Rain streaks over a grey village evening.
                      const bool streak = (x * 7 + y * 3) % 97 < 2;
                      p[0] = uint8_t(streak ? 150 : 70 + y / 20);
                      p[1] = uint8_t(streak ? 160 : 78 + y / 20);
                      p[2] = uint8_t(streak ? 180 : 92 + y / 24);
                  }));
    layout.m_items.push_back(MiniGameData::layer("background", "fifteen_background.png", 0, 0, plane_width, plane_height));
    level.picture("fifteen_title", 560, 48, {0, 0, 0, 0}, light_ink, L"Slide the stones into order", 30);
    layout.m_items.push_back(MiniGameData::layer("title", "fifteen_title.png", 120, 40, 560, 48));
    // The board is the 4 x 4 grid plus a 12-pixel rim on each side, 376 pixels square.
    level.texture("fifteen_board.png", png_file(4 * cell + 24, 4 * cell + 24, 3, [](int32_t x, int32_t y, uint8_t* p) {
                      const bool rim = x < 12 || y < 12 || x >= 4 * cell + 12 || y >= 4 * cell + 12;
                      p[0] = rim ? 96 : 60;
                      p[1] = rim ? 70 : 48;
                      p[2] = rim ? 44 : 36;
                  }));
    // Its top-left is 12 pixels up and left of the top row's first cell: (212, 284).
    layout.m_items.push_back(MiniGameData::layer("board", "fifteen_board.png", board_x - 12, cell_y(12) - 12,
                                                 4 * cell + 24, 4 * cell + 24));

    std::vector<Stone> stones;
    for (int32_t c = 1; c < 16; ++c) {
        stones.push_back({"stone_" + std::to_string(c), cell_x(c), cell_y(c)});
    }
    check_stones(stones);
    for (const Stone& stone : stones) {
        const std::string texture = "fifteen_" + stone.name;
        // The shape drops the outermost pixel ring, so the 88-pixel stone is painted and
        // selectable on 86 x 86. picture then writes "fifteen_stone_N.mask", which the layer
        // names.
        level.picture(texture, cell, cell, {200, 186, 160}, dark_ink,
                      system_tools::from_utf8(stone.name.substr(6)), 34,
                      [](int32_t x, int32_t y, int32_t width, int32_t height) {
                          return x > 0 && y > 0 && x < width - 1 && y < height - 1;
                      });
        layout.m_items.push_back(
            MiniGameData::layer(stone.name, texture + ".png", stone.x, stone.y, cell, cell, texture + ".mask"));
    }

    const int32_t note_x = 200;
    const int32_t note_y = 120;
    // Centred: (800 - 400) / 2 = 200, as the title is at (800 - 560) / 2 = 120.
    level.picture("fifteen_note", 400, 110, {236, 226, 196}, dark_ink, L"Note: meet at the well", 26,
                  MiniGameData::rounded);
    layout.m_items.push_back(MiniGameData::layer("note", "fifteen_note.png", note_x, note_y, 400, 110));
    level.layout("level_village_mini_game", layout);

    base_game::Animation note;
    const float x = float(note_x);
    const float y = float(note_y);
    // The keys stay at the note's own corner. Visibility switches on at 0.04 s, and the fourth
    // value goes from 0 to 1 by 1 s, then holds to 2.5 s.
    note.m_tracks.push_back(posed_track("note", 400, 110,
                                        {{0.0f, x, y, 0.0f, false},
                                         {0.04f, x, y, 0.0f, true},
                                         {1.0f, x, y, 1.0f, true},
                                         {2.5f, x, y, 1.0f, true}}));
    level.animation("level_village_mini_game", note);

    // The help uses a 1024-wide layout and is written with help_layout, so its size is not counted
    // in the segment.
    base_game::LevelDesc help;
    help.m_original_width = 1024;
    help.m_original_height = 768;
    const wchar_t* const lines[] = {L"Slide the stones", L"into order, 1 to 15:", L"drag or click one."};
    // The lines step down 26 pixels each: 420, 446, 472.
    int32_t line_y = 420;
    int32_t n = 0;
    for (const wchar_t* line : lines) {
        const std::string name = "help_fifteens_" + std::to_string(n++);
        level.picture(name, 200, 24, {0, 0, 0, 0}, dark_ink, line, 16);
        help.m_items.push_back(MiniGameData::layer(name, name + ".png", 10, line_y, 200, 24));
        line_y += 26;
    }
    level.help_layout("help_fifteens", help);

    level.sound({"statue_piece_0.wav", 22050, 1, 16, 0.15, 523.0});
    // Called last so the sum covers the layout and animation recorded above.
    level.segment("fifteens_level_0");
}

} // namespace kq::data_generator
