/*
 * Runs the DNA mini-game, a board of offset columns on which the player selects a coloured cell
 * and moves it along a free path to an empty slot. A connected group of one colour at least
 * m_min_chain_length long is then collected. m_cells holds the values (negative for no slot, 0 for
 * empty, otherwise a colour) and is shared with m_path_finder; m_empty_cells and m_cell_controls
 * map cell indices to slot controls and cell controls. A move that collects nothing deals new
 * cells, and once the board fills the player is asked to retry or skip. Each collected group
 * counts towards a DNA item of matching colour and length, and the level completes when none
 * remain.
 */
#include "ho_game/levels/BaseDNALevelScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/levels/DNAItem.h"
#include "ho_game/levels/DNAPathFinder.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/menus/MenuFrame.h"
#include "kq/CRandom.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterCursor.h"
#include "kq/base_game/ScreenAnimationType.h"
#include "kq/base_game/YesNoDialogScreen.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(BaseDNALevelScreen)

namespace {

// Passed to the base constructor outside free play; in free play 0 is passed instead.
constexpr float skip_seconds = 60.0f;
// Cells dealt on a fresh stage, and cells dealt after each move that collects nothing.
constexpr int32_t fresh_cells = 30;
constexpr int32_t refill_cells = 5;
// Random draws per hint. Each draw clears at most one cell, and a draw that lands on an empty spot
// or a spot with no slot clears nothing.
constexpr int32_t hint_draws = 30;
const char* const question_layout = "try_or_skip";

// Returns null when the layout is missing, so each caller decides whether that is fatal.
std::shared_ptr<base_game::LayeredControls> build_layout(user_interface::UserInterfaceContext* context,
                                                         const user_interface::BaseControl::ControlPtr& parent,
                                                         const std::string& name)
{
    const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(name);
    if (!layout) {
        return nullptr;
    }
    return std::make_shared<base_game::LayeredControls>(context, parent, *layout);
}

std::shared_ptr<base_game::AnimationInstance> new_instance(const std::string& name)
{
    return std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation(name));
}

float marker_time_or_zero(const base_game::AnimationInstance& instance, const std::string& marker)
{
    // A missing animation or marker poses the cell at time 0.
    if (instance.m_animation && instance.m_animation->has_marker(marker)) {
        return instance.m_animation->marker_time(marker);
    }
    return 0.0f;
}

// The layer of a link from p to its neighbour q: even columns sit half a
// cell lower, so their side neighbours are on rows r (upper) and r + 1.
std::string link_name(const CellPosition& p, const CellPosition& q)
{
    // For example, from p (2, 3) to q (3, 3): dc is 1 and dr is 0, p's column is even so upper is
    // dr == 0, which is true, giving "ru". From (3, 3) to (4, 2), dr is -1 in an odd column, which
    // also gives "ru".
    const int32_t dc = q.first - p.first;
    const int32_t dr = q.second - p.second;
    if (dc == 0) {
        return dr < 0 ? "u" : "d";
    }
    const bool upper = (p.first % 2 != 0) ? dr == -1 : dr == 0;
    return std::string(dc < 0 ? "l" : "r") + (upper ? "u" : "d");
}

// A masked picture lays out its quad when its size changes, so it is told.
void centre_anchor(user_interface::BaseControl& control)
{
    control.m_anchor_flags = user_interface::af_horizontal_centre | user_interface::af_vertical_centre;
    control.notify_size_changed();
}

} // namespace

BaseDNALevelScreen::BaseDNALevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                                       const std::string& level_key, GameScreen* game_screen)
    : SimpleGameLevelScreen(context, level_name, level_key, game_screen,
                            game_screen && game_screen->m_is_freeplay_mode ? 0.0f : skip_seconds)
    , m_path_finder()
    , m_cells(std::make_shared<CellsContainer>())
{
    // The finder is given the container m_cells points to, so its searches work on the same
    // values.
    m_path_finder = std::make_shared<DNAPathFinder>(m_cells);
    set_hint_enabled(true);
    set_hint_controls_enabled(true);
    create_help_panel("help_dna", 3);
}

