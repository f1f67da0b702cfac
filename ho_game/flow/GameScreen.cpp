/*
 * Runs a play-through: start-up through the splash, the menus' loading, the intro and the main
 * menu; saving and loading the play-through through Boost archives; the quit, close and
 * display-lost requests; and the frame that every loading job runs in. A job starts on the job
 * runner from a loading screen's deferred action, builds on the worker, and returns a hand-back
 * that is queued as an action, so the main thread sees its results only after the segment and the
 * device's loading mark are closed. Every save path stores the running level before save_profiles,
 * and the close and quit paths wait for the job first.
 */
#include "ho_game/flow/GameScreen.h"

#include <algorithm>

#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "ho_game/flow/ChapterScript.h"
#include "ho_game/flow/FreeplayLevelTable.h"
#include "ho_game/flow/LevelRegistry.h"
#include "ho_game/flow/LoadingScreen.h"
#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/levels/BaseGameLevelScreen.h"
#include "ho_game/levels/SimpleGameLevelScreen.h"
#include "ho_game/menus/ChapterScreen.h"
#include "ho_game/menus/CommonScenarioScreen.h"
#include "ho_game/menus/CreateNewProfileScreen.h"
#include "ho_game/menus/HelpScreen.h"
#include "ho_game/menus/IntroScreen.h"
#include "ho_game/menus/MainMenuScreen.h"
#include "ho_game/menus/MenuFrame.h"
#include "ho_game/menus/OptionsScreen.h"
#include "ho_game/menus/ProfilesScreen.h"
#include "ho_game/menus/SplashScreenEx.h"
#include "ho_game/menus/TutorialPromtDialogScreen.h"
#include "kq/CRandom.h"
#include "kq/Exception.h"
#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/MusicThemeManager.h"
#include "kq/base_game/OptionsBoolParameter.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/OptionsFile.h"
#include "kq/base_game/OptionsFloatParameter.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/base_game/SimpleMusicTheme.h"
#include "kq/base_game/YesNoCancelDialogScreen.h"
#include "kq/graphics/GraphicsDevice.h"
#include "kq/render_system/RenderContext.h"
#include "kq/resource_manager/BinaryInputArchive.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceSegmentRecorder.h"
#include "kq/system_tools/BaseClock.h"
#include "kq/user_interface/CursorManager.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/user_interface/UserInterfaceMessage.h"

namespace kq::ho_game {

namespace {

using base_game::sat_fade;
using base_game::sat_slide;

const char* const default_cursor = "default.cur";
const char* const menus_segment = "default";
const char* const loading_mark = "loading";
const char* const menu_theme = "menu_theme.ogg";
const char* const quit_dialog_layout = "quit_game_dialog";

// The command message types that on_command_message compares; any other type leaves the window
// flag as it is.
constexpr int32_t window_activated_message = 19;
constexpr int32_t window_deactivated_message = 20;

// Wraps a function so that it can be queued with add_action or as a loading screen's deferred
// action.
std::shared_ptr<base_game::CallbackAction> action(std::function<void()> function)
{
    return std::make_shared<base_game::CallbackAction>(std::move(function));
}

// Every archive format goes through these two helpers, which put the whole screen under the
// "_this" name; Boost then reaches the split save and load members through the friend access.
template <class Archive>
void save_this(const GameScreen& screen, Archive& archive)
{
    archive << boost::serialization::make_nvp("_this", screen);
}

template <class Archive>
void load_this(GameScreen& screen, Archive& archive)
{
    archive >> boost::serialization::make_nvp("_this", screen);
}

} // namespace

// The job runner starts as a thread runner and the clock as the system clock; both can be replaced
// through their setters.
GameScreen::GameScreen(user_interface::UserInterfaceContext* context, float width, float height)
    : BaseGameScreen("game screen", context)
    , m_job_runner(std::make_shared<ThreadJobRunner>())
    , m_clock(&system_tools::system_clock())
{
    set_size(width, height);
    // Without a context the screen only holds a play-through (a profile's
    // bytes read as the game reads them, with nothing shown).
    if (context) {
        context->cursor_manager()->set_cursor(default_cursor);
    }
}

GameScreen::~GameScreen()
{
    // Job lambdas capture this, so the screen must outlive any job still running.
    wait_for_job();
}

template <class Archive>
void GameScreen::save(Archive& archive, unsigned int /*version*/) const
{
    // The base is written first and the play-through fields after it; load reads them in the same
    // order, so the two must change together.
    archive << boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseGameScreen>(*this));
    save_fields(archive);
}

