/*
 * The letter mini-game screen. build_scene sorts the letter layout's layers by has_mark into
 * pieces, spots, word images and markers, wraps each piece in a draggable holder and rejects any
 * unpaired name. A drop calls on_piece_dropped, which frees the piece's old slot and then either
 * fills the first slot whose marker is in reach or sends the piece home. place_piece records the
 * piece in m_slots, clones its word onto each spot of the slot and calls check_solved. save_state
 * writes m_slots as a counted node, and load_state replays it through place_piece.
 */
#include "ho_game/minigames/LetterLevelScreen.h"

#include <vector>

#include "ho_game/minigames/MiniGameFrame.h"
#include "ho_game/minigames/PieceLayers.h"
#include "kq/Exception.h"
#include "kq/base_game/DraggingControl.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterCursor.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(LetterLevelScreen)

namespace {

const char* const letter_level_key = "letter_level_0";
const char* const letter_help_layout = "help_letter";
const char* const letter_music = "rain_0.ogg";
// Keys of the saved node: "slots" carries the slot count, each "slot" child carries a slot name,
// and its "name" child holds the piece in that slot, or nothing.
const char* const slots_node = "slots";
const char* const slot_entry = "slot";
const char* const name_key = "name";
// No skip button.
constexpr float letter_skip_seconds = 0.0f;

// Used by build_scene for a layer that has no partner. The message names the layout, the problem
// and the layer.
[[noreturn]] void throw_unpaired(const std::string& layer, const std::string& what)
{
    throw Exception(ExceptionMessage("The layout {0} has {1} for its layer {2}",
                                     ExceptionArgument::text(LetterLevelScreen::layout_name),
                                     ExceptionArgument::text(what), ExceptionArgument::text(layer)));
}

} // namespace

LetterLevelScreen::LetterLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                                     GameScreen* game_screen)
    : SimpleGameLevelScreen(context, level_name, letter_level_key, game_screen, letter_skip_seconds)
{
    // Help panel from the letter help layout, with hints switched off through the shared set-up.
    MiniGameFrame::set_up(*this, letter_help_layout);
}

LetterLevelScreen::~LetterLevelScreen() = default;

void LetterLevelScreen::update(float dt)
{
    SimpleGameLevelScreen::update(dt);
}

void LetterLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    std::vector<std::shared_ptr<base_game::LayeredControls>> layouts;
    // Only the letter layout is built, so layouts.back() below is that layout. Passing false
    // leaves the plane unplaced until the set_position call on the next line.
    m_background_plane = MiniGameFrame::build_plane(*this, letter_music, state, {layout_name}, false, layouts);
    m_background_plane->set_position(plane_x, plane_y);
    user_interface::BaseControl& plane = *m_background_plane;

    std::map<std::string, std::string> spot_layers;
    std::map<std::string, std::string> marker_layers;
    // The branches are tested in this order, so a name with more than one mark goes to the first
    // branch whose has_mark test accepts it.
    for (const std::shared_ptr<base_game::MaskedControl>& layer : layouts.back()->items()) {
        const std::string& name = layer->m_name;
        if (has_mark(name, '$')) {
            layer->disable();
        } else if (has_mark(name, '!')) {
            // Dropping the first character gives the key that m_pieces, m_slots, m_slot_holders
            // and m_piece_origins share. For example, "!dear" gives "dear".
            const std::string piece_name = name.substr(1);
            // Holds the word images of the slot with this name. It has the plane's place and size,
            // is left disabled and is added to the screen itself, not to the plane.
            auto holder = std::make_shared<user_interface::BaseControl>(name, context());
            holder->set_position(plane_x, plane_y);
            holder->set_size(plane.m_width, plane.m_height);
            holder->m_enabled = false;
            add_child(holder);
            m_slot_holders[piece_name] = holder;
            // The place the piece returns to after a drop that fits no slot.
            m_piece_origins[piece_name] = local_position(*layer);

            // The sibling before the layer is read before make_holder moves the layer. A drop into
            // a slot puts the piece back after this sibling.
            const user_interface::BaseControl::ControlPtr before = plane.previous_child(layer.get());
            const std::shared_ptr<base_game::DraggingControl> piece = MiniGameFrame::make_holder(plane, layer, piece_name);
            // The piece owns its callbacks: a plain pointer back to it.
            base_game::DraggingControl* dragged = piece.get();
            piece->m_on_drag_begin = [this, dragged] { on_piece_drag_begin(*dragged); };
            // before is captured by value, so a drop can restore the depth that bring_to_front
            // changed.
            piece->m_on_drag_end = [this, dragged, before] { on_piece_dropped(*dragged, before); };
            m_pieces[piece_name] = piece;
            // Each piece adds an empty slot entry under its own name, so m_slots has one entry per
            // piece.
            m_slots[piece_name] = nullptr;
        } else if (has_mark(name, ' ')) {
            layer->disable();
            // The slot name is the text before the first space. For example, "date 2" goes to slot
            // "date", and several spots can share one slot.
            const std::string slot = name.substr(0, name.find(' '));
            m_slot_layers[slot].push_back(layer);
            // emplace keeps only the first spot name of each slot, which is later used in the
            // error message.
            spot_layers.emplace(slot, name);
        } else if (has_mark(name, '-')) {
            layer->m_visible = false;
            // Hidden, because only clones of this image are shown, at the spots of a filled slot.
            m_piece_images[name.substr(1)] = layer;
        } else if (has_mark(name, '#')) {
            layer->m_visible = false;
            // Hidden, because only its position is used, as the snap point of its slot.
            m_slot_positions[name.substr(1)] = local_position(*layer);
            marker_layers.emplace(name.substr(1), name);
        }
    }
    // Unpaired layers would leave a piece that can never be placed, or a
    // slot without a holder for its images.
    for (const auto& piece : m_pieces) {
        // Each piece needs a marker and an image. The three loops below then require a piece for
        // every marker, image and spot.
        if (m_slot_positions.count(piece.first) == 0) {
            throw_unpaired("!" + piece.first, "no marker");
        }
        if (m_piece_images.count(piece.first) == 0) {
            throw_unpaired("!" + piece.first, "no image");
        }
    }
    for (const auto& marker : marker_layers) {
        if (m_pieces.count(marker.first) == 0) {
            throw_unpaired(marker.second, "no piece");
        }
    }
    for (const auto& image : m_piece_images) {
        if (m_pieces.count(image.first) == 0) {
            throw_unpaired(image.second->m_name, "no piece");
        }
    }
    for (const auto& spot : m_slot_layers) {
        if (m_pieces.count(spot.first) == 0) {
            throw_unpaired(spot.second.front()->m_name, "no piece");
        }
    }

    // The state is restored only after every map is filled, because load_state places pieces
    // through those maps.
    if (state) {
        load_state(state);
    }
}

void LetterLevelScreen::on_piece_drag_begin(base_game::DraggingControl& piece)
{
    // Draws the dragged piece over the other pieces while it moves.
    piece.bring_to_front();
}

void LetterLevelScreen::on_piece_dropped(base_game::DraggingControl& piece,
                                         const std::shared_ptr<user_interface::BaseControl>& before)
{
    MiniGameFrame::play_drop_sound(drop_sound);
    // A piece leaving a slot first empties that slot and its images, so no two slots ever hold one
    // piece.
    for (auto& slot : m_slots) {
        if (slot.second.get() == &piece) {
            m_slot_holders[slot.first]->remove_all_children();
            slot.second = nullptr;
            break;
        }
    }
    // The squared distance is compared to 900, which is 30 px squared. For example, a drop 18 px
    // right and 24 px below a marker gives 324 + 576 = 900, which is not under 900, so it misses.
    const Point at = local_position(piece);
    // m_slot_positions is ordered by name, so when two markers are in reach, the slot with the
    // smaller name wins.
    for (const auto& slot : m_slot_positions) {
        const float dx = slot.second.x - at.x;
        const float dy = slot.second.y - at.y;
        if (dx * dx + dy * dy < fit_distance_squared) {
            // Puts the piece back at its depth from build time, undoing bring_to_front.
            m_background_plane->move_child_after(before.get(), &piece);
            place_piece(slot.first, piece.m_name);
            return;
        }
    }
    // No marker in reach, so the piece goes back to its starting place.
    const Point origin = m_piece_origins[piece.m_name];
    piece.set_position(origin.x, origin.y);
}

