/*
 * Sets up the play-through's controller: a screen named "game screen" at the given size, which
 * selects the default cursor as it is built; finishing a level does nothing yet.
 */
#include "ho_game/GameScreen.h"

#include "kq/user_interface/CursorManager.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::ho_game {

namespace {

const char* const default_cursor = "default.cur";

} // namespace

GameScreen::GameScreen(user_interface::UserInterfaceContext* context, float width, float height)
    : BaseGameScreen("game screen", context)
{
    set_size(width, height);
    context->cursor_manager()->set_cursor(default_cursor);
}

GameScreen::~GameScreen() = default;

void GameScreen::finish_level(const std::string& /*level_name*/)
{
}

} // namespace kq::ho_game
