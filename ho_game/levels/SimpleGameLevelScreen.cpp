/*
 * Runs the frame shared by simple level screens: the level menu layers, the hint and skip buttons
 * with their recharge countdowns, the four-digit clock, a help panel and the end-of-level dialogs.
 * The constructor reads recharge times from the game options, builds the plane and the menu,
 * checks that the menu has every layer it relies on, and wires rollovers and clicks. Each update
 * shows the clock from the game screen's timer, may open the pause screen, ends the level when
 * time runs out outside relaxed mode, and advances both recharges. The ending paths return early
 * once m_is_done is set, and save_state and load_state carry the recharge progress.
 */
#include "ho_game/levels/SimpleGameLevelScreen.h"

#include <cmath>
#include <cstdlib>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/menus/CompleteLevelScreen.h"
#include "ho_game/menus/HelpScreen.h"
#include "ho_game/menus/MenuFrame.h"
#include "ho_game/menus/OptionsScreen.h"
#include "ho_game/menus/PauseScreen.h"
#include "ho_game/menus/TimeIsUpScreen.h"
#include "ho_game/menus/TutorialPromtDialogScreen.h"
#include "kq/Exception.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/MusicThemeManager.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/OptionsFile.h"
#include "kq/base_game/OptionsFloatParameter.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ParameterCursor.h"
#include "kq/base_game/SimpleMusicTheme.h"
#include "kq/base_game/YesNoCancelDialogScreen.h"

namespace kq::ho_game {

KQ_TYPE_ID_DEFINE(SimpleGameLevelScreen)

namespace {

const char* const level_menu_name = "level_menu";
const char* const rollover_animation = "new_main_menu_on_mouse_over";
const char* const skip_dialog_layout = "skip_promt_dialog";
// show_clock fills these by index, in this order: minute tens, minute units, second tens, second
// units.
const char* const clock_places[] = {"watches_m0", "watches_m1", "watches_s0", "watches_s1"};
// The clock shows two minute digits.
constexpr float clock_limit = 5999.0f;
// The countdown shows two digits.
constexpr int32_t countdown_limit = 99;

bool contains(const std::string& name, const char* part)
{
    return name.find(part) != std::string::npos;
}

float game_option(const std::string& key, float value)
{
    // The caller's current value is handed to float_parameter together with the key.
    return base_game::options_file(base_game::options_cache(), "game")->float_parameter(key, value)->m_value;
}

// The hint's digit layers: "0" ... "9" and "00" ... "90".
std::vector<std::string> digit_names()
{
    // These 20 layer names serve the countdowns; countdown_digits picks one name from each half.
    std::vector<std::string> names;
    for (int32_t d = 0; d < 10; ++d) {
        names.push_back(std::to_string(d));
    }
    for (int32_t d = 0; d < 10; ++d) {
        names.push_back(std::to_string(d) + "0");
    }
    return names;
}

// A saved number: empty when the node is missing or its value is no number.
bool read_float(const std::shared_ptr<base_game::Parameter>& node, float& value)
{
    if (!node) {
        return false;
    }
    // atof reads text that is no number as 0, so such text passes; only infinite or NaN results
    // are refused here.
    const float read = float(std::atof(node->m_value.c_str()));
    if (!std::isfinite(read)) {
        return false;
    }
    value = read;
    return true;
}

} // namespace

SimpleGameLevelScreen::SimpleGameLevelScreen(user_interface::UserInterfaceContext* context,
                                             const std::string& level_name, const std::string& level_key,
                                             GameScreen* game_screen, float skip_seconds)
    : BaseGameLevelScreen(context, level_name, level_key, game_screen)
    , m_skip_recharge_time(skip_seconds)
{
    // Freeplay reads only a hint time, keyed by level name. Story mode reads both times, keyed by
    // name and key: level "x" with key "y" looks up "levels_hint.x_y" and "levels_skip.x_y".
    if (m_game_screen && m_game_screen->m_is_freeplay_mode) {
        m_hint_recharge_time = game_option("levels_freeplay_hint." + level_name, m_hint_recharge_time);
    } else {
        const std::string suffix = level_name + "_" + level_key;
        m_hint_recharge_time = game_option("levels_hint." + suffix, m_hint_recharge_time);
        m_skip_recharge_time = game_option("levels_skip." + suffix, m_skip_recharge_time);
    }

    // The plane is screen-sized and is added as a child ahead of the menu layers and the items
    // container.
    m_level_plane = std::make_shared<user_interface::BaseControl>("background plane", context);
    m_level_plane->set_size(m_width, m_height);
    add_child(m_level_plane);

    const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(level_menu_name);
    if (!layout) {
        // A missing menu layout throws before anything is built on it.
        throw Exception(ExceptionMessage(std::string("The level screen needs the missing layout ") + level_menu_name));
    }
    m_level_menu = std::make_shared<base_game::LayeredControls>(context, nullptr, *layout);
    for (const std::shared_ptr<base_game::MaskedControl>& layer : m_level_menu->items()) {
        add_child(layer);
    }
    // Runs before any find result is used, so the finds that follow on required names, such as
    // "scrollable", "map_menu -n", "get_hint -n" and, with a skip time, "skip_it -n", cannot
    // return null.
    check_layers(skip_seconds);
    m_scrollable = m_level_menu->find("scrollable");
    m_scrollable->m_visible = false;

    m_items_container = std::make_shared<ItemsContainer>(m_level_menu, context);
    m_items_container->set_pixel_position(5.0f, 150.0f);
    m_items_container->set_size(200.0f, 384.0f);
    add_child(m_items_container);

    // Layers whose names contain "-r", "-t" or "effect" take no input. Each "-n" layer with a
    // matching rollover gets enter and leave handlers; for example "help_button -n" pairs with
    // "help_button -r".
    for (const std::shared_ptr<base_game::MaskedControl>& control : m_level_menu->items()) {
        const std::string& name = control->m_name;
        if (contains(name, "-r") || contains(name, "-t") || contains(name, "effect")) {
            control->disable();
        }
        const size_t n = name.find("-n");
        if (n == std::string::npos) {
            continue;
        }
        const std::shared_ptr<base_game::MaskedControl> rollover = m_level_menu->find(name.substr(0, n) + "-r");
        if (!rollover) {
            continue;
        }
        auto instance = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation(rollover_animation));
        instance->bind("control", rollover);
        instance->m_channels = 16;
        instance->apply(-1.0f);
        rollover->m_animation = instance;
        // Plain pointers: the layers live as long as the screen's menu.
        base_game::MaskedControl* target = rollover.get();
        control->m_enter = [target] { MenuFrame::rollover_forward(*target); };
        control->m_leave = [target] { MenuFrame::rollover_backward(*target); };
        rollover->disable();
    }