void LetterLevelScreen::place_piece(const std::string& slot, const std::string& piece_name)
{
    const auto piece = m_pieces.find(piece_name);
    const auto entry = m_slots.find(slot);
    // An unknown piece or slot name changes nothing.
    if (piece == m_pieces.end() || entry == m_slots.end()) {
        return;
    }
    const Point at = m_slot_positions[slot];
    piece->second->set_position(at.x, at.y);
    // A different piece already in the slot is sent home. It loses the slot because the entry is
    // overwritten next.
    if (entry->second && entry->second != piece->second) {
        const Point origin = m_piece_origins[entry->second->m_name];
        entry->second->set_position(origin.x, origin.y);
    }
    entry->second = piece->second;
    user_interface::BaseControl& holder = *m_slot_holders[slot];
    // The old images are cleared so a replaced word does not stay under the new one.
    holder.remove_all_children();
    for (const std::shared_ptr<user_interface::BaseControl>& spot : m_slot_layers[slot]) {
        // One clone of the word image per spot of the slot. A slot with no spot layers shows only
        // the piece at its marker.
        const user_interface::BaseControl::ControlPtr image = m_piece_images[piece_name]->make_clone();
        image->m_visible = true;
        const Point spot_at = local_position(*spot);
        // For example, a spot at (100, 50) puts its image at (97, 47).
        image->set_position(spot_at.x - image_offset, spot_at.y - image_offset);
        holder.add_child(image);
    }
    check_solved();
}

void LetterLevelScreen::check_solved()
{
    // Completion is scheduled only once.
    if (m_solved) {
        return;
    }
    for (const auto& entry : m_slots) {
        // Any empty slot, or any slot holding another name's piece, ends the check.
        if (!entry.second || entry.second->m_name != entry.first) {
            return;
        }
    }
    m_solved = true;
    for (const auto& piece : m_pieces) {
        // Disabled after the win so the solved letter cannot be changed.
        piece.second->disable();
    }
    MiniGameFrame::complete_after(*this, completion_delay);
}

std::shared_ptr<base_game::Parameter> LetterLevelScreen::save_state()
{
    // The common state comes first, and the cursor appends the slots node to it.
    std::shared_ptr<base_game::Parameter> root = SimpleGameLevelScreen::save_state();
    base_game::ParameterCursor cursor(root);
    // The node's value is the slot count, which load_state reads back through entry_count.
    cursor.open_int_child(slots_node, int(m_slots.size()));
    for (const auto& entry : m_slots) {
        cursor.open_string_child(slot_entry, entry.first);
        // An empty slot is saved with an empty name, and load_state skips it.
        cursor.add_string_child(name_key, entry.second ? entry.second->m_name : std::string());
        cursor.close();
    }
    cursor.close();
    return root;
}

void LetterLevelScreen::load_state(const std::shared_ptr<base_game::Parameter>& state)
{
    if (!state) {
        return;
    }
    SimpleGameLevelScreen::load_state(state);
    // The count never exceeds the children present, so m_parameters[i] stays in range. A missing
    // node gives a count of 0, and node is then never read.
    const size_t count = MiniGameFrame::entry_count(state, slots_node);
    const std::shared_ptr<base_game::Parameter> node = state->find_child(slots_node);
    for (size_t i = 0; i < count; ++i) {
        const base_game::Parameter& entry = *node->m_parameters[i];
        const std::shared_ptr<base_game::Parameter> name = entry.find_child(name_key);
        if (!name || name->m_value.empty()) {
            continue;
        }
        const auto piece = m_pieces.find(name->m_value);
        // entry.m_value is the slot name that save_state wrote.
        if (piece == m_pieces.end() || m_slots.count(entry.m_value) == 0) {
            continue;
        }
        // One piece in two slots would show its word in both.
        bool placed = false;
        // A piece already placed by an earlier entry is not placed again.
        for (const auto& slot : m_slots) {
            placed = placed || slot.second == piece->second;
        }
        if (!placed) {
            place_piece(entry.m_value, name->m_value);
        }
    }
    // Hints are switched off again after the common restore.
    MiniGameFrame::end_restore(*this);
}

} // namespace kq::ho_game
