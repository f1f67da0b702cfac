/*
 * Runs a spot-the-differences level, in which the scene's layers named with '!' become draggable
 * holders, each carrying a piece. Each holder has a drop point at its place layer, shifted right
 * by the level's copy distance. build_scene loads the layout and calls create_pieces, which fills
 * m_loose_pieces, m_drop_points, m_piece_holders and m_previous_siblings and adds a hidden
 * counting row per item name. A drop within snapping range, or the end of the hint's glide, goes
 * through place_piece, which pins the holder, credits its row and removes the piece from
 * m_loose_pieces; only loose pieces can be placed. The placed names and any gliding piece go
 * through the Parameter tree in save_state and load_state.
 */
#include "ho_game/levels/BaseDifferencesLevelScreen.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/levels/DifferencesLevel.h"
#include "ho_game/levels/ItemName.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SavedCount.h"
#include "ho_game/levels/SimpleItem.h"
#include "kq/CRandom.h"
#include "kq/Exception.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/DraggingControl.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/MoveControlModifier.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterCursor.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(BaseDifferencesLevelScreen)

namespace {

const char* const help_layout = "help_differences";
// The help panel fills the items list: no row is shown.
constexpr int32_t help_rows = 8;
const char* const hint_animation = "differences_hint";
const char* const drop_sound = "statue_piece_2.wav";
const char* const placed_node = "placed_pieces";
const char* const piece_node = "piece";
const char* const hinted_node = "hinted_item";
// Closer than 30 pixels snaps.
constexpr float snap_distance_squared = 900.0f;
// Added to both the holder's and the piece's hit rectangles, so a press just outside the piece
// still starts a drag.
constexpr int32_t hit_margin = 5;
// Seconds the hint takes to glide a piece to its drop point.
constexpr float hint_move_seconds = 2.0f;
// Seconds between the last placement and the level-complete screen.
constexpr float completion_delay = 1.0f;

// Reads the translation row of the control's local transform, i.e. its position in its parent's
// space; holders and places are compared in the scene control's space through it.
mathematics::Vector2<float> position_of(const user_interface::BaseControl& control)
{
    return {control.local_transform().e41, control.local_transform().e42};
}

// A pulse for a piece or its place, bound as "control"; show_hint rewinds and starts it.
std::shared_ptr<base_game::AnimationInstance> hint_pulse(const std::shared_ptr<base_game::MaskedControl>& control)
{
    auto instance = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation(hint_animation));
    instance->bind("control", control);
    // Colours only: the pulse never moves the layer.
    instance->m_channels = 16;
    return instance;
}

} // namespace

BaseDifferencesLevelScreen::BaseDifferencesLevelScreen(user_interface::UserInterfaceContext* context,
                                                       const std::string& level_name, const std::string& level_key,
                                                       GameScreen* game_screen)
    : SimpleGameLevelScreen(context, level_name, level_key, game_screen, 0.0f)
{
    create_help_panel(help_layout, help_rows);
    set_hint_enabled(true);
    set_hint_controls_enabled(true);
}

// Clearing the maps and the loose list also drops this screen's shares of the holders and pieces
// before the base members go.
BaseDifferencesLevelScreen::~BaseDifferencesLevelScreen()
{
    // Before the common level screen's members: the move points at a holder.
    m_hint_move.reset();
    m_piece_holders.clear();
    m_previous_siblings.clear();
    m_loose_pieces.clear();
    m_drop_points.clear();
}

void BaseDifferencesLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    // A screen with no level row builds only the common parts.
    if (!m_level) {
        SimpleGameLevelScreen::build_scene(state);
        return;
    }
    // The level's music name is stored before the common build runs.
    m_music_name = m_level->music;
    SimpleGameLevelScreen::build_scene(state);

    auto plane = std::make_shared<user_interface::BaseControl>("background plane", context());
    m_level_plane->add_child(plane);
    const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(m_level->layout);
    // The exception names the layout that could not be found.
    if (!layout) {
        throw Exception(ExceptionMessage(std::string("The differences level needs the missing layout ") +
                                         m_level->layout));
    }
    m_scene = std::make_shared<base_game::LayeredControls>(context(), plane, *layout);
    // The plane takes the layout's pixel size; with a 1024-wide screen and an 800-wide layout, the
    // next line puts it at x = 224.
    plane->set_size(float(m_scene->original_width()), float(m_scene->original_height()));
    // Against the screen's right edge, at the top.
    plane->set_pixel_position(m_width - plane->m_width, 0.0f);
    // The copy distance is the horizontal shift from a place layer to the matching drop point.
    create_pieces(plane, m_level->copy_distance);

    // Saved state wins over help: help is offered only on a fresh visit outside free play, and
    // only when the row lists help topics.
    if (state) {
        load_state(state);
    } else if (!m_level->help_topics.empty() && m_game_screen && !m_game_screen->m_is_freeplay_mode) {
        offer_help();
    }
}

