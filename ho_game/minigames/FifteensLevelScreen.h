#pragma once

#include <cstdint>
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

// The sliding fifteen: stones on a board of 4 x 4 cells, one of them empty.
// A stone next to the empty cell slides into it when dragged towards it or
// clicked. The board starts scrambled by random slides from its solved
// layout; once every stone is home again (or the level is skipped) the
// animation "note" plays, and its end completes the level.
//
// Cell c lies in column c % 4 and row c / 4; rows count upward on the
// screen, 88 px apart. A stone is a layer whose name contains "stone"; its
// home cell is the number after its name's first six characters.
class FifteensLevelScreen : public SimpleGameLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    static constexpr const char* layout_name = "level_village_mini_game";
    static constexpr const char* note_animation = "note";
    static constexpr const char* drop_sound = "statue_piece_0.wav";
    static constexpr float cell_size = 88.0f;
    // The scramble stops once no more than this many stones are home.
    static constexpr int32_t most_at_home = 8;
    // Or after this many draws, with the board as far as it got.
    static constexpr int32_t scramble_draws = 10000;

    // Move directions.
    enum Direction : int32_t
    {
        none = 0,
        up = 1,
        right = 2,
        down = 3,
        left = 4,
    };

    struct Stone
    {
        std::shared_ptr<base_game::DraggingControl> m_holder;
        int32_t m_home_cell = 0;
        int32_t m_current_cell = 0;
    };

    FifteensLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                        GameScreen* game_screen);
    ~FifteensLevelScreen() override;

    void update(float dt) override;
    // Stones need distinct home cells 1 to 15, else the engine exception
    // naming the layout and the layer.
    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;
    // An arrangement that is no permutation of the board, or one the solved
    // board cannot reach, is dropped and the board scrambled instead.
    void load_state(const std::shared_ptr<base_game::Parameter>& state) override;
    std::shared_ptr<base_game::Parameter> save_state() override;
    // The skip: "note" plays and the stones stay where they are.
    void complete_level() override;

    void on_stone_drag_begin(base_game::DraggingControl& holder);
    void on_stone_drag_move(base_game::DraggingControl& holder);
    void on_stone_drag_end(base_game::DraggingControl& holder);
    // Where the named stone may go now; none for a name no stone has.
    int32_t move_direction(const std::string& name) const;
    void check_solved();
    // One draw: a neighbour of the empty cell slides into it; a draw off the board is wasted.
    void random_move();
    void move_stone_to_cell(const std::string& name, int32_t cell);
    // Random moves until no more than most_at_home stones are home, at most scramble_draws of them.
    void scramble();
    int32_t stones_at_home() const;

    // Whether cells (stone name to cell, empty cell) are a reachable
    // arrangement of these stones: distinct cells on the board, the empty one
    // free, and with fifteen stones the parity the slides keep.
    bool is_reachable(const std::map<std::string, int32_t>& cells, int32_t empty_cell) const;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
    std::map<std::string, Stone> m_stones;
    std::map<std::string, std::shared_ptr<base_game::DraggingControl>> m_holders;
    int32_t m_empty_cell = 0;
    int32_t m_direction = none;
    bool m_moves_enabled = true;
    mathematics::Vector2<float> m_drag_start;

private:
    void play_note();
};

} // namespace kq::ho_game
