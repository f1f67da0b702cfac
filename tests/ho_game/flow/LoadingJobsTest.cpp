#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/LoadingScreen.h"
#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/levels/BaseGameLevelScreen.h"
#include "ho_game/menus/ChapterScreen.h"
#include "ho_game/menus/IntroScreen.h"
#include "ho_game/menus/MainMenuScreen.h"
#include "kq/CRandom.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/base_game/FontsManager.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/SelectionMaskResourceContext.h"
#include "kq/base_game_pc/FreeTypeFontRasterizer.h"
#include "kq/graphics/TextureResourceContext.h"
#include "kq/kq/base_game/ScreenTestSupport.h"
#include "kq/kq/system_tools/FakeClock.h"
#include "kq/kq/user_interface/GeneratedUserInterfaceData.h"
#include "kq/kq/user_interface/TrueTypeTextFixture.h"
#include "kq/kq/user_interface/UserInterfaceTestSupport.h"
#include "kq/render_system/TrueTypeFontResourceContext.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceSegmentRecorder.h"
#include "kq/resource_manager/SegmentSizeResourceContext.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "support/HeldJobRunner.h"
#include "support/InlineJobRunner.h"

using kq::base_game::Parameter;
using kq::ho_game::BaseGameLevelScreen;
using kq::ho_game::GameScreen;
using kq::ho_game::PlayThroughState;
using kq::resource_manager::ResourceContextManager;
using kq::resource_manager::ResourceID;

namespace {

// The recording device, also noting its marks in the screens' log, the end
// mark with the segments still open. At the end mark it first runs the game
// screen's update: a hand-back posted before the mark would run (and show in
// the log) before it.
class MarkingDevice : public kq::test_support::RecordingGraphicsDevice
{
public:
    void begin_loading(const std::string& name) override
    {
        RecordingGraphicsDevice::begin_loading(name);
        note("begin_loading(" + name + ")");
    }

    void end_loading() override
    {
        RecordingGraphicsDevice::end_loading();
        if (m_game_on_end_mark) {
            m_game_on_end_mark->update(0.0f);
        }
        std::string open;
        for (const auto& segment : ResourceContextManager::current()->active_segments()) {
            open += " " + segment.name;
        }
        note("end_loading() open:" + open);
    }

    kq::user_interface::testing::Log* m_log = nullptr;
    GameScreen* m_game_on_end_mark = nullptr;

private:
    void note(const std::string& entry)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_log) {
            m_log->push_back(entry);
        }
    }

    std::mutex m_mutex;
};

// Outlives every fixture and the resources cached on it.
const std::shared_ptr<MarkingDevice>& marking_device()
{
    static const auto device = std::make_shared<MarkingDevice>();
    return device;
}

// A level that notes what it is given, draws three picks while it builds,
// and reports a fixed state and count.
class FakeLevel : public BaseGameLevelScreen
{
public:
    FakeLevel(kq::user_interface::UserInterfaceContext* context, const std::string& name, const std::string& key,
              GameScreen* game)
        : BaseGameLevelScreen(context, name, key, game)
    {
    }

    void build_scene(const std::shared_ptr<Parameter>& state) override
    {
        ++m_builds;
        m_given = state;
        m_built_mark_before_build = m_is_scene_built;
        for (int& pick : m_picks) {
            pick = kq::crand();
        }
        if (!m_texture.empty()) {
            kq::graphics::get_texture(m_texture, 0);
        }
    }
    std::shared_ptr<Parameter> save_state() override { return std::make_shared<Parameter>("saved", m_name); }
    int32_t remaining_items_count() override { return 9; }

    int m_builds = 0;
    bool m_built_mark_before_build = false;
    std::shared_ptr<Parameter> m_given;
    int m_picks[3] = {};
    // Loaded by the build when set.
    std::string m_texture;
};

