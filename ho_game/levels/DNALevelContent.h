#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kq::ho_game {

// One row of a DNA level's list: make `count` groups of exactly `length`
// cells of the colour `color` (a layer index of "dna_cells", from 0).
struct DNAChainRow
{
    int32_t color;
    int32_t length;
    int32_t count;
};

// What one DNA level class asks of the player: its rows in list order and
// its stage pictures (a row count -> a hidden layer of "dna_background",
// shown when a row finishes while the list holds that many rows).
struct DNALevelContent
{
    const char* class_name;
    const char* level_key;
    std::vector<DNAChainRow> rows;
    std::vector<std::pair<int32_t, std::string>> stages;
    // The first DNA level offers its help on a story visit.
    bool offers_help;
};

// The four DNA level classes, in their order of play.
const std::vector<DNALevelContent>& dna_level_contents();

} // namespace kq::ho_game
