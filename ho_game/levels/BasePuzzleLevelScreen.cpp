/*
 * Runs the puzzle level: one table cut into draggable piece groups that merge when dropped
 * together, with the level completing a second after every photo is whole. Building goes through
 * load_scene, create_pieces, scatter_pieces and create_panning_control, each handing its work to
 * the table. Drag and pan input is forwarded to the table as well. Saved state is only the table's
 * group form, and a restore that leaves every photo whole queues completion itself. Hints and
 * their controls are switched off at construction and again after a restore.
 */
#include "ho_game/levels/BasePuzzleLevelScreen.h"

#include "ho_game/levels/HOLevelPanningControl.h"
#include "ho_game/levels/PhotoPiecesLayer.h"
#include "ho_game/levels/PhotoTable.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterCursor.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(BasePuzzleLevelScreen)

namespace {

// Passed to create_view as the view's left offset and as the amount taken off its width.
constexpr float view_x = 190.0f;
constexpr float view_width_less = 190.0f;
// Seconds between the last merge and the level-complete dialog.
constexpr float completion_seconds = 1.0f;

} // namespace

BasePuzzleLevelScreen::BasePuzzleLevelScreen(user_interface::UserInterfaceContext* context,
                                             const std::string& level_name, const std::string& level_key,
                                             GameScreen* game_screen)
    : SimpleGameLevelScreen(context, level_name, level_key, game_screen, 0.0f)
    , m_table(std::make_unique<PhotoTable>(context))
{
    set_hint_enabled(false);
    set_hint_controls_enabled(false);
}

BasePuzzleLevelScreen::~BasePuzzleLevelScreen()
{
    // Releasing the table in the body drops it before any other member or the base screen is torn
    // down.
    m_table.reset();
}

void BasePuzzleLevelScreen::load_scene(const std::string& layout_name)
{
    // A name with no layout builds nothing and raises no error.
    if (const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(layout_name)) {
        load_scene(*layout);
    }
}

void BasePuzzleLevelScreen::load_scene(const base_game::LevelDesc& layout)
{
    // The parent check lets load_scene and create_pieces each attach the plane, in either order,
    // without adding it twice.
    if (!m_table->m_plane->parent()) {
        m_level_plane->add_child(m_table->m_plane);
    }
    m_table->load_background(layout);
}

void BasePuzzleLevelScreen::create_pieces(const std::string& layout_name)
{
    if (const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(layout_name)) {
        create_pieces(layout_name, *layout);
    }
}

void BasePuzzleLevelScreen::create_pieces(const std::string& layout_name, const base_game::LevelDesc& layout)
{
    if (!m_table->m_plane->parent()) {
        m_level_plane->add_child(m_table->m_plane);
    }
    const PhotoTable::Cut cut = m_table->cut(layout_name, layout);
    for (const Group& group : cut.groups) {
        // Groups live in the screen's tree; the table clears these before they go.
        PhotoPiecesLayer* dragged = group.get();
        group->m_on_drag_begin = [this, dragged] { on_piece_drag_begin(*dragged); };
        group->m_on_drag_end = [this, dragged] { on_piece_drag_end(*dragged); };
        group->m_on_drag_move = [this, dragged] { on_piece_drag_move(*dragged); };
    }
}

void BasePuzzleLevelScreen::scatter_pieces(float scale)
{
    m_table->scatter(scale);
}

void BasePuzzleLevelScreen::create_panning_control()
{
    m_table->create_view(view_x, view_width_less, m_width, m_height);
    HOLevelPanningControl& view = *m_table->m_panning_control;
    view.m_press = [this](const Point& point) { on_pan_press(point); };
    view.m_drag = [this](const Point& point, const Point& displacement) { pan_by(point, displacement); };
    add_child(m_table->m_panning_control);
    // A zero pan places the view through the same table path a drag uses, before any input
    // arrives.
    pan_by(Point(0.0f, 0.0f), Point(0.0f, 0.0f));
}

void BasePuzzleLevelScreen::on_piece_drag_begin(PhotoPiecesLayer& group)
{
    m_table->on_drag_begin(group);
}

void BasePuzzleLevelScreen::on_piece_drag_move(PhotoPiecesLayer& group)
{
    m_table->on_drag_move(group);
}

void BasePuzzleLevelScreen::pan_by(const Point& point, const Point& displacement)
{
    m_table->pan_by(point, displacement);
}

void BasePuzzleLevelScreen::on_pan_press(const Point& point)
{
    m_table->on_pan_press(point);
}

void BasePuzzleLevelScreen::on_piece_drag_end(PhotoPiecesLayer& group)
{
    // A layout already down to one group returns early, so dragging a finished photo neither plays
    // the sound nor queues completion a second time.
    const auto groups = m_table->m_groups.find(m_table->layout_of(group));
    if (groups == m_table->m_groups.end() || groups->second.size() == 1) {
        return;
    }
    // The sound plays only when the drop actually joined groups.
    if (m_table->merge(group)) {
        base_game::play_sound(base_game::effects_volume(), "paper_piece_0.ogg");
    }
    if (m_table->all_whole()) {
        queue_completion();
    }
}

void BasePuzzleLevelScreen::queue_completion()
{
    // The callback fires completion_seconds after queuing, not at once.
    add_action(std::make_shared<base_game::CallbackAction>([this] { show_level_complete(); }), completion_seconds);
}

BasePuzzleLevelScreen::Group BasePuzzleLevelScreen::find_layer_of_piece(const std::string& layout_name,
                                                                       const std::string& id) const
{
    return m_table->find_layer_of_piece(layout_name, id);
}

std::shared_ptr<base_game::Parameter> BasePuzzleLevelScreen::save_state()
{
    std::shared_ptr<base_game::Parameter> root = SimpleGameLevelScreen::save_state();
    base_game::ParameterCursor cursor(root);
    // Writes only the table's groups; nothing puzzle-specific beyond them is saved.
    m_table->save_groups(cursor);
    return root;
}

void BasePuzzleLevelScreen::load_state(const std::shared_ptr<base_game::Parameter>& state)
{
    SimpleGameLevelScreen::load_state(state);
    if (!state) {
        return;
    }
    if (const std::shared_ptr<base_game::Parameter> photos = state->find_child("photos")) {
        // nullptr: no per-layout step follows restoring a group here.
        m_table->load_groups(*photos, nullptr);
    }
    // Restoring must undo whatever the base load may have enabled, keeping the hint controls off.
    set_hint_controls_enabled(false);
    // Saved while the completion waited: nothing else would end it.
    if (!m_table->m_groups.empty() && m_table->all_whole()) {
        queue_completion();
    }
}

} // namespace kq::ho_game