// The generated data on the recording device; the game screen talks to a
// recording manager whose first screen stands for the loading screen's place.
class LoadingJobsTest : public kq::user_interface::testing::GeneratedUserInterfaceData
{
protected:
    LoadingJobsTest()
    {
        const auto& streams = m_data.manager()->stream_manager();
        auto& contexts = m_data.manager()->contexts();
        contexts["rt_segment"] = std::make_shared<kq::resource_manager::SegmentSizeResourceContext>(streams);
        contexts["rt_level_desc"] = std::make_shared<kq::base_game::LevelDescResourceContext>(streams);
        contexts["rt_selection_mask"] = std::make_shared<kq::base_game::SelectionMaskResourceContext>(streams);
        contexts["rt_layered_animation"] = std::make_shared<kq::base_game::AnimationResourceContext>(streams);
        // The main menu's name label: its font is read from the archive.
        contexts["rt_true_type_font"] = std::make_shared<kq::render_system::TrueTypeFontResourceContext>(streams);
        contexts["rt_font_texture"] = contexts.find("rt_texture");
        const auto rasterizer = std::make_shared<kq::base_game_pc::FreeTypeFontRasterizer>();
        kq::render_system::BaseFontsManager::set_current(std::make_shared<kq::base_game::FontsManager>(rasterizer));
        m_registry->remove_device(m_device.get());
        m_registry->add_device(m_marking.get());
        m_marking->clear_calls();
        m_marking->m_game_on_end_mark = nullptr;
        m_marking->m_log = &m_log;
        m_game->m_manager = &m_manager;
        m_game->set_clock(&m_clock);
    }

    ~LoadingJobsTest() override
    {
        kq::render_system::BaseFontsManager::set_current(nullptr);
        m_marking->m_game_on_end_mark = nullptr;
        m_marking->m_log = nullptr;
        m_registry->remove_device(m_marking.get());
    }

    std::shared_ptr<FakeLevel> level(const std::string& name, const std::string& key)
    {
        return std::make_shared<FakeLevel>(&m_context, name, key, m_game.get());
    }

    const std::shared_ptr<MarkingDevice> m_marking = marking_device();
    kq::user_interface::testing::FakeCursorSystem m_cursors;
    kq::user_interface::UserInterfaceContext m_context{
        std::make_shared<kq::render_system::RenderContext>(m_marking), m_cursors};
    kq::user_interface::testing::Log m_log;
    std::shared_ptr<kq::base_game::testing::RecordingScreen> m_first =
        std::make_shared<kq::base_game::testing::RecordingScreen>("loading place", &m_context, nullptr);
    kq::base_game::testing::RecordingScreensManager m_manager{&m_context, m_first, &m_log};
    kq::test::FakeClock m_clock;
    std::shared_ptr<GameScreen> m_game = std::make_shared<GameScreen>(&m_context, 1024.0f, 768.0f);
};

} // namespace

// The menus' job marks its start, ends its segment, marks its end and only
// then hands back; the segment counts exactly its expected size, so the bar
// fills and never goes past full.
TEST_F(LoadingJobsTest, TheMenusJobEndsItsSegmentAndMarkBeforeItHandsBack)
{
    const auto expected = kq::resource_manager::get_segment_size("default");
    ASSERT_TRUE(expected);
    m_game->m_loading_screen = std::make_shared<kq::ho_game::LoadingScreen>(1024.0f, 768.0f, &m_context);
    m_game->set_job_runner(std::make_shared<kq::test_support::InlineJobRunner>());
    m_marking->m_game_on_end_mark = m_game.get();
    std::vector<uint32_t> totals;
    {
        // Sees every resource the job loads, as the job's own segment does.
        kq::resource_manager::ResourceSegmentRecorder probe("probe", [&](uint32_t total) { totals.push_back(total); });
        m_game->run_in_thread([this] { m_game->load_menus(); });
        EXPECT_EQ(ResourceContextManager::current()->active_segments().size(), 1u);
    }
    ASSERT_FALSE(totals.empty());
    EXPECT_EQ(totals.back(), expected->m_size);
    const auto finished = ResourceContextManager::current()->finished_segments();
    ASSERT_FALSE(finished.empty());
    const auto menus = std::find_if(finished.begin(), finished.end(), [](const auto& s) { return s.name == "default"; });
    ASSERT_NE(menus, finished.end());
    EXPECT_EQ(menus->total, expected->m_size);

    m_game->update(0.0f);
    m_game->update(0.0f);
    EXPECT_EQ(m_log, (kq::user_interface::testing::Log{"begin_loading(loading)", "end_loading() open: probe",
                                                            "manager.start_replace 1"}));
    EXPECT_EQ(m_manager.incoming(), m_game->m_intro_screen);
    ASSERT_TRUE(m_game->m_main_menu_screen);
    // The loading screen shows the full bar at its next update.
    m_game->m_loading_screen->update(0.0f);
    EXPECT_EQ(m_game->m_loading_screen->progress_animation()->m_time, 1.0f);
}

