#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/serialization/split_member.hpp>

#include "ho_game/flow/ChapterRecord.h"
#include "ho_game/flow/PlayThroughState.h"
#include "ho_game/flow/SaveNotices.h"
#include "ho_game/menus/ScenarioDescription.h"
#include "kq/base_game/BaseGameScreen.h"

namespace kq::system_tools {
class BaseClock;
}

namespace kq::ho_game {

class BaseGameLevelScreen;
class BaseJobRunner;
class ChapterScreen;
class CommonScenarioScreen;
class IntroScreen;
class LoadingScreen;
class MainMenuScreen;
class SimpleGameLevelScreen;

// The controller of a play-through: the first screen of the game's screens
// manager, never popped, so it is updated before the other screens and told
// of every command for the whole run. It owns the play-through, starts the
// menus, and is what menus, chapter maps, levels and dialogs report to.
//
// Its saved fields are those of PlayThroughState; the other screens use the
// members below directly. Loading jobs run through the job runner (on a
// worker thread in the game); while one runs, the members it builds are the
// job's until its hand-back action runs on the main thread.
class GameScreen : public base_game::BaseGameScreen, public PlayThroughState
{
public:
    // Named "game screen", of the given size; selects the default cursor.
    GameScreen(user_interface::UserInterfaceContext* context, float width, float height);
    // Waits for a loading job still under way.
    ~GameScreen() override;

    void update(float dt) override;
    // Window activation (19) and deactivation (20).
    void on_command_message(const user_interface::UserInterfaceMessage& message) override;
    // Queues start_up for the first update.
    void on_attach(base_game::BaseScreensManager* manager) override;

    void save_xml(boost::archive::xml_oarchive& archive, unsigned int version) override;
    void save_binary(boost::archive::binary_oarchive& archive, unsigned int version) override;
    void save_text(boost::archive::text_oarchive& archive, unsigned int version) override;
    // A body that does not read to its end changes nothing and throws.
    void load_xml(boost::archive::xml_iarchive& archive, unsigned int version) override;
    void load_binary(resource_manager::BinaryInputArchive& archive, unsigned int version) override;
    void load_text(boost::archive::text_iarchive& archive, unsigned int version) override;
    // A new player's play-through; the free-play records go too.
    void reset() override;

    // Start-up: the splash when "game.need_splash" says so, then the menus'
    // loading, the intro and the main menu.
    void start_up();
    void on_splash_finished();
    // Once only: a second finish finds the intro released.
    void on_intro_finished();

    // Appends the key (again, if present) and makes it active.
    void add_journal_entry(const std::string& key);
    // The key when the journal holds it, else the first entry; nothing with an empty journal.
    void set_active_journal_entry(const std::string& key);

    // The quit question over the top screen.
    void show_quit_dialog();
    // A notice over the top screen: the dictionary's words for the key and an OK button.
    void show_notice(const std::string& key);
    // One notice for each kind of saved file (players list, profile,
    // options) set aside since the last call because it could not be read.
    void tell_set_aside_saves();
    // 1 yes (stores, saves and quits), 0 no, -1 cancel.
    void on_quit_answer(int answer);
    // The window's close button: ignored while the quit question is open.
    void on_close_request();
    // A quit request of the system (a signal, the session ending): always
    // stores, saves and quits, even over the quit question.
    void on_system_quit_request();
    // The display is gone: the running level is stored and the profiles
    // saved as on a close, without a call that would reach the window.
    // True when the save reached the disk.
    bool on_display_lost();
    // Stores the running level, saves the profiles, then quits. A failed
    // save is the game's last: the player is told of it, even after a
    // notice of the same run of failures, and the notice's OK quits (when
    // the system asked to quit, the shutdown's message box tells it).
    void save_current_level();

    // Set once by the application.
    void set_switch_fullscreen_callback(std::function<void(bool)> callback);
    void set_quit_callback(std::function<void()> callback);

    // Empties the play-through's progress: unlock queue, chapter map, pending
    // level screens, prerequisites, finished levels, saved level states and counts.
    void clear_progress();

