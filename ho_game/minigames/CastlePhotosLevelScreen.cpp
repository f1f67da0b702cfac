/*
 * Binds the castle photos level to the "CastlePhotosLevelScreen" entry of PhotosLevel, which
 * supplies the level key and builds the scene. At completion it sends one photo flying and asks
 * for a delay.
 */
#include "ho_game/minigames/CastlePhotosLevelScreen.h"

#include "ho_game/levels/PhotosLevel.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(CastlePhotosLevelScreen)

CastlePhotosLevelScreen::CastlePhotosLevelScreen(user_interface::UserInterfaceContext* context,
                                                 const std::string& level_name,
                                                 GameScreen* game_screen)
    : BasePhotosLevelScreen(context, level_name, PhotosLevel::of("CastlePhotosLevelScreen").level_key, game_screen)
{
}

// The whole scene, fresh or restored from state, is built by the shared entry.
void CastlePhotosLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    PhotosLevel::of("CastlePhotosLevelScreen").build(*this, state);
}

// Starts "castle_photo_0" flying to (610, 368) and returns 3 seconds as the wait before
// completion.
float CastlePhotosLevelScreen::completion_delay()
{
    fly_photo("castle_photo_0", Point(610.0f, 368.0f));
    return 3.0f;
}

} // namespace kq::ho_game
