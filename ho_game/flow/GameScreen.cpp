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

const char* const default_cursor = "default.cur";
const char* const wait_cursor = "wait.ani";
const char* const freeplay_level_segment = "pre_level";
const char* const menus_segment = "default";
const char* const loading_mark = "loading";
const char* const menu_theme = "menu_theme.ogg";
const char* const quit_dialog_layout = "quit_game_dialog";
const char* const notice_dialog_layout = "notice_dialog";
const char* const freeplay_pages[] = {"freeplay_chapter_0", "freeplay_chapter_1"};

constexpr int32_t window_activated_message = 19;
constexpr int32_t window_deactivated_message = 20;

std::shared_ptr<base_game::CallbackAction> action(std::function<void()> function)
{
    return std::make_shared<base_game::CallbackAction>(std::move(function));
}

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
    wait_for_job();
}

template <class Archive>
void GameScreen::save(Archive& archive, unsigned int /*version*/) const
{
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
    sync_bonus_button();
}

void GameScreen::sync_bonus_button()
{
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
    add_action(action([this] { start_up(); }), 0.0f);
}

void GameScreen::start_up()
{
    m_need_splash =
        base_game::options_file(base_game::options_cache(), "config")->bool_parameter("game.need_splash", true)->m_value;
    if (m_need_splash) {
        auto splash = std::make_shared<SplashScreenEx>(m_width, m_height, context());
        splash->set_end_callback([this] { on_splash_finished(); });
        m_manager->push_screen(splash, sat_slide, false);
        return;
    }
    m_loading_screen = std::make_shared<LoadingScreen>(m_width, m_height, context());
    m_manager->push_screen(m_loading_screen, sat_slide, false);
    start_job_after_loading_screen([this] { load_menus(); });
}

void GameScreen::on_splash_finished()
{
    base_game::MusicThemeManager::instance().push_theme(
        std::make_shared<base_game::SimpleMusicTheme>(base_game::find_streamed_sound_2d(menu_theme), true));
    m_loading_screen = std::make_shared<LoadingScreen>(m_width, m_height, context());
    m_manager->replace_screen(m_loading_screen, sat_slide, false);
    start_job_after_loading_screen([this] { load_menus(); });
}

void GameScreen::on_intro_finished()
{
    if (!m_intro_screen) {
        return;
    }
    m_manager->replace_screen(m_main_menu_screen, sat_slide, false);
    m_intro_screen.reset();
}

