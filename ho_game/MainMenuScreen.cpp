/*
 * Builds the main menu from the "main_menu" level description: every layer of the layout becomes a
 * child of the screen, the menu buttons are wired with MenuFrame::marks_b_and_n, and the quit
 * button opens the game screen's quit dialog. The size comes from the game screen at construction
 * time.
 */
#include "ho_game/MainMenuScreen.h"

#include "ho_game/GameScreen.h"
#include "ho_game/MenuFrame.h"
#include "kq/Exception.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"

namespace kq::ho_game {

namespace {

const char* const layout_name = "main_menu";

} // namespace

MainMenuScreen::MainMenuScreen(GameScreen* game_screen, user_interface::UserInterfaceContext* context)
    : BaseScreenControl("main menu", context)
    , m_game_screen(game_screen)
{
    set_size(game_screen->m_width, game_screen->m_height);
    const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(layout_name);
    // Fails at construction rather than showing an empty menu; the message names both the screen
    // and the layout.
    if (!layout) {
        throw Exception(ExceptionMessage("The screen {0} needs the missing layout {1}", ExceptionArgument::text(m_name),
                                         ExceptionArgument::text(layout_name)));
    }
    m_layers = std::make_shared<base_game::LayeredControls>(context, nullptr, *layout);
    for (const auto& item : m_layers->items()) {
        add_child(item);
    }
    MenuFrame::wire_menu_buttons(*m_layers, MenuFrame::marks_b_and_n, true);
    // The lambda reads m_game_screen when clicked, not when wired, so the game screen must still
    // exist at click time.
    MenuFrame::wire_click(*m_layers, "quit_game -n", [this] { m_game_screen->show_quit_dialog(); });
}

MainMenuScreen::~MainMenuScreen() = default;

} // namespace kq::ho_game
