/*
 * Plays photo and puzzle levels by moving groups of pieces on their table and clicking the objects
 * through the harness's pointer. A picture is put together by choosing an anchor group that shows
 * and lies most inside the view, and shifting it so the whole picture fits. Every other group's
 * origin is then dragged onto the anchor's until the table lists few enough groups for that
 * picture. Before a press, visible_point searches a control for a window point whose click
 * actually reaches it. When another group covers the target, uncover drags that group to a nearby
 * spot on a 20-pixel grid. Photos levels then have their objects clicked one by one, the hinted
 * one first, and both kinds end by waiting for the level's done flag.
 */
#include "support/PhotosPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ho_game/levels/BasePhotosLevelScreen.h"
#include "ho_game/levels/BasePuzzleLevelScreen.h"
#include "ho_game/levels/HOLevelPanningControl.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/PhotoItem.h"
#include "ho_game/levels/PhotoNames.h"
#include "ho_game/levels/PhotoPiece.h"
#include "ho_game/levels/PhotoPiecesLayer.h"
#include "ho_game/levels/PhotoTable.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface_pc/Window.h"
#include "support/ControlLookup.h"
#include "support/GameHarness.h"

namespace kq::test_support {

namespace {

using Group = std::shared_ptr<ho_game::PhotoPiecesLayer>;
using Groups = std::vector<Group>;

// A point in window pixels, or a displacement when returned by shift_into.
struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

// The edges of an axis-aligned rectangle. picture_box gives it in a group's own space; the other
// functions give it in window pixels.
struct Box
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// Presses keep this far inside the view; a whole picture too.
constexpr float press_margin = 6.0f;
// How far inside the view a whole picture or a moved group is kept.
constexpr float picture_margin = 10.0f;
// A press that moves less than this is a click, not a drag.
constexpr float click_distance = 16.0f;
// The window size is fixed at 1024 by 768. Samples outside it are skipped, and a table without a
// panning control uses it as its view.
constexpr int32_t screen_width = 1024;
constexpr int32_t screen_height = 768;

Point on_screen(user_interface::BaseControl& control, float x, float y)
{
    // Maps a point in the control's own space to the window through its world transform.
    const auto p = control.world_transform().transform({x, y, 0.0f, 1.0f});
    return {p[0], p[1]};
}

Box view_of(const ho_game::PhotoTable& table)
{
    // Without a panning control the whole screen is the view. Otherwise the panning control's
    // corners are mapped to the window.
    if (!table.m_panning_control) {
        return {0.0f, 0.0f, float(screen_width), float(screen_height)};
    }
    ho_game::HOLevelPanningControl& view = *table.m_panning_control;
    const Point low = on_screen(view, 0.0f, 0.0f);
    const Point high = on_screen(view, view.m_width, view.m_height);
    return {low.x, low.y, high.x, high.y};
}

Box shrunk(const Box& box, float by)
{
    // For example, shrunk({0, 0, 1024, 768}, 6) gives {6, 6, 1018, 762}.
    return {box.left + by, box.top + by, box.right - by, box.bottom - by};
}

ho_game::PhotoTable* table_of(const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    // Photos is tried first, then puzzle. Null for any other screen, which is also what waits
    // reports.
    if (const auto photos = std::dynamic_pointer_cast<ho_game::BasePhotosLevelScreen>(screen)) {
        return photos->m_table.get();
    }
    if (const auto puzzle = std::dynamic_pointer_cast<ho_game::BasePuzzleLevelScreen>(screen)) {
        return puzzle->m_table.get();
    }
    return nullptr;
}

// Where a press on the control's box reaches the control, inside the box and
// the window, from its centre outwards; false when no sampled point does.
bool visible_point(GameHarness& game, user_interface::BaseControl& control, const Box& inside, Point& found)
{
    const user_interface::BaseControl& root = *game.window().user_interface_context()->root();
    std::vector<Point> offsets;
    // A 9 by 9 grid of fractions from 0 to 1. The stable sort orders them by distance from the
    // centre and keeps row-major order among ties, so (0.5, 0.5) is tried first.
    constexpr int steps = 8;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            offsets.push_back({float(i) / steps, float(j) / steps});
        }
    }
    std::stable_sort(offsets.begin(), offsets.end(), [](const Point& a, const Point& b) {
        return std::hypot(a.x - 0.5f, a.y - 0.5f) < std::hypot(b.x - 0.5f, b.y - 0.5f);
    });
    for (const Point& offset : offsets) {
        // Samples are inset 2 pixels from each edge. For a control narrower than 4 pixels, max(0,
        // ...) puts every sample at 2.
        const float local_x = 2.0f + offset.x * std::max(0.0f, control.m_width - 4.0f);
        const float local_y = 2.0f + offset.y * std::max(0.0f, control.m_height - 4.0f);
        const Point at = on_screen(control, local_x, local_y);
        const int32_t x = int32_t(std::lround(at.x));
        const int32_t y = int32_t(std::lround(at.y));
        if (float(x) < inside.left || float(x) > inside.right || float(y) < inside.top || float(y) > inside.bottom ||
            x < 0 || y < 0 || x >= screen_width || y >= screen_height) {
            continue;
        }
        // A press counts as reaching the control when the click taker is the control or lies
        // within it, so a point on a piece covered by another group is skipped.
        if (is_within(click_taker(root, x, y), &control)) {
            found = {float(x), float(y)};
            return true;
        }
    }
    return false;
}

