/*
 * Passes each scene screen's work to SceneBuilder together with the row the screen holds. The
 * constructor moves the row into m_row, then lets the builder set the screen up. Building, help
 * and the tickets phase each pass that same member row on.
 */
#include "ho_game/scenes/SceneScreen.h"

#include <utility>

#include "ho_game/scenes/SceneBuilder.h"

namespace kq::ho_game {

SceneScreen::SceneScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                         const std::string& level_key, SceneRow row, GameScreen* game_screen)
    : BaseHOLevelScreen(context, level_name, level_key, game_screen)
    , m_row(std::move(row))
{
    // Must use the member m_row: the parameter row has already been moved from by this point.
    SceneBuilder::construct(*this, m_row);
}

SceneScreen::~SceneScreen()
{
    // m_background_plane is declared before m_row, so it would otherwise be destroyed after the
    // row. Resetting it here lets it go while the row is still alive.
    m_background_plane.reset();
}

void SceneScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    SceneBuilder::build(*this, m_row, m_background_plane, state);
}

void SceneScreen::show_help()
{
    SceneBuilder::show_help(*this, m_row);
}

void SceneScreen::on_tickets_phase(int restoring)
{
    SceneBuilder::on_tickets_phase(*this, m_row, restoring);
}

} // namespace kq::ho_game