    m_map_button = m_level_menu->find("map_menu -n");
    m_map_button->m_click = [this] { on_map_click(); };
    if (const std::shared_ptr<base_game::MaskedControl> options = m_level_menu->find("options -n")) {
        options->m_click = [this] { on_options_click(); };
    }
    if (const std::shared_ptr<base_game::MaskedControl> help = m_level_menu->find("help_button -n")) {
        help->m_click = [this] { on_help_click(); };
    }

    // The hint button starts neither enabled nor clickable; set_hint_enabled or recharge sets
    // m_enabled once the countdown has run out.
    m_hint_button = m_level_menu->find("get_hint -n");
    m_hint_button->disable();
    m_hint_button->m_enabled = false;
    add_animation("hint", make_button_animation("hint", m_hint_button));
    m_hint_button->m_click = [this] { on_hint_click(); };

    // With no skip time, every layer whose name contains "skip" is hidden and m_skip_button stays
    // null; recharge and load_state test it before touching skip state.
    if (skip_seconds > 0.0f) {
        m_skip_button = m_level_menu->find("skip_it -n");
        m_skip_button->disable();
        m_skip_button->m_enabled = false;
        add_animation("skip", make_button_animation("skip", m_skip_button));
        m_skip_button->m_click = [this] { on_skip_click(); };
    } else {
        for (const std::shared_ptr<base_game::MaskedControl>& control : m_level_menu->items()) {
            if (contains(control->m_name, "skip")) {
                control->m_visible = false;
            }
        }
    }

