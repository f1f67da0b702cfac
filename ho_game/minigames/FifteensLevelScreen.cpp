/*
 * Keeps the board as a map from stone name to home and current cell, plus the empty cell's index;
 * every slide updates the map and the stone's screen offset together. build_scene reads the stones
 * from the layout, wires each drag holder, prepares "note", then restores a saved board or
 * scrambles. A drag fixes its one legal direction at its start, is held to that axis while moving,
 * and at its end completes the slide and tests for a solved board. load_state checks a saved
 * arrangement before using it.
 */
#include "ho_game/minigames/FifteensLevelScreen.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "ho_game/minigames/MiniGameFrame.h"
#include "kq/CRandom.h"
#include "kq/Exception.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/DraggingControl.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterCursor.h"
#include "kq/base_game/ParameterScope.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(FifteensLevelScreen)

namespace {

const char* const level_key = "fifteens_level_0";
const char* const help_layout = "help_fifteens";
const char* const music = "rain_0.ogg";
const char* const stones_node = "pieces";
const char* const empty_node = "empty";
// Given to the base as its skip time.
constexpr float skip_seconds = 60.0f;
// The 4 x 4 board; also the bound read_int accepts.
constexpr int32_t cells = 16;
// The stone's home cell follows a six-character prefix ("stone_12").
constexpr size_t prefix_length = 6;

// The translation part of the local transform, which all move and drag code works from.
mathematics::Vector2<float> position_of(const user_interface::BaseControl& control)
{
    return {control.local_transform().e41, control.local_transform().e42};
}

// A relative move, so the control must stand at the position of its current cell for the result to
// land on a cell.
void move_by(user_interface::BaseControl& control, float dx, float dy)
{
    const mathematics::Vector2<float> at = position_of(control);
    control.set_position(at.x + dx, at.y + dy);
}

// The offset of one cell's move in the direction.
mathematics::Vector2<float> cell_step(int32_t direction)
{
    const float d = FifteensLevelScreen::cell_size;
    switch (direction) {
    case FifteensLevelScreen::up:
        return {0.0f, -d};
    case FifteensLevelScreen::right:
        return {d, 0.0f};
    case FifteensLevelScreen::down:
        return {0.0f, d};
    case FifteensLevelScreen::left:
        return {-d, 0.0f};
    // none, or any unknown value, gives no offset.
    default:
        return {0.0f, 0.0f};
    }
}

// Parses a decimal integer. Text with no leading digits, or a value outside -16..16, gives
// otherwise; trailing characters are ignored. Example: "5x" reads 5, while "abc" and "40" give
// otherwise.
int32_t read_int(const std::string& text, int32_t otherwise)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || value < -cells || value > cells) {
        return otherwise;
    }
    return int32_t(value);
}

} // namespace

FifteensLevelScreen::FifteensLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                                         GameScreen* game_screen)
    : SimpleGameLevelScreen(context, level_name, level_key, game_screen, skip_seconds)
{
    MiniGameFrame::set_up(*this, help_layout);
}

FifteensLevelScreen::~FifteensLevelScreen() = default;

void FifteensLevelScreen::update(float dt)
{
    // Adds nothing to the base update.
    SimpleGameLevelScreen::update(dt);
}

void FifteensLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    std::vector<std::shared_ptr<base_game::LayeredControls>> layouts;
    // build_plane fills layouts, and back() assumes it is not empty; the last layout is the board.
    m_background_plane = MiniGameFrame::build_plane(*this, music, state, {layout_name}, true, layouts);
    const base_game::LayeredControls& layout = *layouts.back();

    std::set<int32_t> homes;
    for (const std::shared_ptr<base_game::MaskedControl>& control : layout.items()) {
        const std::string& name = control->m_name;
        // Any layer whose name contains "stone" counts, wherever the word stands.
        if (name.find("stone") == std::string::npos) {
            continue;
        }
        // Example: "stone_12" gives home 12. A name of six characters or fewer, or one with no
        // number after the prefix, gives 0 and fails below.
        const int32_t home = name.size() > prefix_length ? std::atoi(name.c_str() + prefix_length) : 0;
        // Two stones at home in one cell, or one off the board, could never be solved.
        if (home < 1 || home >= cells || !homes.insert(home).second) {
            throw Exception(ExceptionMessage("The layout {0} has a stone {1} without a home cell of its own",
                                             ExceptionArgument::text(layout_name), ExceptionArgument::text(name)));
        }
        // The holder is what is dragged and moved. The raw pointer in the callbacks stays valid
        // while m_holders and m_stones hold it.
        const std::shared_ptr<base_game::DraggingControl> holder =
            MiniGameFrame::make_holder(*m_background_plane, control, name);
        base_game::DraggingControl* dragged = holder.get();
        holder->m_on_drag_begin = [this, dragged] { on_stone_drag_begin(*dragged); };
        holder->m_on_drag_end = [this, dragged] { on_stone_drag_end(*dragged); };
        holder->m_on_drag_move = [this, dragged] { on_stone_drag_move(*dragged); };
        m_holders[name] = holder;
        // Each stone starts at home, where the layout draws it, with the empty cell at 0 from the
        // member's initial value. From this solved board every later move keeps cells and
        // positions in step.
        m_stones[name] = Stone{holder, home, home};
    }

    auto note = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation(layout_name));
    // Every layer of the layout is bound by name, not only the stones.
    for (const std::shared_ptr<base_game::MaskedControl>& control : layout.items()) {
        note->bind(control->m_name, control);
    }
    note->apply(-1.0f);
    // The note's end, not the last slide, shows the level as complete.
    note->m_on_finished = [this] { show_level_complete(); };
    add_animation(note_animation, note);

    if (state) {
        load_state(state);
    } else {
        scramble();
    }
}

int32_t FifteensLevelScreen::stones_at_home() const
{
    // Counts stones whose current cell equals their home cell; 0 on an empty map.
    return int32_t(std::count_if(m_stones.begin(), m_stones.end(), [](const auto& entry) {
        return entry.second.m_current_cell == entry.second.m_home_cell;
    }));
}

void FifteensLevelScreen::scramble()
{
    // From 15 stones at home, slides run until 8 or fewer are home or 10000 draws pass. Only legal
    // slides are made, so any board this leaves can be solved.
    for (int32_t draw = 0; draw < scramble_draws && stones_at_home() > most_at_home; ++draw) {
        random_move();
    }
}

void FifteensLevelScreen::random_move()
{
    const int32_t e = m_empty_cell;
    int32_t source = 0;
    int32_t travel = none;
    // Example with e = 0: draws 0 and 3 give source -4, which is wasted. Draw 1 slides the stone
    // at 1 left, and draw 2 slides the stone at 4 down.
    switch (crand() % 4) {
    case 0:
        // From the left; in column 0 the row would wrap, so from below.
        source = e % 4 == 0 ? e - 4 : e - 1;
        travel = e % 4 == 0 ? up : right;
        break;
    case 1:
        // From the right; in column 3 the row would wrap, so from e + 4 instead.
        source = e % 4 == 3 ? e + 4 : e + 1;
        travel = e % 4 == 3 ? down : left;
        break;
    case 2:
        // e + 4 above 15 or e - 4 below 0 is off the board; no stone has that cell, so the draw
        // changes nothing.
        source = e + 4;
        travel = down;
        break;
    default:
        source = e - 4;
        travel = up;
        break;
    }
    // The stone in the source cell takes the empty cell and moves one step, keeping the map and
    // the screen in agreement.
    for (auto& entry : m_stones) {
        Stone& stone = entry.second;
        if (stone.m_current_cell == source) {
            m_empty_cell = source;
            stone.m_current_cell = e;
            const mathematics::Vector2<float> step = cell_step(travel);
            move_by(*stone.m_holder, step.x, step.y);
            return;
        }
    }
}

int32_t FifteensLevelScreen::move_direction(const std::string& name) const
{
    const auto found = m_stones.find(name);
    if (found == m_stones.end()) {
        return none;
    }
    const int32_t c = found->second.m_current_cell;
    const int32_t e = m_empty_cell;
    // Each test asks which neighbour of the stone is empty. The column checks stop row wrapping: c
    // = 3 with e = 4 is not a right move, nor is c = 4 with e = 3 a left one.
    if (c + 4 == e) {
        return up;
    }
    if (c + 1 == e && c % 4 != 3) {
        return right;
    }
    if (c - 4 == e) {
        return down;
    }
    if (c - 1 == e && c % 4 != 0) {
        return left;
    }
    return none;
}

