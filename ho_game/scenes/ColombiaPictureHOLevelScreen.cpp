#include "ho_game/scenes/SceneRowParts.h"
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::picture_row;

SceneRow make_colombia_picture_row()
{
    return picture_row("level_add2_done", false);
}

} // namespace

// The Colombia picture, played over the leather backdrop; narrower than the view, it stands still.
KQ_SCENE_SCREEN_DEFINE(ColombiaPictureHOLevelScreen, "colombia_picture_ho_level", make_colombia_picture_row)

} // namespace kq::ho_game