BaseDNALevelScreen::~BaseDNALevelScreen()
{
    // The cells' callbacks point back here.
    for (auto& entry : m_cell_controls) {
        if (entry.second) {
            entry.second->m_up = nullptr;
            entry.second->m_enter = nullptr;
            entry.second->m_leave = nullptr;
            if (entry.second->m_animation) {
                entry.second->m_animation->m_on_finished = nullptr;
            }
        }
    }
    m_preview.reset();
    m_stages.clear();
    m_cell_controls.clear();
    m_empty_cells.clear();
    m_pathway.clear();
    m_selected_cell.reset();
    m_cells.reset();
    m_path_finder.reset();
    m_background_layout.reset();
    m_cell_templates.reset();
    m_background_plane.reset();
}

std::pair<float, float> BaseDNALevelScreen::cell_position(int32_t column, int32_t row)
{
    // Columns are 44 apart from x 320 and rows 44 apart from y 110, with even columns 22 lower.
    // Column 2, row 1 is at (408, 176); column 3, row 1 is at (452, 154).
    const float y = float(row * 44 + 110) + (column % 2 == 0 ? 22.0f : 0.0f);
    return {float(column * 44 + 320), y};
}

void BaseDNALevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    m_music_name = "room_0.ogg";
    SimpleGameLevelScreen::build_scene(state);
    build_board();
    // A saved state restores the board; without one, a fresh stage is dealt.
    if (state) {
        load_state(state);
    } else {
        reset_stage();
    }
    // Each effect is laid over the built board and registered as the screen animation named by its
    // second argument.
    add_effect("dna_effect_4", "idle_0");
    add_effect("dna_effect_3", "idle_1");
    add_effect("dna_effect_2", "chain");
    add_effect("dna_effect_1", "click");
    std::make_shared<base_game::YesNoDialogScreen>(context(), question_layout, m_width, m_height);
}

void BaseDNALevelScreen::build_board()
{
    m_background_plane = std::make_shared<user_interface::BaseControl>("background plane", context());
    m_level_plane->add_child(m_background_plane);
    build_layout(context(), nullptr, "dna_help_links");
    build_layout(context(), nullptr, "dna_help_cell");

    if (const auto leather = build_layout(context(), m_background_plane, "leather_back")) {
        m_background_plane->set_size(float(leather->original_width()), float(leather->original_height()));
        for (const std::shared_ptr<base_game::MaskedControl>& layer : leather->items()) {
            layer->disable();
        }
    }
    m_background_layout = build_layout(context(), m_background_plane, "dna_background");
    if (m_background_layout) {
        m_background_plane->set_size(float(m_background_layout->original_width()),
                                     float(m_background_layout->original_height()));
    }

    // Only the first layer of dna_empty_cell is used, cloned for every slot.
    const auto slots = build_layout(context(), nullptr, "dna_empty_cell");
    if (!slots || slots->items().empty()) {
        throw Exception(ExceptionMessage("The DNA level needs the layout dna_empty_cell"));
    }
    for (int32_t r = 0; r < m_cells->m_rows; ++r) {
        for (int32_t c = 0; c < m_cells->m_columns; ++c) {
            // Negative values mark positions with no slot; they get no control and are never
            // targets.
            if (m_cells->value({c, r}) < 0) {
                continue;
            }
            const auto slot = std::dynamic_pointer_cast<base_game::MaskedControl>(slots->items().front()->make_clone());
            m_background_plane->add_child(slot);
            centre_anchor(*slot);
            const std::pair<float, float> centre = cell_position(c, r);
            // Rounded to whole pixels: a centre at 408.5 goes to 409.
            slot->set_position(std::floor(centre.first + 0.5f), std::floor(centre.second + 0.5f));
            // Not clipped, so the cell placed in the slot can draw past the slot's bounds.
            slot->m_clip_children = false;
            // Entering an empty slot previews a move to it, and releasing over it makes the move.
            slot->m_enter = [this, c, r] { on_empty_cell_enter(c, r); };
            slot->m_up = [this, c, r] { on_empty_cell_release(c, r); };
            // Keyed by the container's index, the same key that m_cell_controls uses.
            m_empty_cells[m_cells->index({c, r})] = slot;
        }
    }
    m_cell_templates = build_layout(context(), nullptr, "dna_cells");
    // Colour value v uses template layer v - 1, so at least m_colors_count layers are needed.
    if (!m_cell_templates || int32_t(m_cell_templates->items().size()) < m_colors_count) {
        throw Exception(ExceptionMessage("The layout dna_cells needs a layer per colour"));
    }
}

