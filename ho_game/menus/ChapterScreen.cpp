/*
 * Shows one chapter map and runs it. It loads the map's layout, plus a separate levels layout for
 * story maps, wires the menu buttons, and turns each level given to add_level_slot into a
 * clickable slot of one of three kinds. show_level_open, show_level_done and show_record then move
 * the slots through their states. update shows the clock from the game screen's time, pauses when
 * the window loses focus and reports time up. A slot stays in m_level_slots until its level is
 * done. A map shown with no slots left completes the chapter once. A missing required layout or
 * layer throws an engine exception.
 */
#include "ho_game/menus/ChapterScreen.h"

#include <algorithm>
#include <cmath>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/menus/CompleteChapterScreen.h"
#include "ho_game/menus/JournalScreen.h"
#include "ho_game/menus/LevelRecordScreen.h"
#include "ho_game/menus/MenuFrame.h"
#include "ho_game/menus/PauseScreen.h"
#include "ho_game/menus/RecordTimeText.h"
#include "ho_game/menus/TimeIsUpScreen.h"
#include "kq/Exception.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/CursorHolderControl.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/OptionsFile.h"
#include "kq/base_game/OptionsFloatParameter.h"
#include "kq/base_game/PlayScreenAnimationAction.h"
#include "kq/render_system/FontStyle.h"
#include "kq/user_interface/CursorManager.h"
#include "kq/user_interface/TextOrigin.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "kq/user_interface/UserInterfaceContext.h"

