/*
 * Builds a placeholder level scene on the loading thread and ends it through the common level
 * flow. build_scene first lets the base level screen build and restore its state, then lays the
 * generated layout over the level plane, leaves only the done button enabled, adds a label naming
 * the class and key, and registers a single row with the items container. Clicking the button, or
 * finish_for_test, reports that row found; once the container has nothing left, hints are switched
 * off and the level-complete dialog is queued.
 */
#include "support/StandInLevelScreen.h"

#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SimpleItem.h"
#include "ho_game/menus/MenuFrame.h"
#include "kq/Exception.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/render_system/FontStyle.h"
#include "kq/system_tools/Utf8.h"
#include "kq/user_interface/TextOrigin.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace kq::test_support {

namespace {

const char* const layout_name = "stand_in_level";
const char* const done_button = "done -n";
// The row's name is its dictionary key.
const char* const row_name = "stand_in_done";
// As every level kind: the dialog comes a second after the last find.
constexpr float completion_delay = 1.0f;

} // namespace

StandInLevelScreen::StandInLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                                       const std::string& class_name, const std::string& level_key,
                                       ho_game::GameScreen* game_screen)
    : SimpleGameLevelScreen(context, level_name, level_key, game_screen, 0.0f)
    , m_class_name(class_name)
{
}

StandInLevelScreen::~StandInLevelScreen() = default;

void StandInLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& state)
{
    SimpleGameLevelScreen::build_scene(state);
    load_state(state);

    const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(layout_name);
    // A missing layout stops the build with the engine exception naming the layout.
    if (!layout) {
        throw Exception(ExceptionMessage(std::string("The stand-in level needs the missing layout ") + layout_name));
    }
    m_layout = std::make_shared<base_game::LayeredControls>(context(), m_level_plane, *layout);
    // Every layer but the done button is disabled, so only that button stays enabled.
    for (const std::shared_ptr<base_game::MaskedControl>& layer : m_layout->items()) {
        if (layer->m_name != done_button) {
            layer->disable();
        }
    }
    ho_game::MenuFrame::wire_click(*m_layout, done_button, [this] { find_row(); });

    // Right of the level menu, which covers the scene's left 220 pixels.
    auto label = std::make_shared<user_interface::TrueTypeTextControl>(context(), "label", "book antiqua", 26,
                                                                       render_system::fs_regular);
    label->alignment = user_interface::ta_horizontal_centre | user_interface::ta_vertical_centre;
    label->set_pixel_position(230.0f, 420.0f);
    label->set_size(784.0f, 60.0f);
    label->m_color = user_interface::BaseControl::Color(1.0f, 1.0f, 1.0f, 1.0f);
    label->update_world_colors();
    label->text = system_tools::from_utf8(m_class_name + " (" + m_level_key + ")");
    label->disable();
    m_level_plane->add_child(label);

    m_row = std::make_shared<ho_game::SimpleItem>(row_name, context());
    // One to find, so a single report empties the list.
    m_row->m_remaining_count = 1;
    // A row starts blank: it takes its dictionary text from its count.
    m_row->update_text();
    m_items_container->add_item(m_row);
}

void StandInLevelScreen::find_row()
{
    // Guards against repeat clicks: once the row's count reaches zero or the level is done,
    // further clicks change nothing.
    if (m_is_done || !m_row || m_row->m_remaining_count <= 0) {
        return;
    }
    // The button control is passed as what was found; without a layout the item is reported with
    // no control.
    m_items_container->on_item_found(m_layout ? m_layout->find(done_button) : nullptr, m_row);
    if (!m_items_container->all_found()) {
        return;
    }
    set_hint_enabled(false);
    set_hint_controls_enabled(false);
    // Hints go off before the dialog is queued one second later through the screen's actions.
    add_action(std::make_shared<base_game::CallbackAction>([this] { show_level_complete(); }), completion_delay);
}

} // namespace kq::test_support
