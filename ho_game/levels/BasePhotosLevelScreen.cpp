/*
 * Runs a photo level. Photos are cut into pieces on a PhotoTable, the player drags groups of
 * pieces back together, and once every photo is whole the objects drawn on them go into the items
 * list to be clicked. create_photos turns each photo layout into draggable groups with a piece
 * animation and gathers its overlay layers into PhotoItems keyed by layout. on_piece_drag_end
 * merges groups, and when all photos are whole, list_objects fills the list in random order.
 * Overlay clicks reach on_photo_item_found through m_found_callback, and show_hint frames one item
 * in a tilted picture on its photo. Panning and piece drags go to the table, which owns
 * m_click_valid, while update moves flights and plays wrong-click sounds.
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

KQ_TYPE_ID_DEFINE(BasePhotosLevelScreen)

namespace {

const char* const photos_help_layout = "help_photos";
constexpr int32_t photos_help_rows = 2;
const char* const piece_animation = "photo_piece";
const char* const picture_layout = "kodak_picture";
// The view's left edge, and the screen's width less the view's.
constexpr float photos_view_x = 195.0f;
constexpr float photos_view_width_less = 211.0f;
// Flight time grows with distance: 300 units take 0.9 seconds.
constexpr float seconds_per_unit = 0.003f;
// list_entry picks one of these two hit margins for each overlay control, by whether its row is
// still appearing.
constexpr int32_t appearing_hit_margin = 5;
constexpr int32_t photos_hit_margin = -5;
constexpr float pi = 3.1415927f;

BasePhotosLevelScreen::Point photo_position_of(const user_interface::BaseControl& control)
{
    return {control.local_transform().e41, control.local_transform().e42};
}

// A missing marker gives -1, meaning the animation's end.
float marker_or_end(const base_game::AnimationInstance& instance, const std::string& marker)
{
    if (instance.m_animation && instance.m_animation->has_marker(marker)) {
        return instance.m_animation->marker_time(marker);
    }
    return -1.0f;
}

} // namespace

BasePhotosLevelScreen::BasePhotosLevelScreen(user_interface::UserInterfaceContext* context,
                                             const std::string& level_name, const std::string& level_key,
                                             GameScreen* game_screen)
    : SimpleGameLevelScreen(context, level_name, level_key, game_screen, 0.0f)
    , m_table(std::make_unique<PhotoTable>(context))
{
    create_help_panel(photos_help_layout, photos_help_rows);
    // Hints stay off until list_objects finds objects to hint at.
    set_hint_enabled(false);
    set_hint_controls_enabled(false);
    m_level_plane->add_child(m_table->m_plane);
}

BasePhotosLevelScreen::~BasePhotosLevelScreen()
{
    // Callbacks are cleared first, because they capture this screen and must not reach it while it
    // is torn down.
    for (auto& entry : m_photo_items) {
        for (const auto& item : entry.second) {
            item->m_found_callback = nullptr;
        }
    }
    m_checked_items.clear();
    m_flying_control.reset();
    m_items_in_play.clear();
    m_photo_items.clear();
    // The table goes last, after the members that point into its groups.
    m_table.reset();
}

float BasePhotosLevelScreen::completion_delay()
{
    return 1.0f;
}

void BasePhotosLevelScreen::load_scene(const std::string& layout_name)
{
    if (const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(layout_name)) {
        load_scene(*layout);
    }
}

void BasePhotosLevelScreen::load_scene(const base_game::LevelDesc& layout)
{
    m_table->load_background(layout);
}

void BasePhotosLevelScreen::create_photos(const std::string& layout_name)
{
    if (const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(layout_name)) {
        create_photos(layout_name, *layout);
    }
}

void BasePhotosLevelScreen::bind_drag(PhotoPiecesLayer& group)
{
    // Groups live in the screen's tree; the table clears these before they go.
    PhotoPiecesLayer* dragged = &group;
    group.m_on_drag_begin = [this, dragged] { on_piece_drag_begin(*dragged); };
    group.m_on_drag_end = [this, dragged] { on_piece_drag_end(*dragged); };
    group.m_on_drag_move = [this, dragged] { on_piece_drag_move(*dragged); };
}

void BasePhotosLevelScreen::create_photos(const std::string& layout_name, const base_game::LevelDesc& layout)
{
    // The table cuts the layout into piece groups, a map of pieces by id, the remaining overlay
    // layers and an offset used to place overlays on pieces.
    const PhotoTable::Cut cut = m_table->cut(layout_name, layout);
    for (const Group& group : cut.groups) {
        bind_drag(*group);
        auto instance =
            std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation(piece_animation));
        instance->bind("control", group);
        instance->m_channels = 20;
        instance->apply(-1.0f);
        group->m_animation = instance;
    }

    std::vector<std::shared_ptr<PhotoItem>> made;
    for (const PhotoTable::Layer& overlay : cut.others) {
        // Each overlay finds its piece through an id built from the layout name and its own name.
        const auto piece = cut.pieces.find(overlay_piece_id(layout_name, overlay->m_name));
        if (piece == cut.pieces.end()) {
            // Nothing to lie on: it stays a picture on the table.
            overlay->disable();
            continue;
        }
        const user_interface::BaseControl& carrier = *piece->second->m_control;
        const Point at = photo_position_of(*overlay);
        const Point carrier_at = photo_position_of(carrier);
        overlay->remove_from_parent();
        // Converts from table coordinates to the piece's own: the overlay's position minus the
        // piece's, plus the cut offset. Example: an overlay at (300, 200), a piece at (250, 150)
        // and an offset of (10, 10) give (60, 60).
        overlay->set_position(at.x - carrier_at.x + cut.offset.x, at.y - carrier_at.y + cut.offset.y);
        piece->second->m_control->add_child(overlay);

        // Overlays in this photo that share an item name merge into one PhotoItem with several
        // controls.
        const std::string name = overlay_item_name(overlay->m_name);
        auto item_at = std::find_if(made.begin(), made.end(),
                                    [&](const std::shared_ptr<PhotoItem>& item) { return item->m_name == name; });
        std::shared_ptr<PhotoItem> item;
        if (item_at == made.end()) {
            item = std::make_shared<PhotoItem>(name);
            // The callback holds only a weak pointer, so the item does not keep itself alive
            // through its own callback.
            const std::weak_ptr<PhotoItem> found = item;
            item->m_found_callback = [this, found] {
                if (const std::shared_ptr<PhotoItem> locked = found.lock()) {
                    on_photo_item_found(locked);
                }
            };
            made.push_back(item);
        } else {
            item = *item_at;
        }
        item->add_control(overlay);

        auto check = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation("item_check"));
        check->bind("item", overlay);
        PhotoItem* checked = item.get();
        check->m_on_finished = [this, checked] { on_item_check_end(*checked); };
        check->m_channels = 16;
        overlay->m_animation = check;
    }
    for (const auto& item : made) {
        // Overlays start disabled; enable_overlays turns them on once their photo is whole.
        item->disable_controls();
    }
    std::vector<std::shared_ptr<PhotoItem>>& items = m_photo_items[layout_name];
    // Items are appended to any already kept for this layout.
    items.insert(items.end(), made.begin(), made.end());
}

void BasePhotosLevelScreen::scatter_pieces(float scale)
{
    m_table->scatter(scale);
}

void BasePhotosLevelScreen::create_panning_control()
{
    m_table->create_view(photos_view_x, photos_view_width_less, m_width, m_height);
    HOLevelPanningControl& view = *m_table->m_panning_control;
    view.m_press = [this](const Point& point) { on_pan_press(point); };
    view.m_release = [this](const Point& point) { on_pan_release(point); };
    view.m_drag = [this](const Point& point, const Point& displacement) { pan_by(point, displacement); };
    add_child(m_table->m_panning_control);
    // A zero drag clamps the table into the view once at the start.
    pan_by(Point(0.0f, 0.0f), Point(0.0f, 0.0f));
}

void BasePhotosLevelScreen::pan_by(const Point& point, const Point& displacement)
{
    m_table->pan_by(point, displacement);
}

void BasePhotosLevelScreen::on_pan_press(const Point& point)
{
    m_table->on_pan_press(point);
}

void BasePhotosLevelScreen::on_pan_release(const Point& /*point*/)
{
    if (m_table->m_click_valid) {
        m_wrong_click_pending = true;
    }
}

