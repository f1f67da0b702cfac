/*
 * Connects the first photos level to its shared photos row, looked up by the class name. The row
 * builds the scene. On a fresh story visit the screen then offers help, and show_help shows that
 * row's help topics in a help screen pushed with a fade.
 */
#include "ho_game/minigames/PhotosLevelScreen.h"

#include "ho_game/flow/GameScreen.h"
#include "ho_game/levels/PhotosLevel.h"
#include "ho_game/menus/HelpScreen.h"
#include "ho_game/menus/MenuFrame.h"
#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/ScreenAnimationType.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(PhotosLevelScreen)

PhotosLevelScreen::PhotosLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                                     GameScreen* game_screen)
    : BasePhotosLevelScreen(context, level_name, PhotosLevel::of("PhotosLevelScreen").level_key, game_screen)
{
}

void PhotosLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    PhotosLevel::of("PhotosLevelScreen").build(*this, state);
    // No state means a first visit rather than a restore. Free play and a missing game screen both
    // skip the offer.
    if (!state && m_game_screen && !m_game_screen->m_is_freeplay_mode) {
        offer_help();
    }
}

void PhotosLevelScreen::show_help()
{
    // The help screen is built and given its topics now, but pushed only later, from the deferred
    // call.
    auto help = std::make_shared<HelpScreen>(m_game_screen);
    help->show_topic(PhotosLevel::of("PhotosLevelScreen").help_topics);
    MenuFrame::defer(*this, [this, help] {
        // The manager is read again when the deferred call runs, so a screen taken off the stack
        // before then pushes nothing.
        if (m_manager) {
            m_manager->push_screen(help, base_game::sat_fade, false);
        }
    });
}

} // namespace kq::ho_game