    // The last screen of the level is done. Virtual so that tests can watch
    // what the level screens report.
    virtual void finish_level(const std::string& level_name);
    // A level screen has ended, before its dialog closes; and a level left
    // for the chapter map. Virtual so that tests can watch them.
    virtual void complete_level_screen(const std::string& level_name, const std::string& level_key);
    virtual void leave_level(BaseGameLevelScreen& level);

    // The main menu's ways into play: a new story (relaxed: without the
    // chapter countdown), the saved story; free play below. Virtual so that
    // tests can watch what the menu asks for.
    virtual void new_game(bool relaxed);
    // A saved chapter name the rebuilt table lacks (the developer chapter
    // after its option went off, an edited profile): the progress and the
    // name are cleared and saved, and the main menu stays, offering a new game.
    virtual void continue_game();

    // The play-through. The chapter table: the five story chapters, or the
    // developer chapter alone when "game.universal_chapter" is set.
    void build_chapters();
    void chapter_0_script();
    void chapter_1_script();
    void chapter_2_script();
    void chapter_3_script();
    void chapter_4_script();
    void universal_chapter_script();
    // The first chapter's job: its map, its script, the finished levels
    // applied; a new or restarted chapter (not resume) stores the journal,
    // sets the countdown and plays the intro before the map.
    void begin_chapter(bool resume);
    void register_level_screen(const std::string& slot, const std::shared_ptr<SimpleGameLevelScreen>& screen,
                               const std::string& level_name);
    void skip_finished_chapters();
    void open_unlocked_levels();
    void remove_prerequisite(const std::string& level_name);
    void apply_completed_levels();
    // The levels that finishing this one opens and that have an opening cutscene.
    void queue_unlock_scenarios(const std::string& level_name);
    void play_queued_scenarios();
    // Saves the profiles list and the current player's profile; true when
    // both reached the disk. Virtual so that tests can count the saves.
    virtual bool save_profiles();

    // Loading jobs. The runner is the game's thread runner unless replaced
    // before the first job; each start waits for the job before it.
    void set_job_runner(std::shared_ptr<BaseJobRunner> runner);
    const std::shared_ptr<BaseJobRunner>& job_runner() const { return m_job_runner; }
    void run_in_thread(std::function<void()> job);
    // Returns once no job is under way.
    void wait_for_job();
    // The clock whose tick count seeds a level's scene build.
    void set_clock(system_tools::BaseClock* clock);

    // The jobs, on the runner's thread.
    void load_menus();
    void load_level(const std::shared_ptr<BaseGameLevelScreen>& level, uint32_t seed);
    // The level's job, seeded from the clock as it is made: the main thread
    // moves the clock, so the worker must not read it.
    std::function<void()> level_job(const std::shared_ptr<BaseGameLevelScreen>& level);

    // Hand-backs, run by the game screen's update.
    void on_menus_loaded();
    void show_loaded_screen(const std::shared_ptr<base_game::BaseScreenControl>& screen);
    void show_loaded_level(const std::shared_ptr<BaseGameLevelScreen>& level);

    // What the chapter map asks of the play-through. Virtual so that tests
    // can watch the map's requests.
    // Objects still to find in the level; 0 when it has no screen pending.
    virtual int32_t level_remaining_count(const std::string& level_name);
    // Story: the level's next screen, at once when built; nothing when it
    // has none. Free play: a new screen of that free-play name.
    virtual void start_level(const std::string& level_name);
    virtual void return_to_main_menu();
    virtual void restart_chapter();
    virtual void finish_chapter();

    // Free play: two pages of eleven levels, each built by a job of its own.
    // The main menu's bonus button: the first page, behind a loading screen.
    virtual void start_freeplay();
    // The page jobs mark only the start of loading on the device.
    void load_freeplay_chapter_0();
    void load_freeplay_chapter_1();
    // The page's "more" button: drops the open page and loads the other.
    void switch_freeplay_page();
    // Hand-back of the page jobs: slides m_chapter_screen in.
    void show_chapter_map();
    // A new level screen for a free-play name ("level1" .. "level22"); any
    // other name raises the engine's unreachable-point exception.
    std::shared_ptr<SimpleGameLevelScreen> freeplay_level_by_name(const std::string& name);