void FifteensLevelScreen::on_stone_drag_begin(base_game::DraggingControl& holder)
{
    // The start anchors both the drag clamp and the final snap.
    m_drag_start = position_of(holder);
    // After the note starts, every drag gets none, so stones only bounce back.
    m_direction = m_moves_enabled ? move_direction(holder.m_name) : int32_t(none);
}

void FifteensLevelScreen::on_stone_drag_move(base_game::DraggingControl& holder)
{
    const mathematics::Vector2<float> at = position_of(holder);
    float dx = at.x - m_drag_start.x;
    float dy = at.y - m_drag_start.y;
    // The offset is held to the chosen axis and to 0..cell_size towards the empty cell; a pull the
    // other way, or no direction, keeps the stone at its start. Example: right with dx = 120, dy =
    // 15 draws the stone at start + (88, 0).
    switch (m_direction) {
    case up:
        dx = 0.0f;
        dy = std::clamp(dy, -cell_size, 0.0f);
        break;
    case right:
        if (dx < 0.0f) {
            dx = dy = 0.0f;
        } else {
            dx = std::min(dx, cell_size);
            dy = 0.0f;
        }
        break;
    case down:
        dx = 0.0f;
        dy = std::clamp(dy, 0.0f, cell_size);
        break;
    case left:
        if (dx > 0.0f) {
            dx = dy = 0.0f;
        } else {
            dx = std::max(dx, -cell_size);
            dy = 0.0f;
        }
        break;
    default:
        dx = dy = 0.0f;
        break;
    }
    holder.set_pixel_position(m_drag_start.x + dx, m_drag_start.y + dy);
}

void FifteensLevelScreen::on_stone_drag_end(base_game::DraggingControl& holder)
{
    // The sound plays on every release, legal or not.
    MiniGameFrame::play_drop_sound(drop_sound);
    const auto found = m_stones.find(holder.m_name);
    if (m_direction == none || found == m_stones.end()) {
        // No legal move, or a name no stone has: the stone returns to its start.
        holder.set_position(m_drag_start.x, m_drag_start.y);
        return;
    }
    // However far it was dragged, and a click, the move completes.
    const mathematics::Vector2<float> step = cell_step(m_direction);
    holder.set_position(m_drag_start.x + step.x, m_drag_start.y + step.y);
    // Swap: the stone takes the old empty cell, and the empty cell takes the stone's old one.
    const int32_t empty = m_empty_cell;
    m_empty_cell = found->second.m_current_cell;
    found->second.m_current_cell = empty;
    m_direction = none;
    // Solved is tested only after a player's slide, so scrambles and restores never start the note
    // here.
    check_solved();
}

void FifteensLevelScreen::check_solved()
{
    // With no stones at all this holds at once.
    if (stones_at_home() == int32_t(m_stones.size())) {
        play_note();
    }
}

void FifteensLevelScreen::play_note()
{
    // Moves go off first, so no drag can change the board while the note plays. A missing note
    // animation leaves only this done.
    m_moves_enabled = false;
    if (const std::shared_ptr<base_game::AnimationInstance> note = find_animation(note_animation)) {
        note->m_stop_time = -1.0f;
        note->m_is_playing = true;
    }
}

void FifteensLevelScreen::complete_level()
{
    play_note();
}

// Moves only the stone; the caller must set m_empty_cell to match.
void FifteensLevelScreen::move_stone_to_cell(const std::string& name, int32_t cell)
{
    const auto found = m_stones.find(name);
    if (found == m_stones.end()) {
        return;
    }
    Stone& stone = found->second;
    const int32_t c = stone.m_current_cell;
    // Offsets are relative to the current cell, and rows count upward on screen. Example: c = 5 to
    // cell 10 gives dx = (2 - 1) * 88 = 88 and dy = (1 - 2) * 88 = -88.
    move_by(*stone.m_holder, float((cell % 4 - c % 4)) * cell_size, float((c / 4 - cell / 4)) * cell_size);
    stone.m_current_cell = cell;
}

