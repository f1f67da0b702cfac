/*
 * Lays out the items still to find as rows stacked below m_top_rows, decides which rows are shown,
 * and keeps the level menu's count label up to date. add_item appends a row, but the row appears
 * only while it falls within visible_limit; later rows wait in m_items. on_item_found counts finds
 * down and, at zero, arms the item's found callback with remove_row, which brings in the first
 * waiting row before it erases the leaving one. update re-stacks every row each frame by its
 * current height.
 */
#include "ho_game/levels/ItemsContainer.h"

#include <algorithm>
#include <cmath>

#include "ho_game/levels/BaseItem.h"
#include "kq/Exception.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace kq::ho_game {

ItemsContainer::ItemsContainer(const std::shared_ptr<base_game::LayeredControls>& level_menu,
                               user_interface::UserInterfaceContext* context)
    : BaseControl("HO Items Container", context)
    , m_level_menu(level_menu)
{
    m_count_label = std::make_shared<user_interface::TrueTypeTextControl>(context, "", "arial", 24, 2);
    m_count_label->alignment = 18;
    m_count_label->m_color = Color(0, 0, 0, 1);
    // A missing menu and a menu without an "items_count" layer both throw, so a constructed
    // container always has a placed label.
    const std::shared_ptr<base_game::MaskedControl> place = m_level_menu ? m_level_menu->find("items_count") : nullptr;
    if (!place) {
        throw Exception(ExceptionMessage("The level menu has no layer items_count"));
    }
    // The label takes the layer's size, so its text is aligned within that layer.
    m_count_label->set_size(place->m_width, place->m_height);
    place->add_child(m_count_label);
    m_clip_children = true;
}

ItemsContainer::~ItemsContainer() = default;

size_t ItemsContainer::visible_limit() const
{
    // Example: 2 top rows leave 6 visible rows; 8 or more top rows give 0, and std::max keeps the
    // subtraction from going negative before the cast to size_t.
    return size_t(std::max(0, shown_rows - m_top_rows));
}

void ItemsContainer::add_item(const std::shared_ptr<BaseItem>& item)
{
    for (const std::shared_ptr<BaseItem>& listed : m_items) {
        if (listed->is_same_item(*item)) {
            throw Exception(ExceptionMessage("UNRECHABLE POINT REACHED AT {0}({1}) : {2}",
                                             ExceptionArgument::text("ItemsContainer"), ExceptionArgument::number(54),
                                             ExceptionArgument::text("try to add the same items")));
        }
    }
    // Rows count from the top rows down, so with 1 top row and 3 listed items the new row is row
    // 4, at y = 192.
    const int32_t row = m_top_rows + int32_t(m_items.size());
    item->set_pixel_position(0.0f, std::round(float(row * row_height)));
    item->set_size(210.0f, float(row_height));
    m_items.push_back(item);
    add_child(item);
    // Example: with a limit of 8, the 8th item appears at once; the 9th stays hidden until
    // remove_row brings it in.
    if (m_items.size() <= visible_limit()) {
        item->m_is_appearing = true;
        item->appear();
    }
    update_count_label();
}

void ItemsContainer::on_item_found(const std::shared_ptr<user_interface::BaseControl>& layer,
                                   const std::shared_ptr<BaseItem>& item)
{
    // One report too many must not revive a row that is already leaving.
    if (item->m_remaining_count <= 0) {
        return;
    }
    --item->m_remaining_count;
    item->on_found(layer);
    // Removal is deferred to whoever calls m_found_callback. The weak pointer makes a late call do
    // nothing once the item is gone, and the captured this requires the container to outlive that
    // callback.
    if (item->m_remaining_count == 0) {
        std::weak_ptr<BaseItem> weak = item;
        item->m_found_callback = [this, weak] {
            if (const std::shared_ptr<BaseItem> found = weak.lock()) {
                remove_row(found);
            }
        };
    }
    update_count_label();
}

void ItemsContainer::remove_row(const std::shared_ptr<BaseItem>& item)
{
    // Index k is the first hidden row. Once the leaving row is erased it moves to k - 1 and stays
    // within the limit. Example: limit 8 and 10 items, so m_items[8] appears now.
    const size_t k = visible_limit();
    if (m_items.size() > k) {
        const std::shared_ptr<BaseItem>& next = m_items[k];
        next->m_is_appearing = true;
        next->appear();
    }
    // Kept alive until the end: the call may come from the item's own animation.
    const std::shared_ptr<BaseItem> keep = item;
    // The child is detached before the list entry is erased. An item that is not listed is only
    // detached.
    remove_child(item.get());
    const auto listed = std::find(m_items.begin(), m_items.end(), item);
    if (listed != m_items.end()) {
        m_items.erase(listed);
    }
}

std::shared_ptr<BaseItem> ItemsContainer::find_item(const std::string& name) const
{
    for (const std::shared_ptr<BaseItem>& item : m_items) {
        if (item->m_name == name) {
            return item;
        }
    }
    return nullptr;
}

std::shared_ptr<BaseItem> ItemsContainer::find_visible_item(const std::string& name) const
{
    // std::min covers a list shorter than the visible limit, so only existing, shown rows are
    // searched.
    const size_t limit = std::min(visible_limit(), m_items.size());
    for (size_t i = 0; i < limit; ++i) {
        if (m_items[i]->m_name == name) {
            return m_items[i];
        }
    }
    return nullptr;
}

bool ItemsContainer::all_found() const
{
    // An empty list counts as all found.
    return std::all_of(m_items.begin(), m_items.end(),
                       [](const std::shared_ptr<BaseItem>& item) { return item->m_remaining_count == 0; });
}

void ItemsContainer::clear()
{
    // Only the rows are removed. The count label keeps its text until update_count_label runs.
    for (const std::shared_ptr<BaseItem>& item : m_items) {
        remove_child(item.get());
    }
    m_items.clear();
}

int32_t ItemsContainer::total_count() const
{
    int32_t total = 0;
    for (const std::shared_ptr<BaseItem>& item : m_items) {
        total += item->m_remaining_count;
    }
    return total;
}

void ItemsContainer::update_count_label()
{
    const int32_t total = total_count();
    m_count_label->text = std::to_wstring(total);
    show_count_caption(total);
}

void ItemsContainer::show_count_caption(int32_t total)
{
    if (!m_level_menu) {
        return;
    }
    const std::shared_ptr<base_game::MaskedControl> one = m_level_menu->find("object_total");
    if (!one) {
        return;
    }
    // A total of 0 or 1 shows the singular caption and 2 or more the plural one. If the singular
    // layer is missing, neither caption is touched.
    one->m_visible = total < 2;
    if (const std::shared_ptr<base_game::MaskedControl> many = m_level_menu->find("objects_total")) {
        many->m_visible = total > 1;
    }
}

void ItemsContainer::update(float /*dt*/)
{
    // Because each row's y is the sum of the heights above it, a shrinking row pulls the rows
    // beneath it up. Example: 1 top row and heights 48, 20, 48 give y = 48, 96 and 116. Each row
    // keeps its own x.
    float y = float(m_top_rows * row_height);
    for (const std::shared_ptr<BaseItem>& item : m_items) {
        item->set_pixel_position(item->local_transform().e41, y);
        y += item->m_height;
    }
}

} // namespace kq::ho_game
