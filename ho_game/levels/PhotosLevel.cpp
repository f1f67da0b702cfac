/*
 * Holds the fixed table of photos levels and builds a photos level screen from one of its rows.
 * of() finds a row by class name, and required_layout() turns a layout the data lacks into an
 * exception. build() drives the screen in a fixed order: music name, base scene, background, each
 * photo in row order, scatter, view, and then the saved state.
 */
#include "ho_game/levels/PhotosLevel.h"

#include "ho_game/levels/BasePhotosLevelScreen.h"
#include "kq/Exception.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"

namespace kq::ho_game {

const std::vector<PhotosLevel>& PhotosLevel::rows()
{
    // A function-local static, built on the first call and shared by every later caller. Only the
    // PhotosLevelScreen row lists help topics; the others leave the list empty.
    static const std::vector<PhotosLevel> table = {
        {"LondonPhotosLevelScreen", "photos_level_0", "leather_back",
         {"london_photo_0", "london_photo_1", "london_photo_2"}, 0.6f, {}},
        {"PhotosLevelScreen", "photos_level_0", "leather_back", {"pl_photo_0", "pl_photo_1", "pl_photo_2"}, 0.6f,
         {"puzzles", "photos"}},
        {"MaltaPhotosLevelScreen", "malta_photos_level", "leather_back",
         {"malta_photo_0", "malta_photo_1", "malta_photo_2"}, 0.5f, {}},
        {"CastlePhotosLevelScreen", "photos_level_0", "fabric_back",
         {"castle_photo_0", "castle_photo_1", "castle_photo_2"}, 0.65f, {}},
    };
    return table;
}

const PhotosLevel& PhotosLevel::of(const std::string& class_name)
{
    // Linear search in table order; the first row whose class name matches is returned.
    for (const PhotosLevel& row : rows()) {
        if (class_name == row.class_name) {
            return row;
        }
    }
    throw Exception(ExceptionMessage("No photos level is named " + class_name));
}

std::shared_ptr<base_game::LevelDesc> PhotosLevel::required_layout(const std::string& layout_name)
{
    std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(layout_name);
    if (!layout) {
        throw Exception(ExceptionMessage("The layout " + layout_name + " is missing"));
    }
    return layout;
}

void PhotosLevel::build(BasePhotosLevelScreen& screen, const std::shared_ptr<base_game::Parameter>& state) const
{
    // Set before the base build_scene, which looks up the stream of this music name.
    screen.m_music_name = "rain_0.ogg";
    screen.SimpleGameLevelScreen::build_scene(state);
    screen.load_scene(*required_layout(background));
    for (const std::string& photo : photos) {
        screen.create_photos(photo, *required_layout(photo));
    }
    // Scatter runs after every photo exists, so all groups are placed; a saved state is loaded
    // last, on top of the built and scattered scene.
    screen.scatter_pieces(scatter_factor);
    screen.create_panning_control();
    if (state) {
        screen.load_state(state);
    }
}

} // namespace kq::ho_game
