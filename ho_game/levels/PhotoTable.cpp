/*
 * Runs the photo-assembly table. A background plane carries the groups of cut pieces, kept per
 * layout name in m_groups. cut turns a layout's piece layers into one-piece groups, and scatter
 * lays every group out in random, overlapping rows. The optional view, made by create_view, clamps
 * panning of the plane and keeps dragged groups in sight. The drag handlers raise covered groups
 * and decide whether a press still counts as a click. merge joins fitting groups of one layout.
 * save_groups and load_groups store and restore each group's position and pieces.
 */
#include "ho_game/levels/PhotoTable.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "ho_game/levels/HOLevelPanningControl.h"
#include "ho_game/levels/PhotoNames.h"
#include "ho_game/levels/PhotoPiece.h"
#include "ho_game/levels/PhotoPiecesLayer.h"
#include "ho_game/levels/SavedCount.h"
#include "kq/CRandom.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterCursor.h"

namespace kq::ho_game {

namespace {

// Played when a covered group is picked up and raised.
const char* const pick_up_sound = "paper_piece_0.ogg";
// Beyond this many units (squared) from the press, a press is a drag.
constexpr float drag_distance_squared = 225.0f;
// Closer than 20 units a fitting group joins.
constexpr float join_distance_squared = 400.0f;
// Rows start at this x, the first row at first_row_top, and neighbouring groups and rows overlap
// by overlap units.
constexpr float row_left = 120.0f;
constexpr float first_row_top = 50.0f;
constexpr float overlap = 50.0f;

PhotoTable::Point position_of(const user_interface::BaseControl& control)
{
    // e41 and e42 are the translation part of the local matrix.
    return {control.local_transform().e41, control.local_transform().e42};
}

float clamp_to_view(float value, float view, float view_size, float plane_size)
{
    // Keeps the plane covering the view. Example: a view at 0 that is 800 wide over a plane 1200
    // wide gives low = -400, so -500 becomes -400 and 10 becomes 0.
    const float low = view + view_size - plane_size;
    if (value < low) {
        return low;
    }
    if (value > view) {
        return view;
    }
    return value;
}

} // namespace

bool saved_coordinate(const base_game::Parameter* node, float& value)
{
    if (!node) {
        return false;
    }
    // Read as the C library reads a number: no number is 0.
    const double read = std::strtod(node->m_value.c_str(), nullptr);
    const float narrowed = static_cast<float>(read);
    // A value finite as a double but too large for a float, such as 1e40, is rejected as well. On
    // false the value is left unchanged.
    if (!std::isfinite(read) || !std::isfinite(narrowed)) {
        return false;
    }
    value = narrowed;
    return true;
}

PhotoTable::PhotoTable(user_interface::UserInterfaceContext* context)
    : m_context(context)
{
    m_plane = std::make_shared<user_interface::BaseControl>("background plane", context);
}

PhotoTable::~PhotoTable()
{
    // The groups and the view are shared controls that can outlive the table, so every handler on
    // them is cleared.
    for (auto& entry : m_groups) {
        for (const Group& group : entry.second) {
            group->m_on_drag_begin = nullptr;
            group->m_on_drag_end = nullptr;
            group->m_on_drag_move = nullptr;
        }
    }
    if (m_panning_control) {
        m_panning_control->m_press = nullptr;
        m_panning_control->m_release = nullptr;
        m_panning_control->m_drag = nullptr;
    }
}

void PhotoTable::load_background(const base_game::LevelDesc& layout)
{
    const base_game::LayeredControls layers(m_context, m_plane, layout);
    // The plane takes the layout's original size, which scatter later uses as the table width.
    m_plane->set_size(float(layers.original_width()), float(layers.original_height()));
    for (const Layer& layer : layers.items()) {
        layer->disable();
    }
}

PhotoTable::Cut PhotoTable::cut(const std::string& layout_name, const base_game::LevelDesc& layout)
{
    Cut cut;
    const base_game::LayeredControls layers(m_context, m_plane, layout);
    const float width = float(layers.original_width());
    const float height = float(layers.original_height());
    // Piece positions are shifted by minus half the layout's size. Example: in a 1000 by 800
    // layout, a piece at (300, 200) moves to (-200, -200) in a group whose centre is placed at
    // (500, 400).
    cut.offset = Point(-width / 2.0f, -height / 2.0f);

    std::vector<std::pair<std::shared_ptr<PhotoPiece>, std::string>> named;
    // operator[] creates the layout's list on first use; cutting the same name again appends to
    // it.
    Groups& groups = m_groups[layout_name];
    for (const Layer& layer : layers.items()) {
        const std::string& name = layer->m_name;
        if (is_decoration_layer(name)) {
            layer->disable();
            continue;
        }
        if (!is_piece_layer(name)) {
            cut.others.push_back(layer);
            continue;
        }
        const std::string id = piece_id(layout_name, name);
        // The first layer with a given id wins, and later layers with the same id are disabled.
        if (id.empty() || cut.pieces.count(id) != 0) {
            // No number, or another piece's: nothing could tell them apart.
            layer->disable();
            continue;
        }
        auto piece = std::make_shared<PhotoPiece>();
        piece->m_control = layer;
        piece->m_id = id;
        const Point at = position_of(*layer);
        layer->set_position(at.x + cut.offset.x, at.y + cut.offset.y);
        layer->remove_from_parent();

        // The group is named after its piece layer, which is the name save_groups writes and
        // load_groups matches.
        auto group = std::make_shared<PhotoPiecesLayer>(name, m_context);
        group->m_pass_through = true;
        group->m_anchor_flags = user_interface::af_horizontal_centre | user_interface::af_vertical_centre;
        group->set_size(width, height);
        group->set_position(width / 2.0f, height / 2.0f);
        m_plane->add_child(group);
        group->add_piece(piece);
        groups.push_back(group);
        cut.groups.push_back(group);
        cut.pieces[id] = piece;
        named.emplace_back(piece, name);
    }
    // Links are read only once every piece exists. They are kept as ids, and a link to an id that
    // was never cut matches nothing in can_join.
    for (const auto& entry : named) {
        for (const std::string& link : piece_links(layout_name, entry.second)) {
            entry.first->m_links.push_back(link);
        }
    }
    return cut;
}

void PhotoTable::scatter(float scale)
{
    std::vector<Group> pool;
    for (const auto& entry : m_groups) {
        pool.insert(pool.end(), entry.second.begin(), entry.second.end());
    }
    const float table_width = m_plane->m_width;
    float y = first_row_top;
    while (!pool.empty()) {
        float x = row_left;
        float row_height = 0.0f;
        std::vector<Group> row;
        while (!pool.empty()) {
            // The next group is drawn at random from the pool, so the order changes with every
            // call.
            const size_t index = size_t(crand()) % pool.size();
            const Group& group = pool[index];
            const float width = scale * (group->m_max_x - group->m_min_x);
            const float height = scale * (group->m_max_y - group->m_min_y);
            row_height = std::max(row_height, height);
            // A group that would pass the table's right edge starts a new row, unless the row is
            // still empty; an over-wide group then gets a row to itself.
            if (x + width > table_width - overlap && !row.empty()) {
                break;
            }
            row.push_back(group);
            pool.erase(pool.begin() + std::ptrdiff_t(index));
            x += width - overlap;
        }
        // Centres the row. Example: table 1000 and two groups 300 wide end at x = 120 + 250 + 250
        // = 620, so the row starts at (1000 - 620 + 50) * 0.5 + 120 = 335.
        x = (table_width - x + overlap) * 0.5f + row_left;
        for (const Group& group : row) {
            const float width = scale * (group->m_max_x - group->m_min_x);
            const float height = scale * (group->m_max_y - group->m_min_y);
            const user_interface::BaseControl::Matrix& piece = group->m_pieces.front()->m_control->world_transform();
            const float piece_x = piece.e41;
            const float piece_y = piece.e42;
            const user_interface::BaseControl::Matrix& own = group->world_transform();
            // The offset from the group's origin to its first piece lets the group be moved so
            // that this piece lands on the target point.
            const float dx = piece_x - own.e41;
            const float dy = piece_y - own.e42;
            const float target_x = x;
            const float target_y = y + (row_height - height) * 0.5f;
            // Each group is centred vertically in its row and truncated to whole units.
            group->set_position(std::trunc(target_x - dx), std::trunc(target_y - dy));
            x += width - overlap;
        }
        y += row_height - overlap;
    }
}

void PhotoTable::create_view(float x, float width_less, float screen_width, float screen_height)
{
    // The view is no taller than the plane and is centred vertically on the screen. It is not
    // added to any parent here.
    const float view_height = std::min(screen_height, m_plane->m_height);
    m_panning_control = std::make_shared<HOLevelPanningControl>("panning control", m_context);
    m_panning_control->set_pixel_position(x, (screen_height - view_height) * 0.5f);
    m_panning_control->set_size(screen_width - width_less, view_height);
    m_panning_control->m_pass_through = true;
}

void PhotoTable::pan_by(const Point& point, const Point& displacement)
{
    if (m_panning_control) {
        const HOLevelPanningControl& view = *m_panning_control;
        const Point at = position_of(*m_plane);
        const Point view_at = position_of(view);
        // The plane moves by the displacement, but each axis is clamped so the plane still covers
        // the view.
        m_plane->set_position(clamp_to_view(at.x + displacement.x, view_at.x, view.m_width, m_plane->m_width),
                              clamp_to_view(at.y + displacement.y, view_at.y, view.m_height, m_plane->m_height));
    }
    const float dx = point.x - m_press_point.x;
    const float dy = point.y - m_press_point.y;
    // Moving more than 15 units from the press cancels the click, even when there is no view.
    if (dx * dx + dy * dy > drag_distance_squared) {
        m_click_valid = false;
    }
}

void PhotoTable::on_pan_press(const Point& point)
{
    // The table never follows the pointer: its drag ends at once.
    if (m_panning_control) {
        m_panning_control->m_dragging = false;
    }
    m_press_point = point;
    m_click_valid = true;
}

bool PhotoTable::on_drag_begin(PhotoPiecesLayer& group)
{
    if (m_panning_control) {
        m_panning_control->m_dragging = false;
    }
    bool covered = false;
    // A group that is not its parent's last child is covered by another.
    if (const user_interface::BaseControl* parent = group.parent()) {
        covered = parent->children().back().get() != &group;
    }
    // Picking up a covered group raises it and never counts as a click; pressing the topmost group
    // may still be a click.
    if (covered) {
        base_game::play_sound(base_game::effects_volume(), pick_up_sound);
        m_click_valid = false;
        group.bring_to_front();
    } else {
        m_click_valid = true;
    }
    // The group's position, not the pointer's, is stored, because on_drag_move measures the
    // group's travel from it.
    m_press_point = position_of(group);
    return covered;
}

void PhotoTable::on_drag_move(PhotoPiecesLayer& group)
{
    Point at = position_of(group);
    if (m_panning_control) {
        HOLevelPanningControl& view = *m_panning_control;
        const auto& world = view.world_transform();
        const auto low = world.transform({0.0f, 0.0f, 0.0f, 1.0f});
        const auto high = world.transform({view.m_width, view.m_height, 0.0f, 1.0f});
        const Point centre = group.world_centre();
        // Each side pulls the group back so its centre stays inside the view. Example: the view's
        // left edge at 100 and the centre at 80 move the group 20 units right.
        if (low[0] > centre.x) {
            at.x += low[0] - centre.x;
        }
        if (low[1] > centre.y) {
            at.y += low[1] - centre.y;
        }
        if (high[0] < centre.x) {
            at.x += high[0] - centre.x;
        }
        if (high[1] < centre.y) {
            at.y += high[1] - centre.y;
        }
        group.set_position(at.x, at.y);
    }
    const float dx = at.x - m_press_point.x;
    const float dy = at.y - m_press_point.y;
    if (dx * dx + dy * dy > drag_distance_squared) {
        m_click_valid = false;
    }
}

// A linear search; a group that is not listed gives an empty name.
std::string PhotoTable::layout_of(const PhotoPiecesLayer& group) const
{
    for (const auto& entry : m_groups) {
        for (const Group& listed : entry.second) {
            if (listed.get() == &group) {
                return entry.first;
            }
        }
    }
    return std::string();
}

bool PhotoTable::merge(PhotoPiecesLayer& group)
{
    const auto found = m_groups.find(layout_of(group));
    // A layout with fewer than two groups has nothing to merge.
    if (found == m_groups.end() || found->second.size() < 2) {
        return false;
    }
    Groups& groups = found->second;
    const Point at = position_of(group);
    bool merged = false;
    for (size_t i = 0; i < groups.size();) {
        const Group other = groups[i];
        const Point there = position_of(*other);
        const float dx = there.x - at.x;
        const float dy = there.y - at.y;
        // Every group of a layout starts at the same position with its pieces at their layout
        // places. Two groups whose positions lie within 20 units therefore hold pieces that line
        // up.
        if (other.get() == &group || !other->can_join(group) || dx * dx + dy * dy >= join_distance_squared) {
            ++i;
            continue;
        }
        // The pieces are copied first, because take_piece erases from other->m_pieces while the
        // loop runs.
        const std::vector<std::shared_ptr<PhotoPiece>> pieces = other->m_pieces;
        for (const auto& piece : pieces) {
            other->take_piece(piece->m_id);
            // Pieces keep their local coordinates, so inside this group they sit where the picture
            // puts them.
            group.add_piece(piece);
        }
        other->remove_from_parent();
        // i is not advanced after an erase, so the next group is tested at the same index. One
        // call can absorb several groups.
        groups.erase(groups.begin() + std::ptrdiff_t(i));
        merged = true;
    }
    return merged;
}

bool PhotoTable::all_whole() const
{
    // True as well when no layout exists, or when a layout has no groups at all.
    return std::all_of(m_groups.begin(), m_groups.end(),
                       [](const std::pair<const std::string, Groups>& entry) { return entry.second.size() <= 1; });
}

PhotoTable::Group PhotoTable::find_layer_of_piece(const std::string& layout_name, const std::string& id) const
{
    const auto found = m_groups.find(layout_name);
    if (found == m_groups.end()) {
        return nullptr;
    }
    for (const Group& group : found->second) {
        if (group->find_piece(id)) {
            return group;
        }
    }
    return nullptr;
}

PhotoTable::Group PhotoTable::first_group(const std::string& layout_name) const
{
    const auto found = m_groups.find(layout_name);
    if (found == m_groups.end() || found->second.empty()) {
        return nullptr;
    }
    return found->second.front();
}

void PhotoTable::join_all(const std::string& layout_name)
{
    const auto found = m_groups.find(layout_name);
    if (found == m_groups.end() || found->second.empty()) {
        return;
    }
    Groups& groups = found->second;
    const Group first = groups.front();
    // Taking groups from the back leaves the first group as the holder, and the whole picture ends
    // up at its position.
    while (groups.size() > 1) {
        const Group last = groups.back();
        const std::vector<std::shared_ptr<PhotoPiece>> pieces = last->m_pieces;
        for (const auto& piece : pieces) {
            last->take_piece(piece->m_id);
            first->add_piece(piece);
        }
        last->remove_from_parent();
        groups.pop_back();
    }
}

void PhotoTable::drop_group(Groups& groups, const Group& group)
{
    group->remove_from_parent();
    // Every occurrence of the group is erased from the list.
    groups.erase(std::remove(groups.begin(), groups.end(), group), groups.end());
}

void PhotoTable::save_groups(base_game::ParameterCursor& cursor) const
{
    // Each open_* is matched by one close(). Inside a group these are pieces_count and layer_name,
    // per photo layers_count and photo_name, and photos at the end. add_* children need no close.
    cursor.open_int_child("photos", int(m_groups.size()));
    for (const auto& entry : m_groups) {
        cursor.open_string_child("photo_name", entry.first);
        cursor.open_int_child("layers_count", int(entry.second.size()));
        for (const Group& group : entry.second) {
            cursor.open_string_child("layer_name", group->m_name);
            const Point at = position_of(*group);
            cursor.add_float_child("x", at.x);
            cursor.add_float_child("y", at.y);
            cursor.open_int_child("pieces_count", int(group->m_pieces.size()));
            for (const auto& piece : group->m_pieces) {
                cursor.add_string_child("piece_id", piece->m_id);
            }
            cursor.close();
            cursor.close();
        }
        cursor.close();
        cursor.close();
    }
    cursor.close();
}

void PhotoTable::load_groups(const base_game::Parameter& photos,
                             const std::function<void(const std::string&)>& whole)
{
    const size_t photo_count = saved_count(photos);
    for (size_t j = 0; j < photo_count; ++j) {
        const base_game::Parameter& photo = *photos.m_parameters[j];
        const std::string& layout_name = photo.m_value;
        const auto found = m_groups.find(layout_name);
        // Saved photos without a matching layout are skipped.
        if (found == m_groups.end()) {
            continue;
        }
        Groups& groups = found->second;
        if (const std::shared_ptr<base_game::Parameter> layers = photo.find_child("layers_count")) {
            const size_t layer_count = saved_count(*layers);
            for (size_t k = 0; k < layer_count; ++k) {
                const base_game::Parameter& saved = *layers->m_parameters[k];
                const auto named = std::find_if(groups.begin(), groups.end(),
                                                [&](const Group& group) { return group->m_name == saved.m_value; });
                if (named == groups.end()) {
                    continue;
                }
                const Group group = *named;
                // The current position is the fallback. at.x may be replaced when y then fails,
                // but a position is applied only when both coordinates read.
                Point at = position_of(*group);
                if (saved_coordinate(saved.find_child("x").get(), at.x) &&
                    saved_coordinate(saved.find_child("y").get(), at.y)) {
                    group->set_position(at.x, at.y);
                }
                const std::shared_ptr<base_game::Parameter> pieces = saved.find_child("pieces_count");
                if (!pieces) {
                    continue;
                }
                const size_t piece_count = saved_count(*pieces);
                for (size_t p = 0; p < piece_count; ++p) {
                    const std::string& id = pieces->m_parameters[p]->m_value;
                    const Group holder = find_layer_of_piece(layout_name, id);
                    // An unknown id, or a piece already in this group, is skipped.
                    if (!holder || holder == group) {
                        continue;
                    }
                    // The piece moves from whichever group holds it now, so the saved grouping is
                    // rebuilt whatever order the groups are read in.
                    group->add_piece(holder->take_piece(id));
                    // Only an empty group goes: pieces it still holds would be lost.
                    if (holder->m_pieces.empty()) {
                        drop_group(groups, holder);
                    }
                }
            }
        }
        // A layout left with one group is reported as whole, including a picture that was cut into
        // a single piece.
        if (groups.size() == 1 && whole) {
            whole(layout_name);
        }
    }
}

} // namespace kq::ho_game
