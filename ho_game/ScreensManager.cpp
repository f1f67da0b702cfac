/*
 * Only forwards the name, context and first screen to the base screens manager; it adds nothing of
 * its own.
 */
#include "ho_game/ScreensManager.h"

namespace kq::ho_game {

ScreensManager::ScreensManager(const std::string& name, user_interface::UserInterfaceContext* context,
                               const std::shared_ptr<base_game::BaseScreenControl>& first_screen)
    : BaseScreensManager(name, context, first_screen)
{
}

ScreensManager::~ScreensManager() = default;

} // namespace kq::ho_game