    for (const char* place : clock_places) {
        create_clock_digit(place);
    }

    // Built and dropped: their layouts, animations and sounds are cached
    // while the level loads, not when it ends.
    std::make_shared<CompleteLevelScreen>(context, m_width, m_height);
    std::make_shared<base_game::YesNoCancelDialogScreen>(context, skip_dialog_layout, m_width, m_height);

    // The hint controls stay hidden until set_hint_controls_enabled(true) is called.
    set_hint_controls_enabled(false);
}

SimpleGameLevelScreen::~SimpleGameLevelScreen() = default;

void SimpleGameLevelScreen::check_layers(float skip_seconds) const
{
    // These are the layers the constructor and the countdowns rely on; any missing one throws,
    // naming it. With a skip time, each digit name is also required with a "skip_" prefix, so "3"
    // adds "skip_3" and "30" adds "skip_30".
    std::vector<std::string> required = {"map_menu -n", "get_hint -n", "scrollable", "ready", "infinity",
                                         "items_count"};
    for (const char* place : clock_places) {
        required.push_back(place);
    }
    for (const std::string& digit : digit_names()) {
        required.push_back(digit);
        if (skip_seconds > 0.0f) {
            required.push_back("skip_" + digit);
        }
    }
    if (skip_seconds > 0.0f) {
        required.push_back("skip_it -n");
        required.push_back("skip_ready");
    }
    for (const std::string& name : required) {
        if (!m_level_menu->find(name)) {
            throw Exception(ExceptionMessage("The layout {0} lacks its layer {1}", ExceptionArgument::text(level_menu_name),
                                             ExceptionArgument::text(name)));
        }
    }
}

std::shared_ptr<base_game::AnimationInstance> SimpleGameLevelScreen::make_button_animation(
    const std::string& name, const std::shared_ptr<base_game::MaskedControl>& button)
{
    // Binds every menu layer under its own name, and the button under "normal", so the named
    // animation can drive any of them.
    auto instance = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation(name));
    for (const std::shared_ptr<base_game::MaskedControl>& control : m_level_menu->items()) {
        instance->bind(control->m_name, control);
    }
    instance->bind("normal", button);
    instance->apply(-1.0f);
    // The screen's destructor clears the completion before the instance goes.
    base_game::AnimationInstance* replaying = instance.get();
    // Each time the animation finishes, it is replayed from its "appear" marker after a random
    // delay.
    instance->m_on_finished = [replaying] { replaying->play_from_marker_with_random_delay("appear", 10.0f, 10.0f); };
    return instance;
}

void SimpleGameLevelScreen::create_clock_digit(const std::string& place_name)
{
    // The place is one of the required layers. If the "watches_numbers" layout is missing, the
    // digit gets no animation, and show_clock skips it.
    const std::shared_ptr<base_game::MaskedControl> place = m_level_menu->find(place_name);
    auto digit = std::make_shared<base_game::AnimatedControl>("watches", context());
    digit->disable();
    place->add_child(digit);
    if (const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc("watches_numbers")) {
        const base_game::LayeredControls numbers(context(), digit, *layout);
        digit->set_size(place->m_width, place->m_height);
        auto instance =
            std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation("watches_numbers"));
        for (const std::shared_ptr<base_game::MaskedControl>& control : numbers.items()) {
            instance->bind(control->m_name, control);
        }
        digit->m_animation = instance;
        instance->apply(-1.0f);
    }
    m_clock_digits.push_back(digit);
}

void SimpleGameLevelScreen::show_layer(const std::string& name, bool visible) const
{
    // Unknown names are ignored, so layers a menu lacks can be toggled without checks.
    if (const std::shared_ptr<base_game::MaskedControl> layer = m_level_menu->find(name)) {
        layer->m_visible = visible;
    }
}

// "infinity" shows while the hint is off. Turning the hint on makes the button clickable only when
// the recharge has already run out; otherwise recharge does it later.
void SimpleGameLevelScreen::set_hint_enabled(bool enabled)
{
    m_is_hint_enabled = enabled;
    m_hint_button->disable();
    m_hint_button->m_enabled = false;
    show_layer("infinity", !enabled);
    if (enabled && m_hint_elapsed >= m_hint_recharge_time) {
        m_hint_button->m_enabled = true;
    }
}