// Each runner gives one hand-back; the thread runner joins before it acts.
TEST_F(LoadingJobsTest, EachRunnerHandsBackOnce)
{
    const auto inline_runner = std::make_shared<kq::test_support::InlineJobRunner>();
    const auto held_runner = std::make_shared<kq::test_support::HeldJobRunner>();
    const auto thread_runner = std::make_shared<kq::ho_game::ThreadJobRunner>();
    struct Case
    {
        const char* name;
        std::shared_ptr<kq::ho_game::BaseJobRunner> runner;
        std::function<void()> release;
    };
    const Case cases[] = {
        {"inline", inline_runner, nullptr},
        {"held, run here", held_runner, [&] { held_runner->run_held(); }},
        {"held, on a thread", held_runner, [&] { held_runner->run_held_on_thread(); }},
        {"thread", thread_runner, nullptr},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        m_game->set_job_runner(c.runner);
        const auto screen = level("level" + std::to_string(index), "key" + std::to_string(index));
        ++index;
        m_game->run_in_thread(m_game->level_job(screen));
        if (c.release) {
            m_game->update(0.0f);
            EXPECT_TRUE(m_log.empty());
            EXPECT_TRUE(c.runner->is_held());
            c.release();
        }
        c.runner->wait();
        for (int i = 0; i < 3; ++i) {
            m_game->update(0.0f);
        }
        EXPECT_EQ(m_log, (kq::user_interface::testing::Log{"begin_loading(loading)", "end_loading() open: key" +
                                                                std::to_string(index - 1), "manager.start_replace 1"}));
        EXPECT_FALSE(c.runner->is_held());
        EXPECT_EQ(screen->m_builds, 1);
        m_manager.replace_finished();
    }
}

// The level's job gives the end mark while its segment is open, ends the
// segment, then hands back.
TEST_F(LoadingJobsTest, TheLevelJobMarksItsEndBeforeItEndsTheSegment)
{
    m_game->set_job_runner(std::make_shared<kq::test_support::InlineJobRunner>());
    m_marking->m_game_on_end_mark = m_game.get();
    const auto screen = level("level1", "level1_a");
    m_game->run_in_thread(m_game->level_job(screen));
    EXPECT_TRUE(ResourceContextManager::current()->active_segments().empty());
    const auto finished = ResourceContextManager::current()->finished_segments();
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished.back().name, "level1_a");
    m_game->update(0.0f);
    EXPECT_EQ(m_log, (kq::user_interface::testing::Log{"begin_loading(loading)", "end_loading() open: level1_a",
                                                            "manager.start_replace 1"}));
    EXPECT_EQ(m_manager.incoming(), screen);
}

