#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {
class LayeredControls;
class MaskedControl;
} // namespace kq::base_game
namespace kq::user_interface {
class TrueTypeTextControl;
}

namespace kq::ho_game {

class GameScreen;

// The map between levels, named after its chapter: the story chapters', the
// developer chapter "universal_chapter" and the free-play pages (a name
// holding "freeplay"). One slot per level: a story slot is closed, open,
// then done; a developer slot is a button that opens; a free-play slot is
// open at once and shows the level's record. It shows the countdown,
// counts what is left in levels begun, pauses when the window goes to the
// background (never in relaxed play), and raises the time-up and the
// chapter-complete dialogs, whose follow-ups wait until the map is active
// again.
//
// The constructor and the slot operations run on the loading thread while
// the loading screen is shown; what they queue reaches the main thread
// through the screen's guarded action lists. Everything else is main thread.
class ChapterScreen : public base_game::BaseScreenControl
{
public:
    // The game screen's size; the game screen is not owned. The chapter's
    // layout (and a story chapter's "_levels") must exist: the engine
    // exception names what is missing.
    ChapterScreen(user_interface::UserInterfaceContext* context, GameScreen* game_screen,
                  const std::string& chapter_name);
    ~ChapterScreen() override;

    void update(float dt) override;
    // Counts what is left, and queues the chapter's completion the first
    // time the map shows with no level left.
    void on_show_begin() override;
    // The countdown runs only while the map is fully shown.
    void on_show_end() override;
    void on_hide_begin() override;

    // A story slot for a slot number; without one, the developer button
    // "<level> -b" when the layout has it, else a free-play slot. A level
    // that has a slot keeps it. A layer the slot needs is missing: the
    // engine exception names the layout and the layer, since a skipped slot
    // would let the chapter end with the level unplayed.
    void add_level_slot(const std::string& level_name, const std::string& slot);
    // The slot's button takes clicks at once; its cover goes when the map is
    // next activated. Nothing for a level without a slot.
    void show_level_open(const std::string& level_name);
    // The done mark at once, or played in when the map is next activated;
    // the level leaves the map's slots. Nothing for a level without a slot.
    void show_level_done(const std::string& level_name, bool immediate);
    // The slot's record text now, the record dialog once the map is active again.
    void show_record(const std::string& level_name, float seconds, bool new_record);

    // The slot control of every level still on the map.
    const std::map<std::string, ControlPtr>& level_slots() const { return m_level_slots; }

    // Minute tens, minute units, second tens, second units of a countdown:
    // the whole seconds, 00:00 for what is below 0 or not a number, at most 99:59.
    static std::array<int32_t, 4> clock_digits(float seconds);
    // The object counter shows at most 99.
    static int32_t shown_count(int32_t remaining);

private:
    struct ObjectCounter
    {
        // "label_dummy", the counter's place on the map.
        std::shared_ptr<user_interface::BaseControl> holder;
        std::shared_ptr<base_game::LayeredControls> layers;
    };

    struct RecordDisplay
    {
        std::shared_ptr<base_game::LayeredControls> layers;
        std::shared_ptr<user_interface::TrueTypeTextControl> text;
    };

    bool is_freeplay_page() const;
    void add_story_slot(const std::string& level_name, const std::string& slot);
    void add_freeplay_slot(const std::string& level_name);
    void update_object_counters();
    void show_record_text(const std::string& level_name);
    std::shared_ptr<base_game::AnimatedControl>
    make_clock_digit(const std::shared_ptr<base_game::MaskedControl>& place);
    void show_clock(float seconds);
    void show_time_up();
    void complete_chapter();

    void on_main_menu_click();
    void on_journal_click();
    void on_more_click();
    void on_level_click(const std::string& level_name);

    // Not owned.
    GameScreen* m_game_screen;
    std::map<std::string, ControlPtr> m_level_slots;
    std::map<std::string, ObjectCounter> m_object_counters;
    std::map<std::string, RecordDisplay> m_record_displays;
    std::shared_ptr<base_game::LayeredControls> m_layout;
    // Story chapters only; its controls join the map as slots take them.
    std::shared_ptr<base_game::LayeredControls> m_levels_layout;
    // Minute tens, minute units, second tens, second units; empty without "m00".
    std::array<std::shared_ptr<base_game::AnimatedControl>, 4> m_clock_digits;
    bool m_is_completing = false;
};

} // namespace kq::ho_game