void BaseDNALevelScreen::add_effect(const std::string& name, const std::string& screen_animation)
{
    auto particles = std::make_shared<base_game::AnimatedControl>("particles", context());
    m_background_plane->add_child(particles);
    // Disabled so the effect takes no input over the board.
    particles->disable();
    const auto layout = build_layout(context(), particles, name);
    particles->set_size(m_background_plane->m_width, m_background_plane->m_height);
    auto instance = new_instance(name);
    if (layout) {
        for (const std::shared_ptr<base_game::MaskedControl>& control : layout->items()) {
            instance->bind(control->m_name, control);
        }
    }
    instance->m_offset = {190.0f, 0.0f};
    // A raw pointer in the callback, because a shared pointer stored in the instance's own
    // callback would keep the instance alive in a cycle.
    base_game::AnimationInstance* replaying = instance.get();
    if (screen_animation == "idle_0" || screen_animation == "idle_1") {
        // The idle effects replay themselves after a fixed wait, 5 seconds for idle_0 and 4 for
        // idle_1, since both delay bounds are equal.
        const float delay = screen_animation == "idle_0" ? 5.0f : 4.0f;
        instance->m_stop_time = -1.0f;
        instance->m_is_playing = true;
        instance->m_on_finished = [replaying, delay] { replaying->play_with_random_delay(delay, delay); };
    } else if (screen_animation == "click") {
        // The click effect is only posed here; restart_animation plays it on each click.
        instance->apply(-1.0f);
    }
    add_animation(screen_animation, instance);
}

void BaseDNALevelScreen::restart_animation(const std::string& name)
{
    if (const std::shared_ptr<base_game::AnimationInstance> instance = find_animation(name)) {
        // An unknown name does nothing.
        instance->play();
    }
}

void BaseDNALevelScreen::play_cell_to(CellControl& control, const std::string& marker, bool reversed)
{
    if (control.m_animation) {
        // Reversed, the cell plays backwards to the marker; leaving, deselecting and vanishing use
        // this to undo the activated or appeared pose.
        control.m_animation->m_is_reversed = reversed;
        control.m_animation->play_to_marker(marker);
    }
}

std::string BaseDNALevelScreen::color_name(int32_t value) const
{
    // 0 and negative values have no colour. The result is the template layer's name, which
    // collect_chain compares with the item names.
    if (!m_cell_templates || value < 1 || value > int32_t(m_cell_templates->items().size())) {
        return "";
    }
    return m_cell_templates->items()[size_t(value - 1)]->m_name;
}

int32_t BaseDNALevelScreen::cell_count() const
{
    // Counts only coloured cells; empty slots (0) and positions with no slot (negative) are left
    // out.
    return int32_t(std::count_if(m_cells->m_values.begin(), m_cells->m_values.end(), [](int32_t v) { return v > 0; }));
}

