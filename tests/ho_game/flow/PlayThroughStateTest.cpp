/*
 * Checks the play-through state that GameScreen carries, as saved and loaded through its binary,
 * XML and text archive slots. save and load choose the archive from a Kind. fill gives every saved
 * field a value a fresh player lacks, with the map entries inserted forward or reversed.
 * expect_same_state compares the states field by field and walks Parameter trees recursively. The
 * tests cover round trips, reset, byte stability, XML field order, and what load leaves when the
 * input is truncated or has a damaged byte. The last test goes through Profile's own save and load
 * with no context.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "ho_game/flow/GameScreen.h"
#include "kq/base_game/Parameter.h"
#include "kq/base_game/Profile.h"
#include "kq/kq/base_game/ScreenTestSupport.h"
#include "kq/resource_manager/BinaryInputArchive.h"

using kq::base_game::Parameter;
using kq::ho_game::GameScreen;
using kq::ho_game::PlayThroughState;

namespace {

enum class Kind
{
    binary,
    xml,
    text,
};

// Gives "?" for a value outside the three enumerators.
const char* kind_name(Kind kind)
{
    switch (kind) {
    case Kind::binary:
        return "binary";
    case Kind::xml:
        return "xml";
    case Kind::text:
        return "text";
    }
    return "?";
}

constexpr Kind all_kinds[] = {Kind::binary, Kind::xml, Kind::text};

// Through the screen's own slots, as the profile does for the binary form.
std::string save(GameScreen& screen, Kind kind)
{
    // The archive lives in an inner scope so it is destroyed, writing whatever it adds on closing,
    // before out.str() is taken.
    std::ostringstream out(std::ios::binary);
    {
        switch (kind) {
        case Kind::binary: {
            // The binary form is written with the Boost archive but read back with kq's
            // BinaryInputArchive in load, so the binary cases also check that the two agree.
            boost::archive::binary_oarchive archive(out);
            screen.save_binary(archive, 0);
            break;
        }
        case Kind::xml: {
            boost::archive::xml_oarchive archive(out);
            screen.save_xml(archive, 0);
            break;
        }
        case Kind::text: {
            boost::archive::text_oarchive archive(out);
            screen.save_text(archive, 0);
            break;
        }
        }
    }
    return out.str();
}

void load(GameScreen& screen, const std::string& data, Kind kind)
{
    std::istringstream in(data, std::ios::binary);
    switch (kind) {
    case Kind::binary: {
        kq::resource_manager::BinaryInputArchive archive(in);
        screen.load_binary(archive, 0);
        break;
    }
    case Kind::xml: {
        boost::archive::xml_iarchive archive(in);
        screen.load_xml(archive, 0);
        break;
    }
    case Kind::text: {
        boost::archive::text_iarchive archive(in);
        screen.load_text(archive, 0);
        break;
    }
    }
}

std::shared_ptr<Parameter> level_state(const std::string& name, int found)
{
    // The tree is a root named after the level with a "found" number and an "items" node holding
    // two "item" children, so round trips compare nested nodes and a repeated child name.
    auto root = std::make_shared<Parameter>(name);
    root->m_parameters.push_back(std::make_shared<Parameter>("found", found));
    auto items = std::make_shared<Parameter>("items", "");
    items->m_parameters.push_back(std::make_shared<Parameter>("item", "lamp"));
    items->m_parameters.push_back(std::make_shared<Parameter>("item", "key"));
    root->m_parameters.push_back(items);
    return root;
}

// Every field set to something a fresh player does not have. The maps'
// entries go in in the given order; one level saved no state.
void fill(PlayThroughState& state, bool reversed)
{
    std::vector<std::pair<PlayThroughState::LevelId, std::shared_ptr<Parameter>>> progress = {
        {{"level1", "level1_a"}, level_state("level1_a", 3)},
        {{"level1", "level1_b"}, nullptr},
        {{"level3", "level3_a"}, level_state("level3_a", 0)},
    };
    // level10 holds a negative number, so signed values must survive each archive.
    std::vector<std::pair<std::string, int32_t>> numbers = {{"level1", 7}, {"level3", 12}, {"level10", -1}};
    std::vector<std::pair<std::string, float>> timings = {{"level4", 61.25f}, {"level9", 300.0f}, {"level22", 0.5f}};
    // The maps are keyed, so reversing only changes insertion order, not content;
    // TheOrderOfFillingDoesNotChangeTheBytes relies on this.
    if (reversed) {
        std::reverse(progress.begin(), progress.end());
        std::reverse(numbers.begin(), numbers.end());
        std::reverse(timings.begin(), timings.end());
    }
    state.m_current_chapter_name = "chapter_2";
    for (const auto& [id, tree] : progress) {
        state.m_progress_levels[id] = tree;
    }
    for (const auto& [name, count] : numbers) {
        state.m_level_numbers[name] = count;
    }
    state.m_complete_levels = {{"level2", "level2_a"}, {"level0", "level0_a"}};
    // "talbrook" appears twice, so a vector round trip must keep duplicates and order.
    state.m_journal_entries = {"merel", "talbrook", "quarry", "talbrook"};
    state.m_active_journal_entry = "quarry";
    state.m_stored_journal_entry = "talbrook";
    state.m_stored_journal_entries = {"merel", "talbrook"};
    state.m_timer = 1234.5f;
    state.m_is_relaxed_mode = false;
    state.m_is_freeplay_mode_available = true;
    for (const auto& [name, seconds] : timings) {
        state.m_level_timings[name] = seconds;
    }
    // Both help flags are false here, while a reset player has both set, so a load that skipped
    // them would show.
    state.m_need_help_screen = false;
    state.m_need_help_promt = false;
}

void expect_same_tree(const std::shared_ptr<Parameter>& a, const std::shared_ptr<Parameter>& b)
{
    // Both null counts as equal. An ASSERT in a void helper only returns from this helper, and the
    // caller goes on to compare other fields.
    ASSERT_EQ(bool(a), bool(b));
    if (!a) {
        return;
    }
    EXPECT_EQ(a->m_name, b->m_name);
    EXPECT_EQ(a->m_value, b->m_value);
    // Sizes are checked first so the loop below never indexes past the shorter list.
    ASSERT_EQ(a->m_parameters.size(), b->m_parameters.size()) << a->m_name;
    for (size_t i = 0; i < a->m_parameters.size(); ++i) {
        expect_same_tree(a->m_parameters[i], b->m_parameters[i]);
    }
}

void expect_same_state(const PlayThroughState& a, const PlayThroughState& b)
{
    EXPECT_EQ(a.m_current_chapter_name, b.m_current_chapter_name);
    // Equal sizes let the loop walk both maps in step; a key present in one map and not the other
    // shows up as unequal firsts.
    ASSERT_EQ(a.m_progress_levels.size(), b.m_progress_levels.size());
    for (auto i = a.m_progress_levels.begin(), j = b.m_progress_levels.begin(); i != a.m_progress_levels.end();
         ++i, ++j) {
        EXPECT_EQ(i->first, j->first);
        expect_same_tree(i->second, j->second);
    }
    EXPECT_EQ(a.m_level_numbers, b.m_level_numbers);
    EXPECT_EQ(a.m_complete_levels, b.m_complete_levels);
    EXPECT_EQ(a.m_journal_entries, b.m_journal_entries);
    EXPECT_EQ(a.m_active_journal_entry, b.m_active_journal_entry);
    EXPECT_EQ(a.m_stored_journal_entry, b.m_stored_journal_entry);
    EXPECT_EQ(a.m_stored_journal_entries, b.m_stored_journal_entries);
    EXPECT_EQ(a.m_timer, b.m_timer);
    EXPECT_EQ(a.m_is_relaxed_mode, b.m_is_relaxed_mode);
    EXPECT_EQ(a.m_is_freeplay_mode_available, b.m_is_freeplay_mode_available);
    EXPECT_EQ(a.m_level_timings, b.m_level_timings);
    EXPECT_EQ(a.m_need_help_screen, b.m_need_help_screen);
    EXPECT_EQ(a.m_need_help_promt, b.m_need_help_promt);
}

class PlayThroughStateTest : public ::testing::Test
{
protected:
    std::shared_ptr<GameScreen> game_screen()
    {
        // Each call makes an independent screen on the fixture's shared ScreenContext.
        return std::make_shared<GameScreen>(&m_screens.m_context, 1024.0f, 768.0f);
    }

    kq::base_game::testing::ScreenContext m_screens;
};

} // namespace

TEST_F(PlayThroughStateTest, FreshAndFullStatesRoundTripThroughEveryArchive)
{
    for (const bool full : {false, true}) {
        for (const Kind kind : all_kinds) {
            SCOPED_TRACE(std::string(full ? "full " : "fresh ") + kind_name(kind));
            const auto written = game_screen();
            written->reset();
            if (full) {
                fill(*written, false);
            }
            // The reader starts from another play-through: every field is replaced.
            const auto read = game_screen();
            // The reader is filled in reverse and then given a different chapter, an extra level,
            // an extra journal entry, another timer and the opposite relaxed mode. Load must
            // replace each field, not merge into it: a leftover level5 entry would make the map
            // sizes differ.
            fill(*read, true);
            read->m_current_chapter_name = "other";
            read->m_progress_levels[{"level5", "level5_a"}] = level_state("level5_a", 1);
            read->m_journal_entries.push_back("extra");
            read->m_timer = 1.0f;
            read->m_is_relaxed_mode = !written->m_is_relaxed_mode;
            load(*read, save(*written, kind), kind);
            expect_same_state(*written, *read);
        }
    }
}

TEST_F(PlayThroughStateTest, AFreshPlayerSavesEmptyCollectionsAndBothHelpFlags)
{
    const auto screen = game_screen();
    fill(*screen, false);
    // Reset comes after fill, so the saved body holds reset's values, not merely the
    // constructor's.
    screen->reset();
    const auto read = game_screen();
    fill(*read, false);
    load(*read, save(*screen, Kind::binary), Kind::binary);
    EXPECT_EQ(read->m_current_chapter_name, "");
    EXPECT_TRUE(read->m_progress_levels.empty());
    EXPECT_TRUE(read->m_level_numbers.empty());
    EXPECT_TRUE(read->m_complete_levels.empty());
    EXPECT_TRUE(read->m_journal_entries.empty());
    EXPECT_TRUE(read->m_level_timings.empty());
    EXPECT_TRUE(read->m_need_help_screen);
    EXPECT_TRUE(read->m_need_help_promt);
    EXPECT_FALSE(read->m_is_freeplay_mode_available);
}

TEST_F(PlayThroughStateTest, TheOrderOfFillingDoesNotChangeTheBytes)
{
    const auto first = game_screen();
    const auto second = game_screen();
    fill(*first, false);
    fill(*second, true);
    for (const Kind kind : all_kinds) {
        SCOPED_TRACE(kind_name(kind));
        // Reversed insertion must give the same bytes in each archive kind.
        EXPECT_EQ(save(*first, kind), save(*second, kind));
    }
}

// The XML form names every field, in the saved order, after the base part.
TEST_F(PlayThroughStateTest, TheXmlFormNamesTheFieldsInOrder)
{
    const auto screen = game_screen();
    fill(*screen, false);
    const std::string xml = save(*screen, Kind::xml);
    // Each search starts at the previous match, so the names must appear in exactly this order
    // after "<_this"; a field written early would fail the search for the ones before it.
    size_t at = xml.find("<_this");
    ASSERT_NE(at, std::string::npos);
    for (const char* name :
         {"<Base", "<m_current_chapter_name>", "<m_progress_levels", "<m_level_numbers", "<m_complete_levels",
          "<m_journal_entries", "<m_active_journal_entry>", "<m_stored_journal_entry>", "<m_stored_journal_entries",
          "<m_timer>", "<m_is_relaxed_mode>", "<m_is_freeplay_mode_available>", "<m_level_timings",
          "<m_need_help_screen>", "<m_need_help_promt>"}) {
        const size_t next = xml.find(name, at);
        ASSERT_NE(next, std::string::npos) << name;
        at = next;
    }
    // A level that saved no state is a null pointer.
    EXPECT_NE(xml.find("<px class_id=\"-1\""), std::string::npos);
}

// Every cut of the body leaves the play-through exactly as it was, and
// nothing read before the cut leaks.
TEST_F(PlayThroughStateTest, ATruncatedBodyChangesNothing)
{
    const auto written = game_screen();
    fill(*written, false);
    // A chapter name that differs from before's, so any field that leaks from a partial read shows
    // up in the comparison.
    written->m_current_chapter_name = "written";
    const std::string data = save(*written, Kind::binary);

    const auto before = game_screen();
    // before and read start equal; before is never loaded, so it stays the reference while read is
    // reused for every cut.
    fill(*before, true);
    const auto read = game_screen();
    fill(*read, true);
    // Every prefix from empty up to one byte short of the whole body must throw.
    for (size_t length = 0; length < data.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_ANY_THROW(load(*read, data.substr(0, length), Kind::binary));
        expect_same_state(*before, *read);
        // Stops at the first failing length instead of repeating the same failure for every longer
        // cut.
        if (::testing::Test::HasFailure()) {
            break;
        }
    }

    // Cut after the level states have been read in full: still nothing.
    const auto full = game_screen();
    fill(*full, false);
    const std::string full_data = save(*full, Kind::binary);
    // Cutting only three bytes from the end leaves every level state complete, so anything already
    // parsed must still be discarded.
    EXPECT_ANY_THROW(load(*read, full_data.substr(0, full_data.size() - 3), Kind::binary));
    expect_same_state(*before, *read);
    // After all the refused loads, the same screen still reads a whole body.
    load(*read, full_data, Kind::binary);
    expect_same_state(*full, *read);
}

TEST_F(PlayThroughStateTest, ResetStartsANewPlayerWithoutTheRecords)
{
    const auto screen = game_screen();
    fill(*screen, false);
    // These two fields are not among those fill sets, yet reset clears them as well.
    screen->m_unlock_queue = {"level4"};
    screen->m_level_prerequisites["level4"] = {"level3"};
    screen->reset();
    EXPECT_EQ(screen->m_current_chapter_name, "");
    EXPECT_EQ(screen->m_active_journal_entry, "");
    EXPECT_TRUE(screen->m_journal_entries.empty());
    EXPECT_TRUE(screen->m_progress_levels.empty());
    EXPECT_TRUE(screen->m_level_numbers.empty());
    EXPECT_TRUE(screen->m_complete_levels.empty());
    EXPECT_TRUE(screen->m_unlock_queue.empty());
    EXPECT_TRUE(screen->m_level_prerequisites.empty());
    EXPECT_TRUE(screen->m_level_timings.empty());
    EXPECT_TRUE(screen->m_need_help_screen);
    EXPECT_TRUE(screen->m_need_help_promt);
    EXPECT_FALSE(screen->m_is_freeplay_mode_available);
    // A new game sets these.
    EXPECT_EQ(screen->m_timer, 1234.5f);
    EXPECT_FALSE(screen->m_is_relaxed_mode);
    EXPECT_EQ(screen->m_stored_journal_entry, "talbrook");
    EXPECT_EQ(screen->m_stored_journal_entries, (std::vector<std::string>{"merel", "talbrook"}));
}

// Whatever one byte of a body with level states becomes, the load ends in
// the play-through it holds or in an error that changed nothing: never in
// the library's pointer loading following a damaged id (the sanitizer build
// runs this too).
TEST_F(PlayThroughStateTest, EveryChangedByteReadsOrChangesNothing)
{
    const auto written = game_screen();
    fill(*written, false);
    const std::string data = save(*written, Kind::binary);
    const auto before = game_screen();
    fill(*before, true);
    const auto read = game_screen();
    for (size_t at = 0; at < data.size(); ++at) {
        // Three replacements per position: zero, 0xFF, and the byte with its top bit flipped. The
        // char is promoted to int for the XOR, and the cast below keeps one byte.
        for (const int value : {0x00, 0xFF, data[at] ^ 0x80}) {
            std::string bytes = data;
            bytes[at] = static_cast<char>(value);
            read->reset();
            // Each attempt starts from before's content, so a throwing load can be checked against
            // it.
            fill(*read, true);
            // A load that succeeds is not checked, since any state it reads is accepted; only a
            // load that throws must leave read exactly as before.
            try {
                load(*read, bytes, Kind::binary);
            } catch (const std::exception&) {
                SCOPED_TRACE(at);
                expect_same_state(*before, *read);
            }
        }
        if (HasFailure()) {
            break;
        }
    }
}

// A profile's bytes go through the profile's own load into the game screen,
// as at start: the way a fuzz target drives it, with no context at all.
TEST_F(PlayThroughStateTest, AProfileReadsIntoAGameScreenWithoutAContextOrIsRefusedWhole)
{
    // A null context: the profile path must load without one.
    GameScreen written(nullptr, 1024.0f, 768.0f);
    fill(written, false);
    kq::base_game::Profile writer(L"Ann", &written);
    std::ostringstream out(std::ios::binary);
    writer.save(out);
    const std::string data = out.str();

    GameScreen read(nullptr, 1024.0f, 768.0f);
    kq::base_game::Profile reader(L"", &read);
    std::istringstream in(data, std::ios::binary);
    reader.load(in);
    EXPECT_FALSE(reader.is_unreadable());
    EXPECT_EQ(reader.m_name, L"Ann");
    expect_same_state(written, read);

    // Changed bytes under the scrambling: each file reads or is refused with
    // the play-through reset to a new player's.
    for (size_t at = data.size() / 3; at < data.size(); at += 7) {
        std::string bytes = data;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        std::istringstream damaged(bytes, std::ios::binary);
        reader.load(damaged);
        // Only refused files are checked; a damaged file that still reads is accepted.
        if (reader.is_unreadable()) {
            EXPECT_TRUE(read.m_progress_levels.empty()) << at;
        }
    }
}
