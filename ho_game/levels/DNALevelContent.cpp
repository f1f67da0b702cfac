/*
 * Holds the DNA levels in one function-local static table. It is built on the first call and the
 * reference returned stays valid until exit. Each row lists its {colour, length, count} rows and
 * its stage pictures keyed by row count.
 */
#include "ho_game/levels/DNALevelContent.h"

namespace kq::ho_game {

const std::vector<DNALevelContent>& dna_level_contents()
{
    // DNA1's {1, 6, 2} asks for two groups of six cells of colour 1, and its "stage2" shows when a
    // row finishes while three rows remain. DNA4 has no stages, so no picture changes as its rows
    // finish.
    static const std::vector<DNALevelContent> table = {
        {"DNA1LevelScreen",
         "dna_level_1",
         {{0, 6, 1}, {1, 6, 2}, {2, 6, 1}, {2, 7, 1}, {3, 6, 1}, {3, 7, 1}},
         {{5, "stage1"}, {3, "stage2"}, {1, "stage3_1"}},
         true},
        {"DNA2LevelScreen",
         "dna_level_2",
         {{0, 6, 1}, {1, 6, 2}, {2, 6, 1}, {2, 7, 1}, {3, 7, 1}, {0, 8, 1}, {1, 8, 2}},
         {{6, "stage1"}, {3, "stage2"}, {1, "stage3_2"}},
         false},
        {"DNA3LevelScreen",
         "dna_level_3",
         {{0, 7, 2}, {1, 6, 3}, {2, 7, 1}, {2, 8, 2}, {3, 6, 1}, {3, 7, 1}, {3, 8, 2}, {0, 9, 1}},
         {{5, "stage1"}, {3, "stage2"}, {1, "stage3_3"}},
         false},
        // Free play only; it shares the third level's resources.
        {"DNA4LevelScreen",
         "dna_level_3",
         {{0, 7, 4},
          {1, 6, 3},
          {2, 7, 1},
          {2, 8, 2},
          {3, 6, 3},
          {3, 7, 2},
          {3, 8, 3},
          {0, 9, 2},
          {1, 10, 2},
          {3, 11, 1},
          {2, 12, 1},
          {0, 16, 1}},
         {},
         false},
    };
    return table;
}

} // namespace kq::ho_game
