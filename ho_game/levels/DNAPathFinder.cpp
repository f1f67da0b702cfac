/*
 * Runs breadth-first searches over a board shared with the level, reusing one ring queue and one
 * mark per position. find_path marks each reachable empty position with its distance from the
 * start, then walks back from the target through neighbours with smaller marks. find_region marks
 * the connected cells of the start's value with 0 and then lists them. Each call resets the queue,
 * marks and result, so result always holds the last call's output.
 */
#include "ho_game/levels/DNAPathFinder.h"

#include <climits>

namespace kq::ho_game {

DNAPathFinder::DNAPathFinder(std::shared_ptr<CellsContainer> cells)
    : m_cells(std::move(cells))
{
    // The board's size is read once here, and every search assumes it has not changed since.
    const size_t size = size_t(m_cells->m_columns * m_cells->m_rows);
    m_queue.resize(size);
    m_marks.assign(size, 0);
    m_result.reserve(size);
}

DNAPathFinder::~DNAPathFinder() = default;

void DNAPathFinder::push(const CellPosition& position)
{
    m_queue[size_t(m_queue_tail)] = position;
    // The tail wraps modulo the board size. Since each position is queued at most once, the tail
    // does not run over unread entries.
    m_queue_tail = (m_queue_tail + 1) % int32_t(m_queue.size());
}

CellPosition DNAPathFinder::pop()
{
    const CellPosition position = m_queue[size_t(m_queue_head)];
    m_queue_head = (m_queue_head + 1) % int32_t(m_queue.size());
    return position;
}

bool DNAPathFinder::find_path(const CellPosition& from, const CellPosition& to)
{
    const CellsContainer& cells = *m_cells;
    m_result.clear();
    m_queue_head = 0;
    m_queue_tail = 0;
    if (!cells.contains(from) || !cells.contains(to)) {
        return false;
    }
    // INT_MAX means unreached. The start gets 0 whatever its value, because only the positions
    // entered after it are checked for being empty.
    for (int32_t& mark : m_marks) {
        mark = INT_MAX;
    }
    m_marks[size_t(cells.index(from))] = 0;
    push(from);
    CellPosition around[6];
    while (!queue_empty()) {
        // The search stops when the target reaches the front of the queue; breadth-first order
        // means its mark is already the shortest distance.
        if (m_queue[size_t(m_queue_head)] == to) {
            break;
        }
        const CellPosition p = pop();
        const int32_t next = m_marks[size_t(cells.index(p))] + 1;
        const int32_t count = cells.neighbours(p, around);
        for (int32_t i = 0; i < count; ++i) {
            int32_t& mark = m_marks[size_t(cells.index(around[i]))];
            // A position is entered only when it is empty and its new distance is shorter, so an
            // occupied target stays INT_MAX and gives false.
            if (cells.value(around[i]) == 0 && mark > next) {
                mark = next;
                push(around[i]);
            }
        }
    }
    int32_t distance = m_marks[size_t(cells.index(to))];
    if (distance == INT_MAX) {
        return false;
    }
    CellPosition q = to;
    // At distance d the walk takes the first neighbour in search order with a mark below d. A
    // 2-step path yields to, a mark-1 position, then from, which makes distance + 1 entries. When
    // from == to, the loop is skipped and the result is just [from].
    while (distance >= 1) {
        m_result.push_back(q);
        const int32_t count = cells.neighbours(q, around);
        for (int32_t i = 0; i < count; ++i) {
            if (m_marks[size_t(cells.index(around[i]))] < distance) {
                q = around[i];
                break;
            }
        }
        --distance;
    }
    m_result.push_back(from);
    return true;
}

void DNAPathFinder::find_region(const CellPosition& start)
{
    const CellsContainer& cells = *m_cells;
    m_result.clear();
    m_queue_head = 0;
    m_queue_tail = 0;
    for (int32_t& mark : m_marks) {
        mark = -1;
    }
    // The value is read before the bounds check. That is harmless, because a position off the
    // board reads as 0 and returns here too.
    const int32_t value = cells.value(start);
    if (!cells.contains(start) || value <= 0) {
        return;
    }
    m_marks[size_t(cells.index(start))] = 0;
    push(start);
    CellPosition around[6];
    while (!queue_empty()) {
        const CellPosition p = pop();
        const int32_t count = cells.neighbours(p, around);
        for (int32_t i = 0; i < count; ++i) {
            int32_t& mark = m_marks[size_t(cells.index(around[i]))];
            // Cells already marked 0, the start among them, are never queued again.
            if (mark != 0 && cells.value(around[i]) == value) {
                mark = 0;
                push(around[i]);
            }
        }
    }
    // The cells are collected by scanning the marks, so the result follows column-then-row order,
    // not search order.
    for (int32_t c = 0; c < cells.m_columns; ++c) {
        for (int32_t r = 0; r < cells.m_rows; ++r) {
            if (m_marks[size_t(cells.index({c, r}))] == 0) {
                m_result.push_back({c, r});
            }
        }
    }
}

} // namespace kq::ho_game
