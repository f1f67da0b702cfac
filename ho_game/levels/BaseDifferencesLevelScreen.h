#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/levels/SimpleGameLevelScreen.h"
#include "kq/mathematics/Vector2.h"

namespace kq::base_game {
class DraggingControl;
class LayeredControls;
class MaskedControl;
class MoveControlModifier;
} // namespace kq::base_game

namespace kq::ho_game {

struct DifferencesLevel;

// Two pictures side by side; the pieces the right one lacks lie in the left
// one, each a layer "!<name>" over its place "<name>". The player drags each
// piece across by the distance between the pictures; closer than 30 pixels
// it snaps there. Each item name of the pieces is one hidden row of the items
// list, counting its pieces: the help panel takes all eight rows. The hint
// glides a random loose piece home. No skip; the hint is on from the start.
class BaseDifferencesLevelScreen : public SimpleGameLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    struct LoosePiece
    {
        std::shared_ptr<base_game::MaskedControl> piece;
        std::shared_ptr<base_game::MaskedControl> place;
    };

    BaseDifferencesLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                               const std::string& level_key, GameScreen* game_screen);
    ~BaseDifferencesLevelScreen() override;

    // The level's picture from its row: music, scene at the right edge,
    // pieces, then the saved state, or the help on a fresh story visit when
    // the row has help topics. Does nothing without a row.
    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;

    // Every "!" layer of m_scene becomes a draggable holder inside the scene
    // control; every other layer takes no input. A piece whose place layer is
    // missing stays where it is, out of input, and counts as nothing.
    void create_pieces(const std::shared_ptr<user_interface::BaseControl>& scene, float offset);

    void on_drag_begin(base_game::DraggingControl& holder);
    void on_piece_dropped(base_game::DraggingControl& holder);
    // The piece of that name (without "!") on its drop point, out of input
    // and counted; a name without a holder, or placed already, changes nothing.
    void place_piece(const std::string& name);
    void on_hint_move_done(base_game::DraggingControl& holder);

    bool show_hint() override;
    void update(float dt) override;
    std::shared_ptr<base_game::Parameter> save_state() override;
    // A damaged tree restores what it names that exists, each piece once.
    void load_state(const std::shared_ptr<base_game::Parameter>& state) override;

    // The pictures' content of this level; empty for a level built by hand.
    const DifferencesLevel* m_level = nullptr;

    std::shared_ptr<base_game::LayeredControls> m_scene;
    // By holder name (with "!"), in the scene control's space.
    std::map<std::string, mathematics::Vector2<float>> m_drop_points;
    mathematics::Vector2<float> m_drag_origin;
    std::vector<LoosePiece> m_loose_pieces;
    std::shared_ptr<base_game::MoveControlModifier> m_hint_move;
    // By holder name; null for a piece first in its scene. Not owned.
    std::map<std::string, user_interface::BaseControl*> m_previous_siblings;
    // By name without "!".
    std::map<std::string, std::shared_ptr<base_game::DraggingControl>> m_piece_holders;
    // Names without "!", in placing order.
    std::vector<std::string> m_placed_pieces;
    // The holder's name while the hint glides it, else empty.
    std::string m_hinted_item;

private:
    bool is_loose(const user_interface::BaseControl* holder) const;
    void restore_order(base_game::DraggingControl& holder);
    // The holder of the name without "!" when it can still be placed.
    std::shared_ptr<base_game::DraggingControl> placeable(const std::string& name) const;
};

} // namespace kq::ho_game
