#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace kq::ho_game {

// A board position: (column, row).
using CellPosition = std::pair<int32_t, int32_t>;

// The DNA board: one int per position, 0 empty, 1 to 4 a cell of that
// colour, below 0 a hole that holds nothing. Shared by the level and its
// path finder. The index of a position is column + width x row.
class CellsContainer
{
public:
    static constexpr int32_t default_size = 10;

    CellsContainer();

    bool contains(const CellPosition& position) const;
    int32_t index(const CellPosition& position) const { return position.first + m_columns * position.second; }
    CellPosition position(int32_t index) const { return {index % m_columns, index / m_columns}; }
    // 0 for a position off the board, which also ignores a write.
    int32_t value(const CellPosition& position) const;
    void set_value(const CellPosition& position, int32_t value);
    void clear();

    // An empty position drawn with kq::crand; (-1, -1) when there is none.
    CellPosition random_free_cell() const;

    // The up to six neighbours of a position in search order: above, below,
    // left, right, then the two diagonals (one row lower on even columns,
    // one row higher on odd ones, which sit half a cell higher).
    // Returns how many were written.
    int32_t neighbours(const CellPosition& position, CellPosition (&out)[6]) const;
    static bool are_neighbours(const CellPosition& p, const CellPosition& q);

    int32_t m_columns = default_size;
    int32_t m_rows = default_size;
    std::vector<int32_t> m_values;
};

} // namespace kq::ho_game