TEST_F(LoadingJobsTest, LoadLevelBuildsOnceFromTheStoredStateAndStoresANewOne)
{
    m_game->set_job_runner(std::make_shared<kq::test_support::InlineJobRunner>());
    const auto stored = std::make_shared<Parameter>("stored", "1");
    const PlayThroughState::LevelId stored_id("level2", "level2_a");
    m_game->m_progress_levels[stored_id] = stored;
    m_game->m_level_numbers["level2"] = 4;

    // No state: built from nothing, its state and count stored.
    const auto fresh = level("level1", "level1_a");
    m_game->level_job(fresh)();
    EXPECT_EQ(fresh->m_builds, 1);
    EXPECT_TRUE(fresh->m_built_mark_before_build);
    EXPECT_FALSE(fresh->m_given);
    EXPECT_EQ(m_game->m_current_level, fresh);
    const auto saved = m_game->m_progress_levels.find({"level1", "level1_a"});
    ASSERT_NE(saved, m_game->m_progress_levels.end());
    ASSERT_TRUE(saved->second);
    EXPECT_EQ(saved->second->m_value, "level1");
    EXPECT_EQ(m_game->m_level_numbers["level1"], 9);

    // A stored state: built from it; the stored entry stays as it was.
    const auto resumed = level("level2", "level2_a");
    m_game->level_job(resumed)();
    EXPECT_EQ(resumed->m_builds, 1);
    EXPECT_EQ(resumed->m_given, stored);
    EXPECT_EQ(m_game->m_current_level, resumed);
    EXPECT_EQ(m_game->m_progress_levels[stored_id], stored);
    EXPECT_EQ(m_game->m_level_numbers["level2"], 4);

    // Already built: not built again, still the current level.
    m_game->m_current_level.reset();
    m_game->level_job(resumed)();
    EXPECT_EQ(resumed->m_builds, 1);
    EXPECT_EQ(m_game->m_current_level, resumed);
}

// The build's picks follow from the clock's tick count when the job is made,
// on the worker's own generator: the same clock gives the same picks, and the
// main thread's sequence goes on as if no level had loaded.
TEST_F(LoadingJobsTest, TheClockSeedsTheWorkersPicksAndTheMainThreadDrawsOn)
{
    m_game->set_job_runner(std::make_shared<kq::ho_game::ThreadJobRunner>());
    kq::csrand(77);
    const int expected_first = kq::crand();
    const int expected_second = kq::crand();

    kq::csrand(77);
    m_clock.now = 123456789;
    const auto first = level("level1", "level1_a");
    m_game->run_in_thread(m_game->level_job(first));
    m_game->wait_for_job();
    EXPECT_EQ(kq::crand(), expected_first);
    m_clock.now = 123456789;
    const auto second = level("level2", "level2_a");
    m_game->run_in_thread(m_game->level_job(second));
    m_game->wait_for_job();
    EXPECT_EQ(kq::crand(), expected_second);

    EXPECT_TRUE(std::equal(std::begin(first->m_picks), std::end(first->m_picks), std::begin(second->m_picks)));
    kq::csrand(123456);
    EXPECT_EQ(first->m_picks[0], kq::crand());

    m_clock.now = 987654321;
    const auto third = level("level3", "level3_a");
    m_game->run_in_thread(m_game->level_job(third));
    m_game->wait_for_job();
    EXPECT_FALSE(std::equal(std::begin(first->m_picks), std::end(first->m_picks), std::begin(third->m_picks)));

    // The main thread goes on moving the clock while the job waits for its
    // thread: the picks follow the time the job was made.
    const auto held = std::make_shared<kq::test_support::HeldJobRunner>();
    m_game->set_job_runner(held);
    m_clock.now = 123456789;
    const auto fourth = level("level4", "level4_a");
    m_game->run_in_thread(m_game->level_job(fourth));
    m_clock.now = 987654321;
    held->run_held_on_thread();
    EXPECT_TRUE(std::equal(std::begin(first->m_picks), std::end(first->m_picks), std::begin(fourth->m_picks)));
}

