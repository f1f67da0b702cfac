/*
 * Plays the intro from the "intro_new" layout, with its resources recorded under the "intro"
 * segment, which the destructor unloads. A background animation replays itself from its own finish
 * callback. Five page animations are bound to the same layers and chained, so each page's finish
 * starts the next and page 5's finish calls end_intro. Page 1 is only applied in the constructor;
 * a deferred start_first_page sets it playing. The music is pushed on show end and popped on hide
 * begin, with m_is_music_pushed keeping push and pop paired. end_intro queues finish as an action,
 * and finish stops the current page and calls the end function.
 */
#include "ho_game/menus/IntroScreen.h"

#include <string>

#include "ho_game/menus/MenuFrame.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/MusicThemeManager.h"
#include "kq/base_game/SimpleMusicTheme.h"
#include "kq/resource_manager/ResourceSegmentRecorder.h"
#include "kq/sound_system/BaseSound2D.h"

namespace kq::ho_game {

namespace {

using base_game::AnimationInstance;

const char* const segment_name = "intro";
const char* const pictures_layout = "intro_new";
const char* const frame_layout = "frame";
const char* const skip_layout = "skip_it_intro";
const char* const skip_button = "skip_it -n";
const char* const background_animation = "intro_new";
const char* const music = "intro_1_1_pre.ogg";
// Pages are named "intro_new_1" to "intro_new_5".
constexpr int page_count = 5;

std::string page_name(int page)
{
    return "intro_new_" + std::to_string(page);
}

} // namespace

IntroScreen::IntroScreen(float width, float height, user_interface::UserInterfaceContext* context)
    : BaseScreenControl("Scenario Screen", context)
{
    // Held until the constructor ends, so what is loaded below falls under "intro".
    const auto segment = MenuFrame::record_segment(segment_name);
    m_width = width;
    m_height = height;
    notify_size_changed();

    // The animations show, move and colour the pictures.
    m_layers = MenuFrame::build_layout(*this, pictures_layout);
    // Every picture starts hidden and out of input.
    for (const std::shared_ptr<base_game::MaskedControl>& layer : m_layers->items()) {
        layer->disable();
        layer->m_visible = false;
    }

    // Loops from the first update on, also while the screen comes in.
    auto background = std::make_shared<AnimationInstance>(base_game::get_layered_animation(background_animation));
    // A raw pointer, because a shared_ptr captured in the instance's own callback would keep the
    // instance alive through itself.
    AnimationInstance* looping = background.get();
    background->m_on_finished = [looping] { looping->play(); };
    for (const std::shared_ptr<base_game::MaskedControl>& layer : m_layers->items()) {
        background->bind(layer->m_name, layer);
    }
    // Applied at time 0 so the layers take the first frame before anything plays.
    background->apply(0.0f);
    m_animation = background;

    add_pages();

    m_frame = MenuFrame::build_layout(*this, frame_layout);
    m_skip = MenuFrame::build_layout(*this, skip_layout);
    MenuFrame::wire_menu_buttons(*m_skip, MenuFrame::marks_n, true);
    // A skip plays no click.
    if (const std::shared_ptr<base_game::MaskedControl> skip = m_skip->find(skip_button)) {
        skip->m_click = [this] { end_intro(); };
    }

    background->m_stop_time = -1.0f;
    background->m_is_playing = true;
    MenuFrame::defer(*this, [this] { start_first_page(); });

    // Fetched only to load it within the segment.
    base_game::find_streamed_sound_2d(music);
}

// From page 5 down to page 1, so each can name the one after it.
void IntroScreen::add_pages()
{
    // Null while the page being built is the last one, page 5.
    AnimationInstance* next = nullptr;
    for (int page = page_count; page >= 1; --page) {
        const std::string name = page_name(page);
        auto instance = std::make_shared<AnimationInstance>(base_game::get_layered_animation(name));
        // Only page 3 instantiates clones on the layers, and does so before this page binds them.
        if (name == "intro_new_3") {
            if (instance->m_animation) {
                m_layers->instantiate_clones(*instance->m_animation);
            }
        }
        if (next == nullptr) {
            instance->m_on_finished = [this] { end_intro(); };
        } else {
            // next points to the following page's instance, which add_animation keeps.
            instance->m_on_finished = [this, next] { start_page(next); };
        }
        for (const std::shared_ptr<base_game::MaskedControl>& layer : m_layers->items()) {
            instance->bind(layer->m_name, layer);
        }
        add_animation(name, instance);
        // After the loop, next is page 1.
        next = instance.get();
    }
    // Page 1 becomes current at its first frame but only starts playing in start_first_page.
    next->apply(0.0f);
    m_current_page = next;
}

IntroScreen::~IntroScreen()
{
    MenuFrame::unload_segment(segment_name);
}

void IntroScreen::on_show_end()
{
    MenuFrame::show_default_cursor(*this);
    // Showing the screen again does not push a second theme.
    if (m_is_music_pushed) {
        return;
    }
    // Played once: it is not restarted when it ends before the intro does.
    auto theme = std::make_shared<base_game::SimpleMusicTheme>(base_game::find_streamed_sound_2d(music), false);
    base_game::MusicThemeManager::instance().push_theme(theme);
    m_is_music_pushed = true;
}

// Only what this screen pushed comes off: the menu's music stays.
void IntroScreen::on_hide_begin()
{
    if (!m_is_music_pushed) {
        return;
    }
    base_game::MusicThemeManager::instance().pop_theme();
    m_is_music_pushed = false;
}

void IntroScreen::on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t state)
{
    MenuFrame::pass_cursor_message(*this, message, state);
}

void IntroScreen::start_page(AnimationInstance* page)
{
    m_current_page = page;
    // The page restarts from its beginning even if it has run before.
    page->m_time = 0.0f;
    page->m_is_playing = true;
}

void IntroScreen::start_first_page()
{
    m_current_page->m_stop_time = -1.0f;
    m_current_page->m_is_playing = true;
}

void IntroScreen::end_intro()
{
    if (m_is_finish_requested) {
        return;
    }
    m_is_finish_requested = true;
    // Zero delay, so finish runs from the action queue rather than inside a page's finish callback
    // or the skip's click.
    add_action(std::make_shared<base_game::CallbackAction>([this] { finish(); }), 0.0f);
}

void IntroScreen::finish()
{
    if (m_current_page != nullptr) {
        m_current_page->m_is_playing = false;
    }
    // No end function set means finishing only stops the page.
    if (m_on_finished) {
        m_on_finished();
    }
}

} // namespace kq::ho_game
