#pragma once

#include <cstdint>
#include <vector>

namespace kq::data_generator {

// The grid a scene's pictures stand in, as the Terminal's hall, and the
// tickets laid on them.
inline constexpr int32_t scene_cell_width = 152;
inline constexpr int32_t scene_cell_height = 64;
inline constexpr int32_t scene_grid_left = 40;
inline constexpr int32_t scene_grid_top = 30;
inline constexpr int32_t scene_item_height = 40;
inline constexpr int32_t scene_shadow_offset = 5;
inline constexpr int32_t scene_ticket_width = 56;
inline constexpr int32_t scene_ticket_height = 22;
inline constexpr const char* scene_ticket_fragment = "ticket -";

// The cells of a scene's plane, handed out scattered by a fixed stride so
// that neighbours in a description stand apart.
class SceneGrid
{
public:
    SceneGrid(int32_t width, int32_t height);

    // Marks the cells a rectangle covers as taken.
    void take(int32_t x, int32_t y, int32_t width, int32_t height);
    // The next free cell's top left; false when none is left.
    bool next(int32_t& x, int32_t& y);

private:
    int32_t m_columns;
    int32_t m_rows;
    std::vector<bool> m_taken;
    int32_t m_stride = 1;
    int32_t m_visited = 0;
};

} // namespace kq::data_generator
