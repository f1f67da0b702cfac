#include "ho_game/scenes/SceneRowParts.h"
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::picture_row;

SceneRow make_la_picture_row()
{
    return picture_row("level_add1", true);
}

} // namespace

// The LA picture, played over the leather backdrop.
KQ_SCENE_SCREEN_DEFINE(LAPictureHOLevelScreen, "la_picture_ho_level", make_la_picture_row)

} // namespace kq::ho_game