void BasePhotosLevelScreen::on_piece_drag_begin(PhotoPiecesLayer& group)
{
    m_table->on_drag_begin(group);
}

void BasePhotosLevelScreen::on_piece_drag_move(PhotoPiecesLayer& group)
{
    m_table->on_drag_move(group);
}

void BasePhotosLevelScreen::on_piece_drag_end(PhotoPiecesLayer& group)
{
    // If the table still counts the press as a click, the end of the drag counts as a wrong click.
    if (m_table->m_click_valid) {
        m_wrong_click_pending = true;
    }
    const std::string layout_name = m_table->layout_of(group);
    const auto groups = m_table->m_groups.find(layout_name);
    // There is nothing to merge when the layout is unknown or its photo is already a single group.
    if (groups == m_table->m_groups.end() || groups->second.size() == 1) {
        return;
    }
    // The sound plays only when the table reports a merge.
    if (m_table->merge(group)) {
        base_game::play_sound(base_game::effects_volume(), "paper_piece_0.ogg");
    }
    // groups->second is read again after the merge. If one group is left, this photo is whole, so
    // its animation plays to marker "0" and its overlays become clickable.
    if (groups->second.size() == 1) {
        if (group.m_animation) {
            group.m_animation->play_to_marker("0");
        }
        enable_overlays(layout_name);
    }
    if (!m_table->all_whole()) {
        return;
    }
    // Objects are listed only once every photo on the table is whole.
    list_objects(group);
}