void BaseDNALevelScreen::create_cell(int32_t value, const CellPosition& position)
{
    const int32_t index = m_cells->index(position);
    const auto slot = m_empty_cells.find(index);
    // Ignored for a value outside 1..m_colors_count or a position with no slot.
    if (value < 1 || value > m_colors_count || slot == m_empty_cells.end()) {
        return;
    }
    m_cells->set_value(position, value);
    const auto cell =
        std::dynamic_pointer_cast<CellControl>(m_cell_templates->items()[size_t(value - 1)]->make_clone());
    // The cell is a child of its slot, centred on it, so moving a cell means moving it to another
    // slot.
    slot->second->add_child(cell);
    centre_anchor(*cell);
    cell->set_position(0.0f, 0.0f);
    auto instance = new_instance("dna_cell");
    instance->bind("control", cell);
    cell->m_animation = instance;
    instance->apply(-1.0f);
    // Plays up to did_appear, the resting pose that the reversed plays return to.
    instance->play_to_marker("did_appear");
    // Weak pointers in the callbacks, because the cell stores them and a strong one would keep the
    // cell alive in a cycle.
    const std::weak_ptr<CellControl> weak = cell;
    cell->m_enter = [this, weak] {
        if (const auto control = weak.lock()) {
            on_cell_enter(control);
        }
    };
    cell->m_leave = [this, weak] {
        if (const auto control = weak.lock()) {
            on_cell_leave(control);
        }
    };
    // The position is captured by value; a moved cell gets a new callback with its new position.
    cell->m_up = [this, weak, position] { select_cell(weak, position.first, position.second); };
    m_cell_controls[index] = cell;
}

void BaseDNALevelScreen::on_cell_enter(const std::shared_ptr<CellControl>& control)
{
    // Hovering a cell drops any move preview before activating the cell.
    clear_preview();
    play_cell_to(*control, "did_activated", false);
}

void BaseDNALevelScreen::on_cell_leave(const std::shared_ptr<CellControl>& control)
{
    // The selected cell keeps its activated pose when the pointer leaves it.
    if (control != m_selected_cell) {
        play_cell_to(*control, "did_appear", true);
    }
}

void BaseDNALevelScreen::select_cell(const std::weak_ptr<CellControl>& control, int32_t column, int32_t row)
{
    base_game::play_sound(base_game::effects_volume(), "beep_1.wav");
    const std::shared_ptr<CellControl> cell = control.lock();
    // Selecting a different cell returns the old one to its resting pose; selecting the same cell
    // again changes nothing shown.
    if (m_selected_cell && m_selected_cell != cell) {
        play_cell_to(*m_selected_cell, "did_appear", true);
    }
    // This position is where path searches and moves start.
    m_selected_position = {column, row};
    m_selected_cell = cell;
    restart_animation("click");
}

void BaseDNALevelScreen::on_cell_vanished(const std::shared_ptr<CellControl>& control)
{
    // The cell takes no more clicks once its vanish has ended.
    control->m_up = nullptr;
    // Searched by value, not by index, because a new cell may already hold the index and must keep
    // its entry.
    for (auto it = m_cell_controls.begin(); it != m_cell_controls.end(); ++it) {
        if (it->second == control) {
            m_cell_controls.erase(it);
            break;
        }
    }
    control->remove_from_parent();
}

void BaseDNALevelScreen::vanish(const std::shared_ptr<CellControl>& control)
{
    if (control == m_selected_cell) {
        // A later move would carry an empty value.
        clear_preview();
        m_selected_cell.reset();
    }
    const std::weak_ptr<CellControl> weak = control;
    // The control leaves the tree only after its appearing has played backwards to the end.
    if (control->m_animation) {
        control->m_animation->m_on_finished = [this, weak] {
            if (const auto vanished = weak.lock()) {
                on_cell_vanished(vanished);
            }
        };
    }
    // Disabled at once, so the cell takes no input while it vanishes and hint draws pass over it.
    play_cell_to(*control, "start_appear", true);
    control->disable();
    // Without an animation nothing would call back, so the cell goes at once.
    if (!control->m_animation) {
        on_cell_vanished(control);
    }
}

