#include "ho_game/minigames/LondonPhotosLevelScreen.h"

#include "ho_game/levels/PhotosLevel.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(LondonPhotosLevelScreen)

LondonPhotosLevelScreen::LondonPhotosLevelScreen(user_interface::UserInterfaceContext* context,
                                                 const std::string& level_name,
                                                 GameScreen* game_screen)
    : BasePhotosLevelScreen(context, level_name, PhotosLevel::of("LondonPhotosLevelScreen").level_key, game_screen)
{
}

void LondonPhotosLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    PhotosLevel::of("LondonPhotosLevelScreen").build(*this, state);
}

} // namespace kq::ho_game
