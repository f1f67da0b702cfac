/*
 * Shows a scenario's layout as a screen control and reports, once, when the scenario ends. Showing
 * it begins by building layered controls from the level layout named in the description, while
 * that layout's resource segment is recorded, and then adds the description's journal entry to the
 * game screen. When showing ends, the default cursor comes back and, if the description has no
 * continue button, a delayed action ends the screen on its own. Either path goes through finish,
 * which runs the callback only once. The destructor unloads the segment recorded under the
 * layout's name.
 */
#include "ho_game/CommonScenarioScreen.h"

#include "ho_game/GameScreen.h"
#include "ho_game/MenuFrame.h"
#include "kq/Exception.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/resource_manager/ResourceSegmentRecorder.h"

namespace kq::ho_game {

namespace {

// The one layer left enabled; it is wired to finish only when the description asks for a continue
// button.
const char* const continue_button = "continue -n";
constexpr float end_delay = 2.0f;

} // namespace

CommonScenarioScreen::CommonScenarioScreen(user_interface::UserInterfaceContext* context,
                                           const std::string& control_name, GameScreen* game_screen,
                                           const ScenarioDescription& description, std::function<void()> on_finished)
    : BaseScreenControl(control_name, context)
    , m_game_screen(game_screen)
    , m_description(description)
    , m_on_finished(std::move(on_finished))
    , m_segment_name(description.m_layout)
{
    // Without a game screen the control keeps whatever size the base class gives it.
    if (m_game_screen) {
        set_size(m_game_screen->m_width, m_game_screen->m_height);
    }
}

CommonScenarioScreen::~CommonScenarioScreen()
{
    MenuFrame::unload_segment(m_segment_name);
}

void CommonScenarioScreen::on_show_begin()
{
    {
        // The recorder is held only while the content is built, so only the resources loaded for
        // the layout fall into the segment.
        const auto segment = MenuFrame::record_segment(m_segment_name);
        build_content();
    }
    if (m_game_screen && !m_description.m_journal_key.empty()) {
        m_game_screen->add_journal_entry(m_description.m_journal_key);
    }
}

void CommonScenarioScreen::on_show_end()
{
    MenuFrame::show_default_cursor(*this);
    if (!m_description.m_has_continue_button) {
        // With no button to press, the scenario finishes by itself end_delay after showing ends.
        add_action(std::make_shared<base_game::CallbackAction>([this] { finish(); }), end_delay);
    }
}

void CommonScenarioScreen::finish()
{
    // Both the button and the delayed action call this, so the flag keeps the callback to one
    // call.
    if (m_is_finished) {
        return;
    }
    m_is_finished = true;
    if (m_on_finished) {
        m_on_finished();
    }
}

// A screen shown a second time keeps what it built.
void CommonScenarioScreen::build_content()
{
    if (m_layers) {
        return;
    }
    const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(m_description.m_layout);
    // A layout that does not load throws, and the message names it.
    if (!layout) {
        throw Exception(ExceptionMessage("The cutscene needs the missing layout " + m_description.m_layout));
    }
    m_layers = std::make_shared<base_game::LayeredControls>(context(), nullptr, *layout);
    for (const std::shared_ptr<base_game::MaskedControl>& layer : m_layers->items()) {
        add_child(layer);
        if (layer->m_name != continue_button) {
            layer->disable();
        }
    }
    if (const auto button = m_layers->find(continue_button)) {
        if (m_description.m_has_continue_button) {
            MenuFrame::wire_click(*m_layers, continue_button, [this] { finish(); });
        } else {
            // The layout has the button but the description does not want it, so it is hidden as
            // well as disabled.
            button->m_visible = false;
            button->disable();
        }
    }
}

} // namespace kq::ho_game