// Showing only changes visibility. Hiding also stops the hint animation and hides "ready",
// "infinity" and every countdown digit, so none is left on screen.
void SimpleGameLevelScreen::set_hint_controls_enabled(bool enabled)
{
    m_hint_button->m_visible = enabled;
    for (const std::shared_ptr<base_game::MaskedControl>& control : m_level_menu->items()) {
        if (contains(control->m_name, "hint")) {
            control->m_visible = enabled;
        }
    }
    if (enabled) {
        return;
    }
    if (const std::shared_ptr<base_game::AnimationInstance> hint = find_animation("hint")) {
        hint->m_is_playing = false;
    }
    show_layer("ready", false);
    show_layer("infinity", false);
    for (const std::string& digit : digit_names()) {
        show_layer(digit, false);
    }
}

// The remaining time is clamped to 0..99 and truncated, and a non-finite result gives 0. Recharge
// 30 with 12.4 elapsed leaves 17.6, then 17, which gives ("7", "10"); 5 left gives ("5", "00").
std::pair<std::string, std::string> SimpleGameLevelScreen::countdown_digits(float recharge_time, float elapsed)
{
    const float remaining = recharge_time - elapsed;
    int32_t r = std::isfinite(remaining) ? int32_t(std::fmax(0.0f, std::fmin(remaining, float(countdown_limit)))) : 0;
    return {std::to_string(r % 10), std::to_string(r / 10) + "0"};
}

void SimpleGameLevelScreen::show_hint_digits(bool visible)
{
    const auto digits = countdown_digits(m_hint_recharge_time, m_hint_elapsed);
    show_layer(digits.first, visible);
    show_layer(digits.second, visible);
}

void SimpleGameLevelScreen::show_skip_digits(bool visible)
{
    const auto digits = countdown_digits(m_skip_recharge_time, m_skip_elapsed);
    show_layer("skip_" + digits.first, visible);
    show_layer("skip_" + digits.second, visible);
}

// Each countdown hides its current digit pair before advancing, because the pair changes with the
// time. It then shows the new pair, or, on running out, clamps elapsed, shows its ready layer,
// enables the button and restarts its animation. The hint recharges only while enabled and plays a
// sound when ready. The skip recharges only when the button exists. Once a countdown has run out
// it stays idle until elapsed is reset.
void SimpleGameLevelScreen::recharge(float dt)
{
    if (m_is_hint_enabled && m_hint_elapsed < m_hint_recharge_time) {
        show_hint_digits(false);
        m_hint_elapsed += dt;
        if (m_hint_elapsed >= m_hint_recharge_time) {
            m_hint_elapsed = m_hint_recharge_time;
            show_hint_digits(false);
            show_layer("ready", true);
            m_hint_button->m_enabled = true;
            if (const std::shared_ptr<base_game::AnimationInstance> hint = find_animation("hint")) {
                // The start delay is cleared so the ready animation starts at time 0 at once.
                hint->m_start_delay = 0.0f;
                hint->m_time = 0.0f;
                hint->m_is_playing = true;
            }
            base_game::play_sound(base_game::effects_volume(), "hint_ready_0.ogg");
        } else {
            show_hint_digits(true);
        }
    }
    if (m_skip_button && m_skip_elapsed < m_skip_recharge_time) {
        show_skip_digits(false);
        m_skip_elapsed += dt;
        if (m_skip_elapsed >= m_skip_recharge_time) {
            m_skip_elapsed = m_skip_recharge_time;
            show_skip_digits(false);
            show_layer("skip_ready", true);
            m_skip_button->m_enabled = true;
            if (const std::shared_ptr<base_game::AnimationInstance> skip = find_animation("skip")) {
                skip->m_time = 0.0f;
                skip->m_is_playing = true;
            }
        } else {
            show_skip_digits(true);
        }
    }
}