void BaseDifferencesLevelScreen::create_pieces(const std::shared_ptr<user_interface::BaseControl>& scene,
                                               float offset)
{
    // Without a built scene there is nothing to turn into pieces; the scene argument is only the
    // parent the holders go into.
    if (!m_scene) {
        return;
    }
    for (const std::shared_ptr<base_game::MaskedControl>& piece : m_scene->items()) {
        const std::string& name = piece->m_name;
        // Only names containing '!' are pieces; every other layer, the places included, is taken
        // out of input.
        if (name.find('!') == std::string::npos) {
            piece->disable();
            continue;
        }
        // The place is the layer named like the piece minus its first character, e.g. "!cup" looks
        // up "cup".
        const std::shared_ptr<base_game::MaskedControl> place = m_scene->find(name.substr(1));
        if (!place) {
            // Nowhere to go: it stays a picture.
            piece->disable();
            continue;
        }

        // The holder takes the piece's full name, '!' included, which is the key of m_drop_points
        // and m_previous_siblings; it stands where the piece stood.
        auto holder = std::make_shared<base_game::DraggingControl>(name, context());
        const mathematics::Vector2<float> start = position_of(*piece);
        holder->set_position(start.x, start.y);
        holder->set_size(piece->m_width, piece->m_height);
        holder->m_is_drag_enabled = true;
        holder->m_is_dragging = false;

        // The sibling just below the piece is recorded before the piece leaves, so that
        // restore_order can put the holder back into the same drawing slot after a drag brings it
        // to the front.
        const std::shared_ptr<user_interface::BaseControl> previous = scene->previous_child(piece.get());
        m_previous_siblings[name] = previous.get();
        piece->remove_from_parent();
        // Inside the holder the piece sits at its origin, so moving the holder moves the piece.
        piece->set_position(0.0f, 0.0f);
        holder->add_child(piece);

        holder->m_hit_margin = hit_margin;
        piece->m_hit_margin = hit_margin;
        holder->m_pass_through = true;

        // Plain pointers: the holders live as long as the screen.
        base_game::DraggingControl* dragged = holder.get();
        holder->m_on_drag_begin = [this, dragged] { on_drag_begin(*dragged); };
        holder->m_on_drag_end = [this, dragged] { on_piece_dropped(*dragged); };

        scene->add_child(holder);
        // Added at the end, then moved right after the recorded sibling, so the holder takes the
        // piece's old place in the drawing order.
        scene->move_child_after(previous.get(), holder.get());

        const mathematics::Vector2<float> at = position_of(*place);
        // Only x is shifted: a place at (120, 80) with a copy distance of 400 gives the drop point
        // (520, 80).
        m_drop_points[name] = {at.x + offset, at.y};
        // Each piece starts loose; place_piece removes its entry, and the hint draws only from
        // this list.
        m_loose_pieces.push_back({piece, place});
        piece->m_animation = hint_pulse(piece);
        place->m_animation = hint_pulse(place);
        // Keyed without '!', the form used by placeable, place_piece and the saved state.
        m_piece_holders[name.substr(1)] = holder;
    }

    // One pass per drop point: pieces sharing an item name share one hidden row, so two such
    // pieces leave it with a remaining count of 2, and each placement is reported against that
    // row.
    for (const auto& point : m_drop_points) {
        const std::string item = item_name(point.first.substr(1));
        std::shared_ptr<BaseItem> row = m_items_container->find_item(item);
        if (!row) {
            row = std::make_shared<SimpleItem>(item, context());
            row->m_visible = false;
            m_items_container->add_item(row);
        }
        ++row->m_remaining_count;
        row->add_layer(nullptr);
        row->update_text();
        m_items_container->update_count_label();
    }
}

void BaseDifferencesLevelScreen::on_drag_begin(base_game::DraggingControl& holder)
{
    // The start position is kept for a drop that does not snap; bringing the holder to the front
    // keeps it drawn above the scene while it is dragged.
    m_drag_origin = position_of(holder);
    holder.bring_to_front();
}

