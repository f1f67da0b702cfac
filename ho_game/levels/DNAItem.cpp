/*
 * Builds one DNA list row: a background with the "dna_item_back" layers and two disabled number
 * texts, then on the first update_text the colour's picture from "dna_items" with its own
 * "DNACell" pulse. A "DNAItem" animation bound to the background is set up with apply(-1.0f) at
 * construction. on_found sets it playing forward once the remaining count reaches 0, and when it
 * finishes it fires the found callback. The destructor clears that callback before it releases the
 * controls.
 */
#include "ho_game/levels/DNAItem.h"

#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(DNAItem)

namespace {

std::shared_ptr<user_interface::TrueTypeTextControl> number_text(user_interface::UserInterfaceContext* context,
                                                                 const std::string& name, float x, uint32_t alignment)
{
    // Both numbers use black courier 18 at y 8 in a 20 × 20 box. The alignment is passed in as
    // given: 20 for the count and 16 for the length.
    auto text = std::make_shared<user_interface::TrueTypeTextControl>(context, name, "courier", 18, 2);
    text->alignment = alignment;
    text->m_color = user_interface::BaseControl::Color(0, 0, 0, 1);
    text->set_pixel_position(x, 8.0f);
    text->set_size(20.0f, 20.0f);
    text->disable();
    return text;
}

} // namespace

DNAItem::DNAItem(const std::string& name, user_interface::UserInterfaceContext* context, int32_t length)
    : BaseItem(name, context, "")
    , m_length(length)
{
    m_background = std::make_shared<user_interface::BaseControl>("background", context);
    m_background->set_pixel_position(8.0f, 6.0f);
    m_background->set_size(190.0f, 40.0f);
    add_child(m_background);
    // A missing "dna_item_back" leaves the background with no layers. The layers that are built
    // are disabled.
    if (const std::shared_ptr<base_game::LevelDesc> back = base_game::get_level_desc("dna_item_back")) {
        const base_game::LayeredControls layers(context, m_background, *back);
        for (const std::shared_ptr<base_game::MaskedControl>& layer : layers.items()) {
            layer->disable();
        }
    }
    m_count_text = number_text(context, name, 10.0f, 20);
    m_background->add_child(m_count_text);
    m_length_text = number_text(context, name, 80.0f, 16);
    m_background->add_child(m_length_text);

    // The row animation runs on 24 channels with a half-second start delay.
    auto row = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation("DNAItem"));
    row->bind("control", m_background);
    row->m_channels = 24;
    row->m_start_delay = 0.5f;
    // The lambda captures this without ownership, so the destructor nulls it before anything else
    // is released.
    row->m_on_finished = [this] { fire_found_callback(); };
    row->apply(-1.0f);
    m_animation = row;
    m_visible = false;
}

DNAItem::~DNAItem()
{
    if (m_animation) {
        m_animation->m_on_finished = nullptr;
    }
    m_picture.reset();
    m_length_text.reset();
    m_count_text.reset();
    m_background.reset();
}

void DNAItem::update(float dt)
{
    AnimatedControl::update(dt);
    // The item's size follows the background after each update, so its bounds match whatever the
    // animation left the background at.
    set_size(m_background->m_width, m_background->m_height);
}

bool DNAItem::is_same_item(const BaseItem& other) const
{
    const auto* dna = dynamic_cast<const DNAItem*>(&other);
    // dynamic_cast gives null for any other item type, so only a DNAItem with the same m_length
    // and equal base fields counts as the same row.
    return BaseItem::is_same_item(other) && dna && dna->m_length == m_length;
}

void DNAItem::update_text()
{
    if (!m_picture_looked_up) {
        // The flag is set before the search, so a name with no picture in "dna_items" is looked up
        // once only.
        m_picture_looked_up = true;
        if (const std::shared_ptr<base_game::LevelDesc> pictures = base_game::get_level_desc("dna_items")) {
            const base_game::LayeredControls layers(context(), nullptr, *pictures);
            // The layers are built with no parent. Only the layer that find_containing returns for
            // the name is kept, and it is then placed under the background.
            m_picture = layers.find_containing(m_name);
        }
        if (m_picture) {
            m_picture->disable();
            m_picture->m_anchor_flags = 18;
            // Its quad follows the anchor at a size change only.
            m_picture->notify_size_changed();
            m_picture->set_pixel_position(60.0f, 18.0f);
            m_background->add_child(m_picture);
            auto pulse = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation("DNACell"));
            pulse->bind("item", m_picture);
            pulse->m_channels = 4;
            pulse->m_start_delay = 0.5f;
            pulse->apply(-1.0f);
            m_picture->m_animation = pulse;
        }
    }
    if (m_picture && m_picture->m_animation) {
        m_picture->m_animation->play();
    }
    // Both numbers are rewritten on every call; m_remaining_count comes from BaseItem.
    m_count_text->text = std::to_wstring(m_remaining_count);
    m_length_text->text = std::to_wstring(m_length);
}

void DNAItem::appear()
{
    m_visible = true;
}

void DNAItem::on_found(const std::shared_ptr<user_interface::BaseControl>& /*layer*/)
{
    update_text();
    // Only the last find sets the row animation playing forward with no stop time; earlier finds
    // just refresh the numbers.
    if (m_remaining_count == 0 && m_animation) {
        m_animation->m_is_reversed = false;
        m_animation->m_stop_time = -1.0f;
        m_animation->m_is_playing = true;
    }
}

} // namespace kq::ho_game
