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

// The letter mini-game: loose word pieces are dragged into the gaps (slots)
// of a letter. A piece dropped closer than 30 px to a slot's marker fills
// that slot, and its word is then shown at every spot of the slot in the
// letter; any other drop sends it back. The letter is done when every slot
// holds the piece of its own name; there is no skip.
//
// Layers, by the first mark found in this order: "$" decoration, "!<word>"
// a piece, "<slot> <n>" a spot of a slot, "-<word>" the word's image,
// "#<slot>" the slot's marker; anything else is the page.
class LetterLevelScreen : public SimpleGameLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    using Point = mathematics::Vector2<float>;

    static constexpr const char* layout_name = "letter_level";
    static constexpr const char* drop_sound = "paper_piece_0.ogg";
    static constexpr float fit_distance_squared = 900.0f;
    static constexpr float completion_delay = 1.0f;
    // Where the page stands on the screen.
    static constexpr float plane_x = 200.0f;
    static constexpr float plane_y = 0.0f;
    // An image stands this much up and left of its spot.
    static constexpr float image_offset = 3.0f;

    LetterLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                      GameScreen* game_screen);
    ~LetterLevelScreen() override;

    void update(float dt) override;
    // A piece without marker or image, or a marker, image or spot without
    // piece, raises the engine exception naming the layout and the layer.
    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;
    // Names of no slot or piece, and a piece already in a slot, are skipped.
    void load_state(const std::shared_ptr<base_game::Parameter>& state) override;
    std::shared_ptr<base_game::Parameter> save_state() override;

    void on_piece_drag_begin(base_game::DraggingControl& piece);
    void on_piece_dropped(base_game::DraggingControl& piece, const std::shared_ptr<user_interface::BaseControl>& before);
    void place_piece(const std::string& slot, const std::string& piece);
    void check_solved();

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
    std::map<std::string, std::shared_ptr<base_game::DraggingControl>> m_pieces;
    std::map<std::string, Point> m_piece_origins;
    std::map<std::string, std::shared_ptr<user_interface::BaseControl>> m_piece_images;
    std::map<std::string, Point> m_slot_positions;
    std::map<std::string, std::vector<std::shared_ptr<user_interface::BaseControl>>> m_slot_layers;
    std::map<std::string, std::shared_ptr<user_interface::BaseControl>> m_slot_holders;
    // One entry per piece name: the piece the slot of that name holds, or empty.
    std::map<std::string, std::shared_ptr<base_game::DraggingControl>> m_slots;
    bool m_solved = false;
};

} // namespace kq::ho_game