// A free-play page's job sets free play, builds the page with its eleven
// slots under the page's segment, marks only the start of loading and hands
// the page back.
TEST_F(LoadingJobsTest, AFreePlayPageJobMarksOnlyItsStart)
{
    const auto fonts = std::make_shared<kq::user_interface::testing::FixedFontsManager>();
    kq::render_system::BaseFontsManager::set_current(fonts);
    m_game->m_loading_screen = std::make_shared<kq::ho_game::LoadingScreen>(1024.0f, 768.0f, &m_context);
    m_game->set_job_runner(std::make_shared<kq::test_support::InlineJobRunner>());
    m_game->run_in_thread([this] { m_game->load_freeplay_chapter_1(); });
    m_game->update(0.0f);
    m_game->update(0.0f);
    kq::render_system::BaseFontsManager::set_current(nullptr);

    EXPECT_EQ(m_log, (kq::user_interface::testing::Log{"begin_loading(loading)", "manager.start_replace 1"}));
    EXPECT_TRUE(m_game->m_is_freeplay_mode);
    ASSERT_TRUE(m_game->m_chapter_screen);
    EXPECT_EQ(m_manager.incoming(), m_game->m_chapter_screen);
    EXPECT_EQ(m_game->m_chapter_screen->m_name, "freeplay_chapter_1");
    std::vector<std::string> slots;
    for (const auto& [level, button] : m_game->m_chapter_screen->level_slots()) {
        slots.push_back(level);
    }
    EXPECT_EQ(slots, (std::vector<std::string>{"level12", "level13", "level14", "level15", "level16", "level17",
                                               "level18", "level19", "level20", "level21", "level22"}));
    EXPECT_TRUE(ResourceContextManager::current()->active_segments().empty());
    EXPECT_EQ(ResourceContextManager::current()->finished_segments().back().name, "freeplay_chapter_1");
}

// Free-play level after level: each ends with its resources unloaded, and the
// record of finished segments stops growing.
TEST_F(LoadingJobsTest, LevelAfterLevelKeepsTheSegmentRecordBounded)
{
    m_game->set_job_runner(std::make_shared<kq::test_support::InlineJobRunner>());
    m_game->m_is_freeplay_mode = true;
    const auto manager = ResourceContextManager::current();
    const ResourceID texture("rt_texture", "sample_pattern.png", 0);
    ASSERT_FALSE(manager->context_for(texture)->is_cached(texture));
    size_t most = 0;
    for (int load = 0; load < 60; ++load) {
        const std::string key = "level1_" + std::to_string(load % 3);
        const auto screen = level("level1", key);
        screen->m_texture = texture.m_name;
        m_game->level_job(screen)();
        ASSERT_EQ(manager->finished_segments().back().name, key);
        ASSERT_EQ(manager->finished_segments().back().ids, std::vector<ResourceID>{texture});
        m_game->complete_level_screen("level1", key);
        ASSERT_FALSE(manager->context_for(texture)->is_cached(texture)) << load;
        most = std::max(most, manager->finished_segments().size());
    }
    EXPECT_LE(most, ResourceContextManager::spent_segments_kept + 1);
}

// What the level asks for once it is shown (a sound played, a picture opened)
// is in no segment: it stays cached when the level is dropped.
TEST_F(LoadingJobsTest, ResourceLoadedInAShownLevelStaysCachedAfterIt)
{
    m_game->set_job_runner(std::make_shared<kq::test_support::InlineJobRunner>());
    m_game->m_is_freeplay_mode = true;
    const auto manager = ResourceContextManager::current();
    const ResourceID texture("rt_texture", "sample_pattern.png", 0);
    m_game->level_job(level("level1", "level1_0"))();
    ASSERT_TRUE(manager->active_segments().empty());
    ASSERT_FALSE(manager->context_for(texture)->is_cached(texture));
    ASSERT_TRUE(kq::graphics::get_texture(texture.m_name, 0));
    for (const auto& segment : manager->finished_segments()) {
        EXPECT_EQ(std::count(segment.ids.begin(), segment.ids.end(), texture), 0) << segment.name;
    }
    m_game->complete_level_screen("level1", "level1_0");
    EXPECT_TRUE(manager->context_for(texture)->is_cached(texture));
}
