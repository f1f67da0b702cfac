/*
 * Checks NativeCursorSystem against a fake platform that records every native cursor it makes,
 * frees, sets and shows, so a leak, a double free or freeing the shown cursor fails the test at
 * the moment it happens. The fixture writes a still cursor, a two-frame animation and a file that
 * is no cursor into a temporary folder, and each test loads them through the system and reads the
 * fake's log. An animation is seen through the timer the system keeps under
 * NativeCursorSystem::timer_name in the process-wide TimerRegistry. TearDown requires that no such
 * timer and no native cursor outlive a test. The last two tests cover the SDL natives under a
 * headless driver and the running total of AnimatedCursorTimer.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

#include "CursorFiles.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/kq/system_tools/FakeClock.h"
#include "kq/system_tools/TimerRegistry.h"
#include "kq/system_tools/Utf8.h"
#include "kq/user_interface_pc/AnimatedCursorTimer.h"
#include "kq/user_interface_pc/CursorFileWriter.h"
#include "kq/user_interface_pc/NativeCursorSystem.h"
#include "kq/user_interface_pc/SdlNativeCursors.h"

using namespace kq::user_interface_pc;
using kq::system_tools::TimerRegistry;
using kq::user_interface::BaseCursorSystem;

namespace {

// Native cursors are numbers: the width of the picture they were made from
// (system cursors 1000 and 1001); it keeps which are alive and what is shown.
class FakeNativeCursors : public BaseNativeCursors
{
public:
    // With m_refuse set this acts as a platform that cannot make cursors; otherwise the cursor's
    // tag is the picture's width, so a test knows which frame is shown from a number alone (8 or 4
    // for the animation, 32 for the still one).
    NativeCursor create_cursor(const CursorImage& image) override
    {
        if (m_refuse) {
            return nullptr;
        }
        return make(image.width);
    }
    // sc_wait gets the tag 1001 and every other kind gets 1000, which is enough to tell the two
    // kinds the tests use apart.
    NativeCursor create_system_cursor(BaseCursorSystem::SystemCursor which) override
    {
        return make(which == BaseCursorSystem::sc_wait ? 1001 : 1000);
    }
    void free_cursor(NativeCursor cursor) override
    {
        // erase returns how many entries went, so 0 means a cursor freed a second time or never
        // made here; the second check catches a system that frees the shown cursor before putting
        // another in its place.
        EXPECT_EQ(m_alive.erase(cursor), 1u) << "freed twice or never made";
        EXPECT_NE(cursor, m_shown) << "freed while shown";
    }
    void set_cursor(NativeCursor cursor) override
    {
        m_shown = cursor;
        // The log holds the tag of each cursor set, 0 for none; at() throws for a cursor that is
        // no longer alive, so setting a freed cursor fails the test.
        m_sets.push_back(cursor ? m_alive.at(cursor) : 0);
    }
    // Show and hide go into the same log as the sets, as -1 and -2, so their order relative to the
    // sets stays visible.
    void show_cursor(bool show) override { m_sets.push_back(show ? -1 : -2); }

    // The tag of the cursor now shown, or 0 when none is.
    int shown() const { return m_shown ? m_alive.at(m_shown) : 0; }

    std::map<NativeCursor, int> m_alive;
    NativeCursor m_shown = nullptr;
    std::vector<int> m_sets;
    bool m_refuse = false;

private:
    // Each cursor is its own heap int, owned by m_storage until the fake itself goes, so a freed
    // address is never handed out again and a stale handle can never match a newer cursor.
    NativeCursor make(int tag)
    {
        m_storage.push_back(std::make_unique<int>(tag));
        m_alive[m_storage.back().get()] = tag;
        return m_storage.back().get();
    }

    std::vector<std::unique_ptr<int>> m_storage;
};

// Cursor files on disk: an 8-pixel and a 4-pixel frame animated one jiffy
// each, a 32-pixel still cursor and a file that is not a cursor.
class NativeCursors : public ::testing::Test
{
protected:
    // Each animation step pairs a frame index with its length, one jiffy for both frames here; the
    // still cursor is 32 pixels wide and the animation's frames 8 and 4.
    void SetUp() override
    {
        CursorAnimation animation;
        animation.m_frames = {cursor_files::pattern_image(8, 8, 1, 1), cursor_files::pattern_image(4, 4)};
        animation.m_steps = {{0, 1}, {1, 1}};
        m_folder.write(L"arrow.cur", CursorFileWriter::write_cursor(cursor_files::pattern_image(32, 32, 3, 4)));
        m_folder.write(L"busy.ani", CursorFileWriter::write_animation(animation));
        // A file with a cursor's name but no cursor inside, for the loading failures.
        m_folder.write(L"garbage.cur", "not a cursor at all");
    }

    void TearDown() override
    {
        // Run after each test body, so every test also checks that its system stopped animating
        // and freed everything by the time it was destroyed.
        EXPECT_FALSE(animating());
        EXPECT_TRUE(m_natives.m_alive.empty()) << "native cursors left";
    }

    // The timer's presence under this name in the process-wide registry is the only sign the tests
    // use that an animation is running.
    static bool animating() { return TimerRegistry::instance().timers().count(NativeCursorSystem::timer_name) != 0; }

    kq::test::TemporaryFolder m_folder;
    FakeNativeCursors m_natives;
};

} // namespace

TEST_F(NativeCursors, FilesThatCannotBeReadGiveNoCursor)
{
    NativeCursorSystem system(m_natives);
    // mkfifo makes a named pipe: a path that exists but is no regular file.
    mkfifo(kq::system_tools::to_utf8(m_folder.path(L"pipe.cur")).c_str(), 0600);
    // The paths cover a missing file, a file that is no cursor, the pipe, the folder itself and
    // the empty path; each must give a null handle.
    for (const std::wstring& path : {m_folder.path(L"missing.cur"), m_folder.path(L"garbage.cur"),
                                     m_folder.path(L"pipe.cur"), m_folder.path(), std::wstring()}) {
        EXPECT_EQ(system.load_cursor_file(path), nullptr) << kq::system_tools::to_utf8(path);
    }
    // A platform without cursors gives none either, and keeps nothing.
    m_natives.m_refuse = true;
    // With the fake refusing every cursor an animation cannot be built, and TearDown then checks
    // that neither a timer nor a native cursor was kept from the attempt.
    EXPECT_EQ(system.load_cursor_file(m_folder.path(L"busy.ani")), nullptr);
}

TEST_F(NativeCursors, AStillCursorIsShownAsItIsSet)
{
    NativeCursorSystem system(m_natives);
    const BaseCursorSystem::Handle arrow = system.load_cursor_file(m_folder.path(L"arrow.cur"));
    ASSERT_NE(arrow, nullptr);
    // A still cursor is set as its own native cursor, with no timer started.
    system.set_cursor(arrow);
    EXPECT_EQ(m_natives.shown(), 32);
    EXPECT_FALSE(animating());

    // Nothing and strangers are ignored.
    int stranger = 0;
    // A null handle and a pointer the system never handed out change nothing, not even through
    // destroy_cursor.
    system.set_cursor(nullptr);
    system.set_cursor(&stranger);
    system.destroy_cursor(&stranger);
    EXPECT_EQ(m_natives.shown(), 32);
    system.show_cursor(false);
    // show_cursor goes straight to the natives; -2 in the log is the hide.
    EXPECT_EQ(m_natives.m_sets.back(), -2);

    // Destroying the shown cursor puts the platform default back before freeing it.
    system.destroy_cursor(arrow);
    // Had the shown cursor been freed first, the fake's free_cursor check would have failed; the
    // shown pointer being null proves the default was set before the free.
    EXPECT_EQ(m_natives.m_shown, nullptr);
}

TEST_F(NativeCursors, AnAnimatedCursorStepsByItsTimerWhileShown)
{
    NativeCursorSystem system(m_natives);
    const BaseCursorSystem::Handle busy = system.load_cursor_file(m_folder.path(L"busy.ani"));
    const BaseCursorSystem::Handle arrow = system.load_cursor_file(m_folder.path(L"arrow.cur"));
    ASSERT_NE(busy, nullptr);
    // Setting an animation starts the timer and shows frame 0 at once, the 8-pixel picture.
    system.set_cursor(busy);
    ASSERT_TRUE(animating());
    EXPECT_EQ(m_natives.shown(), 8);
    // Keeps the registered timer to compare by identity after the cursor is set again.
    const auto timer = TimerRegistry::instance().timers()[NativeCursorSystem::timer_name];

    m_natives.m_sets.clear();
    system.show_frame(10000);
    system.show_frame(20000);
    system.show_frame(30000);
    system.show_frame(40000);
    // A frame is set only when it changes.
    EXPECT_EQ(m_natives.m_sets, (std::vector<int>{4, 8}));

    // Setting it again (as every cursor move does) keeps the running animation.
    system.set_cursor(busy);
    // The same timer object is still registered, so a repeated set_cursor with the animation
    // already shown neither restarts nor replaces it.
    EXPECT_EQ(TimerRegistry::instance().timers()[NativeCursorSystem::timer_name], timer);

    // Switching to a still cursor stops the animation's timer and shows the still picture.
    system.set_cursor(arrow);
    EXPECT_FALSE(animating());
    EXPECT_EQ(m_natives.shown(), 32);
    system.set_cursor(busy);
    EXPECT_TRUE(animating());
    // Destroying the animation that is shown stops its timer and puts the default back.
    system.destroy_cursor(busy);
    EXPECT_FALSE(animating());
    system.show_frame(20000);
    // show_frame after the destroy shows nothing, so it does not reach the freed frames.
    EXPECT_EQ(m_natives.m_shown, nullptr);
}

TEST_F(NativeCursors, SystemCursorsAreSharedAndLiveWithTheSystem)
{
    {
        // The system lives in its own block, so its destructor runs before TearDown checks that
        // its cursors and timer are gone.
        NativeCursorSystem system(m_natives);
        const auto arrow = system.system_cursor(BaseCursorSystem::sc_arrow);
        const auto wait = system.system_cursor(BaseCursorSystem::sc_wait);
        EXPECT_NE(arrow, wait);
        // A second request for the same kind gives the same handle rather than a new native
        // cursor.
        EXPECT_EQ(system.system_cursor(BaseCursorSystem::sc_arrow), arrow);
        // destroy_cursor does not free a system cursor: the handle is set and shown again below.
        system.destroy_cursor(arrow);
        system.set_cursor(wait);
        EXPECT_EQ(m_natives.shown(), 1001);
        system.set_cursor(arrow);
        EXPECT_EQ(m_natives.shown(), 1000);
        // The loaded animation is set without keeping its handle, so only the system's destructor
        // can free its frames and stop its timer.
        system.set_cursor(system.load_cursor_file(m_folder.path(L"busy.ani")));
        ASSERT_TRUE(animating());
    }
    // Gone with the system: its cursors and its timer.
}

// The platform goes before a system of static duration: everything is freed
// then, and the system still works (and frees nothing twice) afterwards.
TEST_F(NativeCursors, ReleasingFreesEveryNativeCursorAndTheSystemGoesOn)
{
    // All natives come from m_natives, which, as a fixture member, outlives this system.
    NativeCursorSystem system(m_natives);
    const BaseCursorSystem::Handle busy = system.load_cursor_file(m_folder.path(L"busy.ani"));
    system.system_cursor(BaseCursorSystem::sc_wait);
    system.set_cursor(system.system_cursor(BaseCursorSystem::sc_arrow));
    system.set_cursor(busy);
    ASSERT_TRUE(animating());

    // release_all frees every native cursor, system cursors and animation frames alike, clears
    // what is shown and stops the timer.
    system.release_all();
    EXPECT_TRUE(m_natives.m_alive.empty());
    EXPECT_EQ(m_natives.m_shown, nullptr);
    EXPECT_FALSE(animating());
    // The old handle is a stranger now.
    system.set_cursor(busy);
    system.destroy_cursor(busy);
    system.show_frame(20000);
    EXPECT_EQ(m_natives.m_shown, nullptr);

    // A system cursor asked for after the release is made anew by the natives.
    system.set_cursor(system.system_cursor(BaseCursorSystem::sc_arrow));
    EXPECT_EQ(m_natives.shown(), 1000);
    // Releasing twice more must free nothing twice, which the fake's free check would catch.
    system.release_all();
    system.release_all();
    EXPECT_TRUE(m_natives.m_alive.empty());
}

// Each cursor goes back to the natives that made it; the next are made by the new ones.
TEST_F(NativeCursors, OtherNativesTakeOverOnceEveryCursorIsFreedByItsMaker)
{
    // other is declared before the system, so it outlives the system, whose destructor frees into
    // whichever natives it holds at the end.
    FakeNativeCursors other;
    NativeCursorSystem system(m_natives);
    system.system_cursor(BaseCursorSystem::sc_wait);
    system.set_cursor(system.load_cursor_file(m_folder.path(L"busy.ani")));
    ASSERT_TRUE(animating());

    // set_natives frees every cursor through the natives that made it and stops the animation
    // before the new natives take over.
    system.set_natives(other);
    EXPECT_TRUE(m_natives.m_alive.empty());
    EXPECT_EQ(m_natives.m_shown, nullptr);
    EXPECT_FALSE(animating());
    // A system cursor asked for now comes from the new natives, and nothing new is made by the old
    // ones.
    system.set_cursor(system.system_cursor(BaseCursorSystem::sc_wait));
    EXPECT_EQ(other.shown(), 1001);
    EXPECT_TRUE(m_natives.m_alive.empty());

    system.set_natives(m_natives);
    // Switching back frees into other what other made.
    EXPECT_TRUE(other.m_alive.empty());
}

// Under a headless video driver no native cursor can be made, whatever the image.
TEST(SdlNativeCursors, AHeadlessDriverHasNoCursorsAndNothingBreaks)
{
    SdlNativeCursors sdl;
    EXPECT_EQ(sdl.create_cursor(cursor_files::pattern_image(4, 4)), nullptr);
    CursorImage bad = cursor_files::pattern_image(4, 4);
    // A pixel buffer shorter than the image's size also gives no cursor.
    bad.pixels.resize(3);
    EXPECT_EQ(sdl.create_cursor(bad), nullptr);
    sdl.free_cursor(nullptr);
    // Freeing, setting a possibly null system cursor and showing or hiding must all work without a
    // cursor to show.
    sdl.set_cursor(sdl.create_system_cursor(BaseCursorSystem::sc_arrow));
    sdl.show_cursor(false);
    sdl.show_cursor(true);

    auto& platform = kq::user_interface::platform_cursor_system();
    // platform_cursor_system gives the same object on every call, and it is a NativeCursorSystem.
    EXPECT_EQ(&kq::user_interface::platform_cursor_system(), &platform);
    EXPECT_TRUE(dynamic_cast<NativeCursorSystem*>(&platform));
    // System cursors are handles even where the platform has none to show.
    EXPECT_NE(platform.system_cursor(BaseCursorSystem::sc_arrow), nullptr);
}

// Totals run on across updates: 16000, then 16000 plus 20000 gives 36000; after clear_totals and
// restart only the 5 that passed since counts.
TEST(AnimatedCursorTimer, HandsItsTotalToTheCallback)
{
    kq::test::FakeClock clock;
    std::vector<uint64_t> totals;
    AnimatedCursorTimer timer([&totals](uint64_t total) { totals.push_back(total); }, clock);
    clock.now += 16000;
    timer.update();
    clock.now += 20000;
    timer.update();
    timer.clear_totals();
    timer.restart();
    clock.now += 5;
    timer.update();
    EXPECT_EQ(totals, (std::vector<uint64_t>{16000, 36000, 5}));
}
