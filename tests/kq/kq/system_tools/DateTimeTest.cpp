/*
 * Checks that DateTime stores its fields as given, survives every archive kind, and turns a moment
 * into local time under POSIX TZ rules. The program defines its own C time() so that set_to_now
 * can be fed a scripted clock: g_fake_times points at fake_time_count moments, g_time_calls picks
 * the entry and counts the reads, and a null pointer means the real system clock. DateTimeInZone
 * saves TZ in SetUp; in TearDown it restores TZ and drops the fake clock, so a test may switch
 * zones freely.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "kq/system_tools/DateTime.h"

#include "kq/kq/mathematics/ArchiveRoundTrip.h"

using kq::system_tools::DateTime;
using kq_test::ArchiveKind;

namespace {

// While set, time() answers from this list, one entry per call (the last one
// repeating), and counts the calls; otherwise it is the real clock.
std::atomic<const std::time_t*> g_fake_times{nullptr};
// Length every fake list must have; calls past the third keep reading the last entry.
constexpr int fake_time_count = 3;
std::atomic<int> g_time_calls{0};

} // namespace

// Replaces the C library's time() for the engine library too (the program's
// own definition comes first in symbol lookup).
extern "C" std::time_t time(std::time_t* out)
{
    std::time_t now;
    if (const std::time_t* fake = g_fake_times.load()) {
        // fetch_add returns the count from before the increment, so the first call reads entry 0.
        // The fifth call, for example, gets 4, which is clamped to index 2.
        const int call = g_time_calls.fetch_add(1);
        now = fake[call < fake_time_count ? call : fake_time_count - 1];
    } else {
        // No fake list installed, so the answer comes from the machine clock.
        now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    }
    // Keeps the C contract of also storing the result through a non-null out pointer.
    if (out != nullptr) {
        *out = now;
    }
    return now;
}

namespace {

::testing::AssertionResult fields_are(const DateTime& d, int year, int month, int day, int hour, int minute, int second)
{
    // All six fields must match; on a mismatch the message prints the actual fields in date and
    // time form.
    if (d.m_year == year && d.m_month == month && d.m_day == day && d.m_hour == hour && d.m_minute == minute &&
        d.m_second == second) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << d.m_year << "-" << d.m_month << "-" << d.m_day << " " << d.m_hour << ":"
                                         << d.m_minute << ":" << d.m_second;
}

// Runs with a fixed time zone given as a POSIX rule (no zone files needed).
class DateTimeInZone : public ::testing::Test
{
protected:
    void use_zone(const char* rule)
    {
        // The third argument lets setenv overwrite any current TZ. tzset must follow, or local
        // time conversions keep using the previous rule.
        setenv("TZ", rule, 1);
        tzset();
    }

    void SetUp() override
    {
        // m_saved stays empty when TZ was unset, and TearDown then removes TZ instead of restoring
        // it.
        if (const char* tz = std::getenv("TZ")) {
            m_saved = tz;
        }
    }

    void TearDown() override
    {
        // Runs even when a test stops early, so later tests never read the scripted clock.
        g_fake_times = nullptr;
        if (m_saved) {
            setenv("TZ", m_saved->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    std::optional<std::string> m_saved;
};

constexpr std::time_t last_second_of_2009 = 1262303999; // 2009-12-31 23:59:59 UTC

} // namespace

TEST(DateTime, KeepsWhatItIsGiven)
{
    // Month 13, day 40 and hour 25 come back unchanged, so the constructor does no range check or
    // normalising.
    EXPECT_TRUE(fields_are(DateTime(2009, 13, 40, 25, 61, 61), 2009, 13, 40, 25, 61, 61));
    EXPECT_TRUE(fields_are(DateTime(), 0, 0, 0, 0, 0, 0));
}

TEST(DateTime, RoundTripsThroughEveryArchiveKind)
{
    // The out-of-range values and the negative second check that every archive kind carries the
    // raw ints.
    const DateTime original(2009, 13, 40, 25, 61, -1);
    for (ArchiveKind kind : kq_test::all_archive_kinds) {
        DateTime loaded;
        kq_test::load_archive(kq_test::save_archive(original, kind), kind, loaded);
        EXPECT_TRUE(fields_are(loaded, 2009, 13, 40, 25, 61, -1)) << kq_test::archive_kind_name(kind);
    }
    // Each find starts where the previous tag matched, so the XML must hold the six fields under
    // their member names in this order.
    const std::string xml = kq_test::save_archive(original, ArchiveKind::xml);
    size_t position = 0;
    for (const char* name : {"<m_year>2009<", "<m_month>13<", "<m_day>40<", "<m_hour>25<", "<m_minute>61<",
                             "<m_second>-1<"}) {
        position = xml.find(name, position);
        ASSERT_NE(position, std::string::npos) << name << " in\n" << xml;
    }
}

TEST_F(DateTimeInZone, LocalTimeOfAMoment)
{
    DateTime d;
    use_zone("UTC0");
    // In UTC this moment and the next one fall on either side of the year boundary.
    d.set_to_local_time(last_second_of_2009);
    EXPECT_TRUE(fields_are(d, 2009, 12, 31, 23, 59, 59));
    d.set_to_local_time(last_second_of_2009 + 1);
    EXPECT_TRUE(fields_are(d, 2010, 1, 1, 0, 0, 0));

    // POSIX offsets count westward, so XST-2 is UTC+2: 23:59:59 becomes 01:59:59 on 1 January
    // 2010.
    use_zone("XST-2"); // two hours east of Greenwich
    d.set_to_local_time(last_second_of_2009);
    EXPECT_TRUE(fields_are(d, 2010, 1, 1, 1, 59, 59));
    // YST5 is UTC-5: 23:59:59 minus five hours is 18:59:59 on the same day.
    use_zone("YST5"); // five hours west
    d.set_to_local_time(last_second_of_2009);
    EXPECT_TRUE(fields_are(d, 2009, 12, 31, 18, 59, 59));
}

TEST_F(DateTimeInZone, NowReadsTheClockOnceSoDateAndTimeAgreeAtMidnight)
{
    use_zone("UTC0");
    // A second read would already be in the next year.
    const std::time_t clock[fake_time_count] = {last_second_of_2009, last_second_of_2009 + 1,
                                                last_second_of_2009 + 1};
    // The counter is reset before the list is installed, so the first read inside set_to_now gets
    // entry 0.
    g_time_calls = 0;
    g_fake_times = clock;
    DateTime d(1, 2, 3, 4, 5, 6);
    // The constructor's fields must all be replaced by the clock's moment.
    d.set_to_now();
    g_fake_times = nullptr;
    // A single call proves that date and time both came from one reading, entry 0, and not from
    // the later entries.
    EXPECT_EQ(g_time_calls.load(), 1);
    EXPECT_TRUE(fields_are(d, 2009, 12, 31, 23, 59, 59));
}

TEST_F(DateTimeInZone, NowIsTheLocalTimeOfTheRealClock)
{
    use_zone("UTC0");
    // Seconds are whole, so the moment set_to_now reads must lie between these two reads.
    const std::time_t before = std::time(nullptr);
    DateTime d;
    d.set_to_now();
    const std::time_t after = std::time(nullptr);
    std::tm local{};
    local.tm_year = d.m_year - 1900;
    local.tm_mon = d.m_month - 1;
    local.tm_mday = d.m_day;
    local.tm_hour = d.m_hour;
    local.tm_min = d.m_minute;
    local.tm_sec = d.m_second;
    // UTC0 has no daylight saving, so tm_isdst 0 is right, and mktime turns the fields back into a
    // time_t under the same zone.
    local.tm_isdst = 0;
    const std::time_t back = std::mktime(&local);
    // The round trip proves the fields are the local time of a moment inside the bracket.
    EXPECT_GE(back, before);
    EXPECT_LE(back, after);
}
