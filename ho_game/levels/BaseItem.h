#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kq/base_game/AnimatedControl.h"

namespace kq::base_game {
class LayeredControls;
}

namespace kq::ho_game {

// One row of the items list: the thing still to find, its count, and the row
// animation that brings it in, marks a find ("change") and takes it away
// ("disappear"). The name is the control's name and the dictionary key of
// its text.
class BaseItem : public base_game::AnimatedControl
{
    KQ_TYPE_ID_DECLARE()

public:
    BaseItem(const std::string& name, user_interface::UserInterfaceContext* context, const std::string& variant_key);
    ~BaseItem() override;

    // Same name and same variant key.
    virtual bool is_same_item(const BaseItem& other) const;
    virtual void update_text() = 0;
    virtual void appear() {}
    virtual void add_layer(const std::shared_ptr<user_interface::BaseControl>& /*layer*/) {}
    // One was found; the items list has lowered the count already.
    virtual void on_found(const std::shared_ptr<user_interface::BaseControl>& layer);

    void fire_found_callback();
    // The row shows its new count, then turns back to its rest pose.
    void on_change_done();

    // The dictionary's text alone below 2, else the count, a blank and the
    // text for that count.
    std::wstring row_text() const;

    // Never below 0: the list lowers it only while it is above.
    int32_t m_remaining_count = 0;
    std::string m_variant_key;
    std::function<void()> m_found_callback;
    bool m_is_appearing = false;

protected:
    // The underline "stroke" in a disabled holder under the background, and
    // the row animation "HOItem" over both (size and colours).
    void build_row(const std::shared_ptr<user_interface::BaseControl>& background,
                   std::shared_ptr<user_interface::BaseControl>& stroke_plane,
                   std::shared_ptr<base_game::LayeredControls>& stroke);
    // The row animation's part for a find: "change" while some are left,
    // "disappear" for the last, after half a second.
    void play_found();
    // The stop time of the marker, the end when the animation lacks it.
    float marker_or_end(const std::string& marker) const;
    // Its playing time, 0 when the animation lacks it.
    float marker_time(const std::string& marker) const;
};

} // namespace kq::ho_game