// Into a separate body first: a profile that fails half-way leaves the
// play-through as it was (the profile's load then resets it).
template <class Archive>
void GameScreen::load(Archive& archive, unsigned int /*version*/)
{
    archive >> boost::serialization::make_nvp("Base", boost::serialization::base_object<BaseGameScreen>(*this));
    PlayThroughState read;
    read.load_fields(archive);
    static_cast<PlayThroughState&>(*this) = std::move(read);
    // The main menu's bonus button follows the free-play flag just loaded.
    sync_bonus_button();
}

void GameScreen::save_xml(boost::archive::xml_oarchive& archive, unsigned int /*version*/)
{
    save_this(*this, archive);
}

void GameScreen::save_binary(boost::archive::binary_oarchive& archive, unsigned int /*version*/)
{
    save_this(*this, archive);
}

void GameScreen::save_text(boost::archive::text_oarchive& archive, unsigned int /*version*/)
{
    save_this(*this, archive);
}

void GameScreen::load_xml(boost::archive::xml_iarchive& archive, unsigned int /*version*/)
{
    load_this(*this, archive);
}

void GameScreen::load_binary(resource_manager::BinaryInputArchive& archive, unsigned int /*version*/)
{
    load_this(*this, archive);
}

void GameScreen::load_text(boost::archive::text_iarchive& archive, unsigned int /*version*/)
{
    load_this(*this, archive);
}

void GameScreen::reset()
{
    clear_progress();
    m_current_chapter_name.clear();
    m_active_journal_entry.clear();
    m_journal_entries.clear();
    m_need_help_screen = true;
    m_need_help_promt = true;
    m_is_freeplay_mode_available = false;
    // A new player starts without the previous player's records.
    m_level_timings.clear();
    // The bonus button is updated at once, so the main menu shows free play as unavailable.
    sync_bonus_button();
}

void GameScreen::sync_bonus_button()
{
    // Before the menus' job has built the main menu there is nothing to update; that job calls
    // this again once the menu exists.
    if (m_main_menu_screen) {
        m_main_menu_screen->set_bonus_available(m_is_freeplay_mode_available);
    }
}

void GameScreen::clear_progress()
{
    m_unlock_queue.clear();
    m_chapter_screen.reset();
    m_pending_level_screens.clear();
    m_level_prerequisites.clear();
    m_complete_levels.clear();
    m_progress_levels.clear();
    m_level_numbers.clear();
}

void GameScreen::on_attach(base_game::BaseScreensManager* /*manager*/)
{
    // start_up runs from the action queue on the next update instead of inside on_attach.
    add_action(action([this] { start_up(); }), 0.0f);
}

void GameScreen::start_up()
{
    // Read from the "config" options file; when the parameter is absent, the default is true.
    m_need_splash =
        base_game::options_file(base_game::options_cache(), "config")->bool_parameter("game.need_splash", true)->m_value;
    if (m_need_splash) {
        auto splash = std::make_shared<SplashScreenEx>(m_width, m_height, context());
        splash->set_end_callback([this] { on_splash_finished(); });
        // The splash's end goes on through on_splash_finished, which builds the loading screen
        // there instead.
        m_manager->push_screen(splash, sat_slide, false);
        return;
    }
    m_loading_screen = std::make_shared<LoadingScreen>(m_width, m_height, context());
    m_manager->push_screen(m_loading_screen, sat_slide, false);
    // The menus' job starts only once the loading screen has slid in.
    start_job_after_loading_screen([this] { load_menus(); });
}

void GameScreen::on_splash_finished()
{
    base_game::MusicThemeManager::instance().push_theme(
        std::make_shared<base_game::SimpleMusicTheme>(base_game::find_streamed_sound_2d(menu_theme), true));
    m_loading_screen = std::make_shared<LoadingScreen>(m_width, m_height, context());
    // The loading screen replaces the splash instead of covering it, so the splash leaves the
    // stack.
    m_manager->replace_screen(m_loading_screen, sat_slide, false);
    start_job_after_loading_screen([this] { load_menus(); });
}