void BaseDNALevelScreen::on_empty_cell_enter(int32_t column, int32_t row)
{
    clear_preview();
    const CellPosition target = {column, row};
    // Only an empty slot is a target, and only while a cell is selected.
    if (!m_selected_cell || m_cells->value(target) != 0) {
        return;
    }
    if (!m_path_finder->find_path(m_selected_position, target)) {
        return;
    }
    // Copied because the region search below overwrites the finder's result.
    const std::vector<CellPosition> path = m_path_finder->result();
    // Every path step but the last gets a copy of the selected cell posed at its pathway marker.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const auto slot = m_empty_cells.find(m_cells->index(path[i]));
        if (slot == m_empty_cells.end()) {
            continue;
        }
        // The copy's animation is rebound to the copy and stopped, so posing it leaves the
        // selected cell untouched.
        const auto copy = std::dynamic_pointer_cast<CellControl>(m_selected_cell->make_clone());
        copy->remove_from_parent();
        if (copy->m_animation) {
            copy->m_animation->bind("control", copy);
            copy->m_animation->m_is_playing = false;
        }
        centre_anchor(*copy);
        if (copy->m_animation) {
            copy->m_animation->m_time = marker_time_or_zero(*copy->m_animation, "pathway");
            copy->m_animation->apply(-1.0f);
        }
        copy->disable();
        slot->second->add_child(copy);
        m_pathway.push_back(copy);
    }
    // Tries the move: the target takes the value and the start is emptied, so the region search
    // sees the board as the move would leave it. Both values are then put back.
    const int32_t value = m_cells->value(m_selected_position);
    m_cells->set_value(target, value);
    m_cells->set_value(m_selected_position, 0);
    m_path_finder->find_region(target);
    m_cells->set_value(m_selected_position, value);
    m_cells->set_value(target, 0);
    // A move that would form a group of collectable size shows a preview of that group.
    if (int32_t(m_path_finder->result().size()) >= m_min_chain_length) {
        if (m_preview) {
            m_preview->remove_from_parent();
        }
        show_chain_preview(target);
    }
}

void BaseDNALevelScreen::on_empty_cell_release(int32_t column, int32_t row)
{
    base_game::play_sound(base_game::effects_volume(), "beep_0.wav");
    clear_preview();
    const CellPosition target = {column, row};
    // The rim of the selected cell's own slot is no target: the move needs a free slot.
    if (m_selected_cell && m_cells->value(target) == 0 &&
        m_path_finder->find_path(m_selected_position, target)) {
        // Kept locally because m_selected_cell is reset below.
        const std::shared_ptr<CellControl> cell = m_selected_cell;
        play_cell_to(*cell, "did_appear", true);
        // The value moves before the control, so the chain search below sees the new board.
        m_cells->set_value(target, m_cells->value(m_selected_position));
        m_cells->set_value(m_selected_position, 0);
        cell->remove_from_parent();
        // The slot, the control map and the click callback all follow the cell to its target
        // index.
        m_empty_cells[m_cells->index(target)]->add_child(cell);
        m_cell_controls[m_cells->index(target)] = cell;
        // Erased after the insert; the two indices always differ, since the target was empty and
        // the start was not.
        m_cell_controls.erase(m_cells->index(m_selected_position));
        const std::weak_ptr<CellControl> weak = cell;
        cell->m_up = [this, weak, target] { select_cell(weak, target.first, target.second); };
        m_selected_cell.reset();
        // With no chain, new cells are dealt, and if the board cannot take them the player is
        // asked to retry or skip. A chain that cleared the board also deals new cells, unless the
        // level is done.
        if (!collect_chain(target)) {
            if (!refill()) {
                ask_try_or_skip();
                return;
            }
        } else if (cell_count() == 0 && !m_is_done) {
            // A chain took the last cells: the board goes on as after a move.
            if (!refill()) {
                ask_try_or_skip();
                return;
            }
        }
    }
    // The click effect plays for every release that does not end in the question, whether or not a
    // move was made.
    restart_animation("click");
}

