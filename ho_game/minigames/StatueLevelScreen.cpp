/*
 * Runs the statue puzzle. build_scene lays the layout on a plane, then build_pieces wraps each
 * loose piece and its companion in a draggable holder. count_pieces then adds each piece to the
 * "piece" row and links its dependencies, and two looping particle layouts go on top. The three
 * drag callbacks share m_drag_start and the maps keyed by piece key. A drop close enough to its
 * place, with every dependency placed, goes through place_piece; any other drop snaps back. Placed
 * keys are saved in placing order, and replaying them restores the board.
 */
#include "ho_game/minigames/StatueLevelScreen.h"

#include <cmath>

#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SimpleItem.h"
#include "ho_game/minigames/MiniGameFrame.h"
#include "ho_game/minigames/StatuePiece.h"
#include "kq/Exception.h"
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/DraggingControl.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterCursor.h"
#include "kq/base_game/ParameterScope.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(StatueLevelScreen)

namespace {

const char* const statue_level_key = "statue_level_0";
const char* const statue_help_layout = "help_statue";
const char* const statue_music = "paintings_0.ogg";
const char* const lights_name = "$lights";
const char* const placed_node = "placed_pieces";
const char* const particle_layouts[] = {"statue_particles_0", "statue_particles_1"};
constexpr float statue_skip_seconds = 60.0f;

// Nearly every statue layer and piece is found by these marks and positions alone.
bool contains(const std::string& name, char mark)
{
    return name.find(mark) != std::string::npos;
}

mathematics::Vector2<float> position_of(const user_interface::BaseControl& control)
{
    return {control.local_transform().e41, control.local_transform().e42};
}

// The white tint keeps the layer's own colours and changes only the alpha. The world colours are
// refreshed so children fade with it.
void set_alpha(user_interface::BaseControl& control, float alpha)
{
    control.m_color = user_interface::BaseControl::Color(1.0f, 1.0f, 1.0f, alpha);
    control.update_world_colors();
}

} // namespace

StatueLevelScreen::StatueLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                                     GameScreen* game_screen)
    : SimpleGameLevelScreen(context, level_name, statue_level_key, game_screen, statue_skip_seconds)
{
    MiniGameFrame::set_up(*this, statue_help_layout);
}

StatueLevelScreen::~StatueLevelScreen() = default;

// This adds nothing to the base update.
void StatueLevelScreen::update(float dt)
{
    SimpleGameLevelScreen::update(dt);
}

void StatueLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    std::vector<std::shared_ptr<base_game::LayeredControls>> layouts;
    // Only the statue layout goes on the plane. The layouts vector receives it as its last
    // element.
    m_background_plane = MiniGameFrame::build_plane(*this, statue_music, state, {layout_name}, true, layouts);
    const base_game::LayeredControls& layout = *layouts.back();
    // The lights layer must exist: drags raise a piece to just under it.
    m_lights = MiniGameFrame::require(layout, layout_name, lights_name);
    // The pieces must be built before counting, since count_pieces walks m_pieces.
    build_pieces(layout);
    // The row count must exist before load_state places any saved piece.
    count_pieces();
    for (const char* particles : particle_layouts) {
        add_particles(particles);
    }
    if (state) {
        load_state(state);
    }
}

void StatueLevelScreen::build_pieces(const base_game::LayeredControls& layout)
{
    user_interface::BaseControl& plane = *m_background_plane;
    for (const std::shared_ptr<base_game::MaskedControl>& control : layout.items()) {
        const std::string& name = control->m_name;
        // "$" layers, the lights among them, stay in the scene but are disabled; they never become
        // pieces.
        if (contains(name, '$')) {
            control->disable();
            continue;
        }
        if (!contains(name, '[')) {
            continue;
        }
        // A "[" layer is a place layer. It stays hidden until its piece is placed.
        control->m_visible = false;
        const StatuePiece::PlaceName place = StatuePiece::read_place_name(name);
        // A second place layer with the same key throws rather than overwrite the first.
        if (m_pieces.count(place.m_key) != 0) {
            throw Exception(ExceptionMessage("The layout {0} places the piece {1} twice",
                                             ExceptionArgument::text(layout_name), ExceptionArgument::text(place.m_key)));
        }
        const std::shared_ptr<base_game::MaskedControl> piece = MiniGameFrame::require(layout, layout_name, place.m_key);
        const std::shared_ptr<base_game::MaskedControl> companion =
            MiniGameFrame::require(layout, layout_name, "#" + place.m_key);

        auto holder = std::make_shared<base_game::DraggingControl>(piece->m_name, context());
        const mathematics::Vector2<float> at = position_of(*piece);
        holder->set_position(at.x, at.y);
        holder->set_size(piece->m_width, piece->m_height);
        const mathematics::Vector2<float> companion_at = position_of(*companion);
        // The companion is kept relative to the piece. A piece at (100, 50) with its companion at
        // (130, 70) leaves the companion at (30, 20) inside the holder, and the piece itself at
        // (0, 0).
        companion->set_position(companion_at.x - at.x, companion_at.y - at.y);
        piece->set_position(0.0f, 0.0f);
        plane.add_child(holder);
        plane.remove_child(piece.get());
        plane.remove_child(companion.get());
        holder->add_child(piece);
        holder->add_child(companion);
        companion->m_visible = false;

        // The holder owns its callbacks: a plain pointer back to it.
        base_game::DraggingControl* dragged = holder.get();
        holder->m_on_drag_begin = [this, dragged] { on_piece_drag_begin(*dragged); };
        holder->m_on_drag_end = [this, dragged] { on_piece_drag_end(*dragged); };
        holder->m_on_drag_move = [this, dragged] { on_piece_drag_move(*dragged); };

        // The anchor is the sibling just before the place layer. Moving the holder after it puts
        // the loose piece right where the place layer sits in the drawing order.
        const user_interface::BaseControl::ControlPtr anchor = plane.previous_child(control.get());
        m_z_anchors[place.m_key] = anchor;
        plane.move_child_after(anchor.get(), holder.get());

        m_holders[place.m_key] = holder;
        auto record = std::make_shared<StatuePiece>();
        record->m_place_layer = control;
        record->m_piece_layer = piece;
        m_pieces[place.m_key] = record;
        m_companions[place.m_key] = companion;
    }
}