void GameScreen::on_intro_finished()
{
    // The first call resets the pointer, so a second end callback does nothing.
    if (!m_intro_screen) {
        return;
    }
    m_manager->replace_screen(m_main_menu_screen, sat_slide, false);
    m_intro_screen.reset();
}

void GameScreen::update(float dt)
{
    BaseGameScreen::update(dt);
    // Runs each frame, before the timer check, so a pending failed-save notice shows even while
    // the clocks are stopped.
    m_save_notices.tell_of_failed_save();
    if (!m_is_timer_running) {
        return;
    }
    // Free play counts up; the story countdown counts down unless relaxed, and relaxed mode moves
    // neither. With dt 0.016 and m_timer 60, the timer becomes 59.984.
    if (m_is_freeplay_mode) {
        m_freeplay_time += dt;
    } else if (!m_is_relaxed_mode) {
        m_timer -= dt;
    }
}

void GameScreen::on_command_message(const user_interface::UserInterfaceMessage& message)
{
    if (message.type == window_deactivated_message) {
        m_is_window_inactive = true;
    } else if (message.type == window_activated_message) {
        m_is_window_inactive = false;
    }
}

// Duplicates are appended as well; set_active_journal_entry then finds the first copy.
void GameScreen::add_journal_entry(const std::string& key)
{
    m_journal_entries.push_back(key);
    set_active_journal_entry(key);
}

void GameScreen::set_active_journal_entry(const std::string& key)
{
    // With entries {"a", "b"} and the key "c", the active entry becomes "a".
    for (const std::string& entry : m_journal_entries) {
        if (entry == key) {
            m_active_journal_entry = key;
            return;
        }
    }
    // An empty journal leaves the active entry as it was.
    if (!m_journal_entries.empty()) {
        m_active_journal_entry = m_journal_entries.front();
    }
}

void GameScreen::show_quit_dialog()
{
    // Set before the push, so that a close request made while the question is open does not save
    // and quit on its own.
    m_is_quit_dialog_open = true;
    auto dialog =
        std::make_shared<base_game::YesNoCancelDialogScreen>(context(), quit_dialog_layout, m_width, m_height);
    dialog->m_on_result = [this](int answer) { on_quit_answer(answer); };
    dialog->set_size(m_width, m_height);
    m_manager->push_screen(dialog, sat_fade, false);
}

void GameScreen::show_notice(const std::string& key)
{
    m_save_notices.show_notice(key);
}

void GameScreen::tell_set_aside_saves()
{
    m_save_notices.tell_set_aside_saves();
}

void GameScreen::on_quit_answer(int answer)
{
    // Only yes saves, which also quits through save_current_level; no and cancel only clear the
    // flag.
    if (answer == 1) {
        save_current_level();
    }
    m_is_quit_dialog_open = false;
}

// A job may be changing what the save reads: it ends first.
void GameScreen::on_close_request()
{
    wait_for_job();
    // While the question is open, its answer decides instead.
    if (!m_is_quit_dialog_open) {
        save_current_level();
    }
}

void GameScreen::on_system_quit_request()
{
    wait_for_job();
    // Set before the save, so that save_current_level quits even when a failure notice is due.
    m_is_system_quit = true;
    save_current_level();
}

bool GameScreen::on_display_lost()
{
    wait_for_job();
    // The same store and save as a close, but without the quit call.
    store_current_level();
    return save_profiles();
}

void GameScreen::save_current_level()
{
    store_current_level();
    const bool saved = save_profiles();
    const auto provider = base_game::ProfilesManagerProvider::current();
    // Once the notice of this last save is on its way, a second close
    // request quits without it again.
    if (!saved && provider && !m_save_notices.m_quit_after_notice) {
        provider->save_failure_notice().tell_again();
    }
    // When a failure notice is due and the request is not the system's, quitting is left to that
    // notice: the flag marks that its OK should quit.
    if (!m_is_system_quit && provider && provider->save_failure_notice().is_due()) {
        m_save_notices.m_quit_after_notice = true;
        return;
    }
    // Reached when no notice is due or when the system asked to quit.
    quit();
}

