#include "ho_game/StandInLevelScreen.h"

namespace kq::ho_game {

StandInLevelScreen::StandInLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                                       const std::string& class_name, const std::string& level_key,
                                       GameScreen* game_screen)
    : BaseGameLevelScreen(context, level_name, level_key, game_screen)
    , m_class_name(class_name)
{
}

StandInLevelScreen::~StandInLevelScreen() = default;

} // namespace kq::ho_game
