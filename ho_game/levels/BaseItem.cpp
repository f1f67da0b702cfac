/*
 * Drives one row of the items list through its animation. build_row creates the stroke holder and
 * the "HOItem" row animation. For each find, play_found plays the "change" part while some remain,
 * or the "disappear" part for the last one. The finish handlers then either reverse back to the
 * rest pose or run m_found_callback. Missing markers fall back to -1 for an end time and 0 for a
 * start time.
 */
#include "ho_game/levels/BaseItem.h"

#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/Dictionary.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(BaseItem)

BaseItem::BaseItem(const std::string& name, user_interface::UserInterfaceContext* context,
                   const std::string& variant_key)
    : AnimatedControl(name, context)
    , m_variant_key(variant_key)
{
}

BaseItem::~BaseItem()
{
    m_found_callback = nullptr;
}

bool BaseItem::is_same_item(const BaseItem& other) const
{
    return m_name == other.m_name && m_variant_key == other.m_variant_key;
}

void BaseItem::on_found(const std::shared_ptr<user_interface::BaseControl>& /*layer*/)
{
    update_text();
}

void BaseItem::fire_found_callback()
{
    if (m_found_callback) {
        // The callback removes the row, which may release this item.
        const std::function<void()> callback = m_found_callback;
        callback();
    }
}

void BaseItem::on_change_done()
{
    update_text();
    if (!m_animation) {
        return;
    }
    // Plays backward from the "change" point to "did_appear", which undoes the change pose.
    // Clearing m_on_finished stops this leg from calling back here. A missing marker makes the
    // stop -1.
    m_animation->m_is_reversed = true;
    m_animation->m_on_finished = nullptr;
    m_animation->m_stop_time = marker_or_end("did_appear");
    m_animation->m_is_playing = true;
}

std::wstring BaseItem::row_text() const
{
    const base_game::Dictionary& dictionary = base_game::Dictionary::instance();
    // Counts of 0 and 1 both show the bare singular text. A count of 3 shows "3 " followed by the
    // dictionary's form for 3.
    if (m_remaining_count < 2) {
        return dictionary.lookup(m_name, 1);
    }
    return std::to_wstring(m_remaining_count) + L" " + dictionary.lookup(m_name, uint32_t(m_remaining_count));
}

void BaseItem::play_found()
{
    if (!m_animation) {
        return;
    }
    base_game::AnimationInstance& row = *m_animation;
    // Half a second passes before either part starts.
    row.m_start_delay = 0.5f;
    row.m_is_reversed = false;
    if (m_remaining_count > 0) {
        row.m_time = marker_time("did_appear");
        row.m_stop_time = marker_or_end("change");
        row.m_on_finished = [this] { on_change_done(); };
    } else {
        row.m_time = marker_time("disappear");
        // A stop time of -1 runs to the animation's end, where m_on_finished reports the row as
        // found.
        row.m_stop_time = -1.0f;
        row.m_on_finished = [this] { fire_found_callback(); };
    }
    row.m_is_playing = true;
}

void BaseItem::build_row(const std::shared_ptr<user_interface::BaseControl>& background,
                         std::shared_ptr<user_interface::BaseControl>& stroke_plane,
                         std::shared_ptr<base_game::LayeredControls>& stroke)
{
    stroke_plane = std::make_shared<user_interface::BaseControl>("stroke_plane", context());
    stroke_plane->disable();
    background->add_child(stroke_plane);
    if (const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc("stroke")) {
        stroke = std::make_shared<base_game::LayeredControls>(context(), stroke_plane, *layout);
    }
    auto row = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation("HOItem"));
    row->bind("text_control", background);
    row->bind("stroke", stroke_plane);
    // A full play of the row, without play_found, also ends in the found callback.
    row->m_on_finished = [this] { fire_found_callback(); };
    row->m_channels = 24;
    row->apply(-1.0f);
    m_animation = row;
}

float BaseItem::marker_time(const std::string& marker) const
{
    const float time = marker_or_end(marker);
    // A missing marker gives 0, the start, instead of -1, because this value is used as a start
    // time.
    return time < 0.0f ? 0.0f : time;
}

float BaseItem::marker_or_end(const std::string& marker) const
{
    if (m_animation && m_animation->m_animation && m_animation->m_animation->has_marker(marker)) {
        return m_animation->m_animation->marker_time(marker);
    }
    return -1.0f;
}

} // namespace kq::ho_game
