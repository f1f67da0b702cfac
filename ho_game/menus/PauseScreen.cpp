/*
 * Shows the layout "pause" over the game screen, with every layer taken out of input, and takes
 * itself off again from its own update once the game screen's window is no longer inactive.
 * show_pause_screen pushes it onto the manager of whichever screen is current. The constructor
 * loads under the segment "pause" and the destructor unloads that segment, so every loaded pause
 * screen is matched by one unload.
 */
#include "ho_game/menus/PauseScreen.h"

#include "ho_game/flow/GameScreen.h"
#include "ho_game/menus/MenuFrame.h"
#include "kq/Exception.h"
#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/resource_manager/ResourceSegmentRecorder.h"

namespace kq::ho_game {

namespace {

const char* const segment_name = "pause";
const char* const pause_layout = "pause";

} // namespace

PauseScreen::PauseScreen(GameScreen& game_screen)
    : BaseScreenControl("Pause Screen", game_screen.context())
    , m_game_screen(&game_screen)
{
    // Kept in a local until the constructor returns, so the layout loaded below is recorded under
    // "pause".
    const auto segment = MenuFrame::record_segment(segment_name);
    MenuFrame::take_size(*this, game_screen);
    const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(pause_layout);
    if (!layout) {
        throw Exception(ExceptionMessage(std::string("The pause screen needs the missing layout ") + pause_layout));
    }
    m_layout = std::make_shared<base_game::LayeredControls>(context(), nullptr, *layout);
    for (const std::shared_ptr<base_game::MaskedControl>& layer : m_layout->items()) {
        add_child(layer);
        // Taken out of input so that no layer of the layout reacts to the pointer.
        layer->disable();
    }
}

PauseScreen::~PauseScreen()
{
    MenuFrame::unload_segment(segment_name);
}

void PauseScreen::update(float dt)
{
    BaseScreenControl::update(dt);
    if (m_is_active && !m_game_screen->m_is_window_inactive) {
        MenuFrame::close_screen(*this);
    }
}

void show_pause_screen(base_game::BaseScreenControl& screen, GameScreen& game_screen)
{
    // A screen with no manager is not on any stack, so no pause is shown over it.
    if (screen.m_manager) {
        screen.m_manager->push_screen(std::make_shared<PauseScreen>(game_screen), base_game::sat_fade, false);
    }
}

} // namespace kq::ho_game