void GameScreen::update(float dt)
{
    BaseGameScreen::update(dt);
    tell_of_failed_save();
    if (!m_is_timer_running) {
        return;
    }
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

void GameScreen::add_journal_entry(const std::string& key)
{
    m_journal_entries.push_back(key);
    set_active_journal_entry(key);
}

void GameScreen::set_active_journal_entry(const std::string& key)
{
    for (const std::string& entry : m_journal_entries) {
        if (entry == key) {
            m_active_journal_entry = key;
            return;
        }
    }
    if (!m_journal_entries.empty()) {
        m_active_journal_entry = m_journal_entries.front();
    }
}

void GameScreen::show_quit_dialog()
{
    m_is_quit_dialog_open = true;
    auto dialog =
        std::make_shared<base_game::YesNoCancelDialogScreen>(context(), quit_dialog_layout, m_width, m_height);
    dialog->m_on_result = [this](int answer) { on_quit_answer(answer); };
    dialog->set_size(m_width, m_height);
    m_manager->push_screen(dialog, sat_fade, false);
}

void GameScreen::show_notice(const std::string& key)
{
    auto dialog = std::make_shared<base_game::NoticeDialogScreen>(context(), notice_dialog_layout, key, m_width,
                                                                  m_height);
    dialog->set_size(m_width, m_height);
    m_manager->push_screen(dialog, sat_fade, false);
}

void GameScreen::tell_set_aside_saves()
{
    const auto resources = resource_manager::ResourceContextManager::current();
    if (!resources) {
        return;
    }
    bool list = false;
    bool profile = false;
    bool options = false;
    if (const auto profiles = std::dynamic_pointer_cast<base_game::ProfilesResourceContext>(
            resources->context_for(resource_manager::ResourceID(base_game::rt_profile_id(), "", 0)))) {
        for (const std::string& name : profiles->take_set_aside()) {
            (base_game::ProfilesManager::is_profile_file_name(name) ? profile : list) = true;
        }
    }
    if (const auto sets = std::dynamic_pointer_cast<base_game::OptionsResourceContext>(
            resources->context_for(resource_manager::ResourceID(base_game::rt_options_id(), "", 0)))) {
        options = !sets->take_set_aside().empty();
    }
    // Pushed last, shown first: the players list, a profile, the options.
    if (options) {
        show_notice("notice_options_reset");
    }
    if (profile) {
        show_notice("notice_profile_reset");
    }
    if (list) {
        show_notice("notice_players_rebuilt");
    }
}

void GameScreen::on_quit_answer(int answer)
{
    if (answer == 1) {
        save_current_level();
    }
    m_is_quit_dialog_open = false;
}

// A job may be changing what the save reads: it ends first.
void GameScreen::on_close_request()
{
    wait_for_job();
    if (!m_is_quit_dialog_open) {
        save_current_level();
    }
}

void GameScreen::on_system_quit_request()
{
    wait_for_job();
    m_is_system_quit = true;
    save_current_level();
}

void GameScreen::on_display_lost()
{
    wait_for_job();
    store_current_level();
    save_profiles();
}

void GameScreen::save_current_level()
{
    store_current_level();
    save_profiles();
    const auto provider = base_game::ProfilesManagerProvider::current();
    if (!m_is_system_quit && provider && provider->save_failure_notice().is_due()) {
        m_quit_after_notice = true;
        return;
    }
    quit();
}

void GameScreen::quit()
{
    if (m_quit_callback) {
        m_quit_callback();
    }
}

void GameScreen::tell_of_failed_save()
{
    const auto provider = base_game::ProfilesManagerProvider::current();
    if (!provider || !provider->save_failure_notice().is_due() || !m_manager || m_manager->is_changing()
        || m_manager->screens().empty()) {
        return;
    }
    const std::shared_ptr<base_game::BaseScreenControl>& top = m_manager->screens().front().screen;
    const bool at_rest = m_quit_after_notice || top == m_main_menu_screen || top == m_chapter_screen
                         || (m_current_level && top == m_current_level)
                         || dynamic_cast<ProfilesScreen*>(top.get()) != nullptr;
    if (!at_rest) {
        return;
    }
    provider->save_failure_notice().take();
    auto notice = std::make_shared<UnsavedProgressDialog>(context(), m_width, m_height);
    notice->set_size(m_width, m_height);
    if (m_quit_after_notice) {
        notice->m_on_ok = [this] { quit(); };
    }
    m_manager->push_screen(notice, sat_fade, false);
}

void GameScreen::store_current_level()
{
    if (!m_current_level) {
        return;
    }
    if (m_is_freeplay_mode) {
        drop_freeplay_entries(m_current_level->m_name);
        return;
    }
    const std::string& name = m_current_level->m_name;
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
    m_clock = clock ? clock : &system_tools::system_clock();
}

void GameScreen::run_in_thread(std::function<void()> job)
{
    m_job_runner->start(std::move(job));
}

void GameScreen::wait_for_job()
{
    if (m_job_runner) {
        m_job_runner->wait();
    }
}

void GameScreen::start_job_after_loading_screen(std::function<void()> job)
{
    m_loading_screen->add_deferred_action(action([this, job] { run_in_thread(job); }), 0.0f);
}

void GameScreen::run_loading_job(const std::string& segment, LoadingEnd end, const std::function<void()>& prepare,
                                 const std::function<std::function<void()>()>& build)
{
    const render_system::RenderContext* render_context = context()->render_context().get();
    const std::shared_ptr<graphics::GraphicsDevice> device =
        render_context ? render_context->device() : std::shared_ptr<graphics::GraphicsDevice>();
    if (device) {
        device->begin_loading(loading_mark);
    }
    if (prepare) {
        prepare();
    }
    const auto size = resource_manager::get_segment_size(segment);
    const uint32_t expected = size ? size->m_size : 0;
    // Weak: the finished segment keeps its callback.
    const std::weak_ptr<LoadingScreen> screen = m_loading_screen;
    const auto manager = resource_manager::ResourceContextManager::current();
    manager->begin_segment(segment, [screen, expected](uint32_t loaded) {
        if (const auto shown = screen.lock()) {
            shown->set_progress(loaded, expected);
        }
    });
    const std::function<void()> hand_back = build();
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
    add_action(action(hand_back), 0.0f);
}

void GameScreen::load_menus()
{
    run_loading_job(menus_segment, LoadingEnd::segment_then_mark, nullptr, [this] {
        m_main_menu_screen = std::make_shared<MainMenuScreen>(this, context());
        sync_bonus_button();
        {
            // Built only so that their resources load with the menus.
            const auto help = std::make_shared<HelpScreen>(this);
            const auto prompt = std::make_shared<TutorialPromtDialogScreen>(this);
        }
        m_intro_screen = std::make_shared<IntroScreen>(m_width, m_height, context());
        m_intro_screen->set_end_callback([this] { on_intro_finished(); });
        return std::function<void()>([this] { on_menus_loaded(); });
    });
}

std::function<void()> GameScreen::level_job(const std::shared_ptr<BaseGameLevelScreen>& level)
{
    const auto seed = static_cast<uint32_t>(m_clock->now_microseconds() / 1000);
    return [this, level, seed] { load_level(level, seed); };
}

void GameScreen::load_level(const std::shared_ptr<BaseGameLevelScreen>& level, uint32_t seed)
{
    const auto prepare = [seed] {
        // This thread's own generator: the main thread's sequence is not touched.
        csrand(seed);
    };
    run_loading_job(level->m_level_key, LoadingEnd::mark_then_segment, prepare, [this, level] {
        const LevelId id(level->m_name, level->m_level_key);
        const auto stored = m_progress_levels.find(id);
        if (stored == m_progress_levels.end()) {
            if (!level->m_is_scene_built) {
                level->m_is_scene_built = true;
                level->build_scene(nullptr);
            }
            m_current_level = level;
            m_progress_levels[id] = level->save_state();
            m_level_numbers[level->m_name] = level->remaining_items_count();
        } else {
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
    m_manager->replace_screen(level, sat_slide, true);
    wait_for_job();
}

// The play-through.

void GameScreen::save_profiles()
{
    if (const auto provider = base_game::ProfilesManagerProvider::current()) {
        base_game::save_profiles(*provider);
    }
}

void GameScreen::show_new_loading_screen(std::function<void()> job)
{
    m_loading_screen = std::make_shared<LoadingScreen>(m_width, m_height, context());
    m_manager->replace_screen(m_loading_screen, sat_slide, false);
    start_job_after_loading_screen(std::move(job));
}

std::shared_ptr<CommonScenarioScreen> GameScreen::make_cutscene(const ScenarioDescription& description,
                                                                 std::function<void()> on_finished)
{
    return std::make_shared<CommonScenarioScreen>(context(), description.m_layout, this, description,
                                                  std::move(on_finished));
}

void GameScreen::show_cutscene(const ScenarioDescription& description)
{
    const auto cursors = context()->cursor_manager();
    cursors->set_cursor(wait_cursor);
    m_manager->replace_screen(make_cutscene(description, [this] { play_queued_scenarios(); }), sat_fade, false);
    cursors->set_cursor(default_cursor);
}

void GameScreen::drop_freeplay_entries(const std::string& level_name)
{
    for (auto entry = m_progress_levels.begin(); entry != m_progress_levels.end();) {
        entry = entry->first.first == level_name ? m_progress_levels.erase(entry) : std::next(entry);
    }
    m_level_numbers.erase(level_name);
}

void GameScreen::build_chapters()
{
    m_chapters.clear();
    m_chapter_scenarios.clear();
    const bool universal = base_game::options_file(base_game::options_cache(), "developer")
                               ->bool_parameter("game.universal_chapter", false)
                               ->m_value;
    if (universal) {
        m_chapters.emplace_back("universal_chapter", 7200.0f, [this] { universal_chapter_script(); });
        return;
    }
    const std::shared_ptr<base_game::OptionsFile> game = base_game::options_file(base_game::options_cache(), "game");
    const std::function<void()> scripts[] = {
        [this] { chapter_0_script(); }, [this] { chapter_1_script(); }, [this] { chapter_2_script(); },
        [this] { chapter_3_script(); }, [this] { chapter_4_script(); },
    };
    for (int n = 0; n < 5; ++n) {
        const std::string digit = std::to_string(n);
        const float minutes = game->float_parameter("game.chapter_" + digit + "_timer", 30.0f)->m_value;
        m_chapters.emplace_back("chapter_" + digit, static_cast<float>(minutes * 60.0f), scripts[n]);
    }
    m_chapter_scenarios["chapter_0"] =
        ScenarioDescription("cutscene1", "cutscene1", false, "street_0.ogg", "cutscene_1.ogg", "");
    m_chapter_scenarios["chapter_1"] =
        ScenarioDescription("cutscene6", "cutscene6", true, "airfield_0.ogg", "cutscene_0.ogg", "halvardo");
    m_chapter_scenarios["chapter_2"] =
        ScenarioDescription("cutscene11", "cutscene11", false, "airfield_0.ogg", "cutscene_0.ogg", "tessaline");
    m_chapter_scenarios["chapter_3"] =
        ScenarioDescription("cutscene15", "cutscene15", false, "train_station_0.ogg", "cutscene_0.ogg", "");
}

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
    if (m_chapter_screen) {
        m_is_timer_running = true;
        m_manager->replace_screen(m_chapter_screen, sat_slide, false);
        return;
    }
    build_chapters();
    skip_finished_chapters();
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
    while (!m_chapters.empty() && m_chapters.front().m_name != m_current_chapter_name) {
        m_chapters.erase(m_chapters.begin());
    }
}

void GameScreen::begin_chapter(bool resume)
{
    const ChapterRecord chapter = m_chapters.front();
    const auto prepare = [this, resume, &chapter] {
        if (!resume) {
            m_stored_journal_entry = m_active_journal_entry;
            m_stored_journal_entries = m_journal_entries;
        }
        if (m_chapter_screen) {
            const std::string previous = m_chapter_screen->m_name;
            clear_progress();
            MenuFrame::unload_segment(previous);
        }
        m_current_chapter_name = chapter.m_name;
    };
    run_loading_job(chapter.m_name, LoadingEnd::mark_then_segment, prepare, [this, resume, &chapter] {
        m_chapter_screen = std::make_shared<ChapterScreen>(context(), this, chapter.m_name);
        chapter.m_script();
        apply_completed_levels();
        open_unlocked_levels();
        if (!resume) {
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
    m_chapter_screen->add_level_slot(level_name, slot);
    m_pending_level_screens[level_name].push_back(screen);
    m_level_prerequisites[level_name].clear();
}

void GameScreen::open_unlocked_levels()
{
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
        names.erase(std::remove(names.begin(), names.end(), level_name), names.end());
    }
}

void GameScreen::apply_completed_levels()
{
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
    if (pending == m_pending_level_screens.end() || pending->second.empty()) {
        return 0;
    }
    return pending->second.front()->remaining_items_count();
}

void GameScreen::start_level(const std::string& level_name)
{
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
    if (pending == m_pending_level_screens.end() || pending->second.empty()) {
        return;
    }
    const std::shared_ptr<BaseGameLevelScreen> level = pending->second.front();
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
    MenuFrame::unload_segment(level_key);
    if (m_is_freeplay_mode) {
        MenuFrame::unload_segment(freeplay_level_segment);
        drop_freeplay_entries(level_name);
        m_current_level.reset();
        return;
    }
    m_current_level.reset();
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
    if (pending == m_pending_level_screens.end() || pending->second.empty()) {
        m_chapter_screen->show_level_done(level_name, false);
    }
    save_profiles();
}

void GameScreen::finish_level(const std::string& level_name)
{
    if (m_is_freeplay_mode) {
        const auto best = m_level_timings.find(level_name);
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
    if (!m_is_relaxed_mode && m_timer <= 0.0f) {
        restart_chapter();
        return;
    }
    m_current_level.reset();
    const auto pending = m_pending_level_screens.find(level_name);
    if (pending != m_pending_level_screens.end() && !pending->second.empty()) {
        start_level(level_name);
        return;
    }
    // Here, not when the screen was loaded: a built screen reopened later
    // would find the queue another level left.
    queue_unlock_scenarios(level_name);
    remove_prerequisite(level_name);
    open_unlocked_levels();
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
    MenuFrame::unload_segment(m_chapters.front().m_name);
    m_active_journal_entry = m_stored_journal_entry;
    m_journal_entries = m_stored_journal_entries;
    save_profiles();
    show_new_loading_screen([this] { begin_chapter(false); });
}

void GameScreen::finish_chapter()
{
    MenuFrame::unload_segment(m_chapters.front().m_name);
    m_chapters.erase(m_chapters.begin());
    if (m_chapters.empty()) {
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
    wait_for_job();
    m_manager->replace_screen(m_chapter_screen, sat_slide, false);
}

std::shared_ptr<SimpleGameLevelScreen> GameScreen::freeplay_level_by_name(const std::string& name)
{
    const char* class_name = FreeplayLevelTable::class_name(name);
    if (class_name == nullptr) {
        KQ_THROW_UNREACHABLE("SharedPtr<SimpleGameLevelScreen> GameScreen::freeplay_level_by_name");
    }
    return LevelRegistry::create(class_name, context(), name, this);
}

} // namespace kq::ho_game
