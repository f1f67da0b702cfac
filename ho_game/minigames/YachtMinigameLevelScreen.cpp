/*
 * Runs the map puzzle in which chart pieces are dragged onto hidden targets. build_scene reads the
 * layout's layers by their mark: it disables decoration, wraps each piece in a draggable holder
 * that remembers its home and target positions, and poses the end animation. When a drag ends,
 * on_piece_drag_end either snaps the piece through place_piece or sends it home. place_piece fills
 * m_placed, and check_complete fires once every entry there is set, which starts the end animation
 * and completes the level after a delay. save_state writes the names of placed pieces under
 * "slots", and load_state replays them through place_piece.
 */
#include "ho_game/minigames/YachtMinigameLevelScreen.h"

#include <vector>

#include "ho_game/minigames/MiniGameFrame.h"
#include "ho_game/minigames/PieceLayers.h"
#include "kq/Exception.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/DraggingControl.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterCursor.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(YachtMinigameLevelScreen)

namespace {

const char* const yacht_level_key = "yacht_minigame";
const char* const yacht_help_layout = "help_map";
const char* const yacht_music = "rain_0.ogg";
// save_state writes one node with this name, holding the count of placed pieces, and load_state
// reads the same node back.
const char* const slots_node = "slots";
// Each placed piece becomes one child with this name whose value is the piece's name without its
// mark.
const char* const slot_entry = "slot";
// Passed as the last argument to the SimpleGameLevelScreen constructor, 60 seconds.
constexpr float yacht_skip_seconds = 60.0f;

} // namespace

YachtMinigameLevelScreen::YachtMinigameLevelScreen(user_interface::UserInterfaceContext* context,
                                                   const std::string& level_name, GameScreen* game_screen)
    : SimpleGameLevelScreen(context, level_name, yacht_level_key, game_screen, yacht_skip_seconds)
{
    // Sets up the frame with yacht_help_layout before any scene is built.
    MiniGameFrame::set_up(*this, yacht_help_layout);
}

YachtMinigameLevelScreen::~YachtMinigameLevelScreen() = default;

// Only forwards to the base; the puzzle does its work in drag callbacks, not per frame.
void YachtMinigameLevelScreen::update(float dt)
{
    SimpleGameLevelScreen::update(dt);
}

void YachtMinigameLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    std::vector<std::shared_ptr<base_game::LayeredControls>> layouts;
    // build_plane fills layouts with the layouts it built from the list leather_back, layout_name,
    // plays yacht_music and returns the plane the holders live on.
    m_background_plane =
        MiniGameFrame::build_plane(*this, yacht_music, state, {MiniGameFrame::leather_back, layout_name}, false, layouts);
    // The last layout filled in is taken as the puzzle layout whose layers are read below.
    const base_game::LayeredControls& layout = *layouts.back();
    // Maps each piece name to its full layer name, kept only so the missing-target error can name
    // the layer.
    std::map<std::string, std::string> piece_layers;
    for (const std::shared_ptr<base_game::MaskedControl>& layer : layout.items()) {
        const std::string& name = layer->m_name;
        if (has_mark(name, '$')) {
            layer->disable();
        } else if (has_mark(name, '!')) {
            // The mark is dropped, so a layer "!a" gives the piece "a", which is the key shared by
            // every map of the class.
            const std::string piece = name.substr(1);
            // A drop that misses its target sends the piece back to this position.
            m_home_positions[piece] = local_position(*layer);
            // The plane child just before the layer. A good drop moves the holder back after it,
            // which returns the piece to its layout depth after bring_to_front raised it.
            const user_interface::BaseControl::ControlPtr anchor = m_background_plane->previous_child(layer.get());
            const std::shared_ptr<base_game::DraggingControl> holder =
                MiniGameFrame::make_holder(*m_background_plane, layer, piece);
            // The holder owns its callbacks: a plain pointer back to it.
            base_game::DraggingControl* dragged = holder.get();
            holder->m_on_drag_begin = [this, dragged] { on_piece_drag_begin(*dragged); };
            // The anchor is captured as a shared pointer, so it stays alive as long as the
            // callback does.
            holder->m_on_drag_end = [this, dragged, anchor] { on_piece_drag_end(*dragged, anchor); };
            m_piece_holders[piece] = holder;
            // A null entry marks the piece as unplaced, and check_complete waits until no entry is
            // null.
            m_placed[piece] = nullptr;
            piece_layers[piece] = name;
        } else if (has_mark(name, '#')) {
            layer->m_visible = false;
            // A target is keyed by its name without the '#', so "#a" pairs with the piece from
            // "!a". Targets that have no piece are allowed.
            m_targets[name.substr(1)] = local_position(*layer);
        }
    }
    // Without a target a piece could only ever be placed near (0, 0).
    for (const auto& piece : piece_layers) {
        // Only pieces are checked. A missing target would leave m_targets[] returning a default
        // point later.
        if (m_targets.count(piece.first) == 0) {
            throw Exception(ExceptionMessage("The layout {0} has no target for its layer {1}",
                                             ExceptionArgument::text(layout_name), ExceptionArgument::text(piece.second)));
        }
    }

    auto instance = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation(layout_name));
    for (const std::shared_ptr<base_game::MaskedControl>& layer : layout.items()) {
        // Binds each layer by its own name, decoration and hidden targets included.
        instance->bind(layer->m_name, layer);
    }
    instance->apply(-1.0f);
    // Stored under end_animation so that check_complete can find it and start it.
    add_animation(end_animation, instance);

    if (state) {
        load_state(state);
    }
}