bool BaseDNALevelScreen::refill()
{
    // Deals five cells one at a time. It returns false as soon as no free slot remains, even after
    // the fifth, so a full board leads to the question.
    for (int32_t n = 0; n < refill_cells; ++n) {
        if (!add_random_cell()) {
            return false;
        }
        if (m_cells->random_free_cell().first < 0) {
            return false;
        }
    }
    return true;
}

void BaseDNALevelScreen::ask_try_or_skip()
{
    // Nothing happens without a screen stack or once the level is done.
    if (!m_manager || m_is_done) {
        return;
    }
    auto dialog = std::make_shared<base_game::YesNoDialogScreen>(context(), question_layout, m_width, m_height);
    // Answer 1 means yes; any other answer skips the level.
    dialog->m_on_result = [this](int answer) { on_try_or_skip_answer(answer == 1); };
    m_manager->push_screen(dialog, base_game::sat_fade, false);
}

bool BaseDNALevelScreen::collect_chain(const CellPosition& position)
{
    m_path_finder->find_region(position);
    // A group shorter than m_min_chain_length collects nothing and leaves the board as it is.
    if (int32_t(m_path_finder->result().size()) < m_min_chain_length) {
        return false;
    }
    const std::vector<CellPosition> region = m_path_finder->result();
    const std::string name = color_name(m_cells->value(position));
    const std::vector<std::shared_ptr<BaseItem>> items = m_items_container->m_items;
    for (const std::shared_ptr<BaseItem>& item : items) {
        base_game::play_sound(base_game::effects_volume(), "beep_2.ogg");
        const auto* dna = dynamic_cast<const DNAItem*>(item.get());
        // A finished row waiting for its exit counts no more.
        if (!dna || item->m_name != name || dna->m_length != int32_t(region.size()) || item->m_remaining_count <= 0) {
            continue;
        }
        m_items_container->on_item_found(nullptr, item);
        if (item->m_remaining_count == 0) {
            // A finished item reveals the background layers whose stage number equals the number
            // of items in the container.
            show_stage_layers();
        }
        if (m_items_container->total_count() == 0) {
            show_level_complete();
        }
        // At most one item is counted per group.
        break;
    }
    // Every cell of the group vanishes and is emptied, whether or not an item matched.
    for (const CellPosition& cell : region) {
        const auto control = m_cell_controls.find(m_cells->index(cell));
        if (control != m_cell_controls.end() && control->second) {
            vanish(control->second);
        }
        // Emptied at once while the control vanishes over its animation, so new cells may be dealt
        // into the slot before the old control leaves.
        m_cells->set_value(cell, 0);
    }
    restart_animation("chain");
    return true;
}

bool BaseDNALevelScreen::add_random_cell()
{
    const CellPosition position = m_cells->random_free_cell();
    // A negative column means no slot is free.
    if (position.first < 0) {
        return false;
    }
    std::vector<int32_t> candidates;
    for (int32_t value = 1; value <= m_colors_count; ++value) {
        candidates.push_back(value);
    }
    while (!candidates.empty()) {
        // A candidate index from 0 to size - 1: a draw of 4999 with 3 candidates gives 0.4999 × 3
        // = 1.4997, so index 1.
        const auto k = size_t(float(kq::crand() % 10000) / 10000.0f * float(candidates.size()));
        const int32_t value = candidates[k];
        // Each colour is tried once; a colour that would form a group of collectable size is taken
        // back and dropped, so dealing never completes a group for the player.
        m_cells->set_value(position, value);
        m_path_finder->find_region(position);
        if (int32_t(m_path_finder->result().size()) < m_min_chain_length) {
            create_cell(value, position);
            return true;
        }
        m_cells->set_value(position, 0);
        candidates.erase(candidates.begin() + std::ptrdiff_t(k));
    }
    return true;
}

