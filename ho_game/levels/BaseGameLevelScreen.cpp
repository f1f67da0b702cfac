/*
 * Holds what every level screen shares: the game screen that made it, whose size it takes, the
 * level key, and do-nothing defaults for building, counting, saving and loading that level kinds
 * override. While the level slides in, on_show_begin hides both the system pointer and the
 * animated cursor; on_show_end shows whichever one exists and sets the level cursor.
 * report_finished hands the level's name to the game screen.
 */
#include "ho_game/levels/BaseGameLevelScreen.h"

#include "ho_game/flow/GameScreen.h"
#include "kq/base_game/Parameter.h"
#include "kq/user_interface/CursorManager.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(BaseGameLevelScreen)

namespace {

const char* const level_cursor = "pointer.cur";

} // namespace

BaseGameLevelScreen::BaseGameLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                                         const std::string& level_key, GameScreen* game_screen)
    : BaseScreenControl(level_name, context)
    , m_game_screen(game_screen)
    , m_level_key(level_key)
{
    // Without a game screen the control keeps its default size.
    if (m_game_screen) {
        set_size(m_game_screen->m_width, m_game_screen->m_height);
    }
}

BaseGameLevelScreen::~BaseGameLevelScreen() = default;

// The pointer's visibility is a switch, not a count: a level shown any number
// of times with the animated cursor leaves nothing to undo when it goes off.
void BaseGameLevelScreen::on_show_begin()
{
    const std::shared_ptr<user_interface::CursorManager> cursors =
        context() ? context()->cursor_manager() : nullptr;
    if (!cursors) {
        return;
    }
    cursors->show_system_cursor(false);
    // The animated cursor, when there is one, is hidden too, so no pointer of either kind shows
    // during the slide.
    if (const std::shared_ptr<user_interface::BaseControl>& cursor = cursors->cursor_control()) {
        cursor->m_visible = false;
    }
}

void BaseGameLevelScreen::on_show_end()
{
    const std::shared_ptr<user_interface::CursorManager> cursors =
        context() ? context()->cursor_manager() : nullptr;
    if (!cursors) {
        return;
    }
    // The animated cursor takes over when it exists; otherwise the system pointer comes back.
    if (const std::shared_ptr<user_interface::BaseControl>& cursor = cursors->cursor_control()) {
        cursors->show_system_cursor(false);
        cursor->m_visible = true;
    } else {
        cursors->show_system_cursor(true);
    }
    // The level cursor is set in both cases.
    cursors->set_cursor(level_cursor);
}

void BaseGameLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& /*state*/) {}

int32_t BaseGameLevelScreen::remaining_items_count()
{
    // The base level has nothing to find, so it reads as done.
    return 0;
}

void BaseGameLevelScreen::load_state(const std::shared_ptr<base_game::Parameter>& /*state*/) {}

std::shared_ptr<base_game::Parameter> BaseGameLevelScreen::save_state()
{
    // Nothing is saved; callers get a null tree.
    return nullptr;
}

void BaseGameLevelScreen::report_finished()
{
    if (m_game_screen) {
        // The control's name is the level name given to the constructor.
        m_game_screen->finish_level(m_name);
    }
}

} // namespace kq::ho_game
