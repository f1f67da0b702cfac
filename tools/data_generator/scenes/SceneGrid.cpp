/*
 * Lays a scene's plane out as a grid of fixed-size cells and hands out the free ones in a
 * scattered but repeatable order. The constructor fixes the column and row counts and a stride
 * coprime with the cell count. take marks the cells that rectangles already placed cover, so it
 * must run before next to keep those cells back. Each successful next marks and returns one cell,
 * and a grid has no reset.
 */
#include "scenes/SceneGrid.h"

#include <algorithm>
#include <numeric>

namespace kq::data_generator {

SceneGrid::SceneGrid(int32_t width, int32_t height)
    : m_columns(std::max(0, (width - 2 * scene_grid_left) / scene_cell_width))
    , m_rows(std::max(0, (height - scene_grid_top - 20) / scene_cell_height))
    , m_taken(size_t(m_columns * m_rows), false)
{
    // A stride sharing no factor with the count visits every cell once.
    const int32_t count = m_columns * m_rows;
    // Counting up from 37 until the stride shares no factor with the count: 40 cells keep 37,
    // while 74 cells give 39, because 37 and 38 both share a factor with 74.
    m_stride = 37;
    while (count > 1 && std::gcd(m_stride, count) != 1) {
        ++m_stride;
    }
}

void SceneGrid::take(int32_t x, int32_t y, int32_t width, int32_t height)
{
    for (int32_t cell = 0; cell < m_columns * m_rows; ++cell) {
        const int32_t left = scene_grid_left + (cell % m_columns) * scene_cell_width;
        const int32_t top = scene_grid_top + (cell / m_columns) * scene_cell_height;
        // The comparisons are strict, so a rectangle that only touches a cell's edge leaves that
        // cell free.
        if (x < left + scene_cell_width && left < x + width && y < top + scene_cell_height && top < y + height) {
            m_taken[size_t(cell)] = true;
        }
    }
}

bool SceneGrid::next(int32_t& x, int32_t& y)
{
    const int32_t count = m_columns * m_rows;
    while (m_visited < count) {
        // With 40 cells and stride 37, visits 0, 1 and 2 give cells 11, 8 and 5.
        const int32_t cell = (m_visited * m_stride + 11) % count;
        ++m_visited;
        if (!m_taken[size_t(cell)]) {
            m_taken[size_t(cell)] = true;
            x = scene_grid_left + (cell % m_columns) * scene_cell_width;
            y = scene_grid_top + (cell / m_columns) * scene_cell_height;
            return true;
        }
    }
    // This is also the result for a grid of no cells.
    return false;
}

} // namespace kq::data_generator
