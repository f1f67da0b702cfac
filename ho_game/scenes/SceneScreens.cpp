/*
 * Builds once the list of scene class names and rows, in the scene list's order.
 */
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

const std::vector<std::pair<std::string, const SceneRow*>>& scene_rows()
{
// #Class turns the class name into its string key.
#define KQ_SCENE_ROW(Class) {#Class, &Class::scene_row()},
    static const std::vector<std::pair<std::string, const SceneRow*>> rows = {KQ_FOR_EACH_SCENE_SCREEN(KQ_SCENE_ROW)};
#undef KQ_SCENE_ROW
    return rows;
}

} // namespace kq::ho_game