    // The loading screen of the current loading step.
    std::shared_ptr<LoadingScreen> m_loading_screen;
    // Set by the menus' job, released when the intro ends.
    std::shared_ptr<IntroScreen> m_intro_screen;
    // Built once by the menus' job.
    std::shared_ptr<MainMenuScreen> m_main_menu_screen;
    // The open chapter map or free-play page; empty when none.
    std::shared_ptr<ChapterScreen> m_chapter_screen;
    // The screens of each level not yet finished, in play order.
    std::map<std::string, std::vector<std::shared_ptr<SimpleGameLevelScreen>>> m_pending_level_screens;
    // Levels that must be finished before a level opens.
    std::map<std::string, std::vector<std::string>> m_level_prerequisites;
    // Seconds in the current free-play level.
    float m_freeplay_time = 0.0f;
    // The countdown and the free-play clock move only while set.
    bool m_is_timer_running = false;
    // Cutscenes: each chapter's intro, each level's end, each level's opening.
    std::map<std::string, ScenarioDescription> m_chapter_scenarios;
    std::map<std::string, ScenarioDescription> m_level_scenarios;
    std::map<std::string, ScenarioDescription> m_unlock_scenarios;
    // Levels whose opening cutscenes wait to be played, in order.
    std::vector<std::string> m_unlock_queue;
    bool m_is_quit_dialog_open = false;
    // The main window is in the background; levels and maps pause.
    bool m_is_window_inactive = false;
    bool m_is_freeplay_mode = false;
    // "game.need_splash" as read at start-up.
    bool m_need_splash = true;
    // The chapter table; the first entry is the chapter in play.
    std::vector<ChapterRecord> m_chapters;
    // The level screen being played; empty when none.
    std::shared_ptr<BaseGameLevelScreen> m_current_level;
    // True: full screen, false: windowed (the options screen's switch).
    std::function<void(bool)> m_switch_fullscreen_callback;
    // Ends the program.
    std::function<void()> m_quit_callback;

private:
    friend class boost::serialization::access;

    template <class Archive>
    void save(Archive& archive, unsigned int version) const;
    template <class Archive>
    void load(Archive& archive, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    // How a job ends its segment and marks the end of loading.
    enum class LoadingEnd
    {
        segment_then_mark,
        mark_then_segment,
        segment_only,
    };

    // The frame of every job: start mark, preparation, the segment with the
    // loading screen's progress, the build, then the segment's end and the
    // end mark, and only then the hand-back the build returned, so the main
    // thread never acts on the job's results while the job still runs.
    void run_loading_job(const std::string& segment, LoadingEnd end, const std::function<void()>& prepare,
                         const std::function<std::function<void()>()>& build);
    // Queues the job on the loading screen, to start once it has slid in.
    void start_job_after_loading_screen(std::function<void()> job);
    // A free-play page's job: the page's map with one slot per level of the page.
    void load_freeplay_page(size_t page);
    // The running level's state and count into the play-through; in free
    // play its entries are dropped instead.
    void store_current_level();
    // A free-play level always starts afresh: nothing of it is kept.
    void drop_freeplay_entries(const std::string& level_name);
    // A new loading screen slides in; the job starts once it is shown.
    void show_new_loading_screen(std::function<void()> job);
    // Built on either thread; the control name is the layout's.
    std::shared_ptr<CommonScenarioScreen> make_cutscene(const ScenarioDescription& description,
                                                        std::function<void()> on_finished);
    // Fades in over the top screen, the queued cutscenes after it.
    void show_cutscene(const ScenarioDescription& description);
    void sync_bonus_button();
    void quit();

    std::shared_ptr<BaseJobRunner> m_job_runner;
    bool m_is_system_quit = false;
    system_tools::BaseClock* m_clock;
    SaveNotices m_save_notices{*this};

    friend class SaveNotices;
};

} // namespace kq::ho_game