void SimpleGameLevelScreen::on_hint_click()
{
    // Nothing changes unless show_hint returns true; the version in this class returns false.
    if (!show_hint()) {
        return;
    }
    base_game::play_sound(base_game::effects_volume(), "hint_0.ogg");
    show_layer("ready", false);
    // The recharge starts again from 0, and the hint animation is stopped and applied at its
    // start.
    m_hint_elapsed = 0.0f;
    m_hint_button->disable();
    m_hint_button->m_enabled = false;
    if (const std::shared_ptr<base_game::AnimationInstance> hint = find_animation("hint")) {
        hint->m_time = 0.0f;
        hint->m_is_playing = false;
        hint->apply(0.0f);
    }
}

void SimpleGameLevelScreen::on_skip_click()
{
    // Without a manager the screen is not on a stack, so the click is ignored.
    if (!m_manager) {
        return;
    }
    auto dialog = std::make_shared<base_game::YesNoCancelDialogScreen>(context(), skip_dialog_layout, m_width, m_height);
    dialog->m_on_result = [this](int answer) { on_skip_answer(answer); };
    MenuFrame::take_size(*dialog, *this);
    m_manager->push_screen(dialog, base_game::sat_fade, false);
}

void SimpleGameLevelScreen::on_skip_answer(int answer)
{
    if (answer > 0) {
        // Only a positive answer completes the level, and completion is handed to MenuFrame::defer
        // rather than run inside the dialog callback.
        MenuFrame::defer(*this, [this] { complete_level(); });
    }
}

void SimpleGameLevelScreen::show_clock(float seconds)
{
    // The time is clamped to 0..5999, so at most 99:59 shows. For 754.8 s: t = 754, m0 = 1, minute
    // units 12 - 10 = 2, seconds 34, which shows 12:34.
    const float shown = std::isfinite(seconds) ? std::fmax(0.0f, std::fmin(seconds, clock_limit)) : 0.0f;
    const int32_t t = int32_t(shown);
    const int32_t m0 = t / 600;
    const int32_t digits[] = {m0, t / 60 - 10 * m0, (t % 60) / 10, (t % 60) % 10};
    for (size_t i = 0; i < m_clock_digits.size(); ++i) {
        if (const std::shared_ptr<base_game::AnimationInstance>& instance = m_clock_digits[i]->m_animation) {
            // Each digit's animation time is the digit plus 0.5, so digit 3 is applied at time
            // 3.5.
            instance->m_time = float(digits[i]) + 0.5f;
            instance->apply(instance->m_time);
        }
    }
}

void SimpleGameLevelScreen::update(float dt)
{
    BaseScreenControl::update(dt);
    if (!m_game_screen) {
        return;
    }
    GameScreen& game = *m_game_screen;
    // While the screen is active and the window is inactive, the pause screen opens unless the
    // game is in relaxed mode; relaxed freeplay still pauses. The clock is not updated on that
    // frame.
    if (m_is_active && game.m_is_window_inactive && (!game.m_is_relaxed_mode || game.m_is_freeplay_mode)) {
        show_pause_screen(*this, game);
        return;
    }
    // Freeplay shows its own counter, otherwise the game timer. The clock updates even while the
    // screen is inactive; only the time-up check and the recharges need it to be active.
    const float shown = game.m_is_freeplay_mode ? game.m_freeplay_time : game.m_timer;
    show_clock(shown);
    if (!m_is_active) {
        return;
    }
    // show_time_up returns early once the level is done, so later frames with negative time push
    // no further dialogs.
    if (!game.m_is_relaxed_mode && shown < 0.0f) {
        show_time_up();
    }
    recharge(dt);
}

void SimpleGameLevelScreen::on_show_begin()
{
    // The pointer is hidden while the level comes in.
    BaseGameLevelScreen::on_show_begin();
    if (!m_music_name.empty()) {
        base_game::MusicThemeManager::instance().push_theme(
            std::make_shared<base_game::SimpleMusicTheme>(base_game::find_streamed_sound_2d(m_music_name), true));
    }
}

void SimpleGameLevelScreen::on_show_end()
{
    BaseGameLevelScreen::on_show_end();
    if (m_game_screen) {
        // The timer runs from the end of the show transition until on_hide_begin stops it.
        m_game_screen->m_is_timer_running = true;
    }
}