void BasePhotosLevelScreen::list_objects(PhotoPiecesLayer& dropped)
{
    if (dropped.m_animation && dropped.m_animation->m_animation) {
        // The dropped group jumps to marker "1", then the first group of every photo plays to its
        // end.
        dropped.m_animation->m_time = dropped.m_animation->m_animation->marker_time("1");
    }
    for (const auto& entry : m_table->m_groups) {
        if (!entry.second.empty() && entry.second.front()->m_animation) {
            entry.second.front()->m_animation->m_stop_time = -1.0f;
            entry.second.front()->m_animation->m_is_playing = true;
        }
    }
    std::vector<Entry> collection;
    for (const auto& entry : m_photo_items) {
        for (const auto& item : entry.second) {
            collection.emplace_back(entry.first, item);
        }
    }
    while (!collection.empty()) {
        // Drawing without replacement: each round picks one remaining entry and erases it, so
        // every entry is listed once, in shuffled order.
        const size_t index = size_t(crand()) % collection.size();
        list_entry(collection[index]);
        collection.erase(collection.begin() + std::ptrdiff_t(index));
    }
    // If no row has anything left to find, the level ends at once.
    if (any_listed_left()) {
        set_hint_enabled(true);
        set_hint_controls_enabled(true);
    } else {
        queue_completion();
    }
}

void BasePhotosLevelScreen::list_entry(const Entry& entry)
{
    // Rows are keyed by the list name derived from the item name, so items with the same list name
    // share one row and raise its count.
    const std::string name = list_item_name(entry.second->m_name);
    std::shared_ptr<BaseItem> listed = m_items_container->find_item(name);
    if (!listed) {
        listed = std::make_shared<SimpleItem>(name, context());
        m_items_container->add_item(listed);
    }
    // Each entry adds one to its row's count.
    ++listed->m_remaining_count;
    listed->add_layer(nullptr);
    listed->update_text();
    m_items_container->update_count_label();
    for (const auto& control : entry.second->m_controls) {
        control->m_hit_margin = listed->m_is_appearing ? appearing_hit_margin : photos_hit_margin;
    }
    // m_items_in_play keeps the listing order; show_hint and m_hinted_item index into it.
    m_items_in_play.push_back(entry);
}