void BaseDifferencesLevelScreen::on_piece_dropped(base_game::DraggingControl& holder)
{
    // A holder with no drop point never counts as close and always returns to its start.
    const auto point = m_drop_points.find(holder.m_name);
    bool close = false;
    if (point != m_drop_points.end()) {
        const mathematics::Vector2<float> at = position_of(holder);
        const float dx = point->second.x - at.x;
        const float dy = point->second.y - at.y;
        // Strictly under 900, i.e. 30 pixels: a drop off by (12, 20) gives 144 + 400 = 544 and
        // snaps, while one off by (18, 24) gives exactly 900 and goes back.
        close = dx * dx + dy * dy < snap_distance_squared;
    }
    const std::string name = holder.m_name.substr(1);
    // placeable also rejects a piece that is already placed, so no name enters m_placed_pieces
    // twice.
    if (close && placeable(name)) {
        m_placed_pieces.push_back(name);
        place_piece(name);
    } else {
        holder.set_position(m_drag_origin.x, m_drag_origin.y);
    }
    // Both outcomes put the holder back into its drawing slot, and the drop sound plays whether or
    // not the piece snapped.
    restore_order(holder);
    base_game::play_sound(base_game::effects_volume(), drop_sound);
}

std::shared_ptr<base_game::DraggingControl> BaseDifferencesLevelScreen::placeable(const std::string& name) const
{
    // A holder is placeable while some loose entry's piece is still inside it; place_piece erasing
    // that entry is what makes a second attempt return null.
    const auto holder = m_piece_holders.find(name);
    if (holder == m_piece_holders.end() || !is_loose(holder->second.get())) {
        return nullptr;
    }
    return holder->second;
}

bool BaseDifferencesLevelScreen::is_loose(const user_interface::BaseControl* holder) const
{
    // Compares parents by pointer in a linear scan over the loose pieces.
    return std::any_of(m_loose_pieces.begin(), m_loose_pieces.end(),
                       [holder](const LoosePiece& loose) { return loose.piece->parent() == holder; });
}

void BaseDifferencesLevelScreen::place_piece(const std::string& name)
{
    // The same check as the callers make, so a direct call with an unknown or placed name does
    // nothing.
    const std::shared_ptr<base_game::DraggingControl> holder = placeable(name);
    if (!holder) {
        return;
    }
    const mathematics::Vector2<float> point = m_drop_points.at(holder->m_name);
    holder->set_position(point.x, point.y);
    // Disabled, the placed holder can no longer be dragged.
    holder->disable();

    if (const std::shared_ptr<BaseItem> row = m_items_container->find_item(item_name(name))) {
        // The row is credited with no layer, matching the null layers it was given in
        // create_pieces.
        m_items_container->on_item_found(nullptr, row);
    }
    // The check runs before this piece's loose entry is erased, so it rests only on the items
    // container's own counts.
    if (m_items_container->all_found()) {
        set_hint_enabled(false);
        set_hint_controls_enabled(false);
        // Hints and their controls go off at once; the level-complete screen follows after
        // completion_delay.
        add_action(std::make_shared<base_game::CallbackAction>([this] { show_level_complete(); }), completion_delay);
    }

    // Erasing the entry is what marks the piece as placed for placeable and is_loose, and it takes
    // the piece out of the hint's draws.
    const auto loose = std::find_if(m_loose_pieces.begin(), m_loose_pieces.end(), [&](const LoosePiece& entry) {
        return entry.piece->parent() == holder.get();
    });
    if (loose != m_loose_pieces.end()) {
        m_loose_pieces.erase(loose);
    }
}

void BaseDifferencesLevelScreen::restore_order(base_game::DraggingControl& holder)
{
    // Puts the holder right after its recorded sibling, undoing bring_to_front; a holder with no
    // parent or no record stays where it is.
    const auto previous = m_previous_siblings.find(holder.m_name);
    if (holder.parent() && previous != m_previous_siblings.end()) {
        holder.parent()->move_child_after(previous->second, &holder);
    }
}

