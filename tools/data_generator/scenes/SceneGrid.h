#pragma once

#include <cstdint>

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

} // namespace kq::data_generator