bool BasePhotosLevelScreen::any_listed_left() const
{
    return std::any_of(m_items_container->m_items.begin(), m_items_container->m_items.end(),
                       [](const std::shared_ptr<BaseItem>& item) { return item->m_remaining_count > 0; });
}

void BasePhotosLevelScreen::queue_completion()
{
    set_hint_enabled(false);
    set_hint_controls_enabled(false);
    // The completion screen shows after completion_delay, which is one second here.
    add_action(std::make_shared<base_game::CallbackAction>([this] { show_level_complete(); }), completion_delay());
}

void BasePhotosLevelScreen::enable_overlays(const std::string& layout_name)
{
    const auto items = m_photo_items.find(layout_name);
    if (items == m_photo_items.end()) {
        return;
    }
    for (const auto& item : items->second) {
        for (const auto& control : item->m_controls) {
            control->m_enabled = true;
        }
    }
}

void BasePhotosLevelScreen::on_photo_item_found(const std::shared_ptr<PhotoItem>& item)
{
    if (!item) {
        return;
    }
    const std::shared_ptr<BaseItem> row = m_items_container->find_visible_item(list_item_name(item->m_name));
    // The find is ignored unless the item has a visible row and the table still counts the press
    // as a click, so a drag that ends over an overlay finds nothing.
    if (!row || !m_table->m_click_valid) {
        return;
    }
    m_wrong_click_counter = 0.0f;
    // Clearing m_click_valid keeps the following release from counting as a wrong click, and keeps
    // one press from finding twice.
    m_table->m_click_valid = false;
    m_wrong_click_pending = false;
    m_items_container->on_item_found(nullptr, row);
    item->dismiss();
    if (m_items_container->all_found()) {
        queue_completion();
    } else if (m_items_in_play.empty()) {
        set_hint_enabled(false);
    }
    const auto entry = std::find_if(m_items_in_play.begin(), m_items_in_play.end(),
                                    [&](const Entry& e) { return e.second == item; });
    if (entry == m_items_in_play.end()) {
        return;
    }
    // The index is taken before erasing, so the hint index can be adjusted. Example: with entries
    // 0 to 3 and the hint on 2, finding entry 1 moves the hint to 1, and finding entry 2 clears
    // it.
    const int index = int(entry - m_items_in_play.begin());
    m_checked_items.emplace_back(entry->first, item->m_name);
    m_items_in_play.erase(entry);
    // The hinted index follows its entry as earlier ones leave.
    if (m_hinted_item == index) {
        m_hinted_item = -1;
    } else if (m_hinted_item > index) {
        --m_hinted_item;
    }
}

void BasePhotosLevelScreen::on_item_check_end(PhotoItem& item)
{
    for (const auto& control : item.m_controls) {
        // Runs when an overlay's "item_check" animation ends. Every control of the item is hidden,
        // not only the one that was clicked.
        control->m_visible = false;
    }
}

void BasePhotosLevelScreen::on_hint_picture_clicked(const std::shared_ptr<PhotoItem>& item,
                                                    base_game::AnimationInstance& picture,
                                                    user_interface::BaseControl& back)
{
    // Only a click counts; a drag over the picture does nothing.
    if (!m_table->m_click_valid) {
        return;
    }
    m_hinted_item = -1;
    set_hint_enabled(true);
    back.disable();
    user_interface::BaseControl* hidden = &back;
    // The back hides once the picture's animation has played out.
    picture.m_on_finished = [hidden] { hidden->m_visible = false; };
    picture.m_stop_time = -1.0f;
    picture.m_is_playing = true;
    // After the picture starts playing to its end, the item is found just as if it had been
    // clicked directly.
    on_photo_item_found(item);
}

BasePhotosLevelScreen::Group BasePhotosLevelScreen::find_layer_of_piece(const std::string& layout_name,
                                                                       const std::string& id) const
{
    return m_table->find_layer_of_piece(layout_name, id);
}