void BaseDNALevelScreen::clear_board()
{
    clear_preview();
    // Clears the items, values, selection and revealed stages. Every cell control is removed, and
    // the slots stay but lose all their children, path copies included.
    m_items_container->clear();
    m_cells->clear();
    m_selected_cell.reset();
    if (m_background_layout) {
        for (const auto& stage : m_stages) {
            if (const auto layer = m_background_layout->find(stage.second)) {
                layer->m_visible = false;
            }
        }
    }
    m_stages.clear();
    for (auto& entry : m_cell_controls) {
        if (entry.second) {
            // Callbacks are cut before removal, so a removed control can no longer be selected.
            entry.second->m_up = nullptr;
            entry.second->remove_from_parent();
        }
    }
    m_cell_controls.clear();
    for (auto& slot : m_empty_cells) {
        slot.second->remove_all_children();
    }
    // A question pending from the previous stage is dropped.
    m_ask_when_shown = false;
}

void BaseDNALevelScreen::reset_stage()
{
    clear_board();
    // Thirty attempts; an attempt places nothing when no slot is free or when every colour would
    // form a group.
    for (int32_t n = 0; n < fresh_cells; ++n) {
        add_random_cell();
    }
    build_stage();
    if (m_game_screen && m_game_screen->m_is_freeplay_mode) {
        // In free play, the clock restarts with each new deal.
        m_game_screen->m_freeplay_time = 0.0f;
    }
}

void BaseDNALevelScreen::show_stage_layers()
{
    if (!m_background_layout) {
        return;
    }
    const int32_t rows = int32_t(m_items_container->m_items.size());
    for (const auto& stage : m_stages) {
        if (stage.first != rows) {
            continue;
        }
        if (const auto layer = m_background_layout->find(stage.second)) {
            layer->m_visible = true;
        }
    }
}

void BaseDNALevelScreen::on_try_or_skip_answer(bool yes)
{
    if (yes) {
        // Yes deals a new stage and no completes the level; both run later through
        // MenuFrame::defer rather than inside the dialog's callback.
        MenuFrame::defer(*this, [this] { reset_stage(); });
    } else {
        MenuFrame::defer(*this, [this] { complete_level(); });
    }
}

bool BaseDNALevelScreen::show_hint()
{
    // Up to thirty random draws. Each draw that hits an enabled cell makes it vanish and empties
    // its value, and a cell already vanishing is disabled, so a second draw on it does nothing.
    for (int32_t n = 0; n < hint_draws; ++n) {
        const int32_t row = kq::crand() % m_cells->m_rows;
        const int32_t column = kq::crand() % m_cells->m_columns;
        const auto control = m_cell_controls.find(m_cells->index({column, row}));
        if (control == m_cell_controls.end() || !control->second || !control->second->m_enabled) {
            continue;
        }
        vanish(control->second);
        m_cells->set_value({column, row}, 0);
    }
    // No cell left to move: the board goes on as after a move.
    if (cell_count() == 0) {
        refill();
    }
    // A hint is always reported as shown.
    return true;
}

void BaseDNALevelScreen::on_show_end()
{
    SimpleGameLevelScreen::on_show_end();
    // A question held back until the screen is fully shown is asked now, once.
    if (m_ask_when_shown) {
        m_ask_when_shown = false;
        ask_try_or_skip();
    }
}

