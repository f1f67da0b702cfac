#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/levels/SimpleGameLevelScreen.h"
#include "kq/mathematics/Vector2.h"

namespace kq::base_game {
class DraggingControl;
}

namespace kq::ho_game {

class StatuePiece;

// The statue mini-game: loose pieces are dragged onto their places on the
// statue; a piece fits only once the pieces it rests on are in place. While
// carried a piece fades into its companion, its look in place; one row
// "piece" counts those still loose, and the last one placed wins the level.
class StatueLevelScreen : public SimpleGameLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    static constexpr const char* layout_name = "statue_level";
    static constexpr const char* row_name = "piece";
    static constexpr const char* drop_sound = "statue_piece_4.wav";
    // A drop fits closer than 30 px to the place: below 900 squared.
    static constexpr float fit_distance_squared = 900.0f;
    // The carried look is reached over the first 100 px of a drag.
    static constexpr float fade_distance = 100.0f;
    static constexpr float completion_delay = 1.0f;

    StatueLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                      GameScreen* game_screen);
    ~StatueLevelScreen() override;

    void update(float dt) override;
    // A missing "$lights", piece layer or companion raises the engine
    // exception naming the layout and the layer; a dependency no piece has
    // is dropped.
    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;
    void load_state(const std::shared_ptr<base_game::Parameter>& state) override;
    std::shared_ptr<base_game::Parameter> save_state() override;

    void on_piece_drag_begin(base_game::DraggingControl& holder);
    void on_piece_drag_move(base_game::DraggingControl& holder);
    void on_piece_drag_end(base_game::DraggingControl& holder);
    // The piece shows in place and the row counts one less; the last one
    // queues the level-complete dialog.
    void place_piece(const std::string& key);

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
    std::shared_ptr<user_interface::BaseControl> m_lights;
    std::map<std::string, std::shared_ptr<StatuePiece>> m_pieces;
    std::map<std::string, std::shared_ptr<user_interface::BaseControl>> m_companions;
    std::map<std::string, std::shared_ptr<base_game::DraggingControl>> m_holders;
    // The sibling each holder rests after: just below its place layer.
    std::map<std::string, std::shared_ptr<user_interface::BaseControl>> m_z_anchors;
    // In placing order.
    std::vector<std::string> m_placed_keys;
    mathematics::Vector2<float> m_drag_start;

private:
    void build_pieces(const base_game::LayeredControls& layout);
    void count_pieces();
    void add_particles(const std::string& name);
};

} // namespace kq::ho_game