// Called when a drag starts, so the dragged piece draws above all the other children of the plane.
void YachtMinigameLevelScreen::on_piece_drag_begin(base_game::DraggingControl& holder)
{
    holder.bring_to_front();
}

void YachtMinigameLevelScreen::on_piece_drag_end(base_game::DraggingControl& holder,
                                                 const std::shared_ptr<user_interface::BaseControl>& anchor)
{
    // The sound plays on every drop, whether the piece fits or not.
    MiniGameFrame::play_drop_sound(drop_sound);
    const std::string name = holder.m_name;
    const Point at = local_position(holder);
    const Point target = m_targets[name];
    const float dx = at.x - target.x;
    const float dy = at.y - target.y;
    // The comparison is on squared distance, so no square root is needed. A drop at (110,120) on a
    // target at (100,100) gives 100+400=500<900 and snaps. A drop at (130,100) gives exactly 900
    // and goes home.
    if (dx * dx + dy * dy < fit_distance_squared) {
        m_background_plane->move_child_after(anchor.get(), &holder);
        place_piece(name);
    } else {
        const Point home = m_home_positions[name];
        holder.set_position(home.x, home.y);
    }
}

void YachtMinigameLevelScreen::place_piece(const std::string& name)
{
    const auto holder = m_piece_holders.find(name);
    // A second placing would queue a second completion.
    if (holder == m_piece_holders.end() || m_placed[name]) {
        return;
    }
    const Point target = m_targets[name];
    // The piece snaps to the exact target, and disabling it stops it from being dragged again.
    holder->second->set_position(target.x, target.y);
    holder->second->disable();
    m_placed[name] = holder->second;
    check_complete();
}

void YachtMinigameLevelScreen::check_complete()
{
    // Keeps the end animation and the completion from being queued twice.
    if (m_complete) {
        return;
    }
    // If any piece is still unplaced, nothing happens yet. With no pieces at all the loop is empty
    // and the puzzle completes at once.
    for (const auto& entry : m_placed) {
        if (!entry.second) {
            return;
        }
    }
    m_complete = true;
    // All holders are disabled so that nothing moves during the end animation.
    for (const auto& entry : m_piece_holders) {
        entry.second->disable();
    }
    // If no end animation was stored, this is skipped but the level still completes.
    if (const std::shared_ptr<base_game::AnimationInstance> end = find_animation(end_animation)) {
        end->m_stop_time = -1.0f;
        end->m_is_playing = true;
    }
    // The level completes completion_delay seconds later (4 s).
    MiniGameFrame::complete_after(*this, completion_delay);
}

std::shared_ptr<base_game::Parameter> YachtMinigameLevelScreen::save_state()
{
    // The base state comes first; the slots node is added to its root.
    std::shared_ptr<base_game::Parameter> root = SimpleGameLevelScreen::save_state();
    // The count is taken first because open_int_child needs it up front. For example, 3 of 5
    // pieces placed gives a slots node of 3 with three slot children.
    int count = 0;
    for (const auto& entry : m_placed) {
        count += entry.second ? 1 : 0;
    }
    base_game::ParameterCursor cursor(root);
    cursor.open_int_child(slots_node, count);
    for (const auto& entry : m_placed) {
        if (entry.second) {
            cursor.add_string_child(slot_entry, entry.first);
        }
    }
    // Ends the slots node opened above, before the root is returned.
    cursor.close();
    return root;
}

void YachtMinigameLevelScreen::load_state(const std::shared_ptr<base_game::Parameter>& state)
{
    if (!state) {
        return;
    }
    SimpleGameLevelScreen::load_state(state);
    // The count comes from MiniGameFrame, and the names are read by index from the slots node's
    // children.
    const size_t count = MiniGameFrame::entry_count(state, slots_node);
    const std::shared_ptr<base_game::Parameter> node = state->find_child(slots_node);
    for (size_t i = 0; i < count; ++i) {
        const std::string& name = node->m_parameters[i]->m_value;
        // Empty names are skipped. place_piece itself ignores unknown names and pieces already
        // placed.
        if (!name.empty()) {
            // If this places the last piece, check_complete runs during the restore and queues
            // completion.
            place_piece(name);
        }
    }
    // Called only after every saved piece has been placed.
    MiniGameFrame::end_restore(*this);
}

} // namespace kq::ho_game
