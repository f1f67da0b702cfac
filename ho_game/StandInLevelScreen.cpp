/*
 * Stands in for an unwritten level class. build_scene loads "stand_in_level", adds its layers with
 * all but the done and map buttons disabled, wires those two, and adds a label naming the class
 * and key. Showing and hiding start and stop the game screen's timer; finish pushes the completion
 * dialog, marks the level done and reports it, and leave hands the screen back to the game screen.
 */
#include "ho_game/StandInLevelScreen.h"

#include "ho_game/CompleteLevelScreen.h"
#include "ho_game/GameScreen.h"
#include "ho_game/MenuFrame.h"
#include "kq/Exception.h"
#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/Parameter.h"
#include "kq/render_system/FontStyle.h"
#include "kq/system_tools/Utf8.h"
#include "kq/user_interface/TextOrigin.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace kq::ho_game {

namespace {

const char* const layout_name = "stand_in_level";
const char* const done_button = "done -n";
const char* const map_button = "map_menu -n";

} // namespace

StandInLevelScreen::StandInLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                                       const std::string& class_name, const std::string& level_key,
                                       GameScreen* game_screen)
    : BaseGameLevelScreen(context, level_name, level_key, game_screen)
    , m_class_name(class_name)
{
}

StandInLevelScreen::~StandInLevelScreen() = default;

void StandInLevelScreen::on_show_end()
{
    BaseGameLevelScreen::on_show_end();
    // Without a game screen both hooks only run the base behaviour.
    if (m_game_screen) {
        m_game_screen->m_is_timer_running = true;
    }
}

void StandInLevelScreen::on_hide_begin()
{
    BaseGameLevelScreen::on_hide_begin();
    if (m_game_screen) {
        m_game_screen->m_is_timer_running = false;
    }
}

void StandInLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& /*state*/)
{
    const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(layout_name);
    if (!layout) {
        // No layer has been added when this throws.
        throw Exception(ExceptionMessage(std::string("The stand-in level needs the missing layout ") + layout_name));
    }
    m_layout = std::make_shared<base_game::LayeredControls>(context(), nullptr, *layout);
    for (const std::shared_ptr<base_game::MaskedControl>& layer : m_layout->items()) {
        add_child(layer);
        // Names must match exactly, including the " -n" suffix.
        if (layer->m_name != done_button && layer->m_name != map_button) {
            layer->disable();
        }
    }
    MenuFrame::wire_click(*m_layout, done_button, [this] { finish(); });
    // The click sound comes first, then the map.
    MenuFrame::wire_click(*m_layout, map_button, [this] { leave(); });

    auto label = std::make_shared<user_interface::TrueTypeTextControl>(context(), "label", "book antiqua", 30,
                                                                       render_system::fs_bold);
    label->alignment = user_interface::ta_horizontal_centre | user_interface::ta_vertical_centre;
    label->set_pixel_position(112.0f, 420.0f);
    label->set_size(800.0f, 60.0f);
    label->m_color = user_interface::BaseControl::Color(1.0f, 1.0f, 1.0f, 1.0f);
    label->update_world_colors();
    // For class "GarageHOLevelScreen" and key "4" the label reads "GarageHOLevelScreen (4)",
    // converted from UTF-8 to wide text.
    label->text = system_tools::from_utf8(m_class_name + " (" + m_level_key + ")");
    label->disable();
    add_child(label);
}

int32_t StandInLevelScreen::remaining_items_count()
{
    return m_is_scene_built && !m_is_done ? 1 : 0;
}

std::shared_ptr<base_game::Parameter> StandInLevelScreen::save_state()
{
    // Only the level key is kept; build_scene ignores the state it is given.
    return std::make_shared<base_game::Parameter>(m_level_key);
}

void StandInLevelScreen::finish()
{
    // Once m_is_done is set further calls return; without a game screen nothing happens, not even
    // the dialog.
    if (m_is_done || !m_game_screen) {
        return;
    }
    auto dialog = std::make_shared<CompleteLevelScreen>(context(), m_width, m_height);
    dialog->set_size(m_width, m_height);
    // Without a manager the dialog is built but not pushed, and the level still completes.
    if (m_manager) {
        m_manager->push_screen(dialog, base_game::sat_fade, false);
    }
    // Queued as a deferred action with no delay instead of being called inside the click.
    add_deferred_action(std::make_shared<base_game::CallbackAction>([this] { report_finished(); }), 0.0f);
    // Set before telling the game screen, so a finish reached again from complete_level_screen
    // stops at the guard.
    m_is_done = true;
    m_game_screen->complete_level_screen(m_name, m_level_key);
}

void StandInLevelScreen::leave()
{
    if (m_game_screen) {
        m_game_screen->leave_level(*this);
    }
}

} // namespace kq::ho_game