bool FifteensLevelScreen::is_reachable(const std::map<std::string, int32_t>& placed, int32_t empty_cell) const
{
    if (empty_cell < 0 || empty_cell >= cells) {
        return false;
    }
    // What stands in each cell, by its home cell; the empty one's home is 0.
    std::vector<int32_t> home_at(cells, -1);
    home_at[size_t(empty_cell)] = 0;
    for (const auto& entry : placed) {
        const auto stone = m_stones.find(entry.first);
        const int32_t cell = entry.second;
        // An unknown stone, a cell off the board, or a cell already taken (also by the empty one)
        // makes the arrangement impossible.
        if (stone == m_stones.end() || cell < 0 || cell >= cells || home_at[size_t(cell)] != -1) {
            return false;
        }
        home_at[size_t(cell)] = stone->second.m_home_cell;
    }
    // With fewer than fifteen stones some cells stay blank, so no parity is checked and any such
    // placement counts as reachable.
    if (placed.size() + 1 != size_t(cells)) {
        return true;
    }
    // Each slide swaps the empty cell with a neighbour: one transposition and
    // one step of the empty cell, so both parities always change together.
    int32_t cycles = 0;
    std::vector<bool> seen(cells, false);
    // The cycles of the map from cell to home cell. With all 16 cells filled this is a
    // permutation, so each walk returns to its start.
    for (int32_t start = 0; start < cells; ++start) {
        if (seen[size_t(start)]) {
            continue;
        }
        ++cycles;
        for (int32_t c = start; !seen[size_t(c)]; c = home_at[size_t(c)]) {
            seen[size_t(c)] = true;
        }
    }
    // A permutation of 16 elements with k cycles has parity (16 - k) mod 2.
    const int32_t permutation_parity = (cells - cycles) % 2;
    // The empty cell's home is 0, so column plus row gives the parity of its slide count. Example:
    // homes 1 and 2 swapped with empty at 0 give 15 cycles and parity 1 against 0, which is
    // unreachable.
    const int32_t slides_parity = (empty_cell % 4 + empty_cell / 4) % 2;
    return permutation_parity == slides_parity;
}

std::shared_ptr<base_game::Parameter> FifteensLevelScreen::save_state()
{
    std::shared_ptr<base_game::Parameter> root = SimpleGameLevelScreen::save_state();
    base_game::ParameterCursor cursor(root);
    // Entries follow the map's name order.
    cursor.open_int_child(stones_node, int(m_stones.size()));
    for (const auto& entry : m_stones) {
        cursor.open_string_child("name", entry.first);
        cursor.add_int_child("current", entry.second.m_current_cell);
        // Written, but load_state never reads it; home cells always come from the layout.
        cursor.add_int_child("original", entry.second.m_home_cell);
        cursor.close();
    }
    cursor.close();
    // Written at the root, beside "pieces".
    cursor.add_int_child(empty_node, m_empty_cell);
    return root;
}

void FifteensLevelScreen::load_state(const std::shared_ptr<base_game::Parameter>& state)
{
    // A null state changes nothing, and the board is not scrambled.
    if (!state) {
        return;
    }
    SimpleGameLevelScreen::load_state(state);
    // Every stone where the saved entries put it, the others at home.
    std::map<std::string, int32_t> placed;
    // Starts from the current cells, so stones the save leaves out keep theirs.
    for (const auto& entry : m_stones) {
        placed[entry.first] = entry.second.m_current_cell;
    }
    bool readable = true;
    std::set<std::string> named;
    const size_t count = MiniGameFrame::entry_count(state, stones_node);
    base_game::ParameterCursor cursor(state);
    {
        const base_game::ParameterScope stones = base_game::ParameterScope::by_name(cursor, stones_node);
        for (size_t i = 0; i < count; ++i) {
            const base_game::ParameterScope entry = base_game::ParameterScope::by_index(cursor, i);
            const std::string name = entry.value();
            // An unknown or repeated name makes the whole save unreadable and ends the read.
            if (m_stones.count(name) == 0 || !named.insert(name).second) {
                readable = false;
                break;
            }
            // A missing or bad value reads as -1, which is_reachable rejects.
            placed[name] = read_int(cursor.child_string("current"), -1);
        }
    }
    // The block has ended its scopes, so this reads the root, where save_state wrote the empty
    // cell.
    const int32_t empty = read_int(cursor.child_string(empty_node), -1);
    if (readable && is_reachable(placed, empty)) {
        for (const auto& entry : placed) {
            // Each stone moves relative to its current cell, so this relies on the holders
            // standing at their current cells.
            move_stone_to_cell(entry.first, entry.second);
        }
        m_empty_cell = empty;
    } else {
        // An edited profile: a fresh board rather than one that cannot be solved.
        scramble();
    }
    // Runs on both paths.
    MiniGameFrame::end_restore(*this);
}

} // namespace kq::ho_game