bool group_point(GameHarness& game, const ho_game::PhotoPiecesLayer& group, const Box& inside, Point& found)
{
    // Pieces without a control are skipped. The first piece in list order that shows gives the
    // point.
    for (const auto& piece : group.m_pieces) {
        if (piece->m_control && visible_point(game, *piece->m_control, inside, found)) {
            return true;
        }
    }
    return false;
}

// Presses the group where it shows, moves the pointer by the displacement
// (window pixels) and releases. A short move goes out and back, so that it
// stays a drag.
bool drag_group(GameHarness& game, ho_game::PhotoTable& table, ho_game::PhotoPiecesLayer& group, float dx,
                float dy)
{
    const Box view = view_of(table);
    Point from;
    if (!group_point(game, group, shrunk(view, press_margin), from)) {
        return false;
    }
    const int32_t x = int32_t(from.x);
    const int32_t y = int32_t(from.y);
    const int32_t to_x = int32_t(std::lround(from.x + dx));
    const int32_t to_y = int32_t(std::lround(from.y + dy));
    // A move of at least click_distance is sent as a plain drag.
    if (std::hypot(dx, dy) >= click_distance) {
        game.drag(x, y, to_x, to_y);
        return true;
    }
    // Out towards the view's centre and back.
    const float centre_x = (view.left + view.right) / 2.0f;
    const float centre_y = (view.top + view.bottom) / 2.0f;
    // The distance to the view centre is floored at 1 to avoid dividing by zero when the press is
    // at the centre. For dx = 5, the pointer presses, moves 3 × 16 = 48 pixels toward the centre,
    // then moves to from + 5, and releases.
    const float away = std::max(1.0f, std::hypot(centre_x - from.x, centre_y - from.y));
    game.press_at(x, y);
    game.move_pointer(int32_t(from.x + 3.0f * click_distance * (centre_x - from.x) / away),
                      int32_t(from.y + 3.0f * click_distance * (centre_y - from.y) / away));
    game.move_pointer(to_x, to_y);
    game.release();
    return true;
}

// How far the box must move to lie inside the area (its left and top first
// when it is larger).
Point shift_into(const Box& box, const Box& area)
{
    // A box that starts before the area, or is larger than the area, is aligned to the area's low
    // edge. One that runs past the high edge is pulled back. For example, 1000..1100 inside
    // 10..1014 shifts by -86.
    const auto along = [](float low, float high, float area_low, float area_high) {
        if (low < area_low || high - low > area_high - area_low) {
            return area_low - low;
        }
        return high > area_high ? area_high - high : 0.0f;
    };
    return {along(box.left, box.right, area.left, area.right), along(box.top, box.bottom, area.top, area.bottom)};
}