void BaseDNALevelScreen::show_chain_preview(const CellPosition& target)
{
    // The preview is a disabled full-screen overlay, so it catches no input; clear_preview removes
    // it.
    m_preview = std::make_shared<user_interface::BaseControl>("label", context());
    m_preview->set_size(m_width, m_height);
    m_preview->disable();
    add_child(m_preview);

    // The group comes from the region search in on_empty_cell_enter, which must run just before
    // this.
    const std::vector<CellPosition> group = m_path_finder->result();
    // Places a layout centred on a cell and returns its holder together with the layout, which is
    // null when the layout is missing.
    const auto place_centred = [this](const std::string& layout_name, const CellPosition& at) {
        auto links = std::make_shared<user_interface::BaseControl>("links", context());
        const auto layout = build_layout(context(), links, layout_name);
        if (layout) {
            links->set_size(float(layout->original_width()), float(layout->original_height()));
        }
        const std::pair<float, float> centre = cell_position(at.first, at.second);
        links->set_position(centre.first - links->m_width * 0.5f, centre.second - links->m_height * 0.5f);
        m_preview->add_child(links);
        return std::make_pair(links, layout);
    };

    // Breadth-first search from the target over the group. Each cell gets a links picture, and
    // only the link towards a neighbour not yet reached is shown, so the links drawn form a
    // spanning tree of the group.
    const auto start = std::find(group.begin(), group.end(), target);
    if (start != group.end()) {
        std::vector<bool> visited(group.size(), false);
        std::deque<size_t> queue;
        const size_t first = size_t(start - group.begin());
        visited[first] = true;
        queue.push_back(first);
        while (!queue.empty()) {
            const size_t p = queue.front();
            queue.pop_front();
            const auto placed = place_centred("dna_help_links", group[p]);
            for (size_t q = 0; q < group.size(); ++q) {
                if (visited[q] || !CellsContainer::are_neighbours(group[p], group[q])) {
                    continue;
                }
                visited[q] = true;
                queue.push_back(q);
                if (placed.second) {
                    if (const auto link = placed.second->find(link_name(group[p], group[q]))) {
                        link->m_visible = true;
                    }
                }
            }
        }
    }

    const auto marker = place_centred("dna_help_cell", target).first;
    if (m_selected_cell) {
        // A half-transparent copy of the selected cell at the target; its transform is reset and
        // its animation dropped, so it stays still.
        const user_interface::BaseControl::ControlPtr ghost = m_selected_cell->make_clone();
        ghost->remove_from_parent();
        ghost->set_transform(user_interface::BaseControl::Matrix(1.0f));
        centre_anchor(*ghost);
        const std::pair<float, float> centre = cell_position(target.first, target.second);
        ghost->set_position(centre.first, centre.second);
        ghost->m_color = user_interface::BaseControl::Color(1.0f, 1.0f, 1.0f, 0.5f);
        if (const auto animated = std::dynamic_pointer_cast<base_game::AnimatedControl>(ghost)) {
            animated->m_animation.reset();
        }
        m_preview->add_child(ghost);
        ghost->update_world_colors();
    }
    auto label = std::make_shared<user_interface::TrueTypeTextControl>(context(), "label", "courier", 18, 2);
    label->alignment = 18;
    label->m_color = user_interface::BaseControl::Color(1.0f, 1.0f, 1.0f, 0.75f);
    // The label sits over the target marker and shows the group's size; a group of 5 shows "5".
    label->set_position(marker->local_transform().e41, marker->local_transform().e42);
    label->set_size(marker->m_width, marker->m_height);
    label->text = std::to_wstring(group.size());
    m_preview->add_child(label);
    label->update_world_colors();
}

void BaseDNALevelScreen::clear_preview()
{
    for (const std::shared_ptr<user_interface::BaseControl>& copy : m_pathway) {
        // The copies' animations are dropped before the copies leave the tree.
        if (const auto animated = std::dynamic_pointer_cast<base_game::AnimatedControl>(copy)) {
            animated->m_animation.reset();
        }
        copy->remove_from_parent();
    }
    m_pathway.clear();
    if (m_preview) {
        m_preview->remove_from_parent();
        m_preview.reset();
    }
}

} // namespace kq::ho_game
