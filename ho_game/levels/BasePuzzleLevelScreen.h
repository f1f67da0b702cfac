#pragma once

#include <memory>
#include <string>

#include "ho_game/levels/SimpleGameLevelScreen.h"
#include "kq/mathematics/Vector2.h"

namespace kq::base_game {
class LevelDesc;
}

namespace kq::ho_game {

class PhotoPiecesLayer;
class PhotoTable;

// The piece-puzzle levels: pictures cut into pieces on a table, dragged and
// merged as on the photos levels, without pictured objects, hint, wrong
// clicks or help. When every picture is one group the level completes a
// second later.
//
// A level class builds its scene in build_scene: the common build,
// load_scene with the table's layout, create_pieces for each picture,
// scatter_pieces, create_panning_control, then load_state with a saved state.
class BasePuzzleLevelScreen : public SimpleGameLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    using Point = mathematics::Vector2<float>;
    using Group = std::shared_ptr<PhotoPiecesLayer>;

    // No skip, no help; the hint and its controls off.
    BasePuzzleLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                          const std::string& level_key, GameScreen* game_screen);
    ~BasePuzzleLevelScreen() override;

    std::shared_ptr<base_game::Parameter> save_state() override;
    // A damaged tree restores what it names that exists.
    void load_state(const std::shared_ptr<base_game::Parameter>& state) override;

    // The table under the level's plane with the layout on it. By name, a
    // missing layout builds nothing (the level rows throw on one instead).
    void load_scene(const std::string& layout_name);
    void load_scene(const base_game::LevelDesc& layout);
    // Layers that are neither pieces nor decoration stay as the layout made
    // them. By name, a missing layout builds nothing.
    void create_pieces(const std::string& layout_name);
    void create_pieces(const std::string& layout_name, const base_game::LevelDesc& layout);
    void scatter_pieces(float scale);
    void create_panning_control();

    void on_piece_drag_begin(PhotoPiecesLayer& group);
    void on_piece_drag_end(PhotoPiecesLayer& group);
    void on_piece_drag_move(PhotoPiecesLayer& group);
    void pan_by(const Point& point, const Point& displacement);
    void on_pan_press(const Point& point);
    Group find_layer_of_piece(const std::string& layout_name, const std::string& id) const;

    // The table's plane, view, press state and groups.
    std::unique_ptr<PhotoTable> m_table;

private:
    void queue_completion();
};

} // namespace kq::ho_game
