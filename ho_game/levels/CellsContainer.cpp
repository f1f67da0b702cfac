/*
 * Keeps the DNA board as one flat vector of ints, indexed column + columns × row. Every read and
 * write goes through contains, so a position off the board reads as 0 and a write to it does
 * nothing. The random pick and the neighbour rules both use that same indexing, with odd columns
 * offset on the hexagonal board.
 */
#include "ho_game/levels/CellsContainer.h"

#include <cstdlib>

#include "kq/CRandom.h"

namespace kq::ho_game {

CellsContainer::CellsContainer()
    : m_values(size_t(m_columns * m_rows), 0)
{
}

bool CellsContainer::contains(const CellPosition& position) const
{
    return position.first >= 0 && position.first < m_columns && position.second >= 0 && position.second < m_rows;
}

int32_t CellsContainer::value(const CellPosition& position) const
{
    return contains(position) ? m_values[size_t(index(position))] : 0;
}

void CellsContainer::set_value(const CellPosition& position, int32_t value)
{
    if (contains(position)) {
        m_values[size_t(index(position))] = value;
    }
}

void CellsContainer::clear()
{
    for (int32_t& value : m_values) {
        value = 0;
    }
}

CellPosition CellsContainer::random_free_cell() const
{
    // Empty positions are counted first so that one draw can pick the k-th empty one; filled
    // positions and holes (below 0) are skipped.
    int32_t count = 0;
    for (int32_t value : m_values) {
        count += value == 0 ? 1 : 0;
    }
    if (count == 0) {
        return {-1, -1};
    }
    // The draw maps to [0, count): with 4999 drawn and 30 free positions, int(0.4999 × 30) = 14,
    // the fifteenth empty position in index order.
    const auto k = int32_t(float(kq::crand() % 10000) / 10000.0f * float(count));
    int32_t seen = 0;
    for (size_t i = 0; i < m_values.size(); ++i) {
        if (m_values[i] != 0) {
            continue;
        }
        if (seen == k) {
            return position(int32_t(i));
        }
        ++seen;
    }
    return {-1, -1};
}

int32_t CellsContainer::neighbours(const CellPosition& position, CellPosition (&out)[6]) const
{
    const int32_t c = position.first;
    const int32_t r = position.second;
    // Odd columns take their diagonals from the row above and even columns from the row below: (3,
    // 5) gets (2, 4) and (4, 4), while (2, 5) gets (1, 6) and (3, 6).
    const int32_t side = (c % 2 != 0) ? r - 1 : r + 1;
    const CellPosition candidates[6] = {{c, r - 1}, {c, r + 1}, {c - 1, r}, {c + 1, r}, {c - 1, side}, {c + 1, side}};
    int32_t count = 0;
    for (const CellPosition& candidate : candidates) {
        if (contains(candidate)) {
            out[count++] = candidate;
        }
    }
    return count;
}

bool CellsContainer::are_neighbours(const CellPosition& p, const CellPosition& q)
{
    const int32_t dc = std::abs(p.first - q.first);
    const int32_t dr = q.second - p.second;
    if (dc == 0) {
        return dr == 1 || dr == -1;
    }
    if (dc != 1) {
        return false;
    }
    // Uses the same rule as neighbours but checks no bounds, and dr is measured from p: for p =
    // (3, 5), q = (4, 4) gives dr = -1 and true, while q = (4, 6) gives false.
    return (p.first % 2 != 0) ? (dr == 0 || dr == -1) : (dr == 0 || dr == 1);
}

} // namespace kq::ho_game