bool BasePhotosLevelScreen::show_hint()
{
    // Only one hint at a time: while a picture is shown, m_hinted_item holds its index.
    if (m_items_in_play.empty() || m_hinted_item >= 0) {
        return false;
    }
    std::vector<int> candidates;
    for (size_t i = 0; i < m_items_in_play.size(); ++i) {
        const std::shared_ptr<BaseItem> row =
            m_items_container->find_visible_item(list_item_name(m_items_in_play[i].second->m_name));
        // Only items whose row has no variant key can be hinted.
        if (row && row->m_variant_key.empty()) {
            candidates.push_back(int(i));
        }
    }
    if (candidates.empty()) {
        return false;
    }
    show_hint_picture(candidates[size_t(crand()) % candidates.size()]);
    return true;
}

void BasePhotosLevelScreen::show_hint_picture(int index)
{
    if (index < 0 || size_t(index) >= m_items_in_play.size()) {
        return;
    }
    // A copy, not a reference into m_items_in_play.
    const Entry entry = m_items_in_play[size_t(index)];
    const Group group = m_table->first_group(entry.first);
    if (!group) {
        return;
    }
    group->bring_to_front();

    // Builds the bounding box of the item's controls in group coordinates, taking each overlay's
    // position plus its piece's. The starting bounds of plus or minus 10000 are replaced by the
    // first control.
    float min_x = 10000.0f;
    float min_y = 10000.0f;
    float max_x = -10000.0f;
    float max_y = -10000.0f;
    for (const auto& overlay : entry.second->m_controls) {
        Point at = photo_position_of(*overlay);
        if (const user_interface::BaseControl* piece = overlay->parent()) {
            at.x += piece->local_transform().e41;
            at.y += piece->local_transform().e42;
        }
        min_x = std::min(min_x, at.x);
        min_y = std::min(min_y, at.y);
        max_x = std::max(max_x, at.x + overlay->m_width);
        max_y = std::max(max_y, at.y + overlay->m_height);
    }
    // An item with no controls gets a zero box at the origin.
    if (entry.second->m_controls.empty()) {
        min_x = min_y = max_x = max_y = 0.0f;
    }
    const float box_width = max_x - min_x;
    const float box_height = max_y - min_y;
    // Brings the centre of the box inside the view's margins, flying the group there if it is
    // outside.
    bring_into_view(group, Point(min_x + box_width / 2.0f, min_y + box_height / 2.0f));

    auto back = std::make_shared<base_game::AnimatedControl>("picture back", context());
    auto picture = std::make_shared<base_game::AnimatedControl>("picture", context());
    back->add_child(picture);
    back->m_clip_children = false;
    picture->m_clip_children = false;

    // Without the "kodak_picture" layout, the picture takes the size of the box.
    float wk = box_width;
    float hk = box_height;
    auto instance =
        std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation(picture_layout));
    if (const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(picture_layout)) {
        const base_game::LayeredControls layers(context(), picture, *layout);
        for (const PhotoTable::Layer& layer : layers.items()) {
            instance->bind(layer->m_name, layer);
            layer->disable();
        }
        wk = float(layers.original_width());
        hk = float(layers.original_height());
    }
    back->m_animation = instance;
    instance->apply(-1.0f);

    // The scale is the larger of the two box-to-picture ratios plus 0.25, so the picture covers
    // the box with room to spare. Example: a 100x50 box over a 200x200 picture gives max(0.5,
    // 0.25) + 0.25 = 0.75.
    const float scale =
        (wk > 0.0f && hk > 0.0f ? std::max(box_width / wk, box_height / hk) : 1.0f) + 0.25f;
    // A random tilt of -15 to 15 whole degrees, converted to radians.
    const float angle = float(int(crand() % 31) - 15) * pi / 180.0f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    picture->set_size(wk, hk);
    // Turned about its centre; only the cosines carry the scale.
    picture->set_linear_transform(scale * c, -s, s, scale * c);
    // This offset puts the turned picture's centre at (scale*wk/2, scale*hk/2), the centre of the
    // back.
    picture->set_position(-wk / 2.0f * scale * c + hk / 2.0f * s + scale * wk / 2.0f,
                          -wk / 2.0f * s - hk / 2.0f * scale * c + scale * hk / 2.0f);

    back->set_size(scale * wk, scale * hk);
    // The back is centred on the box, so it overhangs the box on every side by the extra scale.
    const float back_x = min_x + (box_width - back->m_width) / 2.0f;
    const float back_y = min_y + (box_height - back->m_height) / 2.0f;
    back->set_position(back_x, back_y);
    group->add_child(back);

    base_game::AnimationInstance* played = instance.get();
    user_interface::BaseControl* held = back.get();
    const std::weak_ptr<PhotoItem> hinted = entry.second;
    // One handler serves the picture and every overlay; the weak pointer drops the click if the
    // item is gone.
    const auto clicked = [this, hinted, played, held] {
        if (const std::shared_ptr<PhotoItem> item = hinted.lock()) {
            on_hint_picture_clicked(item, *played, *held);
        }
    };
    for (const auto& overlay : entry.second->m_controls) {
        Point at = photo_position_of(*overlay);
        if (const user_interface::BaseControl* piece = overlay->parent()) {
            at.x += piece->local_transform().e41;
            at.y += piece->local_transform().e42;
        }
        // Overlays move from their piece into the back and keep the same place on the group.
        overlay->remove_from_parent();
        overlay->set_position(at.x - back_x, at.y - back_y);
        back->add_child(overlay);
        // Only overlays that are buttons take the click handler.
        if (auto* button = dynamic_cast<user_interface::BaseButtonControl*>(overlay.get())) {
            button->m_click = clicked;
        }
    }
    picture->m_click = clicked;

    // Plays to "idle", then on_hint_picture_idle plays on to "idle_end", and
    // loop_hint_picture_idle loops between those two markers until the picture is clicked.
    instance->m_stop_time = marker_or_end(*instance, "idle");
    instance->m_is_playing = true;
    instance->m_on_finished = [played] { on_hint_picture_idle(*played); };

    m_hinted_item = index;
    // Hints stay off while the picture is shown; clicking it turns them back on.
    set_hint_enabled(false);
}