void SimpleGameLevelScreen::on_hide_begin()
{
    if (m_game_screen) {
        m_game_screen->m_is_timer_running = false;
    }
    if (!m_music_name.empty()) {
        // Paired with the push in on_show_begin, which uses the same test.
        base_game::MusicThemeManager::instance().pop_theme();
    }
}

void SimpleGameLevelScreen::build_scene(const std::shared_ptr<base_game::Parameter>& /*state*/)
{
    if (!m_music_name.empty()) {
        // Looks up the music stream ahead of on_show_begin, which looks it up again to play it;
        // the state is not read here.
        base_game::find_streamed_sound_2d(m_music_name);
    }
}

// Replaces any earlier panel. The panel takes the layout's original size, or keeps no size if the
// layout is missing. It sets the items container's top rows and plays the "ticket" fade on the
// panel under the animation name "help".
void SimpleGameLevelScreen::create_help_panel(const std::string& layout_name, int32_t top_rows)
{
    if (m_help_panel) {
        m_help_panel->remove_from_parent();
    }
    m_help_panel = std::make_shared<user_interface::BaseControl>("help", context());
    m_help_panel->disable();
    if (const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(layout_name)) {
        const base_game::LayeredControls panel(context(), m_help_panel, *layout);
        m_help_panel->set_size(float(panel.original_width()), float(panel.original_height()));
    }
    m_items_container->m_top_rows = top_rows;
    add_child(m_help_panel);
    auto fade = std::make_shared<base_game::AnimationInstance>(base_game::get_layered_animation("ticket"));
    fade->bind("control", m_help_panel);
    fade->m_channels = 16;
    fade->apply(-1.0f);
    add_animation("help", fade);
    fade->m_stop_time = -1.0f;
    fade->m_is_playing = true;
}

void SimpleGameLevelScreen::add_help_layout(const std::string& layout_name)
{
    // Does nothing before create_help_panel; a missing layout is ignored.
    if (!m_help_panel) {
        return;
    }
    if (const std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(layout_name)) {
        const base_game::LayeredControls added(context(), m_help_panel, *layout);
    }
}

void SimpleGameLevelScreen::offer_help()
{
    if (!m_game_screen) {
        return;
    }
    // A pending prompt takes priority over the help screen; only one of the two is offered.
    if (m_game_screen->m_need_help_promt) {
        // Offered in play (the level on top and active) it shows at the next
        // update; a level still being built waits for its activation.
        const auto prompt = std::make_shared<base_game::CallbackAction>([this] { show_tutorial_prompt(); });
        if (m_manager != nullptr && m_is_active) {
            add_action(prompt, 0.0f);
        } else {
            add_deferred_action(prompt, 0.0f);
        }
    } else if (m_game_screen->m_need_help_screen) {
        show_help();
    }
}

void SimpleGameLevelScreen::show_tutorial_prompt()
{
    if (!m_manager) {
        return;
    }
    auto prompt = std::make_shared<TutorialPromtDialogScreen>(m_game_screen);
    // A yes answer opens the help through on_tutorial_answer.
    prompt->set_answer_callback([this](bool yes) { on_tutorial_answer(yes); });
    m_manager->push_screen(prompt, base_game::sat_fade, false);
}

void SimpleGameLevelScreen::on_tutorial_answer(bool yes)
{
    if (yes) {
        show_help();
    }
}

void SimpleGameLevelScreen::on_help_click()
{
    MenuFrame::play_click_sound();
    if (m_manager) {
        m_manager->push_screen(std::make_shared<HelpScreen>(m_game_screen), base_game::sat_fade, false);
    }
}

void SimpleGameLevelScreen::on_options_click()
{
    MenuFrame::play_click_sound();
    if (m_manager) {
        MenuFrame::open_sub_screen(*this, std::make_shared<OptionsScreen>(context(), m_game_screen));
    }
}

void SimpleGameLevelScreen::on_map_click()
{
    MenuFrame::play_click_sound();
    if (m_game_screen) {
        m_game_screen->leave_level(*this);
    }
}