void StatueLevelScreen::count_pieces()
{
    // Names are gathered before the second loop, so a dependency can point to any piece whatever
    // the map order. If two pieces share a name, the later key in map order wins.
    std::map<std::string, StatuePiece*> by_name;
    for (const auto& entry : m_pieces) {
        by_name[StatuePiece::read_place_name(entry.second->m_place_layer->m_name).m_name] = entry.second.get();
    }
    for (const auto& entry : m_pieces) {
        std::shared_ptr<BaseItem> row = m_items_container->find_item(row_name);
        if (!row) {
            // Left visible: the row's appearing never sets the flag.
            row = std::make_shared<SimpleItem>(row_name, context());
            m_items_container->add_item(row);
        }
        // Each piece adds one to the row's remaining count and a null layer, so the row ends with
        // one slot per piece.
        ++row->m_remaining_count;
        row->add_layer(nullptr);
        row->update_text();
        m_items_container->update_count_label();

        StatuePiece& piece = *entry.second;
        for (const std::string& dependency : StatuePiece::read_place_name(piece.m_place_layer->m_name).m_dependencies) {
            const auto found = by_name.find(dependency);
            if (found != by_name.end()) {
                // Only names that match a piece become pointers. The records are owned by
                // m_pieces, so the pointers stay valid while the screen lives.
                piece.m_dependencies.push_back(found->second);
            }
        }
    }
}

void StatueLevelScreen::add_particles(const std::string& name)
{
    auto particles = std::make_shared<base_game::AnimatedControl>("particles", context());
    m_background_plane->add_child(particles);
    // The particles are disabled but still shown. They are added last, so they draw over the
    // statue.
    particles->disable();
    const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(name);
    if (!layout) {
        throw Exception(ExceptionMessage("The mini-game needs the missing layout " + name));
    }
    // The layout's layers are built as children of the particle control, then bound to the
    // animation by layer name.
    const base_game::LayeredControls controls(context(), particles, *layout);
    particles->set_size(m_background_plane->m_width, m_background_plane->m_height);
    auto instance = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation(name));
    for (const std::shared_ptr<base_game::MaskedControl>& control : controls.items()) {
        instance->bind(control->m_name, control);
    }
    particles->m_animation = instance;
    // The stop time of -1 together with the restart below keeps the animation looping: each finish
    // rewinds to zero and plays again.
    instance->m_stop_time = -1.0f;
    instance->m_is_playing = true;
    // The instance owns its completion: a plain pointer to itself.
    base_game::AnimationInstance* looping = instance.get();
    instance->m_on_finished = [looping] {
        looping->m_time = 0.0f;
        looping->m_is_playing = true;
    };
}

void StatueLevelScreen::on_piece_drag_begin(base_game::DraggingControl& holder)
{
    m_drag_start = position_of(holder);
    user_interface::BaseControl& plane = *m_background_plane;
    // This places the holder just before the lights, above every other piece, while it is carried.
    plane.move_child_after(plane.previous_child(m_lights.get()).get(), &holder);
    const auto companion = m_companions.find(holder.m_name);
    if (companion != m_companions.end()) {
        companion->second->m_visible = true;
        // The companion starts fully clear, so the carried piece looks unchanged at the first
        // move.
        set_alpha(*companion->second, 0.0f);
    }
}

