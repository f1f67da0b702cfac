#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kq/user_interface/BaseControl.h"

namespace kq::base_game {
class LayeredControls;
}
namespace kq::user_interface {
class TrueTypeTextControl;
}

namespace kq::ho_game {

class BaseItem;

// The items still to find, one row under another at the level's left: the
// first 8 - top rows are shown, the rest wait their turn. Rows slide up as a
// leaving row shrinks. It keeps the level menu's count label.
class ItemsContainer : public user_interface::BaseControl
{
public:
    static constexpr int32_t row_height = 48;
    static constexpr int32_t shown_rows = 8;

    // The count label goes into the menu's "items_count" layer.
    ItemsContainer(const std::shared_ptr<base_game::LayeredControls>& level_menu,
                   user_interface::UserInterfaceContext* context);
    ~ItemsContainer() override;

    // The engine exception for an item the list holds already; nothing added then.
    void add_item(const std::shared_ptr<BaseItem>& item);
    // One of the item was found; a report for an item with nothing left changes nothing.
    void on_item_found(const std::shared_ptr<user_interface::BaseControl>& layer,
                       const std::shared_ptr<BaseItem>& item);
    std::shared_ptr<BaseItem> find_item(const std::string& name) const;
    std::shared_ptr<BaseItem> find_visible_item(const std::string& name) const;
    bool all_found() const;
    void clear();
    void update_count_label();
    // The first queued row comes in, then the item goes.
    void remove_row(const std::shared_ptr<BaseItem>& item);
    void update(float dt) override;

    // The rows' total remaining count, queued ones included.
    int32_t total_count() const;
    // How many rows can be shown.
    size_t visible_limit() const;

    int32_t m_top_rows = 0;
    std::vector<std::shared_ptr<BaseItem>> m_items;
    std::shared_ptr<base_game::LayeredControls> m_level_menu;
    std::shared_ptr<user_interface::TrueTypeTextControl> m_count_label;

private:
    // "Object:" up to one, "Objects:" above.
    void show_count_caption(int32_t total);
};

} // namespace kq::ho_game
