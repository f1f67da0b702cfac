#pragma once

#include <string>
#include <utility>
#include <vector>

#include "PhotosSupport.h"

namespace kq::test_support {

using Photos = std::vector<std::pair<std::string, base_game::LevelDesc>>;

// Three pieces in a row of links 1-2-3; cup1 on piece 1, lamp over pieces
// 2 and 3; a decoration, a piece without a number, a piece of a taken
// number and an overlay on a missing piece.
inline base_game::LevelDesc first_photo()
{
    return make_layout(300, 200, {{"piece-1 -2", 0, 0, 150, 200},
                                  {"frame$", 0, 0, 300, 10},
                                  {"piece-2 -1 -3", 150, 0, 150, 100},
                                  {"piece-3 -2", 150, 100, 150, 100},
                                  {"piece-", 0, 190, 10, 10},
                                  {"piece-1 again", 0, 0, 20, 20},
                                  {"cup1 -1", 20, 20, 40, 40},
                                  {"lamp -3", 200, 120, 40, 40},
                                  {"lamp -2", 200, 50, 40, 40},
                                  {"ghost -9", 100, 100, 20, 20}});
}

// Two pieces; cup2 on piece 2.
inline base_game::LevelDesc second_photo()
{
    return make_layout(300, 200, {{"piece-1 -2", 0, 0, 150, 200},
                                  {"piece-2 -1", 150, 0, 150, 200},
                                  {"cup2 -2", 180, 40, 40, 40}});
}

inline Photos two_photos()
{
    return {{"pl_photo_0", first_photo()}, {"pl_photo_1", second_photo()}};
}

} // namespace kq::test_support
