/*
 * Builds and drives a hidden-object list row: a background holding the name text, a tool picture
 * from "gears" for items with a variant key, a visibility animation bound to the text, and the
 * stroke that build_row makes. m_layers holds raw pointers to the scene layers of the item.
 * add_layer appends to it, on_found removes from it, and each update checks what remains against
 * the fixed view rectangle to choose how the visibility animation plays. update_text picks the
 * font size from the text length and places the tool and the visibility mark within the row's
 * current size.
 */
#include "ho_game/levels/HOItem.h"

#include <algorithm>

#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/render_system/TrueTypeFont.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(HOItem)

namespace {

// The hit margin is given to the item's layers from appear on, and also to any layer added later
// while m_is_appearing holds.
constexpr int32_t layer_hit_margin = 5;

} // namespace

HOItem::HOItem(user_interface::UserInterfaceContext* context, float view_width, float view_height,
               const std::string& name, const std::string& variant_key, float view_x, float view_y)
    : BaseItem(name, context, variant_key)
    , m_view_x(view_x)
    , m_view_y(view_y)
    , m_view_width(view_width)
    , m_view_height(view_height)
{
    m_background = std::make_shared<user_interface::BaseControl>("background", context);
    add_child(m_background);
    m_text = std::make_shared<user_interface::TrueTypeTextControl>(context, name, "courier", 18, 2);
    // All three sizes the rows fit to are loaded with the row.
    m_text->set_font("courier", 15);
    m_text->set_font("courier", 16);
    m_text->set_font("courier", 18);
    m_text->alignment = 18;
    m_text->m_color = user_interface::BaseControl::Color(0, 0, 0, 1);
    m_text->set_pixel_position(-10.0f, 0.0f);
    m_background->add_child(m_text);
    // A non-empty variant key makes the item a tool with the gears picture.
    if (!m_variant_key.empty()) {
        make_tool();
    }
    // create_visibility binds the text, so m_text must exist first. The text then takes the
    // background's size as build_row leaves it.
    create_visibility();
    build_row(m_background, m_stroke_plane, m_stroke);
    m_text->set_size(m_background->m_width, m_background->m_height);
}

HOItem::~HOItem() = default;

int32_t HOItem::font_size_for(size_t length)
{
    // 21 characters or more give 15, 15 to 20 give 16, and 14 or fewer give 18.
    if (length > 20) {
        return 15;
    }
    return length >= 15 ? 16 : 18;
}

void HOItem::update_text()
{
    const std::wstring text = row_text();
    m_text->set_font("courier", font_size_for(text.size()));
    m_text->text = text;
    const float w = m_width;
    const float h = m_height;
    if (m_tool) {
        // Without a loaded font the text width counts as 0, so the tool is placed as if the text
        // were empty.
        const float text_width = m_text->font ? m_text->font->text_width(text) : 0.0f;
        // The tool sits left of the centred text with a 5-pixel gap. In a row 200 wide with text
        // 100 wide and a tool 20 wide, x = (200 - 100) / 2 - 20 - 5 = 25.
        m_tool->set_pixel_position((w - text_width) * 0.5f - m_tool->m_width - 5.0f, (h - m_tool->m_height) * 0.5f);
    }
    if (m_visibility) {
        m_visibility->set_pixel_position(5.0f, (h - m_visibility->m_height) * 0.5f);
    }
}

void HOItem::appear()
{
    // Layers already listed get the margin here; add_layer gives it to later ones.
    for (user_interface::BaseControl* layer : m_layers) {
        layer->m_hit_margin = layer_hit_margin;
    }
    if (m_animation) {
        m_animation->play_to_marker("did_appear");
    }
}

void HOItem::add_layer(const std::shared_ptr<user_interface::BaseControl>& layer)
{
    m_layers.push_back(layer.get());
    if (m_is_appearing) {
        layer->m_hit_margin = layer_hit_margin;
    }
}

