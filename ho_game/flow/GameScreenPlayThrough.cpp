/*
 * Drives GameScreen's story play-through and its freeplay mode: it builds the chapter list, loads
 * each chapter behind a loading screen, opens levels as their prerequisites are met, stores and
 * restores level progress, and chains cutscenes between levels. m_chapters keeps the current
 * chapter at its front. A chapter's script registers level screens into m_pending_level_screens
 * and m_level_prerequisites, which apply_completed_levels and open_unlocked_levels then match
 * against the saved m_complete_levels. Leaving a level stores its state in m_progress_levels,
 * finishing one records it in m_complete_levels, and most transitions call save_profiles. Freeplay
 * reuses the chapter map with fixed pages of levels and keeps best times instead of progress.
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
#include "ho_game/menus/HelpScreen.h"
#include "ho_game/menus/IntroScreen.h"
#include "ho_game/menus/MainMenuScreen.h"
#include "ho_game/menus/MenuFrame.h"
#include "ho_game/menus/ProfilesScreen.h"
#include "ho_game/menus/SplashScreenEx.h"
#include "ho_game/menus/TutorialPromtDialogScreen.h"
#include "ho_game/menus/UnsavedProgressDialog.h"
#include "kq/CRandom.h"
#include "kq/Exception.h"
#include "kq/base_game/BaseScreensManager.h"
#include "kq/base_game/CallbackAction.h"
#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/MusicThemeManager.h"
#include "kq/base_game/NoticeDialogScreen.h"
#include "kq/base_game/OptionsBoolParameter.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/OptionsFile.h"
#include "kq/base_game/OptionsFloatParameter.h"
#include "kq/base_game/OptionsResourceContext.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/base_game/ProfilesResourceContext.h"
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

// Cursors set around building a cutscene screen in show_cutscene: the animated wait cursor while
// it is made, the default one after.
const char* const chapter_default_cursor = "default.cur";
const char* const wait_cursor = "wait.ani";
// Resource segment recorded while a freeplay level is built in start_level, and unloaded again in
// complete_level_screen.
const char* const freeplay_level_segment = "pre_level";
// The two freeplay map pages. load_freeplay_page indexes this array, so its page argument must be
// 0 or 1, and switch_freeplay_page tells the pages apart by comparing with the second name.
const char* const freeplay_pages[] = {"freeplay_chapter_0", "freeplay_chapter_1"};

} // namespace

// The play-through.

bool GameScreen::save_profiles()
{
    // Returns false without saving when no profiles manager is current; the callers here ignore
    // the result.
    const auto provider = base_game::ProfilesManagerProvider::current();
    return provider && base_game::save_profiles(*provider);
}

void GameScreen::show_new_loading_screen(std::function<void()> job)
{
    // A new loading screen is made for each use, sized to this screen, and swapped in before the
    // job is handed over.
    m_loading_screen = std::make_shared<LoadingScreen>(m_width, m_height, context());
    m_manager->replace_screen(m_loading_screen, sat_slide, false);
    start_job_after_loading_screen(std::move(job));
}

std::shared_ptr<CommonScenarioScreen> GameScreen::make_cutscene(const ScenarioDescription& description,
                                                                 std::function<void()> on_finished)
{
    // The callback is passed into the scenario screen; callers give it the step that follows the
    // cutscene.
    return std::make_shared<CommonScenarioScreen>(context(), description.m_layout, this, description,
                                                  std::move(on_finished));
}

void GameScreen::show_cutscene(const ScenarioDescription& description)
{
    const auto cursors = context()->cursor_manager();
    // The wait cursor covers building and swapping in the cutscene screen. The finish callback is
    // play_queued_scenarios, which either plays the next unlock cutscene or returns to the chapter
    // map, so queued cutscenes run one after another.
    cursors->set_cursor(wait_cursor);
    m_manager->replace_screen(make_cutscene(description, [this] { play_queued_scenarios(); }), sat_fade, false);
    cursors->set_cursor(chapter_default_cursor);
}

void GameScreen::drop_freeplay_entries(const std::string& level_name)
{
    // Removes every stored progress entry whose key names this level, whatever its level key, plus
    // its remaining count, so a freeplay level starts from a fresh state. Using erase's return
    // value keeps the iterator valid.
    for (auto entry = m_progress_levels.begin(); entry != m_progress_levels.end();) {
        entry = entry->first.first == level_name ? m_progress_levels.erase(entry) : std::next(entry);
    }
    m_level_numbers.erase(level_name);
}

void GameScreen::build_chapters()
{
    m_chapters.clear();
    m_chapter_scenarios.clear();
    // The developer option game.universal_chapter, false when absent, replaces the five chapters
    // with one two-hour chapter (7200 seconds) that has no intro cutscene.
    const bool universal = base_game::options_file(base_game::options_cache(), "developer")
                               ->bool_parameter("game.universal_chapter", false)
                               ->m_value;
    if (universal) {
        m_chapters.emplace_back("universal_chapter", 7200.0f, [this] { universal_chapter_script(); });
        return;
    }
    const std::shared_ptr<base_game::OptionsFile> game = base_game::options_file(base_game::options_cache(), "game");
    // One script per chapter index; the array must hold at least as many entries as the loop below
    // runs.
    const std::function<void()> scripts[] = {
        [this] { chapter_0_script(); }, [this] { chapter_1_script(); }, [this] { chapter_2_script(); },
        [this] { chapter_3_script(); }, [this] { chapter_4_script(); },
    };
    for (int n = 0; n < 5; ++n) {
        const std::string digit = std::to_string(n);
        // Timers are read in minutes from the game options, defaulting to 30, and stored in
        // seconds: a value of 45 gives 2700 seconds, and the default gives 1800.
        const float minutes = game->float_parameter("game.chapter_" + digit + "_timer", 30.0f)->m_value;
        m_chapters.emplace_back("chapter_" + digit, static_cast<float>(minutes * 60.0f), scripts[n]);
    }
    // Intro cutscenes exist for chapters 0 to 3 only, so begin_chapter takes chapter_4 straight to
    // its map.
    m_chapter_scenarios["chapter_0"] =
        ScenarioDescription("cutscene1", "cutscene1", false, "street_0.ogg", "cutscene_1.ogg", "");
    m_chapter_scenarios["chapter_1"] =
        ScenarioDescription("cutscene6", "cutscene6", true, "airfield_0.ogg", "cutscene_0.ogg", "halvardo");
    m_chapter_scenarios["chapter_2"] =
        ScenarioDescription("cutscene11", "cutscene11", false, "airfield_0.ogg", "cutscene_0.ogg", "tessaline");
    m_chapter_scenarios["chapter_3"] =
        ScenarioDescription("cutscene15", "cutscene15", false, "train_station_0.ogg", "cutscene_0.ogg", "");
}

// Each chapter script runs the ChapterScript for its index against this screen. build_chapters
// stores these as the chapters' m_script, which begin_chapter calls after creating the chapter
// screen.
void GameScreen::chapter_0_script()
{
    ChapterScript::chapter(0).run(*this);
}

void GameScreen::chapter_1_script()
{
    ChapterScript::chapter(1).run(*this);
}

void GameScreen::chapter_2_script()
{
    ChapterScript::chapter(2).run(*this);
}

void GameScreen::chapter_3_script()
{
    ChapterScript::chapter(3).run(*this);
}

void GameScreen::chapter_4_script()
{
    ChapterScript::chapter(4).run(*this);
}

void GameScreen::universal_chapter_script()
{
    ChapterScript::universal_chapter().run(*this);
}

void GameScreen::new_game(bool relaxed)
{
    m_is_relaxed_mode = relaxed;
    m_is_freeplay_mode = false;
    m_journal_entries.clear();
    m_active_journal_entry.clear();
    m_need_help_screen = true;
    m_need_help_promt = true;
    // The starting journal entries are set before begin_chapter, whose fresh start copies them
    // into the snapshot that restart_chapter restores.
    add_journal_entry("merel");
    add_journal_entry("talbrook");
    clear_progress();
    m_current_level.reset();
    build_chapters();
    show_new_loading_screen([this] { begin_chapter(false); });
}

void GameScreen::continue_game()
{
    m_is_freeplay_mode = false;
    // A chapter map that is still held is shown again as it is, and the timer resumes; nothing is
    // reloaded. return_to_main_menu drops the map, which leads to the rebuild below.
    if (m_chapter_screen) {
        m_is_timer_running = true;
        m_manager->replace_screen(m_chapter_screen, sat_slide, false);
        return;
    }
    build_chapters();
    skip_finished_chapters();
    // No chapter matches the saved chapter name, for instance after the last chapter was finished
    // and the name cleared. Progress is then reset and saved, and the screen stays as it is.
    if (m_chapters.empty()) {
        clear_progress();
        m_current_chapter_name.clear();
        save_profiles();
        return;
    }
    show_new_loading_screen([this] { begin_chapter(true); });
}

void GameScreen::skip_finished_chapters()
{
    // Erases chapters from the front until the front one is the saved current chapter: with
    // chapter_2 saved, chapter_0 and chapter_1 go. A name that matches none empties the list.
    while (!m_chapters.empty() && m_chapters.front().m_name != m_current_chapter_name) {
        m_chapters.erase(m_chapters.begin());
    }
}

void GameScreen::begin_chapter(bool resume)
{
    // Requires a non-empty chapter list; the chapter begun is always the front one.
    const ChapterRecord chapter = m_chapters.front();
    const auto prepare = [this, resume, &chapter] {
        // Only a fresh start snapshots the journal, so a restart rolls back to the state at the
        // chapter's beginning, not to the state at a later resume.
        if (!resume) {
            m_stored_journal_entry = m_active_journal_entry;
            m_stored_journal_entries = m_journal_entries;
        }
        // A chapter screen left from the previous chapter or from a restart has its progress
        // cleared and its resource segment unloaded before the new chapter is named current.
        if (m_chapter_screen) {
            const std::string previous = m_chapter_screen->m_name;
            clear_progress();
            MenuFrame::unload_segment(previous);
        }
        m_current_chapter_name = chapter.m_name;
    };
    // The builder creates the map and lets the chapter script register its levels. It marks saved
    // completions before opening levels, since completing a level removes it as a prerequisite of
    // others. It then returns the step that shows the result.
    run_loading_job(chapter.m_name, LoadingEnd::mark_then_segment, prepare, [this, resume, &chapter] {
        m_chapter_screen = std::make_shared<ChapterScreen>(context(), this, chapter.m_name);
        chapter.m_script();
        apply_completed_levels();
        open_unlocked_levels();
        if (!resume) {
            // Relaxed mode sets the timer to zero, and finish_level checks the timer only outside
            // relaxed mode. A resumed chapter keeps the timer it already has.
            m_timer = m_is_relaxed_mode ? 0.0f : chapter.m_seconds;
            const auto intro = m_chapter_scenarios.find(chapter.m_name);
            if (intro != m_chapter_scenarios.end()) {
                const std::shared_ptr<base_game::BaseScreenControl> cutscene =
                    make_cutscene(intro->second, [this] { show_chapter_map(); });
                return std::function<void()>([this, cutscene] { show_loaded_screen(cutscene); });
            }
        }
        return std::function<void()>([this] { show_chapter_map(); });
    });
}

void GameScreen::register_level_screen(const std::string& slot, const std::shared_ptr<SimpleGameLevelScreen>& screen,
                                       const std::string& level_name)
{
    // Requires m_chapter_screen, which begin_chapter creates before running the script. Several
    // screens may be registered under one level name; the one at the front is played first.
    m_chapter_screen->add_level_slot(level_name, slot);
    m_pending_level_screens[level_name].push_back(screen);
    // Creates or empties the level's prerequisite list; an empty list makes open_unlocked_levels
    // show the level open.
    m_level_prerequisites[level_name].clear();
}

void GameScreen::open_unlocked_levels()
{
    // Each level with no prerequisites left is shown open and its entry erased, so it is announced
    // once; levels still waiting stay in the map.
    for (auto entry = m_level_prerequisites.begin(); entry != m_level_prerequisites.end();) {
        if (entry->second.empty()) {
            m_chapter_screen->show_level_open(entry->first);
            entry = m_level_prerequisites.erase(entry);
        } else {
            ++entry;
        }
    }
}

void GameScreen::remove_prerequisite(const std::string& level_name)
{
    for (auto& entry : m_level_prerequisites) {
        std::vector<std::string>& names = entry.second;
        // Drops every occurrence of the level from every list; a list emptied here opens only at
        // the next open_unlocked_levels call.
        names.erase(std::remove(names.begin(), names.end(), level_name), names.end());
    }
}

void GameScreen::apply_completed_levels()
{
    // Saved completions are matched by level key against the screens the chapter script
    // registered; completions for levels absent from this chapter are skipped.
    for (const LevelId& done : m_complete_levels) {
        const auto pending = m_pending_level_screens.find(done.first);
        if (pending == m_pending_level_screens.end()) {
            continue;
        }
        auto& screens = pending->second;
        screens.erase(std::remove_if(screens.begin(), screens.end(),
                                     [&done](const std::shared_ptr<SimpleGameLevelScreen>& screen) {
                                         return screen->m_level_key == done.second;
                                     }),
                      screens.end());
        // Once a level has no screens left, its entry is removed, it stops being a prerequisite,
        // and it is marked done on the map.
        if (screens.empty()) {
            m_pending_level_screens.erase(pending);
            remove_prerequisite(done.first);
            m_chapter_screen->show_level_done(done.first, true);
        }
    }
    // A level left unfinished shows its count on the map before it is built again.
    for (const auto& [name, count] : m_level_numbers) {
        const auto pending = m_pending_level_screens.find(name);
        if (pending != m_pending_level_screens.end() && !pending->second.empty()) {
            pending->second.front()->m_stored_remaining_count = count;
        }
    }
}

int32_t GameScreen::level_remaining_count(const std::string& level_name)
{
    const auto pending = m_pending_level_screens.find(level_name);
    // Zero when the level has no screens waiting, otherwise the remaining count of the screen
    // played next.
    if (pending == m_pending_level_screens.end() || pending->second.empty()) {
        return 0;
    }
    return pending->second.front()->remaining_items_count();
}

void GameScreen::start_level(const std::string& level_name)
{
    // Freeplay always builds a fresh level: the timer is zeroed, stored state for the level is
    // dropped, and the screen is built while the freeplay segment is recorded. The braces end the
    // recorder's lifetime once the level is made.
    if (m_is_freeplay_mode) {
        m_freeplay_time = 0.0f;
        drop_freeplay_entries(level_name);
        m_loading_screen = std::make_shared<LoadingScreen>(m_width, m_height, context());
        m_manager->replace_screen(m_loading_screen, sat_slide, false);
        std::shared_ptr<BaseGameLevelScreen> level;
        {
            const auto segment = MenuFrame::record_segment(freeplay_level_segment);
            level = freeplay_level_by_name(level_name);
        }
        start_job_after_loading_screen(level_job(level));
        return;
    }
    const auto pending = m_pending_level_screens.find(level_name);
    // Unknown levels and levels with no screens left are ignored.
    if (pending == m_pending_level_screens.end() || pending->second.empty()) {
        return;
    }
    const std::shared_ptr<BaseGameLevelScreen> level = pending->second.front();
    // A scene already built is shown directly, with no loading screen; otherwise the profile is
    // saved and the level is built in a loading job.
    if (level->m_is_scene_built) {
        // Quitting in it stores it again, as after a load.
        m_current_level = level;
        m_manager->replace_screen(level, sat_slide, true);
        return;
    }
    save_profiles();
    show_new_loading_screen(level_job(level));
}

void GameScreen::queue_unlock_scenarios(const std::string& level_name)
{
    // Rebuilds the queue from scratch with levels whose only remaining prerequisite is the
    // finished level and that have an unlock cutscene. If B needs only A, finishing A queues B; if
    // B needs A and C, B is not queued. This must run before remove_prerequisite empties those
    // lists.
    m_unlock_queue.clear();
    for (const auto& entry : m_level_prerequisites) {
        if (entry.second.size() == 1 && entry.second.front() == level_name &&
            m_unlock_scenarios.count(entry.first) != 0) {
            m_unlock_queue.push_back(entry.first);
        }
    }
}

void GameScreen::complete_level_screen(const std::string& level_name, const std::string& level_key)
{
    // The level's own resource segment is unloaded in both modes.
    MenuFrame::unload_segment(level_key);
    if (m_is_freeplay_mode) {
        MenuFrame::unload_segment(freeplay_level_segment);
        // Freeplay records no completion; it only drops the level's stored state.
        drop_freeplay_entries(level_name);
        m_current_level.reset();
        return;
    }
    m_current_level.reset();
    // The stored state and count are dropped, the completion is recorded, and the matching screen
    // is removed from the pending list before saving.
    m_progress_levels.erase(LevelId(level_name, level_key));
    m_level_numbers.erase(level_name);
    m_complete_levels.emplace_back(level_name, level_key);
    const auto pending = m_pending_level_screens.find(level_name);
    if (pending != m_pending_level_screens.end()) {
        auto& screens = pending->second;
        const auto screen = std::find_if(screens.begin(), screens.end(),
                                         [&level_key](const std::shared_ptr<SimpleGameLevelScreen>& candidate) {
                                             return candidate->m_level_key == level_key;
                                         });
        if (screen != screens.end()) {
            screens.erase(screen);
        }
    }
    // The level is marked done when it had no registered screens or its last one just went; its
    // entry in m_pending_level_screens stays, empty.
    if (pending == m_pending_level_screens.end() || pending->second.empty()) {
        m_chapter_screen->show_level_done(level_name, false);
    }
    save_profiles();
}

void GameScreen::finish_level(const std::string& level_name)
{
    if (m_is_freeplay_mode) {
        const auto best = m_level_timings.find(level_name);
        // The record is the stored best time, or else the game option levels_record.<name> in
        // minutes, default 5, which is 300 seconds. A run of 250 seconds against 300 becomes the
        // new best time.
        const float record = best != m_level_timings.end()
                                 ? best->second
                                 : base_game::options_file(base_game::options_cache(), "game")
                                           ->float_parameter("levels_record." + level_name, 5.0f)
                                           ->m_value *
                                       60.0f;
        // Equal, or a time that does not compare, is no record.
        const bool is_new_record = m_freeplay_time < record;
        if (is_new_record) {
            m_level_timings[level_name] = m_freeplay_time;
        }
        m_chapter_screen->show_record(level_name, m_freeplay_time, is_new_record);
        save_profiles();
        play_queued_scenarios();
        return;
    }
    // Outside relaxed mode an expired timer restarts the whole chapter instead of counting the
    // level. Relaxed mode must be checked first, since it starts chapters with a zero timer.
    if (!m_is_relaxed_mode && m_timer <= 0.0f) {
        restart_chapter();
        return;
    }
    m_current_level.reset();
    const auto pending = m_pending_level_screens.find(level_name);
    // A level made of several screens goes straight on to its next one.
    if (pending != m_pending_level_screens.end() && !pending->second.empty()) {
        start_level(level_name);
        return;
    }
    // Here, not when the screen was loaded: a built screen reopened later
    // would find the queue another level left.
    queue_unlock_scenarios(level_name);
    remove_prerequisite(level_name);
    open_unlocked_levels();
    // A level's own cutscene plays once and is then erased. It plays before the unlock cutscenes,
    // which show_cutscene's finish callback runs afterwards.
    const auto after = m_level_scenarios.find(level_name);
    if (after == m_level_scenarios.end()) {
        play_queued_scenarios();
        return;
    }
    const ScenarioDescription description = after->second;
    m_level_scenarios.erase(after);
    show_cutscene(description);
}

void GameScreen::play_queued_scenarios()
{
    // With nothing queued, the chapter map returns. Otherwise the front entry is popped and its
    // cutscene shown; queue_unlock_scenarios only queues names that have an unlock scenario.
    if (m_unlock_queue.empty()) {
        m_manager->replace_screen(m_chapter_screen, sat_slide, false);
        return;
    }
    const ScenarioDescription description = m_unlock_scenarios[m_unlock_queue.front()];
    m_unlock_queue.erase(m_unlock_queue.begin());
    show_cutscene(description);
}

void GameScreen::leave_level(BaseGameLevelScreen& level)
{
    // Leaving a freeplay level discards it like a completion, with no record. In the story, the
    // level's state is stored under its name and level key. Its remaining count is also stored,
    // and apply_completed_levels later copies it into the rebuilt screen.
    if (m_is_freeplay_mode) {
        complete_level_screen(level.m_name, level.m_level_key);
    } else {
        m_current_level.reset();
        m_progress_levels[LevelId(level.m_name, level.m_level_key)] = level.save_state();
        m_level_numbers[level.m_name] = level.remaining_items_count();
        save_profiles();
    }
    m_manager->replace_screen(m_chapter_screen, sat_slide, false);
}

void GameScreen::restart_chapter()
{
    // The level that ran out of time is rebuilt with the chapter: a quit on
    // the way must not store its old state.
    m_current_level.reset();
    // The chapter stays at the front of m_chapters, so begin_chapter rebuilds the same chapter
    // with a fresh timer and its intro, after the journal snapshot taken at its start is restored.
    MenuFrame::unload_segment(m_chapters.front().m_name);
    m_active_journal_entry = m_stored_journal_entry;
    m_journal_entries = m_stored_journal_entries;
    save_profiles();
    show_new_loading_screen([this] { begin_chapter(false); });
}

void GameScreen::finish_chapter()
{
    MenuFrame::unload_segment(m_chapters.front().m_name);
    // The finished chapter is unloaded and popped, which makes the next one the front.
    m_chapters.erase(m_chapters.begin());
    if (m_chapters.empty()) {
        // After the last chapter, freeplay becomes available, and the cleared chapter name leaves
        // continue_game nothing to resume.
        m_is_freeplay_mode_available = true;
        sync_bonus_button();
        clear_progress();
        m_current_chapter_name.clear();
        save_profiles();
        return_to_main_menu();
        return;
    }
    save_profiles();
    show_new_loading_screen([this] { begin_chapter(false); });
}

void GameScreen::return_to_main_menu()
{
    // This runs only when a chapter map is held. It unloads the map's segment and the segment of
    // every level with stored state, named by level key, and clears the per-chapter tables, but
    // keeps m_progress_levels itself. Dropping the map makes continue_game rebuild the chapter.
    if (m_chapter_screen) {
        save_profiles();
        MenuFrame::unload_segment(m_chapter_screen->m_name);
        for (const auto& entry : m_progress_levels) {
            MenuFrame::unload_segment(entry.first.second);
        }
        m_unlock_queue.clear();
        m_chapter_screen.reset();
        m_pending_level_screens.clear();
        m_level_prerequisites.clear();
    }
    m_manager->replace_screen(m_main_menu_screen, sat_slide, false);
}

void GameScreen::start_freeplay()
{
    m_loading_screen = std::make_shared<LoadingScreen>(m_width, m_height, context());
    m_manager->replace_screen(m_loading_screen, sat_slide, false);
    // Freeplay always opens on the first page.
    start_job_after_loading_screen([this] { load_freeplay_chapter_0(); });
}

void GameScreen::load_freeplay_chapter_0()
{
    load_freeplay_page(0);
}

void GameScreen::load_freeplay_chapter_1()
{
    load_freeplay_page(1);
}

void GameScreen::load_freeplay_page(size_t page)
{
    const std::string name = freeplay_pages[page];
    // The prepare step switches to freeplay mode. The builder fills the map with page_size slots
    // taken from FreeplayLevelTable, starting at row page * page_size, so page 1 begins right
    // after the rows of page 0. Each slot gets an empty slot name.
    run_loading_job(name, LoadingEnd::segment_only, [this] { m_is_freeplay_mode = true; },
                    [this, name, page] {
                        m_chapter_screen = std::make_shared<ChapterScreen>(context(), this, name);
                        const auto& rows = FreeplayLevelTable::rows();
                        for (size_t i = 0; i < FreeplayLevelTable::page_size; ++i) {
                            m_chapter_screen->add_level_slot(rows[page * FreeplayLevelTable::page_size + i].name, "");
                        }
                        return std::function<void()>([this] { show_chapter_map(); });
                    });
}

// The page left is dropped before the other is built.
void GameScreen::switch_freeplay_page()
{
    const std::string open_page = m_chapter_screen ? m_chapter_screen->m_name : std::string();
    MenuFrame::unload_segment(open_page);
    // From page 1 it goes to page 0; from page 0, or with no map held, it goes to page 1.
    const bool to_first = open_page == freeplay_pages[1];
    m_loading_screen = std::make_shared<LoadingScreen>(m_width, m_height, context());
    m_manager->replace_screen(m_loading_screen, sat_slide, false);
    m_chapter_screen.reset();
    if (to_first) {
        start_job_after_loading_screen([this] { load_freeplay_chapter_0(); });
    } else {
        start_job_after_loading_screen([this] { load_freeplay_chapter_1(); });
    }
}

void GameScreen::show_chapter_map()
{
    // Waits for the loading job before the map is shown.
    wait_for_job();
    m_manager->replace_screen(m_chapter_screen, sat_slide, false);
}

} // namespace kq::ho_game
