/*
 * Builds a found-item row of plain text on a background with an underline stroke, keeps its own
 * size equal to the background's on every update, and picks a smaller font as the text gets
 * longer.
 */
#include "ho_game/levels/SimpleItem.h"

#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(SimpleItem)

SimpleItem::SimpleItem(const std::string& name, user_interface::UserInterfaceContext* context)
    : BaseItem(name, context, "")
{
    m_background = std::make_shared<user_interface::BaseControl>("background", context);
    add_child(m_background);
    // The text starts in courier 18; update_text later replaces the size with one chosen from the
    // text length.
    m_text = std::make_shared<user_interface::TrueTypeTextControl>(context, name, "courier", 18, 2);
    m_text->alignment = 18;
    m_text->m_color = user_interface::BaseControl::Color(0, 0, 0, 1);
    m_text->set_pixel_position(-7.0f, 0.0f);
    m_background->add_child(m_text);
    build_row(m_background, m_stroke_plane, m_stroke);
    // The text is sized only after build_row, so it takes the background's size as build_row
    // leaves it.
    m_text->set_size(m_background->m_width, m_background->m_height);
}

SimpleItem::~SimpleItem() = default;

// Three bands: more than 20 characters gives 15, 18 to 20 gives 16, fewer gives 18; a 19-character
// text gets 16.
int32_t SimpleItem::font_size_for(size_t length)
{
    if (length > 20) {
        return 15;
    }
    return length >= 18 ? 16 : 18;
}

void SimpleItem::update(float dt)
{
    AnimatedControl::update(dt);
    // The item follows its background's size each frame, so anything that resizes the background
    // resizes the row.
    set_size(m_background->m_width, m_background->m_height);
}

void SimpleItem::update_text()
{
    const std::wstring text = row_text();
    m_text->set_font("courier", font_size_for(text.size()));
    m_text->text = text;
}

void SimpleItem::appear()
{
    // A row without an animation shows no appearance.
    if (m_animation) {
        m_animation->play_to_marker("did_appear");
    }
}

// Which layer was hit makes no difference to a plain row.
void SimpleItem::on_found(const std::shared_ptr<user_interface::BaseControl>& /*layer*/)
{
    play_found();
}

} // namespace kq::ho_game
