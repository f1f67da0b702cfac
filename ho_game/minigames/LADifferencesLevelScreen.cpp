/*
 * A differences level tied to its DifferencesLevel entry, with its own show_help. It opens a
 * HelpScreen on the entry's help topics and queues an action that pushes that screen through the
 * game screen's manager with a fade.
 */
#include "ho_game/minigames/LADifferencesLevelScreen.h"

#include "ho_game/flow/GameScreen.h"
#include "ho_game/levels/DifferencesLevel.h"
#include "ho_game/menus/HelpScreen.h"
#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/CallbackAction.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(LADifferencesLevelScreen)

LADifferencesLevelScreen::LADifferencesLevelScreen(user_interface::UserInterfaceContext* context,
                                                   const std::string& level_name, GameScreen* game_screen)
    : BaseDifferencesLevelScreen(context, level_name, DifferencesLevel::of("LADifferencesLevelScreen").level_key,
                                 game_screen)
{
    m_level = &DifferencesLevel::of("LADifferencesLevelScreen");
}

void LADifferencesLevelScreen::show_help()
{
    // With no game screen there is no manager to push the help onto, so nothing happens.
    if (!m_game_screen) {
        return;
    }
    auto help = std::make_shared<HelpScreen>(m_game_screen);
    help->show_topic(m_level->help_topics);
    // The action captures the raw game pointer and a copy of the shared help, so the help screen
    // is held until the action runs.
    GameScreen* game = m_game_screen;
    add_deferred_action(std::make_shared<base_game::CallbackAction>([game, help] {
                            // The manager is checked when the action runs, not when it is queued.
                            if (game->m_manager) {
                                game->m_manager->push_screen(help, base_game::sat_fade, false);
                            }
                        }),
                        0.0f);
}

} // namespace kq::ho_game