void GameScreen::quit()
{
    // With no callback set, nothing happens.
    if (m_quit_callback) {
        m_quit_callback();
    }
}

void GameScreen::store_current_level()
{
    if (!m_current_level) {
        return;
    }
    if (m_is_freeplay_mode) {
        // In free play nothing is stored; the level's entries are dropped instead.
        drop_freeplay_entries(m_current_level->m_name);
        return;
    }
    const std::string& name = m_current_level->m_name;
    // The state is keyed by the level name and the level key, but the count is keyed by the name
    // alone, so the screens of one level share one count entry.
    m_progress_levels[LevelId(name, m_current_level->m_level_key)] = m_current_level->save_state();
    m_level_numbers[name] = m_current_level->remaining_items_count();
}

void GameScreen::set_switch_fullscreen_callback(std::function<void(bool)> callback)
{
    m_switch_fullscreen_callback = std::move(callback);
}

void GameScreen::set_quit_callback(std::function<void()> callback)
{
    m_quit_callback = std::move(callback);
}

void GameScreen::set_job_runner(std::shared_ptr<BaseJobRunner> runner)
{
    wait_for_job();
    m_job_runner = std::move(runner);
}

void GameScreen::set_clock(system_tools::BaseClock* clock)
{
    // Null restores the system clock, so m_clock is never null.
    m_clock = clock ? clock : &system_tools::system_clock();
}

void GameScreen::run_in_thread(std::function<void()> job)
{
    m_job_runner->start(std::move(job));
}

void GameScreen::wait_for_job()
{
    // Guards a runner set to null through set_job_runner.
    if (m_job_runner) {
        m_job_runner->wait();
    }
}

void GameScreen::start_job_after_loading_screen(std::function<void()> job)
{
    // The job is copied into the action; the action runs on the main thread and only starts the
    // worker.
    m_loading_screen->add_deferred_action(action([this, job] { run_in_thread(job); }), 0.0f);
}

void GameScreen::run_loading_job(const std::string& segment, LoadingEnd end, const std::function<void()>& prepare,
                                 const std::function<std::function<void()>()>& build)
{
    // Without a render context or a device, the loading marks are skipped and the rest still runs.
    const render_system::RenderContext* render_context = context()->render_context().get();
    const std::shared_ptr<graphics::GraphicsDevice> device =
        render_context ? render_context->device() : std::shared_ptr<graphics::GraphicsDevice>();
    if (device) {
        device->begin_loading(loading_mark);
    }
    if (prepare) {
        prepare();
    }
    // A segment of unknown size reports progress against an expected total of 0.
    const auto size = resource_manager::get_segment_size(segment);
    const uint32_t expected = size ? size->m_size : 0;
    // Weak: the finished segment keeps its callback.
    const std::weak_ptr<LoadingScreen> screen = m_loading_screen;
    const auto manager = resource_manager::ResourceContextManager::current();
    // Called as the segment's resources load; the progress is dropped once the loading screen is
    // gone.
    manager->begin_segment(segment, [screen, expected](uint32_t loaded) {
        if (const auto shown = screen.lock()) {
            shown->set_progress(loaded, expected);
        }
    });
    // The build runs inside the segment, so the resources it loads count toward the segment and
    // the progress bar.
    const std::function<void()> hand_back = build();
    // Each job chooses the order in which the segment and the device mark close; segment_only
    // leaves the device mark open.
    switch (end) {
    case LoadingEnd::segment_then_mark:
        manager->end_segment();
        if (device) {
            device->end_loading();
        }
        break;
    case LoadingEnd::mark_then_segment:
        if (device) {
            device->end_loading();
        }
        manager->end_segment();
        break;
    case LoadingEnd::segment_only:
        manager->end_segment();
        break;
    }
    // Queued last, so the hand-back runs in a later update on the main thread, after this job's
    // loading is closed.
    add_action(action(hand_back), 0.0f);
}

