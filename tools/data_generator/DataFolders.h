#pragma once

namespace kq::data_generator {

// The archive's folders of the layouts and of the textures.
inline constexpr const char* layout_folder = "en_rd/level_descs/";
inline constexpr const char* texture_folder = "en_rd/textures/";

} // namespace kq::data_generator