void SimpleGameLevelScreen::end_with_dialog(const std::shared_ptr<base_game::BaseScreenControl>& dialog)
{
    // The map button is disabled first. The level is marked done and reported complete even
    // without a manager, when no dialog is pushed. report_finished is handed to MenuFrame::defer.
    m_map_button->disable();
    m_map_button->m_enabled = false;
    if (m_manager) {
        MenuFrame::take_size(*dialog, *this);
        m_manager->push_screen(dialog, base_game::sat_fade, false);
    }
    MenuFrame::defer(*this, [this] { report_finished(); });
    m_is_done = true;
    if (m_game_screen) {
        m_game_screen->complete_level_screen(m_name, m_level_key);
    }
}

void SimpleGameLevelScreen::show_level_complete()
{
    if (m_is_done) {
        return;
    }
    end_with_dialog(std::make_shared<CompleteLevelScreen>(context(), m_width, m_height));
}

void SimpleGameLevelScreen::show_time_up()
{
    if (m_is_done) {
        return;
    }
    end_with_dialog(std::make_shared<TimeIsUpScreen>(context(), m_width, m_height));
}

void SimpleGameLevelScreen::complete_level()
{
    if (m_is_done) {
        return;
    }
    m_is_done = true;
    if (m_game_screen) {
        m_game_screen->complete_level_screen(m_name, m_level_key);
        m_game_screen->finish_level(m_name);
    }
}

int32_t SimpleGameLevelScreen::remaining_items_count()
{
    if (m_is_done) {
        return 0;
    }
    // Before the scene is built, the count comes from m_stored_remaining_count; once done, it is
    // 0.
    if (!m_is_scene_built) {
        return m_stored_remaining_count;
    }
    return m_items_container->total_count();
}

std::shared_ptr<base_game::Parameter> SimpleGameLevelScreen::save_state()
{
    // The result is a tree under the level key: "base_hint" holds the hint's elapsed time with
    // "hint_enabled" nested under it, and the skip recharge time and skip elapsed time are its
    // siblings.
    auto root = std::make_shared<base_game::Parameter>(m_level_key);
    base_game::ParameterCursor cursor(root);
    cursor.open_float_child("base_hint", m_hint_elapsed);
    cursor.add_bool_child("hint_enabled", m_is_hint_enabled);
    cursor.close();
    cursor.add_float_child("base_skip_timer", m_skip_recharge_time);
    cursor.add_float_child("base_skip_time", m_skip_elapsed);
    return root;
}

void SimpleGameLevelScreen::load_state(const std::shared_ptr<base_game::Parameter>& state)
{
    if (!state) {
        return;
    }
    if (const std::shared_ptr<base_game::Parameter> hint = state->find_child("base_hint")) {
        float elapsed = 0.0f;
        if (read_float(hint, elapsed)) {
            // Just short of ready: a ready hint becomes ready again, with its sound.
            m_hint_elapsed = elapsed - 0.001f;
        }
        if (const std::shared_ptr<base_game::Parameter> enabled = hint->find_child("hint_enabled")) {
            set_hint_enabled(enabled->m_value == "true");
        }
    }
    // A missing or non-finite value leaves the field as it was.
    read_float(state->find_child("base_skip_timer"), m_skip_recharge_time);
    read_float(state->find_child("base_skip_time"), m_skip_elapsed);
    // A skip already charged is restored directly: its animation jumps to the "default_end" marker
    // when there is one, and its ready layer and button are shown without replaying the recharge,
    // which no longer advances once elapsed reaches the recharge time.
    if (m_skip_button && m_skip_elapsed >= m_skip_recharge_time) {
        if (const std::shared_ptr<base_game::AnimationInstance> skip = find_animation("skip")) {
            if (skip->m_animation && skip->m_animation->has_marker("default_end")) {
                skip->m_time = skip->m_animation->marker_time("default_end");
            }
            skip->apply(skip->m_time);
        }
        show_layer("skip_ready", true);
        m_skip_button->m_enabled = true;
    }
}

bool SimpleGameLevelScreen::show_hint()
{
    // Returning false here leaves on_hint_click with no effect.
    return false;
}

void SimpleGameLevelScreen::show_help() {}

} // namespace kq::ho_game
