#include "ho_game/minigames/MaltaPhotosLevelScreen.h"

#include "ho_game/levels/PhotosLevel.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(MaltaPhotosLevelScreen)

MaltaPhotosLevelScreen::MaltaPhotosLevelScreen(user_interface::UserInterfaceContext* context,
                                               const std::string& level_name,
                                               GameScreen* game_screen)
    : BasePhotosLevelScreen(context, level_name, PhotosLevel::of("MaltaPhotosLevelScreen").level_key, game_screen)
{
}

void MaltaPhotosLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    PhotosLevel::of("MaltaPhotosLevelScreen").build(*this, state);
}

} // namespace kq::ho_game
