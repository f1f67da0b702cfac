#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ho_game/levels/CellsContainer.h"
#include "ho_game/levels/SimpleGameLevelScreen.h"

namespace kq::base_game {
class LayeredControls;
class MaskedControl;
} // namespace kq::base_game

namespace kq::ho_game {

class DNAPathFinder;

// The DNA board game on the common level screen: cells of four colours on
// 10 x 10 hexagonal slots. A selected cell moves to a free slot that a
// chain of free slots reaches; a move that makes six or more equal cells
// touching takes them away and counts them for the row of that colour and
// exact size; any other move drops five random cells. A full board asks
// whether to try the stage again or skip the level. Each level kind gives
// its rows and stage pictures through build_stage.
class BaseDNALevelScreen : public SimpleGameLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    using CellControl = base_game::MaskedControl;

    BaseDNALevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                       const std::string& level_key, GameScreen* game_screen);
    ~BaseDNALevelScreen() override;

    // On the loading thread: the board, then the saved state or a fresh stage.
    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;
    // Anything in the tree that could not have been saved is left out; a
    // tree with nothing left to collect gets a fresh stage.
    void load_state(const std::shared_ptr<base_game::Parameter>& state) override;
    std::shared_ptr<base_game::Parameter> save_state() override;
    // Up to 30 random slots lose their cell; always true.
    bool show_hint() override;
    void on_show_end() override;

    // The rows (DNAItems named after the "dna_cells" layers) and the stage table.
    virtual void build_stage() = 0;

    // The centre of a slot on the screen.
    static std::pair<float, float> cell_position(int32_t column, int32_t row);
    void create_cell(int32_t value, const CellPosition& position);
    void on_cell_enter(const std::shared_ptr<CellControl>& control);
    void on_cell_leave(const std::shared_ptr<CellControl>& control);
    void select_cell(const std::weak_ptr<CellControl>& control, int32_t column, int32_t row);
    void on_cell_vanished(const std::shared_ptr<CellControl>& control);
    void on_empty_cell_enter(int32_t column, int32_t row);
    void on_empty_cell_release(int32_t column, int32_t row);
    // Takes the group at the position away when it is big enough.
    bool collect_chain(const CellPosition& position);
    // False when the board has no free slot.
    bool add_random_cell();
    void reset_stage();
    void show_stage_layers();
    // The question of a full board, over the level.
    void ask_try_or_skip();
    void on_try_or_skip_answer(bool yes);
    void show_chain_preview(const CellPosition& target);
    void clear_preview();

    // How many cells the board holds.
    int32_t cell_count() const;
    // Name of the colour of a grid value; empty for none.
    std::string color_name(int32_t value) const;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
    std::shared_ptr<base_game::LayeredControls> m_cell_templates;
    std::shared_ptr<base_game::LayeredControls> m_background_layout;
    std::shared_ptr<DNAPathFinder> m_path_finder;
    std::shared_ptr<CellsContainer> m_cells;
    int32_t m_colors_count = 4;
    int32_t m_min_chain_length = 6;
    std::shared_ptr<CellControl> m_selected_cell;
    CellPosition m_selected_position = {-1, -1};
    std::vector<std::shared_ptr<user_interface::BaseControl>> m_pathway;
    std::map<int32_t, std::shared_ptr<user_interface::BaseControl>> m_empty_cells;
    std::map<int32_t, std::shared_ptr<CellControl>> m_cell_controls;
    std::map<int32_t, std::string> m_stages;
    std::shared_ptr<user_interface::BaseControl> m_preview;
    // A board restored full asks its question once the screen is shown.
    bool m_ask_when_shown = false;

private:
    void build_board();
    void add_effect(const std::string& name, const std::string& screen_animation);
    // Everything on the board and in the list goes.
    void clear_board();
    void vanish(const std::shared_ptr<CellControl>& control);
    // The five cells after a move without a group; false when the board filled.
    bool refill();
    void restart_animation(const std::string& name);
    void play_cell_to(CellControl& control, const std::string& marker, bool reversed);
    bool restore(const std::shared_ptr<base_game::Parameter>& state);
};

} // namespace kq::ho_game
