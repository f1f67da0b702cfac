/*
 * Plays one cutscene whose content is built on the first show, inside a resource segment recorded
 * under the layout's name, and whose steps are chained by animation end callbacks. on_show_begin
 * pushes the music and builds the first layout and animation, a hidden second part, the continue
 * and skip buttons and a black panel with its own fade animation; a deferred action then starts
 * the first animation. Each animation's end leads to the second part, to showing continue, or to
 * finish. finish is guarded by m_is_finished, so skip, continue, escape and a natural end act only
 * once between them.
 */
#include "ho_game/menus/CommonScenarioScreen.h"

#include <utility>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/menus/MenuFrame.h"
#include "kq/Exception.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/BlackRectangleRenderable.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/MusicThemeManager.h"
#include "kq/base_game/PairMusicTheme.h"
#include "kq/base_game/SimpleMusicTheme.h"
#include "kq/resource_manager/ResourceSegmentRecorder.h"
#include "kq/sound_system/BaseSound2D.h"
#include "kq/system_tools/FrameLimiter.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface/UserInterfaceMessage.h"

namespace kq::ho_game {

namespace {

using base_game::AnimationInstance;
using base_game::LayeredControls;
using base_game::MaskedControl;

// Layout and control names looked up among the loaded resources; the first animation plays up to
// the "default_end" marker.
const char* const continue_layout = "continue_button";
const char* const continue_button = "continue -n";
const char* const skip_layout = "skip_it_cutscene";
const char* const skip_button = "skip_it -n";
const char* const fade_animation = "fade_to_black";
const char* const fade_name = "fade";
const char* const end_marker = "default_end";

// Sets every layer of a layout at once; layouts hidden at build time are shown whole by the
// callback that reaches them.
void show_all(const LayeredControls& layers, bool visible)
{
    for (const std::shared_ptr<MaskedControl>& layer : layers.items()) {
        layer->m_visible = visible;
    }
}

} // namespace

// Nothing is loaded here. The segment name is the layout name, so the destructor unloads what
// on_show_begin recorded.
CommonScenarioScreen::CommonScenarioScreen(user_interface::UserInterfaceContext* context,
                                           const std::string& control_name, GameScreen* game_screen,
                                           const ScenarioDescription& description, std::function<void()> on_finished)
    : BaseScenarioScreen(control_name, context, game_screen->m_width, game_screen->m_height)
    , m_game_screen(game_screen)
    , m_description(description)
    , m_on_finished(std::move(on_finished))
    , m_segment_name(description.m_layout)
{
}

CommonScenarioScreen::~CommonScenarioScreen()
{
    MenuFrame::unload_segment(m_segment_name);
}

// Both names are needed: one of them alone is no second part.
bool CommonScenarioScreen::has_second_part() const
{
    return !m_description.m_second_layout.empty() && !m_description.m_second_animation.empty();
}

void CommonScenarioScreen::on_show_begin()
{
    // The flag is set before anything is built, so a show that follows a build that threw does not
    // try again.
    if (m_is_built) {
        return;
    }
    m_is_built = true;
    // Held until this function returns, so the loading done by push_music and build_content falls
    // inside the segment.
    const auto segment = MenuFrame::record_segment(m_segment_name);
    push_music();
    build_content();
    // Plays forward the fade that build_content applied at time 0; finish plays it reversed.
    if (const std::shared_ptr<AnimationInstance> fade = find_animation(fade_name)) {
        fade->m_stop_time = -1.0f;
        fade->m_is_playing = true;
    }
    // The time spent building is not the first frame's step.
    system_tools::FrameLimiter::instance().reset();
}

// A music file that is missing is no sound: the pair when both are there,
// the one that is, looped, or nothing pushed at all.
void CommonScenarioScreen::push_music()
{
    // Without the location's music nothing is pushed, even when cutscene music is named. If only
    // one of the two files is found, that one is looped alone.
    if (m_description.m_music_after.empty()) {
        return;
    }
    const auto first = base_game::find_streamed_sound_2d(m_description.m_music_after);
    const auto second = m_description.m_cutscene_music.empty()
                            ? nullptr
                            : base_game::find_streamed_sound_2d(m_description.m_cutscene_music);
    std::shared_ptr<base_game::BaseMusicTheme> theme;
    if (first && second) {
        theme = std::make_shared<base_game::PairMusicTheme>(first, second);
    } else if (first || second) {
        theme = std::make_shared<base_game::SimpleMusicTheme>(first ? first : second, true);
    }
    if (theme) {
        base_game::MusicThemeManager::instance().push_theme(theme);
        m_is_music_pushed = true;
    }
}

std::shared_ptr<AnimationInstance> CommonScenarioScreen::make_instance(const std::string& animation_name,
                                                                       const LayeredControls& layers)
{
    const std::shared_ptr<base_game::Animation> animation = base_game::get_layered_animation(animation_name);
    if (!animation) {
        throw Exception(ExceptionMessage("The cutscene {0} needs the missing animation {1}",
                                         ExceptionArgument::text(m_name), ExceptionArgument::text(animation_name)));
    }
    auto instance = std::make_shared<AnimationInstance>(animation);
    // Each layer is bound under its own name, so the animation's tracks address layers by their
    // names in the layout.
    for (const std::shared_ptr<MaskedControl>& layer : layers.items()) {
        instance->bind(layer->m_name, layer);
    }
    return instance;
}

void CommonScenarioScreen::build_content()
{
    // The end of the first animation leads to the second part, else to the continue button, else
    // to finish. Example: a second layout with no second animation makes has_second_part false, so
    // the first animation leads straight to continue or to finish.
    const bool second_part = has_second_part();
    const bool waits = m_description.m_has_continue_button;

    m_layers = MenuFrame::build_layout(*this, m_description.m_layout);
    const std::shared_ptr<AnimationInstance> first = make_instance(m_description.m_animation, *m_layers);
    // Puts the layers in their first pose before the first frame is drawn; playback only starts
    // from the deferred action.
    first->apply(0.0f);
    if (second_part) {
        first->m_on_finished = [this] { show_second_part(); };
    } else if (waits) {
        first->m_on_finished = [this] { show_continue(); };
    } else {
        first->m_on_finished = [this] { finish(); };
    }
    add_animation(m_description.m_animation, first);

    if (second_part) {
        m_second_layers = MenuFrame::build_layout(*this, m_description.m_second_layout);
        // Stays hidden until show_second_part swaps the two layouts.
        show_all(*m_second_layers, false);
        const std::shared_ptr<AnimationInstance> second =
            make_instance(m_description.m_second_animation, *m_second_layers);
        if (waits) {
            second->m_on_finished = [this] { show_continue(); };
        } else {
            second->m_on_finished = [this] { finish(); };
        }
        add_animation(m_description.m_second_animation, second);
    }

    // Neither button plays the click itself: finish does, for every way it comes.
    if (waits) {
        m_continue_layers = MenuFrame::build_layout(*this, continue_layout);
        // Hidden until show_continue, after the last animation ends.
        show_all(*m_continue_layers, false);
        MenuFrame::wire_menu_buttons(*m_continue_layers, MenuFrame::marks_n, true);
        if (const std::shared_ptr<MaskedControl> button = m_continue_layers->find(continue_button)) {
            button->m_click = [this] { finish(); };
        }
    }
    // Always built and shown from the start; show_continue hides it.
    m_skip_layers = MenuFrame::build_layout(*this, skip_layout);
    MenuFrame::wire_menu_buttons(*m_skip_layers, MenuFrame::marks_n, true);
    if (const std::shared_ptr<MaskedControl> button = m_skip_layers->find(skip_button)) {
        button->m_click = [this] { finish(); };
    }

    auto black_panel = std::make_shared<user_interface::BaseControl>("black_panel", context());
    black_panel->set_renderable(std::make_shared<base_game::BlackRectangleRenderable>(context()->render_context()));
    black_panel->set_size(m_width, m_height);
    // The panel covers the whole screen, so it is disabled.
    black_panel->disable();
    add_child(black_panel);
    auto fade = std::make_shared<AnimationInstance>(base_game::get_layered_animation(fade_animation));
    fade->bind("control", black_panel);
    fade->m_channels = 16;
    fade->apply(0.0f);
    add_animation(fade_name, fade);

    if (!m_description.m_journal_key.empty()) {
        // The journal entry is added on the first show, even if the cutscene is then skipped at
        // once.
        m_game_screen->add_journal_entry(m_description.m_journal_key);
    }
    // Once the screen is active; a finish that came first leaves it still.
    add_deferred_action(std::make_shared<base_game::CallbackAction>([this] { start_first_part(); }), 0.0f);
}

void CommonScenarioScreen::start_first_part()
{
    if (m_is_finished) {
        return;
    }
    // The end callback set in build_content runs once the animation reaches the marker.
    if (const std::shared_ptr<AnimationInstance> first = find_animation(m_description.m_animation)) {
        first->play_to_marker(end_marker);
    }
}

void CommonScenarioScreen::on_show_end()
{
    MenuFrame::show_default_cursor(*this);
}

void CommonScenarioScreen::on_hide_begin()
{
    // Pops only a theme that push_music pushed, so a cutscene without music leaves the theme stack
    // as it was.
    if (!m_is_music_pushed) {
        return;
    }
    base_game::MusicThemeManager::instance().pop_theme();
    m_is_music_pushed = false;
}

void CommonScenarioScreen::on_command_message(const user_interface::UserInterfaceMessage& message)
{
    // Escape finishes the cutscene only while the screen is enabled.
    if (message.type == user_interface::uim_escape && m_enabled) {
        finish();
    }
}

void CommonScenarioScreen::on_cursor_message(const user_interface::UserInterfaceMessage& message, int32_t state)
{
    MenuFrame::pass_cursor_message(*this, message, state);
}

void CommonScenarioScreen::finish()
{
    if (m_is_finished) {
        return;
    }
    // Set first, so the end function or a later click that reaches finish again does nothing.
    m_is_finished = true;
    MenuFrame::play_click_sound();
    if (const std::shared_ptr<AnimationInstance> first = find_animation(m_description.m_animation)) {
        first->m_is_playing = false;
    }
    // The second animation is looked up only when the description names one.
    if (!m_description.m_second_animation.empty()) {
        if (const std::shared_ptr<AnimationInstance> second = find_animation(m_description.m_second_animation)) {
            second->m_is_playing = false;
        }
    }
    if (const std::shared_ptr<AnimationInstance> fade = find_animation(fade_name)) {
        // Reversed, the fade plays back toward black.
        fade->m_is_reversed = true;
        fade->m_stop_time = -1.0f;
        fade->m_is_playing = true;
    }
    // Called last, after the animations have stopped and the fade has started.
    if (m_on_finished) {
        m_on_finished();
    }
}

void CommonScenarioScreen::show_second_part()
{
    // The first layout is hidden and the second shown before the second animation starts.
    show_all(*m_layers, false);
    show_all(*m_second_layers, true);
    if (const std::shared_ptr<AnimationInstance> second = find_animation(m_description.m_second_animation)) {
        second->m_stop_time = -1.0f;
        second->m_is_playing = true;
    }
}

void CommonScenarioScreen::show_continue()
{
    // The continue layout exists only when the description asks for a continue button; the skip
    // button is hidden either way.
    if (m_continue_layers) {
        show_all(*m_continue_layers, true);
    }
    show_all(*m_skip_layers, false);
}

} // namespace kq::ho_game