namespace kq::ho_game {

using base_game::AnimatedControl;
using base_game::AnimationInstance;
using base_game::LayeredControls;
using base_game::MaskedControl;
using user_interface::BaseControl;

namespace {

const char* const default_cursor = "default.cur";
const char* const wait_cursor = "wait.ani";
const char* const map_rollover_animation = "new_main_menu_on_mouse_over";
const char* const particle_animation = "map_particle1";
const char* const slot_animation_prefix = "chapter_slot_";
const char* const clock_layout = "menu_numbers";
const char* const counter_layout = "obj_counter_scale";
const char* const record_layout = "level_record";
const char* const record_font = "book antiqua";
const char* const map_clock_places[] = {"m00", "m01", "s00", "s01"};
const char* const record_layers[] = {"record", "new_record", "record_medal"};

constexpr int32_t record_font_size = 20;
// 99:59, the most the four clock digits can show.
constexpr int32_t longest_clock_seconds = 99 * 60 + 59;
constexpr int32_t largest_count = 99;
// A level never finished in free play shows the target time.
constexpr float no_best_time = 1000000.0f;
// In minutes; used when the game options give no target for a level.
constexpr float default_target_minutes = 5.0f;

// A plain substring test, so "freeplay" matches anywhere in the map's name.
bool map_contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// Throws naming both map and layout, so callers may dereference the result.
std::shared_ptr<base_game::LevelDesc> require_layout(const std::string& map, const std::string& name)
{
    std::shared_ptr<base_game::LevelDesc> layout = base_game::get_level_desc(name);
    if (!layout) {
        throw Exception(ExceptionMessage("The chapter map {0} needs the missing layout {1}",
                                         ExceptionArgument::text(map), ExceptionArgument::text(name)));
    }
    return layout;
}

// Throws naming the layout and the layer, so callers may dereference the result.
std::shared_ptr<MaskedControl> require_layer(const LayeredControls& layout, const std::string& layout_name,
                                             const std::string& layer)
{
    std::shared_ptr<MaskedControl> found = layout.find(layer);
    if (!found) {
        throw Exception(ExceptionMessage("The layout {0} lacks the layer {1}", ExceptionArgument::text(layout_name),
                                         ExceptionArgument::text(layer)));
    }
    return found;
}

// The translation part of the local transform, relative to the control's parent.
float x_of(const BaseControl& control)
{
    return control.local_transform().e41;
}

float y_of(const BaseControl& control)
{
    return control.local_transform().e42;
}

// The rollover fades in with the pointer over the button and out again; it
// takes no input itself. Without the animation there is no rollover.
void wire_rollover(user_interface::BaseButtonControl& button, const std::shared_ptr<MaskedControl>& rollover)
{
    // The rollover is disabled first, so it never takes clicks, even when no animation is found.
    rollover->disable();
    const std::shared_ptr<base_game::Animation> animation = base_game::get_layered_animation(map_rollover_animation);
    if (!animation) {
        return;
    }
    auto instance = std::make_shared<AnimationInstance>(animation);
    instance->bind("control", rollover);
    // Only colour channels are animated, so the fade does not move the layer.
    instance->m_channels = base_game::HierarchyAnimationTrack::ch_colors;
    instance->apply(-1.0f);
    rollover->m_animation = instance;
    // Weak: the button must not keep its sibling alive.
    const std::weak_ptr<MaskedControl> weak = rollover;
    button.m_enter = [weak] {
        if (const std::shared_ptr<MaskedControl> layer = weak.lock()) {
            MenuFrame::rollover_forward(*layer);
        }
    };
    button.m_leave = [weak] {
        if (const std::shared_ptr<MaskedControl> layer = weak.lock()) {
            MenuFrame::rollover_backward(*layer);
        }
    };
}

// A missing layer is ignored, unlike with require_layer.
void set_layer_visible(const LayeredControls& layout, const std::string& name, bool visible)
{
    if (const std::shared_ptr<MaskedControl> layer = layout.find(name)) {
        layer->m_visible = visible;
    }
}

} // namespace

ChapterScreen::ChapterScreen(user_interface::UserInterfaceContext* context, GameScreen* game_screen,
                             const std::string& chapter_name)
    : BaseScreenControl(chapter_name, context)
    , m_game_screen(game_screen)
{
    // The map covers the whole game screen.
    set_size(game_screen->m_width, game_screen->m_height);

    // Universal and freeplay maps have no levels layout, so add_story_slot throws for them.
    if (!map_contains(m_name, "universal") && !is_freeplay_page()) {
        m_levels_layout =
            std::make_shared<LayeredControls>(context, nullptr, *require_layout(m_name, m_name + "_levels"));
    }
    m_layout = std::make_shared<LayeredControls>(context, nullptr, *require_layout(m_name, m_name));
    // The layout's layers become direct children in layout order. Slots, counters and the cursor
    // holder are added on top of them later.
    for (const std::shared_ptr<MaskedControl>& layer : m_layout->items()) {
        add_child(layer);
    }
    MenuFrame::wire_menu_buttons(*m_layout, MenuFrame::marks_n, true);

    // Each of these menu buttons is optional; the map works without it.
    if (const std::shared_ptr<MaskedControl> button = m_layout->find("main_menu -n")) {
        button->m_click = [this] { on_main_menu_click(); };
    }
    if (const std::shared_ptr<MaskedControl> button = m_layout->find("journal -n")) {
        button->m_click = [this] { on_journal_click(); };
    }
    if (const std::shared_ptr<MaskedControl> button = m_layout->find("more -n")) {
        button->m_click = [this] { on_more_click(); };
    }

    // The ambient animation of timed story maps loops for the life of the map.
    if (!m_game_screen->m_is_relaxed_mode && !is_freeplay_page()) {
        MenuFrame::start_decoration(*this, *m_layout, particle_animation, false, 0.0f, 0.0f);
    }

    // The cursor holder is added after the layers and covers the whole screen, giving the map its
    // default cursor.
    auto cursor_holder = std::make_shared<base_game::CursorHolderControl>(context, "default_cursor_holder");
    cursor_holder->set_size(m_width, m_height);
    cursor_holder->m_cursor_name = default_cursor;
    add_child(cursor_holder);

    // The clock exists only if the map has an "m00" place, and then the other three places are
    // required. Otherwise the digits stay unset and update skips the clock.
    if (const std::shared_ptr<MaskedControl> first = m_layout->find(map_clock_places[0])) {
        for (size_t i = 0; i < m_clock_digits.size(); ++i) {
            m_clock_digits[i] = make_clock_digit(i == 0 ? first : require_layer(*m_layout, m_name, map_clock_places[i]));
        }
    }

    // Built and dropped so that their resources load with the chapter.
    {
        const auto complete = std::make_shared<CompleteChapterScreen>(context, m_width, m_height);
        // Freeplay pages preload the record layout; other maps preload the object counter layout.
        if (const auto layout = base_game::get_level_desc(is_freeplay_page() ? record_layout : counter_layout)) {
            const LayeredControls loaded(context, nullptr, *layout);
        }
    }
}

ChapterScreen::~ChapterScreen() = default;

bool ChapterScreen::is_freeplay_page() const
{
    return map_contains(m_name, "freeplay");
}

void ChapterScreen::add_level_slot(const std::string& level_name, const std::string& slot)
{
    // A level already given a slot is ignored. Story slots, which have a slot number, come first.
    // Next comes a plain "<level> -b" button, and last the freeplay form, which throws if its
    // image button is missing.
    if (m_level_slots.count(level_name) != 0) {
        return;
    }
    if (!slot.empty()) {
        add_story_slot(level_name, slot);
        return;
    }
    if (const std::shared_ptr<MaskedControl> button = m_layout->find(level_name + " -b")) {
        m_level_slots[level_name] = button;
        button->m_click = [this, level_name] { on_level_click(level_name); };
        // Plain buttons stay disabled until show_level_open.
        button->disable();
        return;
    }
    add_freeplay_slot(level_name);
}

void ChapterScreen::add_story_slot(const std::string& level_name, const std::string& slot)
{
    const std::string levels_name = m_name + "_levels";
    if (!m_levels_layout) {
        throw Exception(ExceptionMessage("The map {0} has no layout {1} for the story slot of {2}",
                                         ExceptionArgument::text(m_name), ExceptionArgument::text(levels_name),
                                         ExceptionArgument::text(level_name)));
    }
    // For slot "3" every lookup uses "level3", for example "level3_img -n" in the levels layout
    // and "level3_cover" in the map.
    const std::string prefix = "level" + slot;
    const auto button = require_layer(*m_levels_layout, levels_name, prefix + "_img -n");
    const auto rollover = require_layer(*m_levels_layout, levels_name, prefix + "_img -r");
    const auto preview = require_layer(*m_levels_layout, levels_name, prefix + "_prev");
    const auto preview_place = require_layer(*m_layout, m_name, prefix + "_prev");
    const auto image_place = require_layer(*m_layout, m_name, prefix + "_img");
    const auto pin_top = require_layer(*m_layout, m_name, prefix + "_pintop");
    const auto cover = require_layer(*m_layout, m_name, prefix + "_cover");
    const auto done = require_layer(*m_layout, m_name, prefix + "_done");

    // The image and preview places only mark positions, and the done mark stays hidden until the
    // slot's animation shows it.
    image_place->m_visible = false;
    preview_place->m_visible = false;
    done->m_visible = false;

    // The preview and the pin show and hide with the done mark.
    const float done_x = x_of(*done);
    const float done_y = y_of(*done);
    done->add_child(preview);
    preview->set_position(x_of(*preview_place) - done_x, y_of(*preview_place) - done_y);
    const float pin_x = x_of(*pin_top);
    const float pin_y = y_of(*pin_top);
    // The pin is taken out of its current parent before joining done, keeping its position on
    // screen.
    pin_top->remove_from_parent();
    done->add_child(pin_top);
    pin_top->set_position(pin_x - done_x, pin_y - done_y);

    const float image_x = x_of(*image_place);
    const float image_y = y_of(*image_place);
    // The button and its rollover from the levels layout are moved onto the map's image place.
    button->set_position(image_x, image_y);
    rollover->set_position(image_x, image_y);
    add_child(button, image_place);
    add_child(rollover, image_place);

    m_level_slots[level_name] = button;
    button->m_click = [this, level_name] { on_level_click(level_name); };
    button->disable();
    wire_rollover(*button, rollover);

    auto holder = std::make_shared<BaseControl>("label_dummy", context());
    holder->disable();
    add_child(holder, cover);
    auto counter = std::make_shared<LayeredControls>(context(), holder, *require_layout(m_name, counter_layout));
    // All twenty digit layers, "0 -n" to "9 -n" and "00 -n" to "90 -n", are checked here, so a
    // layout missing one fails when the slot is built, not when the count is shown.
    for (int32_t digit = 0; digit < 10; ++digit) {
        require_layer(*counter, counter_layout, std::to_string(digit) + " -n");
        require_layer(*counter, counter_layout, std::to_string(digit) + "0 -n");
    }
    holder->set_size(float(counter->original_width()), float(counter->original_height()));
    // The counter sits at the image position plus 45 in x and minus 45 in y.
    holder->set_position(image_x + 45.0f, image_y - 45.0f);
    // Hidden until update_object_counters finds items left in the level.
    holder->m_visible = false;
    m_object_counters[level_name] = {holder, counter};

    // Without it the slot has no cover or done states.
    if (const auto animation = base_game::get_layered_animation(slot_animation_prefix + slot)) {
        auto instance = std::make_shared<AnimationInstance>(animation);
        instance->bind("level_cover", cover);
        instance->bind("level_done", done);
        instance->apply(-1.0f);
        add_animation(level_name, instance);
    }
}

void ChapterScreen::add_freeplay_slot(const std::string& level_name)
{
    const auto button = require_layer(*m_layout, m_name, level_name + "_img -n");
    // Its rollover was wired with the layout's other buttons.
    require_layer(*m_layout, m_name, level_name + "_img -r");
    m_level_slots[level_name] = button;
    button->m_click = [this, level_name] { on_level_click(level_name); };

    auto holder = std::make_shared<BaseControl>("label_dummy", context());
    holder->disable();
    // The record holder is offset by −10 and −20 from the button's position.
    holder->set_position(x_of(*button) - 10.0f, y_of(*button) - 20.0f);
    add_child(holder, m_layout->find(level_name + "_pin"));
    auto layers = std::make_shared<LayeredControls>(context(), holder, *require_layout(m_name, record_layout));
    // The three record layers that show_record_text switches between are required here.
    for (const char* layer : record_layers) {
        require_layer(*layers, record_layout, layer);
    }
    holder->set_size(float(layers->original_width()), float(layers->original_height()));

    auto text = std::make_shared<user_interface::TrueTypeTextControl>(context(), "label", record_font, record_font_size,
                                                                      render_system::fs_bold);
    text->alignment = user_interface::ta_right | user_interface::ta_vertical_centre;
    text->m_color = BaseControl::Color(0.0f, 0.0f, 0.0f, 1.0f);
    text->update_world_colors();
    // The time text is right-aligned and vertically centred in a 75 × 25 box at (130, 10) within
    // the holder.
    text->set_pixel_position(130.0f, 10.0f);
    text->set_size(75.0f, 25.0f);
    holder->add_child(text);
    m_record_displays[level_name] = {layers, text};
    // The record shows as soon as the slot exists.
    show_record_text(level_name);
}

void ChapterScreen::show_level_open(const std::string& level_name)
{
    const auto slot = m_level_slots.find(level_name);
    // Levels with no slot, unknown or already done, are ignored.
    if (slot == m_level_slots.end()) {
        return;
    }
    if (find_animation(level_name)) {
        add_deferred_action(std::make_shared<base_game::PlayScreenAnimationAction>(this, level_name, "appear"), 0.0f);
    }
    // The button is enabled whether or not the slot has an appear animation.
    slot->second->m_enabled = true;
}

void ChapterScreen::show_level_done(const std::string& level_name, bool immediate)
{
    const auto slot = m_level_slots.find(level_name);
    if (slot == m_level_slots.end()) {
        return;
    }
    // Counters are refreshed while this level is still among the slots.
    update_object_counters();
    if (const std::shared_ptr<AnimationInstance> instance = find_animation(level_name)) {
        const base_game::Animation* animation = instance->m_animation.get();
        if (immediate) {
            // An immediate finish jumps to the "default_end" pose. Otherwise the slot is posed at
            // "appear" and plays on to "default_end" through a deferred action. Without an
            // animation resource the time is 0.
            instance->m_time = animation ? animation->marker_time("default_end") : 0.0f;
            instance->apply(-1.0f);
        } else {
            instance->m_time = animation ? animation->marker_time("appear") : 0.0f;
            instance->apply(-1.0f);
            add_deferred_action(
                std::make_shared<base_game::PlayScreenAnimationAction>(this, level_name, "default_end"), 0.0f);
        }
    }
    // Once erased, the level has no counter, does not count toward time up, and an empty map lets
    // on_show_begin complete the chapter.
    slot->second->disable();
    m_level_slots.erase(slot);
}

void ChapterScreen::show_record(const std::string& level_name, float seconds, bool new_record)
{
    // The slot's text changes at once; the record dialog opens through a deferred step.
    show_record_text(level_name);
    MenuFrame::defer(*this, [this, seconds, new_record] {
        auto dialog = std::make_shared<LevelRecordScreen>(context(), m_width, m_height, seconds, new_record);
        MenuFrame::open_sub_screen(*this, dialog);
    });
}

void ChapterScreen::update_object_counters()
{
    // Only open levels that have a counter are handled, which means story slots.
    for (const auto& [level_name, slot] : m_level_slots) {
        const auto found = m_object_counters.find(level_name);
        if (found == m_object_counters.end()) {
            continue;
        }
        const ObjectCounter& counter = found->second;
        for (const std::shared_ptr<MaskedControl>& layer : counter.layers->items()) {
            // All "-n" digit layers are hidden before the two for the current count are shown.
            if (map_contains(layer->m_name, "-n")) {
                layer->m_visible = false;
            }
        }
        const int32_t remaining = m_game_screen->level_remaining_count(level_name);
        // "without_s" shows for counts below 2, including 0.
        set_layer_visible(*counter.layers, "without_s", remaining < 2);
        if (remaining < 1) {
            counter.holder->m_visible = false;
            continue;
        }
        counter.holder->m_visible = true;
        counter.holder->bring_to_front();
        // 42 shows "2 -n" and "40 -n"; 7 shows "7 -n" and "00 -n"; anything above 99 shows 99.
        const int32_t shown = shown_count(remaining);
        set_layer_visible(*counter.layers, std::to_string(shown % 10) + " -n", true);
        set_layer_visible(*counter.layers, std::to_string(shown / 10) + "0 -n", true);
    }
}

void ChapterScreen::show_record_text(const std::string& level_name)
{
    const auto display = m_record_displays.find(level_name);
    if (display == m_record_displays.end()) {
        return;
    }
    const auto timing = m_game_screen->m_level_timings.find(level_name);
    // A level with no recorded timing counts as never finished, so it cannot beat the target.
    const float best = timing != m_game_screen->m_level_timings.end() ? timing->second : no_best_time;
    // The target is read in minutes as "levels_record.<level>" and turned into seconds. The
    // default of 5 gives 300, so a best time of 250 shows the new record, the medal and 250, while
    // no timing shows "record" and 300.
    const float target = base_game::options_file(base_game::options_cache(), "game")
                             ->float_parameter("levels_record." + level_name, default_target_minutes)
                             ->m_value
                         * 60.0f;
    const bool beaten = best < target;
    const LayeredControls& layers = *display->second.layers;
    set_layer_visible(layers, "record", !beaten);
    set_layer_visible(layers, "new_record", beaten);
    set_layer_visible(layers, "record_medal", beaten);
    display->second.text->text = record_time_text(beaten ? best : target);
}

// Builds one digit under its place: the number layers are loaded into a disabled "watches" control
// the size of the place. Each layer is bound by its name to the "menu_numbers" animation, which is
// required.
std::shared_ptr<AnimatedControl> ChapterScreen::make_clock_digit(const std::shared_ptr<MaskedControl>& place)
{
    auto watches = std::make_shared<AnimatedControl>("watches", context());
    place->add_child(watches);
    watches->disable();
    const LayeredControls numbers(context(), watches, *require_layout(m_name, clock_layout));
    watches->set_size(place->m_width, place->m_height);
    const std::shared_ptr<base_game::Animation> animation = base_game::get_layered_animation(clock_layout);
    if (!animation) {
        throw Exception(ExceptionMessage("The chapter map {0} needs the missing animation {1}",
                                         ExceptionArgument::text(m_name), ExceptionArgument::text(clock_layout)));
    }
    auto instance = std::make_shared<AnimationInstance>(animation);
    for (const std::shared_ptr<MaskedControl>& layer : numbers.items()) {
        instance->bind(layer->m_name, layer);
    }
    watches->m_animation = instance;
    instance->apply(-1.0f);
    return watches;
}

std::array<int32_t, 4> ChapterScreen::clock_digits(float seconds)
{
    int32_t whole = 0;
    // Compared before the cut: a larger value has no integer form.
    if (std::isfinite(seconds) && seconds > 0.0f) {
        // 125.7 gives {0, 2, 0, 5}; 10000 is capped at 5999 and gives {9, 9, 5, 9}; NaN,
        // infinities and values of zero or less give {0, 0, 0, 0}.
        whole = seconds >= float(longest_clock_seconds) ? longest_clock_seconds : int32_t(seconds);
    }
    const int32_t minutes = whole / 60;
    const int32_t rest = whole % 60;
    return {minutes / 10, minutes % 10, rest / 10, rest % 10};
}

int32_t ChapterScreen::shown_count(int32_t remaining)
{
    return std::min(remaining, largest_count);
}

void ChapterScreen::show_clock(float seconds)
{
    const std::array<int32_t, 4> digits = clock_digits(seconds);
    for (size_t i = 0; i < m_clock_digits.size(); ++i) {
        // Each digit's animation is posed at its value plus 0.5, so a 7 is posed at 7.5.
        m_clock_digits[i]->m_animation->apply(float(digits[i]) + 0.5f);
    }
}

void ChapterScreen::update(float dt)
{
    BaseScreenControl::update(dt);
    const GameScreen& game = *m_game_screen;
    // A lost window focus opens the pause screen unless the mode is relaxed, and the clock is not
    // drawn that frame.
    if (m_is_active && game.m_is_window_inactive && !game.m_is_relaxed_mode) {
        show_pause_screen(*this, *m_game_screen);
        return;
    }
    // Free play counts its own time; other modes use the chapter timer.
    const float seconds = game.m_is_freeplay_mode ? game.m_freeplay_time : game.m_timer;
    // Time up needs the map active, the time at zero or below, a level still open, and a mode that
    // is not relaxed.
    if (!game.m_is_relaxed_mode && m_is_active && seconds <= 0.0f && !m_level_slots.empty()) {
        show_time_up();
    }
    if (m_clock_digits[0]) {
        show_clock(seconds);
    }
}

void ChapterScreen::on_show_begin()
{
    update_object_counters();
    // The flag makes the deferred completion run only once, however often the map is shown
    // afterwards.
    if (m_level_slots.empty() && !m_is_completing) {
        m_is_completing = true;
        MenuFrame::defer(*this, [this] { complete_chapter(); });
    }
}

void ChapterScreen::on_show_end()
{
    MenuFrame::show_default_cursor(*this);
    // The game timer runs only between the end of showing and the start of hiding.
    m_game_screen->m_is_timer_running = true;
}

void ChapterScreen::on_hide_begin()
{
    m_game_screen->m_is_timer_running = false;
}

void ChapterScreen::show_time_up()
{
    // The time-up screen opens first; restarting the chapter is deferred until later.
    MenuFrame::open_sub_screen(*this, std::make_shared<TimeIsUpScreen>(context(), m_width, m_height));
    MenuFrame::defer(*this, [this] { m_game_screen->restart_chapter(); });
}

void ChapterScreen::complete_chapter()
{
    // The completion screen opens first; finishing the chapter is deferred until later.
    MenuFrame::open_sub_screen(*this, std::make_shared<CompleteChapterScreen>(context(), m_width, m_height));
    MenuFrame::defer(*this, [this] { m_game_screen->finish_chapter(); });
}

void ChapterScreen::on_main_menu_click()
{
    MenuFrame::play_click_sound();
    m_game_screen->return_to_main_menu();
}

void ChapterScreen::on_journal_click()
{
    MenuFrame::play_click_sound();
    // Without a screen manager the click plays its sound and nothing else happens.
    if (!m_manager) {
        return;
    }
    const std::shared_ptr<user_interface::CursorManager> cursors =
        context() ? context()->cursor_manager() : nullptr;
    if (cursors) {
        // The wait cursor shows while the journal is being built, and the default cursor comes
        // back before it slides in.
        cursors->set_cursor(wait_cursor);
    }
    auto journal = std::make_shared<JournalScreen>(context(), m_game_screen);
    if (cursors) {
        cursors->set_cursor(default_cursor);
    }
    m_manager->push_screen(journal, base_game::sat_slide, false);
}

void ChapterScreen::on_more_click()
{
    // The game screen decides which freeplay page comes next.
    m_game_screen->switch_freeplay_page();
}

void ChapterScreen::on_level_click(const std::string& level_name)
{
    MenuFrame::play_click_sound();
    // The level is started by name; the game screen decides what that means.
    m_game_screen->start_level(level_name);
}

} // namespace kq::ho_game