float overlap(const Box& a, const Box& b)
{
    const float width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const float height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Boxes that are disjoint or only touch overlap by 0.
    return width > 0.0f && height > 0.0f ? width * height : 0.0f;
}

// The box of the whole picture in its groups' own space.
Box picture_box(const Groups& groups)
{
    // Starts from inverted bounds, so a picture without pieces gives an inverted box. Piece
    // positions are taken in a frame that every group of the picture shares, so the box can be
    // mapped through any one group with on_screen.
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Group& group : groups) {
        for (const auto& piece : group->m_pieces) {
            const user_interface::BaseControl& control = *piece->m_control;
            const float x = control.local_transform().e41;
            const float y = control.local_transform().e42;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + control.m_width);
            box.bottom = std::max(box.bottom, y + control.m_height);
        }
    }
    return box;
}

Box on_screen(ho_game::PhotoPiecesLayer& group, const Box& box)
{
    // Only the two corners are mapped.
    const Point low = on_screen(group, box.left, box.top);
    const Point high = on_screen(group, box.right, box.bottom);
    return {low.x, low.y, high.x, high.y};
}

// The pieces' box on screen.
Box group_box(ho_game::PhotoPiecesLayer& group)
{
    // The union of the pieces' window rectangles; inverted for a group without pieces.
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& piece : group.m_pieces) {
        user_interface::BaseControl& control = *piece->m_control;
        const Point low = on_screen(control, 0.0f, 0.0f);
        const Point high = on_screen(control, control.m_width, control.m_height);
        box = {std::min(box.left, low.x), std::min(box.top, low.y), std::max(box.right, high.x),
               std::max(box.bottom, high.y)};
    }
    return box;
}

ho_game::PhotoPiecesLayer* group_of(const user_interface::BaseControl* control)
{
    // Walks up from the control to the first PhotoPiecesLayer ancestor, the control itself
    // included. Null for a null control or for a control with no such ancestor. const_cast is
    // needed because dynamic_cast cannot drop const.
    for (const user_interface::BaseControl* at = control; at; at = at->parent()) {
        if (auto* group = dynamic_cast<ho_game::PhotoPiecesLayer*>(const_cast<user_interface::BaseControl*>(at))) {
            return group;
        }
    }
    return nullptr;
}

