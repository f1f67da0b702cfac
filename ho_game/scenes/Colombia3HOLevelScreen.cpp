#include "ho_game/scenes/SceneRowParts.h"
#include "ho_game/scenes/SceneScreens.h"

namespace kq::ho_game {

namespace {

using scene_row_parts::colombia_forest_row;
using scene_row_parts::sound;

SceneRow make_birds_row()
{
    SceneRow row = colombia_forest_row("colombia_20_20");
    row.m_include = {"bird", "flower"};
    row.m_sounds = {
        sound("", {"src/monkey_0.ogg"}).at(150.0f, -40.0f).depth(400.0f).heard(400.0f, 1000.0f),
        sound("", {"src/ocean_0.ogg"}).at(1100.0f, 0.0f).heard(400.0f, 1500.0f).steady(),
    };
    // Every bird and flower, whatever the mode; free play is tested first,
    // so only the story restores a saved state.
    row.m_items.m_has_freeplay = true;
    row.m_items.m_freeplay_count = -1;
    row.m_items.m_freeplay_hides_tickets = false;
    row.m_items.m_story_count = -1;
    row.m_items.m_create_tickets = false;
    return row;
}

} // namespace

// Birds and flowers: every one of them is an item, in the story and in free play.
KQ_SCENE_SCREEN_DEFINE(Colombia3HOLevelScreen, "ho_level_5", make_birds_row)

} // namespace kq::ho_game
