/*
 * Tests how the resource context manager hands requests to per-type contexts and records loads
 * into named segments. It uses a fake stream manager that counts opens and a test context that
 * counts creations. Segments nest as a stack: begin_segment pushes one, and end_segment pops one
 * and returns the total size loaded into it. Each new load is recorded in every active segment,
 * and unload_segment later uses the finished records to drop cached resources. The fixture stores
 * text files of sizes 100, 10 and 1 so totals can be traced by hand. The last tests check locking
 * across threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "FakeResourceStreamManager.h"
#include "TestResources.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/resource_manager/ResourceLock.h"
#include "kq/resource_manager/ResourceSegmentRecorder.h"
#include "kq/resource_manager/SegmentSizeResourceContext.h"

using namespace kq::resource_manager;
using namespace kq::resource_manager::testing;

namespace {

class Manager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_files = std::make_shared<FakeResourceStreamManager>();
        m_manager = std::make_shared<ResourceContextManager>(m_files);
        m_text = std::make_shared<TestContext<TextResource>>(m_files);
        m_manager->contexts()["rt_text"] = m_text;
        m_manager->contexts()["rt_segment"] = std::make_shared<SegmentSizeResourceContext>(m_files);
        ResourceContextManager::set_current(m_manager);
        // The sizes are chosen so that any total names its parts: 110 is ten plus hundred, and 11
        // is one plus ten.
        m_files->put("rt_text", "hundred", std::string(100, 'h'));
        m_files->put("rt_text", "ten", std::string(10, 't'));
        m_files->put("rt_text", "one", "1");
    }

    void TearDown() override { ResourceContextManager::set_current(nullptr); }

    // Every request made through this helper uses device 0.
    std::shared_ptr<BaseResource> get(const std::string& name)
    {
        return m_manager->get_resource(ResourceID("rt_text", name, 0));
    }

    std::shared_ptr<FakeResourceStreamManager> m_files;
    std::shared_ptr<ResourceContextManager> m_manager;
    std::shared_ptr<TestContext<TextResource>> m_text;
};

} // namespace

TEST_F(Manager, CurrentIsTheManagerSet)
{
    EXPECT_EQ(ResourceContextManager::current(), m_manager);
}

TEST_F(Manager, TypeWithoutContextGivesEmptyAndTouchesNoSegment)
{
    m_manager->begin_segment("s", nullptr);
    m_files->put("rt_unknown", "x", "abc");
    EXPECT_FALSE(m_manager->get_resource(ResourceID("rt_unknown", "x", 0)));
    EXPECT_FALSE(m_manager->context_for(ResourceID("rt_unknown", "x", 0)));
    m_manager->uncache(ResourceID("rt_unknown", "x", 0));
    // Nothing was read from the fake store, so the unknown type never reached a file.
    EXPECT_EQ(m_files->m_input_opens, 0);

    // An empty entry counts as no context.
    m_manager->contexts()["rt_empty"];
    EXPECT_FALSE(m_manager->context_for(ResourceID("rt_empty", "x", 0)));
    EXPECT_FALSE(m_manager->get_resource(ResourceID("rt_empty", "x", 0)));
    // The segment still ends normally, with total 0 and an empty id list.
    EXPECT_EQ(m_manager->end_segment(), 0u);
    EXPECT_TRUE(m_manager->finished_segments().back().ids.empty());
}

TEST_F(Manager, SeveralTypesShareOneContext)
{
    // The same context object is registered under a second type name, so its cache holds ids of
    // both types.
    m_manager->contexts()["rt_other_text"] = m_text;
    m_files->put("rt_other_text", "o", "other");
    EXPECT_TRUE(m_manager->get_resource(ResourceID("rt_other_text", "o", 0)));
    EXPECT_TRUE(m_text->is_cached(ResourceID("rt_other_text", "o", 0)));
}

TEST_F(Manager, NestedSegmentsBothRecord)
{
    std::vector<uint32_t> outer_progress;
    std::vector<uint32_t> inner_progress;
    // Each recorded load calls the callback of every active segment with that segment's running
    // total.
    m_manager->begin_segment("A", [&](uint32_t total) { outer_progress.push_back(total); });
    get("ten");
    m_manager->begin_segment("B", [&](uint32_t total) { inner_progress.push_back(total); });
    get("hundred");
    get("hundred"); // cached: recorded once
    // end_segment pops the inner segment first. B saw only hundred, giving 100; A saw ten and then
    // hundred, giving 10 + 100 = 110.
    EXPECT_EQ(m_manager->end_segment(), 100u);
    EXPECT_EQ(m_manager->end_segment(), 110u);

    EXPECT_EQ(outer_progress, (std::vector<uint32_t>{10, 110}));
    EXPECT_EQ(inner_progress, (std::vector<uint32_t>{100}));
    // Finished records keep the order in which the segments ended, so B comes before A.
    const std::vector<ResourceSegment> finished = m_manager->finished_segments();
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0].name, "B");
    EXPECT_EQ(finished[0].ids, (std::vector<ResourceID>{ResourceID("rt_text", "hundred", 0)}));
    EXPECT_EQ(finished[1].name, "A");
    EXPECT_EQ(finished[1].ids,
              (std::vector<ResourceID>{ResourceID("rt_text", "ten", 0), ResourceID("rt_text", "hundred", 0)}));
    EXPECT_TRUE(m_manager->active_segments().empty());
}

TEST_F(Manager, ResourceLoadedBeforeTheSegmentIsNotRecorded)
{
    get("ten");
    // ten is already cached, so only one, of size 1, is recorded.
    m_manager->begin_segment("late", nullptr);
    get("ten");
    get("one");
    EXPECT_EQ(m_manager->end_segment(), 1u);
    EXPECT_EQ(m_manager->finished_segments().back().ids, (std::vector<ResourceID>{ResourceID("rt_text", "one", 0)}));
}

// Loaded with no segment active (a sound played, a dialog opened between
// loads): no segment records it, so no unload drops it.
TEST_F(Manager, ResourceLoadedBetweenSegmentsIsInNoneAndStaysCached)
{
    int menu_calls = 0;
    m_manager->begin_segment("menus", [&menu_calls](uint32_t) { ++menu_calls; });
    get("one");
    m_manager->end_segment();
    m_manager->begin_segment("level", nullptr);
    get("hundred");
    m_manager->end_segment();

    const auto ten = get("ten");
    ASSERT_TRUE(ten);
    std::vector<ResourceSegment> finished = m_manager->finished_segments();
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished[0].ids, (std::vector<ResourceID>{ResourceID("rt_text", "one", 0)}));
    EXPECT_EQ(finished[1].ids, (std::vector<ResourceID>{ResourceID("rt_text", "hundred", 0)}));
    EXPECT_EQ(finished[1].total, 100u);
    // The callback ran once, for the single load recorded in menus.
    EXPECT_EQ(menu_calls, 1);

    // Unloading drops what each segment recorded. ten was recorded nowhere, so it stays, and a new
    // request for it opens no file.
    m_manager->unload_segment("level");
    m_manager->unload_segment("menus");
    EXPECT_FALSE(m_text->is_cached(ResourceID("rt_text", "hundred", 0)));
    EXPECT_FALSE(m_text->is_cached(ResourceID("rt_text", "one", 0)));
    EXPECT_TRUE(m_text->is_cached(ResourceID("rt_text", "ten", 0)));
    const int opens = m_files->m_input_opens;
    EXPECT_EQ(get("ten"), ten);
    EXPECT_EQ(m_files->m_input_opens, opens);

    // Asked for again inside a load, it is still cached and not recorded there.
    m_manager->begin_segment("level", nullptr);
    get("ten");
    // ten is served from the cache, so the new level segment records nothing, and unloading that
    // segment leaves ten cached.
    EXPECT_EQ(m_manager->end_segment(), 0u);
    m_manager->unload_segment("level");
    EXPECT_TRUE(m_text->is_cached(ResourceID("rt_text", "ten", 0)));
}

TEST_F(Manager, MissingFileIsNotRecorded)
{
    // A failed load reports no progress and adds nothing to the total.
    m_manager->begin_segment("s", [](uint32_t) { ADD_FAILURE() << "no progress for a missing file"; });
    EXPECT_FALSE(get("missing"));
    EXPECT_EQ(m_manager->end_segment(), 0u);
}

TEST_F(Manager, EndSegmentOnEmptyStackReturnsZeroAndChangesNothing)
{
    // With no segment active, end_segment returns 0 and adds no finished record. The same holds
    // for a second end after the only segment has closed.
    EXPECT_EQ(m_manager->end_segment(), 0u);
    EXPECT_TRUE(m_manager->finished_segments().empty());
    m_manager->begin_segment("s", nullptr);
    get("one");
    EXPECT_EQ(m_manager->end_segment(), 1u);
    EXPECT_EQ(m_manager->end_segment(), 0u);
    EXPECT_EQ(m_manager->finished_segments().size(), 1u);
}

TEST_F(Manager, UnloadSegmentTwiceAndSharedNames)
{
    m_manager->begin_segment("level", nullptr);
    const auto ten = get("ten");
    m_manager->end_segment();
    m_manager->begin_segment("level", nullptr);
    get("hundred");
    m_manager->end_segment();
    m_manager->begin_segment("Level", nullptr); // names are case-sensitive
    get("one");
    m_manager->end_segment();

    // One unload covers both finished segments named level but not Level. The records themselves
    // stay, as the count of three shows.
    m_manager->unload_segment("level");
    EXPECT_FALSE(m_text->is_cached(ResourceID("rt_text", "ten", 0)));
    EXPECT_FALSE(m_text->is_cached(ResourceID("rt_text", "hundred", 0)));
    EXPECT_TRUE(m_text->is_cached(ResourceID("rt_text", "one", 0)));
    EXPECT_EQ(m_manager->finished_segments().size(), 3u);

    m_manager->unload_segment("level"); // the same work again, no error
    // A name that no segment has is ignored.
    m_manager->unload_segment("never");
    EXPECT_TRUE(m_text->is_cached(ResourceID("rt_text", "one", 0)));

    // The old holder keeps its object; a new request reads the file again.
    const int opens = m_files->m_input_opens;
    const auto again = get("ten");
    // The earlier pointer still holds the old object and its text, while the new request reads the
    // file again and builds a separate object.
    EXPECT_NE(again, ten);
    EXPECT_EQ(std::dynamic_pointer_cast<TextResource>(ten)->m_text, std::string(10, 't'));
    EXPECT_EQ(m_files->m_input_opens, opens + 1);
}

TEST_F(Manager, ManyLoadsKeepABoundedRecordAndUnloadWhatIsStillCached)
{
    // Loaded once and never unloaded: its record must outlive any number of later loads.
    m_manager->begin_segment("menus", nullptr);
    get("one");
    m_manager->end_segment();
    // Levels of even number are unloaded and loaded again after each load; the others stay cached.
    for (int load = 0; load < 500; ++load) {
        const int number = load % 7;
        const std::string level = "level_" + std::to_string(number);
        const uint32_t size = uint32_t(number) + 1;
        m_files->put("rt_text", level, std::string(size, 'l'));
        int progress_calls = 0;
        m_manager->begin_segment(level, [&progress_calls](uint32_t) { ++progress_calls; });
        get(level);
        get("one"); // cached: nothing recorded
        const bool fresh = load < 7; // later, each is still cached from the load before
        EXPECT_EQ(m_manager->end_segment(), fresh ? size : 0u);
        EXPECT_EQ(progress_calls, fresh ? 1 : 0);
        // Even levels are unloaded and then loaded again in a second segment of the same name, so
        // they are cached for their next visit. Odd levels stay cached from their first load.
        if (number % 2 == 0) {
            m_manager->unload_segment(level);
            EXPECT_FALSE(m_text->is_cached(ResourceID("rt_text", level, 0)));
        }
        m_manager->begin_segment(level, nullptr);
        get(level);
        m_manager->end_segment();
    }
    const std::vector<ResourceSegment> finished = m_manager->finished_segments();
    // The spent ones kept, and at most one still cached record for each name.
    EXPECT_LE(finished.size(), ResourceContextManager::spent_segments_kept + 7 + 1);
    EXPECT_EQ(finished.front().name, "menus");
    // Load 499 is level 499 % 7 = 2, which is even, so the last record is its reload.
    EXPECT_EQ(finished.back().name, "level_2");
    EXPECT_EQ(finished.back().ids, (std::vector<ResourceID>{ResourceID("rt_text", "level_2", 0)}));

    m_manager->unload_segment("menus");
    EXPECT_FALSE(m_text->is_cached(ResourceID("rt_text", "one", 0)));
    // level_5 was recorded only in its first load, so that early record must still exist for the
    // unload to drop it.
    ASSERT_TRUE(m_text->is_cached(ResourceID("rt_text", "level_5", 0)));
    m_manager->unload_segment("level_5");
    EXPECT_FALSE(m_text->is_cached(ResourceID("rt_text", "level_5", 0)));
}

TEST_F(Manager, ThrowingCallbackEndsTheRequestAfterCaching)
{
    m_manager->begin_segment("outer", nullptr);
    // The inner callback throws on the first recorded load, and the outer segment has no callback.
    m_manager->begin_segment("inner", [](uint32_t) { throw std::runtime_error("progress"); });
    EXPECT_THROW(get("ten"), std::runtime_error);
    // The resource is cached and recorded in both segments before the callback throws, so each
    // end_segment still returns 10.
    EXPECT_TRUE(m_text->is_cached(ResourceID("rt_text", "ten", 0)));
    EXPECT_EQ(m_manager->end_segment(), 10u);
    EXPECT_EQ(m_manager->end_segment(), 10u);
}

TEST_F(Manager, RecorderOpensAndClosesASegment)
{
    uint32_t last = 0;
    {
        // The recorder begins its segment when it is built and ends it when it is destroyed at the
        // closing brace.
        ResourceSegmentRecorder recorder("pre_level", [&](uint32_t total) { last = total; });
        get("one");
        get("ten");
        ASSERT_EQ(m_manager->active_segments().size(), 1u);
    }
    // one and ten give 1 + 10 = 11.
    EXPECT_EQ(last, 11u);
    EXPECT_TRUE(m_manager->active_segments().empty());
    ASSERT_EQ(m_manager->finished_segments().size(), 1u);
    EXPECT_EQ(m_manager->finished_segments()[0].name, "pre_level");
    EXPECT_EQ(m_manager->finished_segments()[0].total, 11u);
}

TEST_F(Manager, SegmentSizeOfANameWithoutFileIsEmpty)
{
    EXPECT_FALSE(get_segment_size("no_such_segment"));

    // A segment size saved to the fake store under rt_segment/default reads back with the same
    // value.
    SegmentSizeResource size("default");
    size.m_size = 4096;
    std::ostringstream out;
    size.save(out);
    m_files->put("rt_segment", "default", out.str());
    const auto found = get_segment_size("default");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->m_size, 4096u);
}

TEST_F(Manager, SecondThreadWaitsForTheLockHolder)
{
    std::atomic<bool> requested{false};
    std::shared_ptr<BaseResource> from_thread;
    std::thread loader;
    std::shared_ptr<BaseResource> from_main;
    {
        // While this thread holds ResourceLock, the loader thread's request waits, but get on this
        // thread still proceeds under the same lock.
        ResourceLock lock;
        loader = std::thread([&] {
            requested = true;
            from_thread = m_manager->get_resource(ResourceID("rt_text", "hundred", 0));
        });
        // The flag is set just before the loader's request, so the loader has started by the time
        // this loop exits.
        while (!requested) {
            std::this_thread::yield();
        }
        // While this thread holds the lock, the loader cannot reach the context.
        from_main = get("hundred");
        // So far only the main thread's request has created and opened anything.
        EXPECT_EQ(m_text->m_creations, 1);
        EXPECT_EQ(m_files->m_input_opens, 1);
        EXPECT_FALSE(from_thread);
    }
    loader.join();
    // After the lock is released, the loader gets the cached object, and no second open happens.
    EXPECT_EQ(from_thread, from_main);
    EXPECT_EQ(m_files->m_input_opens, 1);
}

TEST_F(Manager, ConcurrentRequestsCreateEachResourceOnce)
{
    const std::vector<std::string> names = {"one", "ten", "hundred"};
    std::vector<std::thread> threads;
    std::vector<std::shared_ptr<BaseResource>> results(8 * names.size());
    for (size_t t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (size_t i = 0; i < names.size(); ++i) {
                // Each thread starts at a different name: thread t asks for names[(i + t) % 3].
                // For example, t = 1 and i = 2 asks for one and stores it in slot 1 * 3 + 2 = 5.
                results[t * names.size() + i] = get(names[(i + t) % names.size()]);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Three creations for 24 requests show that each name was created once.
    EXPECT_EQ(m_text->m_creations, 3);
    for (size_t t = 0; t < 8; ++t) {
        for (size_t i = 0; i < names.size(); ++i) {
            // Every stored pointer must equal the cached object returned now.
            EXPECT_EQ(results[t * names.size() + i], get(names[(i + t) % names.size()]));
        }
    }
}

TEST_F(Manager, PathOfAsksTheContextOfTheType)
{
    // path_of asks the context of the id's type. The test context joins type and name with a
    // slash, and a type with no context gives an empty path.
    EXPECT_EQ(m_manager->path_of(ResourceID("rt_text", "a/b.txt", 0)), L"rt_text/a/b.txt");
    EXPECT_EQ(m_manager->path_of(ResourceID("rt_unknown", "a", 0)), L"");
}