// Moves the group lying over the centre of the hidden control (a piece or an
// object on one) to where, inside the view, it covers the control's group
// least (and moves least).
bool uncover(GameHarness& game, ho_game::PhotoTable& table, user_interface::BaseControl& hidden)
{
    const Point low = on_screen(hidden, 0.0f, 0.0f);
    const Point high = on_screen(hidden, hidden.m_width, hidden.m_height);
    // Whatever takes a press at the hidden control's centre decides which group covers it.
    const user_interface::BaseControl* taker = click_taker(*game.window().user_interface_context()->root(),
                                                           int32_t((low.x + high.x) / 2.0f),
                                                           int32_t((low.y + high.y) / 2.0f));
    ho_game::PhotoPiecesLayer* cover = group_of(taker);
    ho_game::PhotoPiecesLayer* own = group_of(&hidden);
    // Fails when nothing covers the control, when the control belongs to no group, or when the
    // press lands on the control's own group.
    if (!cover || !own || cover == own) {
        return false;
    }
    const Box area = shrunk(view_of(table), picture_margin);
    const Box covered = group_box(*own);
    // The cover's whole picture is to stay in the view once put together.
    const auto picture = table.m_groups.find(table.layout_of(*cover));
    const Box box =
        picture != table.m_groups.end() ? on_screen(*cover, picture_box(picture->second)) : group_box(*cover);
    Point best;
    float best_cost = 1e30f;
    constexpr float grid = 20.0f;
    // Tries offsets in 20-pixel steps that keep the box inside the area. A box larger than the
    // area leaves no offset to try, and best_cost stays at its start.
    for (float dx = area.left - box.left; box.right + dx <= area.right; dx += grid) {
        for (float dy = area.top - box.top; box.bottom + dy <= area.bottom; dy += grid) {
            const Box moved{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
            // The overlap, weighted by 1000, dominates, and distance only breaks near ties.
            // Offsets shorter than click_distance are skipped so that the press is not taken as a
            // click.
            const float cost = overlap(moved, covered) * 1000.0f + std::hypot(dx, dy);
            if (cost < best_cost && std::hypot(dx, dy) >= click_distance) {
                best_cost = cost;
                best = {dx, dy};
            }
        }
    }
    if (best_cost >= 1e30f || !drag_group(game, table, *cover, best.x, best.y)) {
        return false;
    }
    // The game is stepped 0.05 after the drag so the table settles before the next check.
    game.step(0.05);
    return true;
}

// Moves what lies over the control aside until a press reaches it, a few times at most.
bool reveal(GameHarness& game, ho_game::PhotoTable& table, user_interface::BaseControl& hidden)
{
    // Each round first checks for a point that a press reaches. It gives up as soon as nothing can
    // be moved aside, or after 6 rounds without success.
    for (int attempt = 0; attempt < 6; ++attempt) {
        Point shows;
        if (visible_point(game, hidden, shrunk(view_of(table), press_margin), shows)) {
            return true;
        }
        if (!uncover(game, table, hidden)) {
            return false;
        }
    }
    return false;
}

bool listed(const Groups& groups, const Group& group)
{
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Of the groups that show, the one whose whole picture would lie most inside the view.
std::string anchor_group_piece(GameHarness& game, ho_game::PhotoTable& table, const std::string& picture)
{
    // Only groups that have pieces and show inside the press area qualify, and on a tie the first
    // is kept. The function returns a piece id rather than the group, so callers can find the
    // group holding that piece again after joins change the list. It returns an empty string when
    // no group shows.
    const Groups& groups = table.m_groups.at(picture);
    const Box area = shrunk(view_of(table), picture_margin);
    const Box press_area = shrunk(view_of(table), press_margin);
    const Box box = picture_box(groups);
    Group best;
    float best_overlap = -1.0f;
    for (const Group& group : groups) {
        const float inside = overlap(on_screen(*group, box), area);
        Point shows;
        if (inside > best_overlap && !group->m_pieces.empty() && group_point(game, *group, press_area, shows)) {
            best = group;
            best_overlap = inside;
        }
    }
    return best ? best->m_pieces.front()->m_id : std::string();
}

bool assemble_picture(GameHarness& game, ho_game::PhotoTable& table, const std::string& picture,
                      size_t groups_left = 1)
{
    const auto found = table.m_groups.find(picture);
    if (found == table.m_groups.end()) {
        ADD_FAILURE() << "no picture " << picture << " on the table";
        return false;
    }
    // A reference to the table's own list, whose size falls as groups are joined.
    const Groups& groups = found->second;
    // With groups_left at its default of 1 the picture is joined whole. A picture already at or
    // under the target is left alone.
    if (groups.size() <= groups_left) {
        return true;
    }
    std::string anchor_piece = anchor_group_piece(game, table, picture);
    // When no group shows, each group's first piece is revealed in turn until an anchor can be
    // chosen.
    for (size_t i = 0; anchor_piece.empty() && i < groups.size(); ++i) {
        if (reveal(game, table, *groups[i]->m_pieces.front()->m_control)) {
            anchor_piece = anchor_group_piece(game, table, picture);
        }
    }
    if (anchor_piece.empty()) {
        ADD_FAILURE() << "no group of " << picture << " shows in the view";
        return false;
    }
    const Box box = picture_box(groups);
    // The whole picture is to lie in the view.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The anchor group is looked up by its piece on every try. Up to 4 drags are made, ending
        // once the picture box lies within 1 pixel of fitting.
        const Group anchor = table.find_layer_of_piece(picture, anchor_piece);
        const Point shift = shift_into(on_screen(*anchor, box), shrunk(view_of(table), picture_margin));
        if (std::fabs(shift.x) < 1.0f && std::fabs(shift.y) < 1.0f) {
            break;
        }
        if (!drag_group(game, table, *anchor, shift.x, shift.y)) {
            ADD_FAILURE() << "the group of " << anchor_piece << " shows nowhere in the view";
            return false;
        }
        game.step(0.05);
    }
    // Drags the group's origin onto the anchor group's.
    const auto drag_onto_anchor = [&](ho_game::PhotoPiecesLayer& group) {
        // Matching the two origins lines up the pieces, because all groups of a picture share the
        // piece frame that picture_box uses.
        const Point target = on_screen(*table.find_layer_of_piece(picture, anchor_piece), 0.0f, 0.0f);
        const Point now = on_screen(group, 0.0f, 0.0f);
        return drag_group(game, table, group, target.x - now.x, target.y - now.y);
    };
    // Up to 8 rounds are made. Each round iterates over a copy, because joins remove groups from
    // the live list as it goes. Groups already merged away, and the anchor itself, are skipped.
    for (int round = 0; round < 8 && groups.size() > groups_left; ++round) {
        const Groups before = groups;
        for (const Group& group : before) {
            const Group anchor = table.find_layer_of_piece(picture, anchor_piece);
            if (groups.size() <= groups_left || !listed(groups, group) || group == anchor || !anchor) {
                continue;
            }
            // A group hidden whole under another comes out when that one moves aside.
            if (drag_onto_anchor(*group) ||
                (reveal(game, table, *group->m_pieces.front()->m_control) && drag_onto_anchor(*group))) {
                game.step(0.05);
            }
        }
    }
    if (groups.size() > groups_left) {
        ADD_FAILURE() << "the picture " << picture << " stays in " << groups.size() << " groups";
        return false;
    }
    return true;
}

// The level completes by itself a moment after its last join or find.
bool wait_for_end(GameHarness& game, ho_game::SimpleGameLevelScreen& level)
{
    // Waits up to 10.0 of harness time for the level's done flag.
    if (!game.run_until([&] { return level.m_is_done; }, 10.0)) {
        ADD_FAILURE() << "the level " << level.m_name << " did not end";
        return false;
    }
    return true;
}

bool assemble_all(GameHarness& game, ho_game::PhotoTable& table)
{
    // The names are copied first, so the loop does not walk m_groups while drags change the table.
    std::vector<std::string> pictures;
    for (const auto& picture : table.m_groups) {
        pictures.push_back(picture.first);
    }
    for (const std::string& picture : pictures) {
        if (!assemble_picture(game, table, picture)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool PhotosPlayer::waits(const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    // True for any photos or puzzle screen, played or not.
    return table_of(screen) != nullptr;
}

bool PhotosPlayer::assemble(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen,
                            const std::string& picture, size_t groups_left)
{
    ho_game::PhotoTable* table = table_of(screen);
    if (!table) {
        ADD_FAILURE() << "no photos or puzzle level to play";
        return false;
    }
    return assemble_picture(game, *table, picture, groups_left);
}

bool PhotosPlayer::join_half(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    ho_game::PhotoTable* table = table_of(screen);
    if (!table) {
        ADD_FAILURE() << "no photos or puzzle level to play";
        return false;
    }
    for (const auto& picture : table->m_groups) {
        if (picture.second.size() > 1) {
            // Picks the first picture in map order that has more than one group and joins it down
            // to half its groups, rounded down, with at least 1 left. For example, 7 groups end as
            // 3.
            return assemble_picture(game, *table, picture.first, std::max<size_t>(1, picture.second.size() / 2));
        }
    }
    ADD_FAILURE() << "no picture on the table is in pieces";
    return false;
}

bool PhotosPlayer::find_next(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    const auto photos = std::dynamic_pointer_cast<ho_game::BasePhotosLevelScreen>(screen);
    if (!photos || photos->m_items_in_play.empty()) {
        ADD_FAILURE() << "no object in play to find";
        return false;
    }
    // The hinted object, else the first whose row the list shows.
    std::shared_ptr<ho_game::PhotoItem> item;
    // A hint index outside the list is ignored.
    if (photos->m_hinted_item >= 0 && size_t(photos->m_hinted_item) < photos->m_items_in_play.size()) {
        item = photos->m_items_in_play[size_t(photos->m_hinted_item)].second;
    }
    for (const auto& entry : photos->m_items_in_play) {
        // Without a usable hint, the first entry in list order whose row is visible is chosen.
        if (!item && photos->m_items_container->find_visible_item(ho_game::list_item_name(entry.second->m_name))) {
            item = entry.second;
        }
    }
    if (!item) {
        ADD_FAILURE() << "no object in play has a row shown";
        return false;
    }
    const auto taken = [&] {
        // An object counts as taken once it has left the items in play.
        return std::none_of(photos->m_items_in_play.begin(), photos->m_items_in_play.end(),
                            [&](const ho_game::BasePhotosLevelScreen::Entry& entry) { return entry.second == item; });
    };
    // A first press on a photo lying under another only brings it forward.
    for (int attempt = 0; attempt < 2 && !taken(); ++attempt) {
        Point at;
        bool shows = false;
        for (const auto& control : item->m_controls) {
            // The first visible, enabled control that a press reaches gives the point.
            if (!shows && control->m_visible && control->m_enabled) {
                shows = visible_point(game, *control, shrunk(view_of(*photos->m_table), press_margin), at);
            }
        }
        // A photo lying over it moves aside.
        for (const auto& control : item->m_controls) {
            // Covering photos are moved aside only when no control showed in the loop above.
            if (!shows && control->m_visible && control->m_enabled && reveal(game, *photos->m_table, *control)) {
                shows = visible_point(game, *control, shrunk(view_of(*photos->m_table), press_margin), at);
            }
        }
        if (!shows) {
            ADD_FAILURE() << "the object " << item->m_name << " shows nowhere";
            return false;
        }
        // The game is stepped 0.05 after the click so that a taken object has left the list before
        // the next check.
        game.click_at(int32_t(at.x), int32_t(at.y));
        game.step(0.05);
    }
    if (!taken()) {
        ADD_FAILURE() << "the object " << item->m_name << " was not taken";
        return false;
    }
    return true;
}

bool PhotosPlayer::assemble_pictures(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    ho_game::PhotoTable* table = table_of(screen);
    if (!table) {
        ADD_FAILURE() << "no photos or puzzle level to play";
        return false;
    }
    if (!assemble_all(game, *table)) {
        return false;
    }
    if (std::dynamic_pointer_cast<ho_game::BasePhotosLevelScreen>(screen)) {
        // The whole photos play on before their objects take clicks.
        game.run_for(2.0, 0.1);
    }
    return true;
}

bool PhotosPlayer::finish(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    if (!assemble_pictures(game, screen)) {
        return false;
    }
    if (const auto puzzle = std::dynamic_pointer_cast<ho_game::BasePuzzleLevelScreen>(screen)) {
        return wait_for_end(game, *puzzle);
    }
    // The cast cannot fail here. assemble_pictures has already failed for screens without a table,
    // and puzzles returned above, so this is a photos screen.
    const auto photos = std::dynamic_pointer_cast<ho_game::BasePhotosLevelScreen>(screen);
    const auto row_shown = [&] {
        return std::any_of(photos->m_items_in_play.begin(), photos->m_items_in_play.end(),
                           [&](const ho_game::BasePhotosLevelScreen::Entry& entry) {
                               return photos->m_items_container->find_visible_item(
                                          ho_game::list_item_name(entry.second->m_name)) != nullptr;
                           });
    };
    // At most 64 objects are found. Before each one, the loop waits up to 5.0 for some row in play
    // to be visible.
    for (int guard = 0; guard < 64 && !photos->m_items_in_play.empty(); ++guard) {
        if (!game.run_until(row_shown, 5.0) || !find_next(game, screen)) {
            return false;
        }
    }
    // The level must also report every object found before its end is awaited.
    return photos->m_items_container->all_found() && wait_for_end(game, *photos);
}

} // namespace kq::test_support
