#pragma once

#include "DataSet.h"

namespace kq::data_generator {

// A small demo layout, level description "demo_layout" (320 x 200) in the
// archive folder "en_rd/level_descs", with its textures and selection masks
// in "en_rd/textures". Each mask has its layer's size:
//   demo_back  (0, 0)-(320, 200)   64x64 texture of flat (40, 60, 90), no mask
//   demo_door  (40, 60)-(104, 124) 64x64 texture of (200, 120, 40), a disc of
//              radius 24 around (32, 32) opaque and in its mask, transparent
//              and clear around it
//   demo_lamp  (200, 40)-(232, 72) 32x32 texture of (255, 240, 160), an
//              all-set mask, layer opacity 127.5
//   demo_note  (260, 150)-(292, 166) hidden, 32x16 white, no mask
// Also the dialogs' layouts and "loading_screen" (LoadingScreenData.h).
void add_layouts(DataSet& data);

} // namespace kq::data_generator
