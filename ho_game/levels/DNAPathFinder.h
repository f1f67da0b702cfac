#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ho_game/levels/CellsContainer.h"

namespace kq::ho_game {

// The two searches of the DNA board, breadth-first over the hexagonal
// neighbours with a ring queue: a free way for a cell, and the group of
// equal cells around one. The buffers are sized once, so a search allocates
// nothing and queues each position at most once.
class DNAPathFinder
{
public:
    explicit DNAPathFinder(std::shared_ptr<CellsContainer> cells);
    ~DNAPathFinder();

    // Over empty positions only (the start excepted). On true the result
    // runs from `to` back to `from`, both included; ties go to the
    // neighbour first in search order. False for a position off the board.
    bool find_path(const CellPosition& from, const CellPosition& to);
    // The cells of the start's value connected to it, columns outer and
    // rows inner; empty for an empty start or one off the board.
    void find_region(const CellPosition& start);

    const std::vector<CellPosition>& result() const { return m_result; }

    std::shared_ptr<CellsContainer> m_cells;
    std::vector<CellPosition> m_result;

private:
    void push(const CellPosition& position);
    CellPosition pop();
    bool queue_empty() const { return m_queue_head == m_queue_tail; }

    std::vector<CellPosition> m_queue;
    std::vector<int32_t> m_marks;
    int32_t m_queue_tail = 0;
    int32_t m_queue_head = 0;
};

} // namespace kq::ho_game
