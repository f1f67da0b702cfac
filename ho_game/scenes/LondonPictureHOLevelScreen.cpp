#include "ho_game/scenes/SceneRowParts.h"
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::picture_row;

SceneRow make_london_picture_row()
{
    return picture_row("level_add3", true);
}

} // namespace

// The London picture, played over the leather backdrop.
KQ_SCENE_SCREEN_DEFINE(LondonPictureHOLevelScreen, "london_picture_ho_level", make_london_picture_row)

} // namespace kq::ho_game