void GameScreen::load_menus()
{
    // The menus' segment closes before the device mark, and no preparation step runs.
    run_loading_job(menus_segment, LoadingEnd::segment_then_mark, nullptr, [this] {
        m_main_menu_screen = std::make_shared<MainMenuScreen>(this, context());
        // Called inside the job, right after the main menu exists, so the button matches the
        // loaded profile's flag.
        sync_bonus_button();
        {
            // Built only so that their resources load with the menus.
            const auto help = std::make_shared<HelpScreen>(this);
            const auto prompt = std::make_shared<TutorialPromtDialogScreen>(this);
            // The menu's own dialogs and click too: the menus' segment is never
            // unloaded, so what they loaded when first opened would stay anyway,
            // and memory at the menu would grow with each dialog opened.
            const auto quit = std::make_shared<base_game::YesNoCancelDialogScreen>(context(), quit_dialog_layout,
                                                                                  m_width, m_height);
            user_interface::BaseControl holder("menu dialogs", context());
            OptionsScreen::load_layouts(holder);
            ProfilesScreen::load_layouts(holder);
            CreateNewProfileScreen::load_layouts(holder);
            MenuFrame::load_click_sound();
        }
        // Built in the job but shown only by on_menus_loaded on the main thread.
        m_intro_screen = std::make_shared<IntroScreen>(m_width, m_height, context());
        m_intro_screen->set_end_callback([this] { on_intro_finished(); });
        return std::function<void()>([this] { on_menus_loaded(); });
    });
}

std::function<void()> GameScreen::level_job(const std::shared_ptr<BaseGameLevelScreen>& level)
{
    // The seed is the tick count in milliseconds, cut to 32 bits: 5,000,123,456 µs gives
    // 5,000,123. It is read on the main thread when the job is made.
    const auto seed = static_cast<uint32_t>(m_clock->now_microseconds() / 1000);
    return [this, level, seed] { load_level(level, seed); };
}

void GameScreen::load_level(const std::shared_ptr<BaseGameLevelScreen>& level, uint32_t seed)
{
    // Seeds the generator of the worker thread that runs the job.
    const auto prepare = [seed] {
        // This thread's own generator: the main thread's sequence is not touched.
        csrand(seed);
    };
    // The segment is named by the level key, and the device mark ends before the segment.
    run_loading_job(level->m_level_key, LoadingEnd::mark_then_segment, prepare, [this, level] {
        const LevelId id(level->m_name, level->m_level_key);
        const auto stored = m_progress_levels.find(id);
        // On a first visit the scene is built fresh, and its starting state and count are
        // recorded, so that a later visit restores from them.
        if (stored == m_progress_levels.end()) {
            // The flag stops a screen that is already built from being built again; it is set
            // before the build.
            if (!level->m_is_scene_built) {
                level->m_is_scene_built = true;
                level->build_scene(nullptr);
            }
            m_current_level = level;
            m_progress_levels[id] = level->save_state();
            m_level_numbers[level->m_name] = level->remaining_items_count();
        } else {
            // On a return visit the scene is built from the stored state, unless this screen is
            // already built.
            if (!level->m_is_scene_built) {
                level->m_is_scene_built = true;
                level->build_scene(stored->second);
            }
            m_current_level = level;
        }
        return std::function<void()>([this, level] { show_loaded_level(level); });
    });
}

void GameScreen::on_menus_loaded()
{
    // The job may still be finishing after it queued this hand-back, so the job must end before
    // the intro is shown.
    wait_for_job();
    m_manager->replace_screen(m_intro_screen, sat_slide, false);
}

void GameScreen::show_loaded_screen(const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    wait_for_job();
    m_manager->replace_screen(screen, sat_slide, true);
}

void GameScreen::show_loaded_level(const std::shared_ptr<BaseGameLevelScreen>& level)
{
    // Here the level is shown first and the wait for the job comes after.
    m_manager->replace_screen(level, sat_slide, true);
    wait_for_job();
}

std::shared_ptr<SimpleGameLevelScreen> GameScreen::freeplay_level_by_name(const std::string& name)
{
    // An unknown name raises; otherwise the registry builds the class, with the free-play name as
    // the level's name.
    const char* class_name = FreeplayLevelTable::class_name(name);
    if (class_name == nullptr) {
        KQ_THROW_UNREACHABLE("SharedPtr<SimpleGameLevelScreen> GameScreen::freeplay_level_by_name");
    }
    return LevelRegistry::create(class_name, context(), name, this);
}

} // namespace kq::ho_game