bool BaseDifferencesLevelScreen::show_hint()
{
    // With no loose piece there is no hint; false tells the caller nothing was shown.
    if (m_loose_pieces.empty()) {
        return false;
    }
    // For example, crand() returning 17 with 3 loose pieces picks index 17 % 3 = 2.
    const LoosePiece loose = m_loose_pieces[size_t(crand()) % m_loose_pieces.size()];
    // The piece and its place start pulsing even if the glide below cannot start.
    for (const auto& control : {loose.piece, loose.place}) {
        if (const std::shared_ptr<base_game::AnimationInstance>& pulse = control->m_animation) {
            pulse->m_time = 0.0f;
            pulse->m_is_playing = true;
        }
    }

    // The piece's parent is its holder as built in create_pieces; a parent of any other type ends
    // the hint with false after the pulses.
    auto* holder = dynamic_cast<base_game::DraggingControl*>(loose.piece->parent());
    if (!holder) {
        return false;
    }
    // Disabled during the glide so the player cannot drag it away, and drawn on top while it
    // moves.
    holder->disable();
    holder->bring_to_front();
    // Recorded under the holder's name, '!' included, so save_state can land a glide that is cut
    // short; load_state strips the first character.
    m_hinted_item = holder->m_name;
    // The modifier moves the holder to its drop point over hint_move_seconds and calls
    // on_hint_move_done at the end; update drives it.
    m_hint_move = std::make_shared<base_game::MoveControlModifier>(
        holder, m_drop_points.at(holder->m_name), [this, holder] { on_hint_move_done(*holder); }, hint_move_seconds);
    // With the last loose piece on its way, the map button goes off.
    if (m_loose_pieces.size() == 1) {
        m_map_button->disable();
    }
    // Further hints wait until on_hint_move_done turns them back on.
    set_hint_enabled(false);
    return true;
}

void BaseDifferencesLevelScreen::on_hint_move_done(base_game::DraggingControl& holder)
{
    // The move calls this before its last step: the holder may still stand
    // a long frame's glide short of its point.
    const auto point = m_drop_points.find(holder.m_name);
    if (point != m_drop_points.end()) {
        holder.set_position(point->second.x, point->second.y);
    }
    m_hinted_item.clear();
    set_hint_enabled(true);
    // Standing exactly on the drop point makes the distance 0, so on_piece_dropped snaps and
    // places the piece through the normal path, drop sound included.
    on_piece_dropped(holder);
    restore_order(holder);
}

void BaseDifferencesLevelScreen::update(float dt)
{
    SimpleGameLevelScreen::update(dt);
    // The completion may replace the move.
    if (const std::shared_ptr<base_game::MoveControlModifier> move = m_hint_move) {
        const bool was_active = move->m_is_active;
        move->update(dt);
        const auto point = m_drop_points.find(move->m_control->m_name);
        // was_active is taken before the step, so the exact position is set only on the frame the
        // move ends, and only when its piece is no longer loose, i.e. was placed.
        if (was_active && !move->m_is_active && point != m_drop_points.end() && !is_loose(move->m_control)) {
            // Its last step rounds to whole pixels; a placed piece stands exactly.
            move->m_control->set_position(point->second.x, point->second.y);
        }
    }
}

std::shared_ptr<base_game::Parameter> BaseDifferencesLevelScreen::save_state()
{
    // The common state comes first; the pieces and the glide are added under the same root.
    std::shared_ptr<base_game::Parameter> root = SimpleGameLevelScreen::save_state();
    base_game::ParameterCursor cursor(root);
    // The placed node's own value is the count, followed by one child per name in placing order.
    cursor.open_int_child(placed_node, int(m_placed_pieces.size()));
    for (const std::string& name : m_placed_pieces) {
        cursor.add_string_child(piece_node, name);
    }
    cursor.close();
    // Holds the holder's name, or an empty string when no glide was under way.
    cursor.open_string_child(hinted_node, m_hinted_item);
    cursor.close();
    return root;
}

void BaseDifferencesLevelScreen::load_state(const std::shared_ptr<base_game::Parameter>& state)
{
    // The common state loads first; a null state only reaches the base.
    SimpleGameLevelScreen::load_state(state);
    if (!state) {
        return;
    }
    if (const std::shared_ptr<base_game::Parameter> placed = state->find_child(placed_node)) {
        const size_t n = saved_count(*placed);
        for (size_t i = 0; i < n; ++i) {
            const std::string& name = placed->m_parameters[i]->m_value;
            // Names that match no holder, or repeat one already placed, are skipped, so a damaged
            // list cannot count a piece twice.
            if (placeable(name)) {
                m_placed_pieces.push_back(name);
                place_piece(name);
            }
        }
    }
    if (const std::shared_ptr<base_game::Parameter> hinted = state->find_child(hinted_node)) {
        const std::string& holder_name = hinted->m_value;
        // A saved glide lands only while pieces are still loose; the hint, which show_hint had
        // turned off, is turned on again.
        if (!holder_name.empty() && !m_loose_pieces.empty()) {
            // The glide was under way: it lands at once.
            set_hint_enabled(true);
            // The saved name is the holder's, so its first character is dropped to get the key
            // placeable expects.
            const std::string name = holder_name.substr(1);
            if (placeable(name)) {
                place_piece(name);
                m_placed_pieces.push_back(name);
            }
        }
    }
    // Nothing is gliding after a load, whatever was saved.
    m_hinted_item.clear();
}

} // namespace kq::ho_game