void StatueLevelScreen::on_piece_drag_move(base_game::DraggingControl& holder)
{
    const mathematics::Vector2<float> at = position_of(holder);
    const float dx = at.x - m_drag_start.x;
    const float dy = at.y - m_drag_start.y;
    // The fade follows the straight distance from the drag start. At 50 px, t is 0.5 and both
    // layers are half opaque; at 150 px, t is clamped to 1.
    float t = std::sqrt(dx * dx + dy * dy) / fade_distance;
    if (t > 1.0f) {
        t = 1.0f;
    }
    const auto piece = m_pieces.find(holder.m_name);
    const auto companion = m_companions.find(holder.m_name);
    if (piece == m_pieces.end() || companion == m_companions.end()) {
        return;
    }
    set_alpha(*piece->second->m_piece_layer, 1.0f - t);
    set_alpha(*companion->second, t);
}

void StatueLevelScreen::on_piece_drag_end(base_game::DraggingControl& holder)
{
    const std::string key = holder.m_name;
    const auto piece = m_pieces.find(key);
    const auto companion = m_companions.find(key);
    if (piece == m_pieces.end() || companion == m_companions.end()) {
        return;
    }
    user_interface::BaseControl& dropped = *companion->second;
    // The piece regains its loose look before any fit test. This covers the snap-back, and a
    // placed piece's holder is hidden anyway.
    dropped.m_visible = false;
    set_alpha(*piece->second->m_piece_layer, 1.0f);
    // The holder returns to its slot under its place layer.
    m_background_plane->move_child_after(m_z_anchors[key].get(), &holder);

    const mathematics::Vector2<float> at = position_of(holder);
    const mathematics::Vector2<float> offset = position_of(dropped);
    const mathematics::Vector2<float> target = position_of(*piece->second->m_place_layer);
    // The test uses the companion's point in the plane, not the holder's. Holder (200, 100) plus
    // offset (30, 20) against a place at (240, 130) gives 100 + 100 = 200, under 900, so it fits.
    const float dx = at.x + offset.x - target.x;
    const float dy = at.y + offset.y - target.y;
    StatuePiece& record = *piece->second;
    if (!record.m_placed && dx * dx + dy * dy < fit_distance_squared && record.can_be_placed()) {
        record.m_placed = true;
        m_placed_keys.push_back(key);
        place_piece(key);
    } else {
        // A placed piece or a piece whose dependencies are unmet also lands here and returns to
        // where the drag began.
        holder.set_position(m_drag_start.x, m_drag_start.y);
    }
    // The drop sound plays for a fit and a miss alike.
    MiniGameFrame::play_drop_sound(drop_sound);
}

void StatueLevelScreen::place_piece(const std::string& key)
{
    const auto piece = m_pieces.find(key);
    if (piece == m_pieces.end()) {
        return;
    }
    // Hiding the holder and showing the place layer swaps the loose piece for its look in place.
    m_holders[key]->m_visible = false;
    piece->second->m_place_layer->m_visible = true;
    const std::shared_ptr<BaseItem> row = m_items_container->find_item(row_name);
    // A missing row, or one already at zero, leaves the piece shown in place without a count or a
    // win.
    if (!row || row->m_remaining_count <= 0) {
        return;
    }
    m_items_container->on_item_found(piece->second->m_place_layer, row);
    // The level completes only when the container total reaches zero, which the row's count of
    // pieces drives.
    if (m_items_container->total_count() == 0) {
        MiniGameFrame::complete_after(*this, completion_delay);
    }
}

std::shared_ptr<base_game::Parameter> StatueLevelScreen::save_state()
{
    std::shared_ptr<base_game::Parameter> root = SimpleGameLevelScreen::save_state();
    base_game::ParameterCursor cursor(root);
    cursor.open_int_child(placed_node, int(m_placed_keys.size()));
    for (const std::string& key : m_placed_keys) {
        // Each key goes out as a "piece" child in placing order, so replaying them in load_state
        // keeps dependencies met.
        cursor.add_string_child(row_name, key);
    }
    cursor.close();
    return root;
}

void StatueLevelScreen::load_state(const std::shared_ptr<base_game::Parameter>& state)
{
    if (!state) {
        return;
    }
    SimpleGameLevelScreen::load_state(state);
    const size_t count = MiniGameFrame::entry_count(state, placed_node);
    base_game::ParameterCursor cursor(state);
    {
        // The scope opens the "placed_pieces" node on the cursor, and each by_index scope reads
        // one entry inside it. The block closes the scope before end_restore.
        const base_game::ParameterScope placed = base_game::ParameterScope::by_name(cursor, placed_node);
        for (size_t i = 0; i < count; ++i) {
            const base_game::ParameterScope entry = base_game::ParameterScope::by_index(cursor, i);
            const std::string key = entry.value();
            const auto piece = m_pieces.find(key);
            // A key twice would lower the row twice and win with pieces loose.
            if (piece == m_pieces.end() || piece->second->m_placed) {
                continue;
            }
            // Whatever the saved order: a piece left unplaced here would keep its dependants from fitting.
            piece->second->m_placed = true;
            m_placed_keys.push_back(key);
            place_piece(key);
        }
    }
    // This runs after every saved key is replayed, even when none applied.
    MiniGameFrame::end_restore(*this);
}

} // namespace kq::ho_game