void BasePhotosLevelScreen::on_hint_picture_idle(base_game::AnimationInstance& instance)
{
    instance.m_stop_time = marker_or_end(instance, "idle_end");
    instance.m_is_playing = true;
    base_game::AnimationInstance* looped = &instance;
    instance.m_on_finished = [looped] { loop_hint_picture_idle(*looped); };
}

void BasePhotosLevelScreen::loop_hint_picture_idle(base_game::AnimationInstance& instance)
{
    // Each loop restarts at "idle"; with no animation resource it restarts at 0.
    instance.m_time = instance.m_animation ? instance.m_animation->marker_time("idle") : 0.0f;
    instance.m_stop_time = marker_or_end(instance, "idle_end");
    instance.m_is_playing = true;
}

void BasePhotosLevelScreen::play_wrong_click_sound()
{
    // The sound index is the whole part of the counter, from error_0 to error_5, because the
    // counter is capped at 5.999. Example: three quick wrong clicks play 0, 1 and 2; update drains
    // 0.5 per second while the screen is active.
    const int n = int(m_wrong_click_counter);
    base_game::play_sound(base_game::effects_volume(), "error_" + std::to_string(n) + ".ogg");
    m_wrong_click_counter += 1.0f;
    if (m_wrong_click_counter >= 6.0f) {
        m_wrong_click_counter = 5.999f;
    }
}

void BasePhotosLevelScreen::fly_photo(const std::string& layout_name, const Point& target)
{
    const Group group = m_table->first_group(layout_name);
    if (!group) {
        return;
    }
    group->bring_to_front();
    start_flight(group, target);
}

