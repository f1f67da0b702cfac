/*
 * Saves and restores the photo level's progress under one boolean node beneath the base screen's
 * state. While objects are still listed, that node holds each photo's position, the listed
 * objects, the found objects and the hinted index. Once none are left it holds the table's own
 * group form instead. Loading makes photos whole first, then relists saved objects, dropping
 * duplicates, unknown names and found ones. It then hides found objects and maps the saved hint
 * index onto the rebuilt list.
 */
#include "ho_game/levels/BasePhotosLevelScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include "ho_game/levels/HOLevelPanningControl.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/PhotoItem.h"
#include "ho_game/levels/PhotoNames.h"
#include "ho_game/levels/PhotoPiece.h"
#include "ho_game/levels/PhotoPiecesLayer.h"
#include "ho_game/levels/PhotoTable.h"
#include "ho_game/levels/SavedCount.h"
#include "ho_game/levels/SimpleItem.h"
#include "kq/CRandom.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterCursor.h"

namespace kq::ho_game {

namespace {

// Child of the root whose value tells which of the two saved forms lies beneath it.
const char* const done_node = "is_photos_done";

// Reads the x and y translation of the control's local transform.
BasePhotosLevelScreen::Point saved_photo_position_of(const user_interface::BaseControl& control)
{
    return {control.local_transform().e41, control.local_transform().e42};
}

// No number reads as the fallback; one beyond an int as the nearest int.
int saved_int(const base_game::Parameter& node, int fallback)
{
    const char* text = node.m_value.c_str();
    char* end = nullptr;
    // strtoll skips leading spaces and stops at the first non-digit, so "7x" reads 7; end equal to
    // text means no digit was consumed.
    const long long value = std::strtoll(text, &end, 10);
    if (end == text) {
        return fallback;
    }
    // Example: "5000000000" clamps to 2147483647 rather than wrapping to a negative int.
    return int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

std::shared_ptr<base_game::Parameter> BasePhotosLevelScreen::save_state()
{
    std::shared_ptr<base_game::Parameter> root = SimpleGameLevelScreen::save_state();
    base_game::ParameterCursor cursor(root);
    // Done means no listed object remains; with every photo whole but objects still to find, the
    // long form is written.
    const bool done = !any_listed_left();
    cursor.open_bool_child(done_node, done);
    if (done) {
        // The same group form the puzzle level writes, so load_state can hand it straight to
        // load_groups.
        m_table->save_groups(cursor);
    } else {
        cursor.open_int_child("photos", int(m_table->m_groups.size()));
        for (const auto& entry : m_table->m_groups) {
            cursor.open_string_child("photo_name", entry.first);
            cursor.add_int_child("pieces_count", int(entry.second.size()));
            // A photo with no groups saves the origin instead of calling front() on an empty
            // vector.
            const Point at = entry.second.empty() ? Point(0.0f, 0.0f) : saved_photo_position_of(*entry.second.front());
            cursor.add_float_child("x", at.x);
            cursor.add_float_child("y", at.y);
            cursor.close();
        }
        cursor.close();
        cursor.open_int_child("items", int(m_items_in_play.size()));
        for (const Entry& entry : m_items_in_play) {
            cursor.open_string_child("photo", entry.first);
            cursor.add_string_child("name", entry.second->m_name);
            cursor.close();
        }
        cursor.close();
        cursor.open_int_child("checked_items", int(m_checked_items.size()));
        for (const auto& checked : m_checked_items) {
            cursor.open_string_child("photo", checked.first);
            cursor.add_string_child("name", checked.second);
            cursor.close();
        }
        cursor.close();
        // The index points into the items list just written; load_state remaps it after skipping
        // bad entries.
        cursor.open_int_child("hinted_item_index", m_hinted_item);
        cursor.close();
    }
    // Closes the done node opened above; each branch inside closes every child it opened.
    cursor.close();
    return root;
}

void BasePhotosLevelScreen::load_whole_photos(const base_game::Parameter& done)
{
    const std::shared_ptr<base_game::Parameter> photos = done.find_child("photos");
    const size_t count = photos ? saved_count(*photos) : 0;
    for (size_t i = 0; i < count; ++i) {
        const base_game::Parameter& photo = *photos->m_parameters[i];
        const Group group = m_table->first_group(photo.m_value);
        if (!group) {
            continue;
        }
        // Posing first supplies the fallback position used when x or y is missing or unreadable.
        pose_at(*group, "default_end");
        Point at = saved_photo_position_of(*group);
        // Only a pair that both read replaces the posed position; one good coordinate alone is
        // ignored.
        if (saved_coordinate(photo.find_child("x").get(), at.x) &&
            saved_coordinate(photo.find_child("y").get(), at.y)) {
            group->set_position(at.x, at.y);
        }
        m_table->join_all(photo.m_value);
    }
    // This form is written once every photo is whole; one the tree does not
    // name would come together again later and list its objects twice.
    for (const auto& entry : m_table->m_groups) {
        // Example: a photo left out of the tree with three groups is posed and joined here, while
        // one already down to a single group is left as it is.
        if (entry.second.size() > 1) {
            pose_at(*entry.second.front(), "default_end");
            m_table->join_all(entry.first);
        }
    }
}

void BasePhotosLevelScreen::load_state(const std::shared_ptr<base_game::Parameter>& state)
{
    SimpleGameLevelScreen::load_state(state);
    if (!state) {
        return;
    }
    const std::shared_ptr<base_game::Parameter> done = state->find_child(done_node);
    if (!done) {
        return;
    }
    // "true" is the short form save_state writes once every object was found.
    if (done->m_value == "true") {
        if (const std::shared_ptr<base_game::Parameter> photos = done->find_child("photos")) {
            m_table->load_groups(*photos, [this](const std::string& layout_name) {
                // Runs once per restored layout, giving the whole photo its "0" pose as play does.
                pose_at(*m_table->first_group(layout_name), "0");
                // Its objects take clicks, as when it came together in play.
                enable_overlays(layout_name);
            });
        }
        // Nothing is left to find, so the hint controls stay off.
        set_hint_controls_enabled(false);
        // Saved while the completion waited: nothing else would end it.
        if (!m_table->m_groups.empty() && m_table->all_whole()) {
            queue_completion();
        }
        return;
    }

    // Photos are made whole before any object is relisted or hidden.
    load_whole_photos(*done);

    using Key = std::pair<std::string, std::string>;
    // Found keys are gathered first so the items loop can drop an object that was also saved as
    // found.
    std::set<Key> checked;
    const std::shared_ptr<base_game::Parameter> checked_node = done->find_child("checked_items");
    if (checked_node) {
        const size_t count = saved_count(*checked_node);
        for (size_t i = 0; i < count; ++i) {
            const base_game::Parameter& photo = *checked_node->m_parameters[i];
            const std::shared_ptr<base_game::Parameter> name = photo.find_child("name");
            if (name) {
                checked.emplace(photo.m_value, name->m_value);
            }
        }
    }

    // The saved index of each entry read, -1 for one skipped.
    std::vector<int> restored_index;
    if (const std::shared_ptr<base_game::Parameter> items = done->find_child("items")) {
        const size_t count = saved_count(*items);
        std::set<Key> listed;
        for (size_t i = 0; i < count; ++i) {
            // Every saved entry takes a slot, so restored_index stays aligned with the saved order
            // even for skipped ones.
            restored_index.push_back(-1);
            const base_game::Parameter& photo = *items->m_parameters[i];
            const std::shared_ptr<base_game::Parameter> name = photo.find_child("name");
            if (!name) {
                continue;
            }
            const Key key(photo.m_value, name->m_value);
            const std::shared_ptr<PhotoItem> item = find_item(key.first, key.second);
            // Unknown objects, repeats and objects already found are not relisted.
            if (!item || listed.count(key) != 0 || checked.count(key) != 0) {
                continue;
            }
            listed.insert(key);
            // The entry's index is the size of m_items_in_play just before list_entry runs.
            restored_index.back() = int(m_items_in_play.size());
            list_entry(Entry(key.first, item));
            // Relisted objects take clicks again.
            for (const auto& control : item->m_controls) {
                control->m_enabled = true;
            }
        }
    }

    if (checked_node) {
        std::set<Key> seen;
        const size_t count = saved_count(*checked_node);
        for (size_t i = 0; i < count; ++i) {
            const base_game::Parameter& photo = *checked_node->m_parameters[i];
            const std::shared_ptr<base_game::Parameter> name = photo.find_child("name");
            if (!name) {
                continue;
            }
            const Key key(photo.m_value, name->m_value);
            const std::shared_ptr<PhotoItem> item = find_item(key.first, key.second);
            // A repeated key keeps only its first occurrence, so m_checked_items holds no
            // duplicates.
            if (!item || !seen.insert(key).second) {
                continue;
            }
            m_checked_items.push_back(key);
            for (const auto& control : item->m_controls) {
                // Found objects are hidden and stop taking clicks.
                control->m_visible = false;
                control->m_enabled = false;
            }
        }
    }

    if (const std::shared_ptr<base_game::Parameter> hinted = done->find_child("hinted_item_index")) {
        const int saved = saved_int(*hinted, -1);
        if (saved >= 0) {
            // Example: saved items A, A, B give restored_index 0, -1, 1; a saved hint of 2 shows
            // entry 1, while a saved 1, or an index past the list, only turns the hint back on.
            const int index = size_t(saved) < restored_index.size() ? restored_index[size_t(saved)] : -1;
            if (index >= 0) {
                show_hint_picture(index);
            } else {
                set_hint_enabled(true);
            }
        }
    }
    // In the long form objects remain to find, so the hint controls come on.
    set_hint_controls_enabled(true);
    // A tree whose listed objects all turned out found or unknown completes as if the last find
    // had just happened.
    if (!any_listed_left()) {
        queue_completion();
    }
}

} // namespace kq::ho_game
