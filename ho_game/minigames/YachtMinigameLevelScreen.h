#pragma once

#include <map>
#include <memory>
#include <string>

#include "ho_game/levels/SimpleGameLevelScreen.h"
#include "kq/mathematics/Vector2.h"

namespace kq::base_game {
class DraggingControl;
}

namespace kq::ho_game {

// The map mini-game: torn pieces of a chart are dragged onto their hidden
// targets. A piece let go closer than 30 px to its target snaps on and stays;
// any other drop sends it back to where it lay. With the last piece placed
// the layout's animation plays as "level_end" and the level completes four
// seconds later.
//
// Layers: "$" decoration, "!<name>" a piece, "#<name>" its target.
class YachtMinigameLevelScreen : public SimpleGameLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    using Point = mathematics::Vector2<float>;

    static constexpr const char* layout_name = "yacht_minigame";
    static constexpr const char* end_animation = "level_end";
    static constexpr const char* drop_sound = "paper_piece_0.ogg";
    static constexpr float fit_distance_squared = 900.0f;
    static constexpr float completion_delay = 4.0f;

    YachtMinigameLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                             GameScreen* game_screen);
    ~YachtMinigameLevelScreen() override;

    void update(float dt) override;
    // A piece without target raises the engine exception naming the layout and the layer.
    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;
    // Names of no piece, and pieces already placed, are skipped.
    void load_state(const std::shared_ptr<base_game::Parameter>& state) override;
    std::shared_ptr<base_game::Parameter> save_state() override;

    void on_piece_drag_begin(base_game::DraggingControl& holder);
    void on_piece_drag_end(base_game::DraggingControl& holder, const std::shared_ptr<user_interface::BaseControl>& anchor);
    // Nothing for a name of no piece or a piece already placed.
    void place_piece(const std::string& name);
    void check_complete();

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
    std::map<std::string, std::shared_ptr<base_game::DraggingControl>> m_piece_holders;
    std::map<std::string, std::shared_ptr<user_interface::BaseControl>> m_placed;
    std::map<std::string, Point> m_home_positions;
    std::map<std::string, Point> m_targets;
    bool m_complete = false;
};

} // namespace kq::ho_game