void BasePhotosLevelScreen::start_flight(const std::shared_ptr<user_interface::BaseControl>& control,
                                         const Point& target)
{
    m_flight_start = photo_position_of(*control);
    m_flight_target = target;
    const float dx = target.x - m_flight_start.x;
    const float dy = target.y - m_flight_start.y;
    m_flight_duration = std::sqrt(dx * dx + dy * dy) * seconds_per_unit;
    m_flight_time_left = m_flight_duration;
    m_flying_control = control;
}

void BasePhotosLevelScreen::bring_into_view(const std::shared_ptr<user_interface::BaseControl>& control,
                                            const Point& offset)
{
    if (!control || !m_table->m_panning_control) {
        return;
    }
    const HOLevelPanningControl& view = *m_table->m_panning_control;
    const Point view_at = photo_position_of(view);
    const Point at = photo_position_of(*control);
    Point p(at.x + offset.x, at.y + offset.y);
    // The margins are 100 units on the left, top and bottom and 200 on the right; a point inside
    // them leaves the control where it is.
    const float left = view_at.x + 100.0f;
    const float right = view_at.x + view.m_width - 200.0f;
    const float top = view_at.y + 100.0f;
    const float bottom = view_at.y + view.m_height - 100.0f;
    bool moved = false;
    if (p.x < left) {
        p.x = left;
        moved = true;
    }
    if (p.y < top) {
        p.y = top;
        moved = true;
    }
    if (p.x > right) {
        p.x = right;
        moved = true;
    }
    if (p.y > bottom) {
        p.y = bottom;
        moved = true;
    }
    if (!moved) {
        // Staying put also cancels any flight in progress.
        m_flight_time_left = -1.0f;
        return;
    }
    // The target is the control position that puts the offset point on the margin it crossed.
    start_flight(control, Point(p.x - offset.x, p.y - offset.y));
}

void BasePhotosLevelScreen::update(float dt)
{
    SimpleGameLevelScreen::update(dt);
    if (m_flight_time_left > 0.0f && m_flying_control) {
        m_flight_time_left -= dt;
        Point at = m_flight_target;
        // Once time runs out, the control lands exactly on the target and the flight stops.
        if (m_flight_time_left < 0.0f) {
            m_flight_time_left = -1.0f;
        } else {
            // Cosine easing: f goes from 0 to 1 over the flight, slowly at both ends, and is 0.5
            // halfway through.
            const float f = (1.0f - std::cos(pi * (1.0f - m_flight_time_left / m_flight_duration))) / 2.0f;
            at.x = m_flight_start.x + (m_flight_target.x - m_flight_start.x) * f;
            at.y = m_flight_start.y + (m_flight_target.y - m_flight_start.y) * f;
        }
        // Positions are truncated to whole units.
        m_flying_control->set_position(std::trunc(at.x), std::trunc(at.y));
    }
    if (m_wrong_click_pending) {
        m_wrong_click_pending = false;
        play_wrong_click_sound();
    }
    if (m_is_active) {
        // The counter decays by 0.5 per second, and only while the screen is active.
        m_wrong_click_counter = std::max(0.0f, m_wrong_click_counter - 0.5f * dt);
    }
}

std::shared_ptr<PhotoItem> BasePhotosLevelScreen::find_item(const std::string& layout_name,
                                                            const std::string& name) const
{
    const auto items = m_photo_items.find(layout_name);
    if (items == m_photo_items.end()) {
        return nullptr;
    }
    // Returns the first item with a matching name, or null when there is none.
    for (const auto& item : items->second) {
        if (item->m_name == name) {
            return item;
        }
    }
    return nullptr;
}

void BasePhotosLevelScreen::pose_at(PhotoPiecesLayer& group, const std::string& marker)
{
    const std::shared_ptr<base_game::AnimationInstance>& instance = group.m_animation;
    if (!instance) {
        return;
    }
    // Poses the group at the marker without playing it; with no animation resource the time is 0.
    instance->m_time = instance->m_animation ? instance->m_animation->marker_time(marker) : 0.0f;
    instance->apply(-1.0f);
}

} // namespace kq::ho_game