void HOItem::on_found(const std::shared_ptr<user_interface::BaseControl>& layer)
{
    // A layer that is not listed is skipped, but play_found still runs.
    const auto listed = std::find(m_layers.begin(), m_layers.end(), layer.get());
    if (listed != m_layers.end()) {
        m_layers.erase(listed);
    }
    play_found();
}

void HOItem::make_tool()
{
    if (m_tool) {
        return;
    }
    m_tool = std::make_shared<user_interface::BaseControl>("tool", context());
    m_background->add_child(m_tool);
    // A missing "gears" layout leaves the tool with no layers and no size set. update_text then
    // places it either way.
    if (const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc("gears")) {
        m_tool_layout = std::make_shared<base_game::LayeredControls>(context(), m_tool, *layout);
        m_tool->set_size(float(m_tool_layout->original_width()), float(m_tool_layout->original_height()));
    }
    update_text();
}

void HOItem::create_visibility()
{
    if (m_visibility) {
        return;
    }
    m_visibility = std::make_shared<base_game::AnimatedControl>("visibility", context());
    m_background->add_child(m_visibility);
    auto instance = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation("HOItemVisibility"));
    instance->m_channels = 16;
    instance->bind("text", m_text);
    instance->apply(-1.0f);
    m_visibility->m_animation = instance;
    update_text();
}

HOItem::Box HOItem::box_of(const user_interface::BaseControl& layer)
{
    // The box keeps the layer's size. Its origin is the translation (e41, e42) of the layer's
    // transform combined with its parent's: a layer at (10, 0) in a parent at (100, 50), with no
    // scale or rotation, lands at (110, 50).
    Box box{0.0f, 0.0f, layer.m_width, layer.m_height};
    user_interface::BaseControl::Matrix transform = layer.local_transform();
    if (const user_interface::BaseControl* parent = layer.parent()) {
        transform = user_interface::BaseControl::Matrix::multiply(transform, parent->local_transform());
    }
    box.x = transform.e41;
    box.y = transform.e42;
    return box;
}

bool HOItem::overlaps_view(const user_interface::BaseControl& layer) const
{
    const Box p = box_of(layer);
    // Rectangles that only touch at an edge count as overlapping.
    return m_view_x <= p.x + p.width && p.x <= m_view_x + m_view_width && m_view_y <= p.y + p.height &&
           p.y <= m_view_y + m_view_height;
}

bool HOItem::inside_view(const user_interface::BaseControl& layer) const
{
    const Box p = box_of(layer);
    return m_view_x <= p.x && m_view_x + m_view_width >= p.x + p.width && m_view_y <= p.y &&
           m_view_y + m_view_height >= p.y + p.height;
}

void HOItem::update(float dt)
{
    AnimatedControl::update(dt);
    set_size(m_background->m_width, m_background->m_height);
    if (!m_visibility || !m_visibility->m_animation) {
        return;
    }
    base_game::AnimationInstance& visibility = *m_visibility->m_animation;
    // True when at least one listed layer passes the given member test.
    const auto any = [this](bool (HOItem::*test)(const user_interface::BaseControl&) const) {
        return std::any_of(m_layers.begin(), m_layers.end(),
                           [this, test](const user_interface::BaseControl* layer) { return (this->*test)(*layer); });
    };
    // The tests are checked in order. With no layers left, or any layer fully in view, the
    // animation plays forward with no stop. Otherwise, if any layer is partly in view, it plays
    // forward to "half_view". Otherwise it plays reversed. It is set playing on every update.
    if (m_layers.empty() || any(&HOItem::inside_view)) {
        visibility.m_is_reversed = false;
        visibility.m_stop_time = -1.0f;
    } else if (any(&HOItem::overlaps_view)) {
        visibility.m_is_reversed = false;
        visibility.play_to_marker("half_view");
    } else {
        visibility.m_is_reversed = true;
        visibility.m_stop_time = -1.0f;
    }
    visibility.m_is_playing = true;
}

} // namespace kq::ho_game
