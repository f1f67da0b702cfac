/*
 * Tests the profile store. ProfilesManager keeps player names, newest first, and maps each one to
 * a numbered profile file listed in default.pm; each Profile file holds the owner screen's saved
 * state, scrambled with the profile key. The Profiles fixture routes both resource types to a
 * temporary folder through one ProfilesResourceContext, installs the manager for a TestOwner and
 * loads it. start() drops the cache and repeats this, standing for a new run over the same files.
 * Files that are damaged, oversized, missing or cannot be opened are expected to be renamed to
 * numbered .bad files, reported once through take_set_aside, and replaced by a reset owner or a
 * list rebuilt from the profiles.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <iterator>
#include <limits>
#include <locale>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/filesystem.hpp>
#include <boost/iostreams/filtering_stream.hpp>

#include "kq/Exception.h"
#include "kq/base_game/BaseGameScreen.h"
#include "kq/base_game/GameResourceTypes.h"
#include "kq/base_game/Profile.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/base_game/ProfilesResourceContext.h"
#include "kq/file_system/FileSystemManager.h"
#include "kq/file_system_pc/PCFileSystem.h"
#include "kq/input_output/ProfileKey.h"
#include "kq/input_output/XORWriteStreamFilter.h"
#include "kq/kq/base_game/ClaimingStreamBuffer.h"
#include "kq/kq/base_game/GlobalLocaleGuard.h"
#include "kq/kq/file_system/TemporaryFolder.h"
#include "kq/resource_manager/BinaryInputArchive.h"
#include "kq/resource_manager/GameResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"

using namespace kq::base_game;
using kq::resource_manager::ResourceID;

namespace {

// Stands in for the game screen: a few fields in the profile, resets counted,
// and a hook that can make its load fail.
class TestOwner : public BaseGameScreen
{
public:
    TestOwner() : BaseGameScreen("game screen", nullptr) {}

    // Saves score, then level. load_binary reads them in the same order, with m_on_load called
    // between the two reads, so a test can make a load fail after score was read.
    void save_binary(boost::archive::binary_oarchive& archive, unsigned int /*version*/) override
    {
        archive << boost::serialization::make_nvp("score", m_score);
        archive << boost::serialization::make_nvp("level", m_level);
    }

    void load_binary(kq::resource_manager::BinaryInputArchive& archive, unsigned int /*version*/) override
    {
        archive >> boost::serialization::make_nvp("score", m_score);
        if (m_on_load) {
            m_on_load();
        }
        archive >> boost::serialization::make_nvp("level", m_level);
    }

    // Counts resets so tests can tell when the manager gave the owner a fresh state, as happens
    // for each new player and for each profile that fails to load.
    void reset() override
    {
        ++m_resets;
        m_score = 0;
        m_level.clear();
    }

    int32_t m_score = 0;
    std::string m_level;
    int m_resets = 0;
    // Called in the middle of load_binary. Tests set it to throw, to make a profile body fail
    // part-way.
    std::function<void()> m_on_load;
};

// Every test has its own per-user folder, with the profiles context over it.
class Profiles : public ::testing::Test
{
protected:
    // Both the profile type and the list type map to this test's folder and to the same context.
    // The resource manager is then made current, so free functions such as save_profiles and
    // get_profile reach it.
    void SetUp() override
    {
        kq::file_system::FileSystemManager::instance().register_file_system(
            L"file", std::make_shared<kq::file_system_pc::PCFileSystem>());
        kq::resource_manager::ResourcePathManager paths;
        paths.folders()[rt_profile_id()] = kq::file_system::Url(L"file://" + m_folder.path());
        paths.folders()[rt_profiles_manager_id()] = kq::file_system::Url(L"file://" + m_folder.path());
        const auto streams = std::make_shared<kq::resource_manager::GameResourceStreamManager>(paths);
        m_resources = std::make_shared<kq::resource_manager::ResourceContextManager>(streams);
        m_context = std::make_shared<ProfilesResourceContext>(streams);
        m_resources->contexts()[rt_profile_id()] = m_context;
        m_resources->contexts()[rt_profiles_manager_id()] = m_context;
        kq::resource_manager::ResourceContextManager::set_current(m_resources);
        start();
    }

    // Clears both current pointers so no later test reaches this fixture's context or owner.
    void TearDown() override
    {
        ProfilesManagerProvider::set_current(nullptr);
        kq::resource_manager::ResourceContextManager::set_current(nullptr);
    }

    // A fresh run over the same folder: a new owner, provider and cache.
    void start()
    {
        // Empties the context's cache, so the following load reads the files again instead of
        // reusing objects from the previous run.
        m_context->unload_device(0);
        m_owner = std::make_unique<TestOwner>();
        // The provider is installed for the new owner before the list loads, because loading
        // restores the current player's state into that owner.
        install_profiles_manager(m_owner.get());
        load_profiles_manager();
    }

    ProfilesManager& manager() { return *ProfilesManagerProvider::current()->manager(); }
    // Saves the list and the current profile through the current provider. Tests assert true
    // before they read the files.
    bool save() { return save_profiles(*ProfilesManagerProvider::current()); }

    bool exists(const std::string& name) const
    {
        // The name goes from UTF-8 to a wide path inside the folder and back to UTF-8 for
        // boost::filesystem.
        return boost::filesystem::exists(kq::system_tools::to_utf8(m_folder.path(kq::system_tools::from_utf8(name))));
    }
    std::string read(const std::string& name) const { return m_folder.read(kq::system_tools::from_utf8(name)); }
    void write(const std::string& name, const std::string& bytes) const
    {
        m_folder.write(kq::system_tools::from_utf8(name), bytes);
    }
    // Edits "default.pm" as a player might.
    void edit_list(const std::string& from, const std::string& to) const
    {
        std::string text = read("default.pm");
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        write("default.pm", text);
    }

    kq::test::TemporaryFolder m_folder;
    std::shared_ptr<kq::resource_manager::ResourceContextManager> m_resources;
    std::shared_ptr<ProfilesResourceContext> m_context;
    std::unique_ptr<TestOwner> m_owner;
};

// Scrambles plain through the same XOR write filter with any key. The inner scope ends the filter
// so its output is flushed into out before it is read.
std::string scrambled(const std::string& plain, const std::string& key)
{
    std::ostringstream out;
    {
        boost::iostreams::filtering_ostream filter;
        filter.push(kq::input_output::XORWriteStreamFilter(out, key));
        filter.write(plain.data(), static_cast<std::streamsize>(plain.size()));
    }
    return out.str();
}

} // namespace

TEST_F(Profiles, AddingGivesEachNewPlayerTheNextFileAndAReAddedPlayerHerOldOne)
{
    // Each add makes the new player current and first in the list, takes the next file number and
    // resets the owner, so two adds give two resets, Bob first and a next index of 2.
    manager().add_profile(L"Ann");
    manager().add_profile(L"Bob");
    EXPECT_EQ(manager().m_profile_names, (std::vector<std::wstring>{L"Bob", L"Ann"}));
    EXPECT_EQ(manager().m_profile_files.at(L"Ann"), "profile_0.profile");
    EXPECT_EQ(manager().m_profile_files.at(L"Bob"), "profile_1.profile");
    EXPECT_EQ(manager().m_profile_file_index, 2);
    EXPECT_EQ(manager().current_profile()->id().m_name, "profile_1.profile");
    EXPECT_EQ(m_owner->m_resets, 2);

    // The profiles screen deletes by erasing the name.
    manager().m_profile_names.erase(manager().m_profile_names.begin() + 1);
    // Ann's file mapping outlived the erased name, so re-adding her reuses profile_0 and the index
    // stays at 2.
    manager().add_profile(L"Ann");
    EXPECT_EQ(manager().m_profile_files.at(L"Ann"), "profile_0.profile");
    EXPECT_EQ(manager().m_profile_file_index, 2);
    EXPECT_EQ(manager().current_profile()->m_name, L"Ann");
}

TEST_F(Profiles, SelectingExchangesWithTheFirstAndIndexesOutOfRangeRaise)
{
    for (const wchar_t* name : {L"A", L"B", L"C"}) {
        manager().add_profile(name);
    }
    // After the reverse the order is A, B, C. Selecting index 2 swaps C with the first entry,
    // giving C, B, A, and loads C as current.
    std::reverse(manager().m_profile_names.begin(), manager().m_profile_names.end());
    manager().select_profile(2);
    EXPECT_EQ(manager().m_profile_names, (std::vector<std::wstring>{L"C", L"B", L"A"}));
    EXPECT_EQ(manager().current_profile()->m_name, L"C");
    EXPECT_EQ(manager().profile_name(1), L"B");

    // Indexes past either end throw kq::Exception and leave the list as it was.
    EXPECT_THROW(manager().select_profile(3), kq::Exception);
    EXPECT_THROW(manager().select_profile(-1), kq::Exception);
    EXPECT_THROW(manager().profile_name(3), kq::Exception);
    EXPECT_THROW(manager().profile_name(-1), kq::Exception);
    EXPECT_EQ(manager().m_profile_names, (std::vector<std::wstring>{L"C", L"B", L"A"}));
}

TEST(ProfileTag, AcceptsSevenOrMoreCharactersContainingTheKey)
{
    // The tag must contain the whole key somewhere: the key with text around it and the key twice
    // pass, while its first six characters, or the key less its first character plus another,
    // fail.
    const std::string key = kq::input_output::profile_key();
    const struct {
        std::string tag;
        bool accepted;
    } cases[] = {
        {key, true},
        {"xx" + key + "yy", true},
        {key + key, true},
        {key.substr(0, 6), false},
        {"", false},
        {"ABCDEFGH", key == "ABCDEFG"},
        {key.substr(1) + "x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Profile::accepts_tag(c.tag), c.accepted) << c.tag;
    }
}

TEST_F(Profiles, AFreshRunReadsBackPlayersFilesAndTheOwnersState)
{
    // Two players are saved with different owner states. A fresh run must restore list order, file
    // numbers, the next index and the current player's state, and leave no temporary file behind
    // from either save.
    manager().add_profile(L"Ann");
    m_owner->m_score = 7;
    m_owner->m_level = "harbour";
    ASSERT_TRUE(save());
    manager().add_profile(L"Zoë");
    m_owner->m_score = 42;
    m_owner->m_level = "attic";
    ASSERT_TRUE(save());
    for (const char* temporary : {"temp_profile_file", "temp_profile_manager_file"}) {
        EXPECT_FALSE(exists(temporary)) << temporary;
    }

    start();
    EXPECT_EQ(manager().m_profile_names, (std::vector<std::wstring>{L"Zoë", L"Ann"}));
    EXPECT_EQ(manager().m_profile_files.at(L"Zoë"), "profile_1.profile");
    EXPECT_EQ(manager().m_profile_file_index, 2);
    EXPECT_EQ(manager().current_profile()->m_name, L"Zoë");
    EXPECT_EQ(m_owner->m_score, 42);
    EXPECT_EQ(m_owner->m_level, "attic");

    // Selecting Ann loads her file into the owner and brings back the state saved while she was
    // current.
    manager().select_profile(1);
    EXPECT_EQ(m_owner->m_score, 7);
    EXPECT_EQ(m_owner->m_level, "harbour");
    EXPECT_EQ(manager().current_profile()->id().m_name, "profile_0.profile");
}

// Names do not hang on the process's C locale, which a library call may
// reset: setting the classic C++ locale sets the C locale to "C" too. The
// list reads back as written, not set aside and rebuilt from the profiles;
// and the locale is the process's own again for the tests that follow.
TEST_F(Profiles, NamesKeepTheirLettersWhenTheCLocaleIsReset)
{
    // Recorded so the test can check that the guard gave the process its C locale back.
    const std::string process_locale = std::setlocale(LC_ALL, nullptr);
    {
        const kq::test::GlobalLocaleGuard reset(std::locale::classic());
        manager().add_profile(L"Zoë");
        ASSERT_TRUE(save());
        // The name is written as UTF-8 even with the C locale set to "C" at that point.
        EXPECT_NE(read("default.pm").find("<profile_name>Zo\xC3\xAB</profile_name>"), std::string::npos);
        start();
        // Nothing was set aside: the list read back as written and was not rebuilt from the
        // profiles.
        EXPECT_TRUE(m_context->take_set_aside().empty());
        EXPECT_EQ(manager().m_profile_names, std::vector<std::wstring>{L"Zoë"});
        EXPECT_EQ(manager().current_profile()->m_name, L"Zoë");
    }
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), process_locale);
}

TEST_F(Profiles, UnreadableProfilesResetTheOwnerAndAreSetAsideUnderNumberedNames)
{
    manager().add_profile(L"Ann");
    m_owner->m_score = 5;
    m_owner->m_level = "harbour";
    ASSERT_TRUE(save());
    const std::string good = read("profile_0.profile");
    // The plain bytes under the scrambling, to rescramble with another key.
    std::string plain = good;
    const std::string& key = kq::input_output::profile_key();
    // XOR with the key repeated over the file, byte i with key[i % size], undoes the scrambling,
    // since the same operation applies it.
    for (size_t i = 0; i < plain.size(); ++i) {
        plain[i] = static_cast<char>(plain[i] ^ key[i % key.size()]);
    }

    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 3)},
        {"header only", good.substr(0, 20)},
        {"empty", ""},
        {"another key", scrambled(plain, "Zyxwvut")},
        {"not scrambled", plain},
        {"too large", good + std::string(Profile::max_file_size, '\0')},
    };
    // Each case sets its file aside beside the earlier ones, never over them.
    int number = 0;
    // Each pass writes damaged bytes and starts a new run: the load fails, the owner is reset
    // once, and the file is moved aside. A save then writes a good file, which the next run reads
    // with no reset and nothing set aside.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("profile_0.profile", c.bytes);
        start();
        ++number;
        EXPECT_EQ(m_owner->m_resets, 1);
        EXPECT_EQ(m_owner->m_score, 0);
        ASSERT_TRUE(manager().current_profile());
        EXPECT_FALSE(manager().current_profile()->is_unreadable());
        EXPECT_FALSE(exists("profile_0.profile"));
        // take_set_aside reports each name once and clears it, so the check after the following
        // run expects an empty list.
        EXPECT_EQ(m_context->take_set_aside(), std::vector<std::string>{"profile_0.profile"});

        m_owner->m_score = 9;
        ASSERT_TRUE(save());
        start();
        EXPECT_EQ(m_owner->m_score, 9);
        EXPECT_EQ(m_owner->m_resets, 0);
        EXPECT_TRUE(m_context->take_set_aside().empty());
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The n-th damaged file is kept byte for byte as profile_0.profile.n.bad, so no case
        // overwrote an earlier one.
        EXPECT_EQ(read("profile_0.profile." + std::to_string(i + 1) + ".bad"), cases[i].bytes) << cases[i].what;
    }
}

TEST_F(Profiles, EveryKindOfExceptionFromTheOwnersLoadIsACorruptFile)
{
    manager().add_profile(L"Ann");
    // Exceptions of unrelated types thrown from inside the owner's load must all be caught by the
    // profile load and handled as a damaged file, not escape select_profile.
    const std::vector<std::pair<const char*, std::function<void()>>> faults = {
        {"bad_alloc", [] { throw std::bad_alloc(); }},
        {"length_error", [] { throw std::length_error("long"); }},
        {"archive_exception",
         [] { throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error); }},
        {"engine exception", [] { KQ_THROW_UNREACHABLE("owner"); }},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.first);
        m_owner->m_on_load = nullptr;
        m_owner->m_score = 5;
        ASSERT_TRUE(save());
        m_owner->m_on_load = fault.second;
        m_owner->m_resets = 0;
        // Dropping the cache makes select_profile read the file from disk, so the throwing hook
        // runs.
        m_context->unload_device(0);
        EXPECT_NO_THROW(manager().select_profile(0));
        // One reset for the select, one for the failed load.
        EXPECT_EQ(m_owner->m_resets, 2);
        EXPECT_EQ(m_context->take_set_aside(), std::vector<std::string>{"profile_0.profile"});
        EXPECT_FALSE(exists("profile_0.profile"));
    }
}

TEST_F(Profiles, ListFileNamesOtherThanProfileFilesAreTreatedAsMissing)
{
    manager().add_profile(L"Ann");
    m_owner->m_score = 3;
    ASSERT_TRUE(save());
    // None of these is a profile file name. The list entry is ignored, Ann gets a fresh numbered
    // file with a reset owner, and config.dat keeps its contents.
    for (const std::string name : {"default.pm", "config.dat", "", "../profile_0.profile", "profile_x.profile",
                                   "profile_0.profile.bad", "profile_.profile"}) {
        SCOPED_TRACE(name);
        write("config.dat", "options");
        // Ann's file name sits inside a second element of the list. The edit swaps in the bad
        // name.
        edit_list("<second>" + manager().m_profile_files.at(L"Ann") + "</second>", "<second>" + name + "</second>");
        start();
        EXPECT_EQ(m_owner->m_score, 0);
        const std::string file = manager().current_profile()->id().m_name;
        EXPECT_TRUE(ProfilesManager::is_profile_file_name(file)) << file;
        EXPECT_FALSE(exists(file)) << file;
        m_owner->m_score = 3;
        ASSERT_TRUE(save());
        EXPECT_EQ(read("config.dat"), "options");
        EXPECT_EQ(manager().m_profile_files.at(L"Ann"), file);
        start();
        EXPECT_EQ(m_owner->m_score, 3);
    }
}

TEST_F(Profiles, ACurrentPlayerWithoutAFileGetsOneAtTheNextSave)
{
    manager().add_profile(L"Ann");
    manager().add_profile(L"Bob");
    m_owner->m_score = 11;
    ASSERT_TRUE(save());
    // Bob stays current although his file is gone, with a reset owner. The next save creates
    // profile_1 again, and it reads back.
    boost::filesystem::remove(kq::system_tools::to_utf8(m_folder.path(L"profile_1.profile")));

    start();
    ASSERT_TRUE(manager().current_profile());
    EXPECT_EQ(manager().current_profile()->m_name, L"Bob");
    m_owner->m_score = 12;
    ASSERT_TRUE(save());
    ASSERT_TRUE(exists("profile_1.profile"));
    start();
    EXPECT_EQ(m_owner->m_score, 12);
}

TEST_F(Profiles, SelectingAPlayerWithoutAFileLeavesThePreviousPlayersFileAlone)
{
    manager().add_profile(L"Ann");
    m_owner->m_score = 1;
    ASSERT_TRUE(save());
    manager().add_profile(L"Bob");
    m_owner->m_score = 2;
    ASSERT_TRUE(save());
    // Ann's file is removed while Bob is current. Selecting Ann gives her a reset owner and leaves
    // Bob's file as it was; her own file appears with the save that follows.
    boost::filesystem::remove(kq::system_tools::to_utf8(m_folder.path(L"profile_0.profile")));
    const std::string bob = read("profile_1.profile");

    manager().select_profile(1);
    EXPECT_EQ(manager().current_profile()->m_name, L"Ann");
    EXPECT_EQ(m_owner->m_score, 0);
    ASSERT_TRUE(save());
    EXPECT_EQ(read("profile_1.profile"), bob);
    EXPECT_TRUE(exists("profile_0.profile"));
}

TEST_F(Profiles, NewFileNumbersSkipFilesAlreadyInTheFolder)
{
    // A file that no list names still holds its number, so Ann gets profile_1 and the stray file
    // keeps its bytes.
    write("profile_0.profile", "an earlier player");
    start();
    manager().add_profile(L"Ann");
    EXPECT_EQ(manager().m_profile_files.at(L"Ann"), "profile_1.profile");
    ASSERT_TRUE(save());
    EXPECT_EQ(read("profile_0.profile"), "an earlier player");
}

TEST_F(Profiles, AListThatFailsToReadIsSetAsideAndMadeAgainFromTheProfiles)
{
    manager().add_profile(L"Ann");
    ASSERT_TRUE(save());
    manager().add_profile(L"Bob");
    ASSERT_TRUE(save());
    const std::string list = read("default.pm");
    const std::string bob = read("profile_1.profile");

    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", list.substr(0, list.size() - 40)},
        {"one name too long", [&] {
             std::string text = list;
             // Replaces the 17 characters of the tag and Ann with the tag and 65 letters.
             text.replace(text.find("<profile_name>Ann"), 17, "<profile_name>" + std::string(65, 'a'));
             return text;
         }()},
        {"too many names", [&] {
             std::string text = list;
             // "<profiles>2" is 11 characters, so the stored count becomes 5000 while only two
             // names follow.
             text.replace(text.find("<profiles>2"), 11, "<profiles>5000");
             return text;
         }()},
        {"not XML", "profiles"},
        // The reader would check these against shorter expected names.
        {"an end tag longer than expected", [&] {
             std::string text = list;
             text.replace(text.find("</profiles>"), 11, "</profiles_and_then_some>");
             return text;
         }()},
        // The reader would loop for ever on either inside a name.
        {"a zero byte", [&] {
             std::string text = list;
             text.insert(text.find("Ann<"), 1, '\0');
             return text;
         }()},
        {"an unfinished UTF-8 sequence", list + "\xC3"},
        {"a tag of 64 characters", [&] {
             std::string text = list;
             text.replace(text.find("</profiles>"), 11, "</" + std::string(64, 'p') + ">");
             return text;
         }()},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("default.pm", c.bytes);
        start();
        ++number;
        EXPECT_FALSE(manager().is_unreadable());
        // Each damaged list is kept byte for byte as default.pm.N.bad, N counting the cases, so
        // earlier copies survive.
        EXPECT_EQ(read("default.pm." + std::to_string(number) + ".bad"), c.bytes);
        EXPECT_EQ(m_context->take_set_aside(), std::vector<std::string>{"default.pm"});
        // Written in the same second: the later number is the later player.
        EXPECT_EQ(manager().m_profile_names, (std::vector<std::wstring>{L"Bob", L"Ann"}));
        EXPECT_EQ(manager().m_profile_files.at(L"Ann"), "profile_0.profile");
        EXPECT_EQ(manager().current_profile()->id().m_name, "profile_1.profile");
        EXPECT_EQ(manager().m_profile_file_index, 2);
        // The new player never gets a file that is there.
        manager().add_profile(L"Cy");
        EXPECT_EQ(manager().m_profile_files.at(L"Cy"), "profile_2.profile");
        EXPECT_EQ(read("profile_1.profile"), bob);
    }
}

TEST_F(Profiles, TheContextServesOnlyItsTwoTypes)
{
    try {
        // A resource type other than the two profile types is refused, with an exception that
        // names on_create_resource.
        m_context->on_create_resource(ResourceID(rt_options_id(), "config.dat", 0));
        FAIL() << "no exception";
    } catch (const kq::Exception& failure) {
        EXPECT_NE(failure.message().format().find("ProfilesResourceContext::on_create_resource"), std::string::npos);
    }
    // A profile file that does not exist yields no profile and leaves nothing cached under its id.
    EXPECT_FALSE(get_profile("profile_9.profile"));
    EXPECT_FALSE(m_context->is_cached(ResourceID(rt_profile_id(), "profile_9.profile", 0)));
}

// An edited list whose next number lies on a file in use, below zero or at
// the 32-bit maximum: the new player still gets a file of her own, and the
// earlier player's bytes stay.
TEST_F(Profiles, ANewPlayersFileIsFreshWhateverTheStoredIndex)
{
    // A stored index of 0 or -5 still lands Bob past Ann's file, on profile_1, with a next index
    // of 2. At the 32-bit maximum Bob takes that number, and the index stays there.
    const struct {
        const char* index;
        const char* bob_file;
        int32_t next;
    } cases[] = {
        {"0", "profile_1.profile", 2},
        {"-5", "profile_1.profile", 2},
        {"2147483647", "profile_2147483647.profile", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Each case starts from an empty folder, so files left by earlier cases cannot steer the
        // numbering.
        for (const char* name : {"default.pm", "profile_0.profile", "profile_1.profile", "profile_2147483647.profile"}) {
            boost::filesystem::remove(kq::system_tools::to_utf8(m_folder.path(kq::system_tools::from_utf8(name))));
        }
        start();
        manager().add_profile(L"Ann");
        m_owner->m_score = 7;
        ASSERT_TRUE(save());
        const std::string ann = read("profile_0.profile");
        // After Ann's add the stored index is 1. The edit puts the case's index in its place.
        edit_list("<m_profile_file_index>1</m_profile_file_index>",
                  std::string("<m_profile_file_index>") + c.index + "</m_profile_file_index>");
        start();
        manager().add_profile(L"Bob");
        EXPECT_EQ(manager().m_profile_files.at(L"Bob"), c.bob_file);
        EXPECT_EQ(manager().m_profile_file_index, c.next);
        ASSERT_TRUE(save());
        EXPECT_EQ(read("profile_0.profile"), ann);
        EXPECT_TRUE(exists(c.bob_file));
    }
}

// At the maximum with its file taken, the search goes on from 0 instead of overflowing.
TEST_F(Profiles, NumbersPastTheMaximumWrapToTheFirstFreeOne)
{
    // Both the maximum and 0 are taken, so the search wraps to 0, skips it and takes 1, leaving 2
    // as the next index.
    manager().m_profile_files[L"Old"] = "profile_2147483647.profile";
    manager().m_profile_files[L"Ann"] = "profile_0.profile";
    manager().m_profile_file_index = std::numeric_limits<int32_t>::max();
    manager().add_profile(L"Bob");
    EXPECT_EQ(manager().m_profile_files.at(L"Bob"), "profile_1.profile");
    EXPECT_EQ(manager().m_profile_file_index, 2);
}

// A name is never part of a file name: names that look like paths or files
// each get the next numbered file, touch nothing else and read back.
TEST_F(Profiles, NamesThatLookLikeFilesGetNumberedFiles)
{
    // Names that read as a list file, a profile file, a relative path, a drive-like name and XML
    // markup.
    const std::vector<std::wstring> names = {L"default.pm", L"profile_0.profile", L"../a", L"a:b", L"<&\"'>"};
    for (const std::wstring& name : names) {
        manager().add_profile(name);
        ASSERT_TRUE(save());
    }
    start();
    EXPECT_EQ(manager().m_profile_names, std::vector<std::wstring>(names.rbegin(), names.rend()));
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(manager().m_profile_files.at(names[i]), "profile_" + std::to_string(i) + ".profile");
        EXPECT_TRUE(exists("profile_" + std::to_string(i) + ".profile"));
    }
    size_t files = 0;
    for (const auto& entry : boost::filesystem::directory_iterator(kq::system_tools::to_utf8(m_folder.path()))) {
        (void)entry;
        ++files;
    }
    // Five profile files plus default.pm, so none of the names made a file of its own.
    EXPECT_EQ(files, names.size() + 1);
}

TEST_F(Profiles, ARebuiltListPutsTheNewestPlayerFirstAndSkipsWhatCannotBeAPlayer)
{
    using Saved = ProfilesManager::SavedProfile;
    // Each SavedProfile holds a file name, a player name and a time. rebuild puts the newest
    // first, and the higher file number first on a tie. It keeps a name's newest file and drops
    // empty or over-long names and files that are not profile files; the next index is one past
    // the highest number kept.
    const struct {
        const char* what;
        std::vector<Saved> found;
        std::vector<std::wstring> names;
        int32_t next;
    } cases[] = {
        {"nothing", {}, {}, 0},
        {"newest first",
         {{"profile_0.profile", L"Ann", 30}, {"profile_4.profile", L"Bob", 10}, {"profile_2.profile", L"Cy", 20}},
         {L"Ann", L"Cy", L"Bob"},
         5},
        {"one second: the later number", {{"profile_1.profile", L"Ann", 5}, {"profile_3.profile", L"Bob", 5}},
         {L"Bob", L"Ann"},
         4},
        {"a name twice keeps its newest file", {{"profile_1.profile", L"Ann", 5}, {"profile_2.profile", L"Ann", 9}},
         {L"Ann"},
         3},
        {"no name, a long name, another file",
         {{"profile_1.profile", L"", 5},
          {"profile_2.profile", std::wstring(Profile::max_name_length + 1, L'a'), 6},
          {"default.pm", L"Dee", 7},
          {"profile_3.profile", L"Eve", 1}},
         {L"Eve"},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        manager().rebuild(c.found);
        EXPECT_EQ(manager().m_profile_names, c.names);
        EXPECT_EQ(manager().m_profile_file_index, c.next);
        EXPECT_EQ(manager().m_profile_files.size(), c.names.size());
        if (!c.names.empty()) {
            EXPECT_EQ(manager().current_profile()->m_name, c.names.front());
        }
    }
    start();
    // On a tie the higher number wins, whatever the input order: profile_2 comes first and is
    // current.
    manager().rebuild({{"profile_2.profile", L"Ann", 5}, {"profile_1.profile", L"Bob", 5}});
    EXPECT_EQ(manager().m_profile_files.at(L"Bob"), "profile_1.profile");
    EXPECT_EQ(manager().current_profile()->id().m_name, "profile_2.profile");
}

// A file that is there but does not open (here a folder) is never missing:
// it is set aside before anything is written in its place.
TEST_F(Profiles, AFileThatDoesNotOpenIsSetAsideNotWrittenOver)
{
    manager().add_profile(L"Ann");
    m_owner->m_score = 4;
    ASSERT_TRUE(save());
    for (const char* name : {"profile_0.profile", "default.pm"}) {
        SCOPED_TRACE(name);
        // The real file is moved aside, a folder is made in its place, and the file is moved into
        // that folder, so the path exists but does not open as a file.
        const std::string real = kq::system_tools::to_utf8(m_folder.path(kq::system_tools::from_utf8(name)));
        const std::string kept = real + ".1.bad";
        boost::filesystem::rename(real, kept);
        boost::filesystem::create_directory(real);
        boost::filesystem::rename(kept, real + "/inside");
        start();
        // Setting aside renamed the folder itself to name.1.bad, the first numbered name, which
        // the earlier move had freed.
        EXPECT_TRUE(boost::filesystem::is_directory(kept));
        EXPECT_EQ(m_context->take_set_aside(), std::vector<std::string>{name});
        // The list made again names Ann, whose profile reads or starts anew.
        EXPECT_EQ(manager().m_profile_names, std::vector<std::wstring>{L"Ann"});
        ASSERT_TRUE(save());
        start();
        EXPECT_EQ(manager().m_profile_names, std::vector<std::wstring>{L"Ann"});
        boost::filesystem::remove_all(kept);
    }
}

// Both readers refuse a file over their cap by its whole 64-bit size before
// reading a byte (1 KiB past 4 GiB is not 1 KiB), and read no more than one
// byte past the cap whatever size the source claims (a device claims none, a
// file may grow while it is read).
TEST(ProfileFileCaps, ASizeOverTheCapIsRefusedUnreadAndNoReadGoesPastIt)
{
    const struct {
        const char* reader;
        uint64_t cap;
        std::function<bool(std::istream&)> refuses;
    } readers[] = {
        {"list", ProfilesManager::max_file_size,
         [](std::istream& in) {
             TestOwner owner;
             ProfilesManager list(&owner);
             list.load(in);
             return list.is_unreadable() && owner.m_resets == 1;
         }},
        {"profile", Profile::max_file_size,
         [](std::istream& in) {
             TestOwner owner;
             Profile profile(L"Ann", &owner);
             profile.load(in);
             return profile.is_unreadable() && owner.m_resets == 1;
         }},
    };
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.reader);
        {
            // Claims 4 GiB plus 1 KiB but holds 1 KiB. Cut to 32 bits, 4294968320 would read as
            // 1024, under the cap, so only the whole 64-bit size shows the refusal is due.
            kq::test::ClaimingStreamBuffer source((uint64_t(4) << 30) + 1024u, 1024u);
            std::istream in(&source);
            EXPECT_TRUE(reader.refuses(in));
            EXPECT_EQ(source.bytes_given(), 0u);
        }
        {
            // Claims no size but would give 100000 bytes past the cap. The reader must stop after
            // at most one byte over it.
            kq::test::ClaimingStreamBuffer source(0, reader.cap + 100000u);
            std::istream in(&source);
            EXPECT_TRUE(reader.refuses(in));
            EXPECT_LE(source.bytes_given(), reader.cap + 1);
        }
    }
}

// A list that reads, from a source that grew past its reported size: blank
// lines up to the cap are the list's own, one byte more and the whole list is
// refused, not one player of it taken.
TEST_F(Profiles, AListThatReadsIsRefusedWholeOnceItGrowsPastTheCap)
{
    manager().add_profile(L"Ann");
    ASSERT_TRUE(save());
    const std::string list = read("default.pm");
    const uint64_t cap = ProfilesManager::max_file_size;
    const struct {
        const char* what;
        uint64_t given;
        std::vector<std::wstring> names;
    } cases[] = {
        {"up to the cap", cap, {L"Ann"}},
        {"one byte past it", cap + 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reports the list's own size, then keeps giving newline bytes after the list up to the
        // given count. At exactly the cap the padding is harmless; one byte more refuses the whole
        // list.
        kq::test::ClaimingStreamBuffer source(list.size(), c.given, '\n', list);
        std::istream in(&source);
        TestOwner owner;
        ProfilesManager grown(&owner);
        grown.load(in);
        EXPECT_EQ(grown.m_profile_names, c.names);
        EXPECT_EQ(grown.is_unreadable(), c.names.empty());
        EXPECT_LE(source.bytes_given(), cap + 1);
    }
}

// A list that is gone while players' profiles are on disk is made again from
// them and told as a damaged one; with no profile it is a first start.
TEST_F(Profiles, AMissingListIsMadeAgainFromTheProfilesAndTold)
{
    namespace fs = boost::filesystem;
    const std::string list = kq::system_tools::to_utf8(m_folder.path(L"default.pm"));
    const std::string elsewhere = kq::system_tools::to_utf8(m_folder.path(L"elsewhere"));
    // Three ways the list can be absent: deleted, a link to a missing target, and a link to
    // itself.
    const struct {
        const char* what;
        std::function<void()> make_missing;
    } cases[] = {
        {"deleted", [&] { fs::remove(list); }},
        {"a dangling link",
         [&] {
             fs::remove(list);
             fs::create_symlink(elsewhere + "/default.pm", list);
         }},
        {"a link loop",
         [&] {
             fs::remove(list);
             fs::create_symlink("default.pm", list);
         }},
    };
    fs::create_directory(elsewhere);
    manager().add_profile(L"Ann");
    m_owner->m_score = 3;
    ASSERT_TRUE(save());
    manager().add_profile(L"Bob");
    m_owner->m_score = 8;
    ASSERT_TRUE(save());
    const std::string ann = read("profile_0.profile");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Ann's file keeps its bytes, and Bob, the newest, is current with score 8, rebuilt from
        // the profiles alone.
        c.make_missing();
        start();
        EXPECT_EQ(manager().m_profile_names, (std::vector<std::wstring>{L"Bob", L"Ann"}));
        EXPECT_EQ(manager().m_profile_file_index, 2);
        EXPECT_EQ(m_owner->m_score, 8);
        EXPECT_EQ(m_context->take_set_aside(), std::vector<std::string>{"default.pm"});
        EXPECT_EQ(read("profile_0.profile"), ann);
        // The next save puts a list of its own in the link's place.
        ASSERT_TRUE(save());
        // symlink_status looks at the link itself. default.pm is now a regular file, so the save
        // replaced the link instead of writing through it, and elsewhere stays empty.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(list)));
        EXPECT_TRUE(fs::is_empty(elsewhere));
        start();
        EXPECT_TRUE(m_context->take_set_aside().empty());
        EXPECT_EQ(manager().m_profile_names, (std::vector<std::wstring>{L"Bob", L"Ann"}));
    }

    // No profile that reads: a first start, nothing to tell.
    for (const char* name : {"profile_0.profile", "profile_1.profile"}) {
        fs::remove(kq::system_tools::to_utf8(m_folder.path(kq::system_tools::from_utf8(name))));
    }
    // An unreadable profile_1 is no player. The missing list is then a first start: nothing is
    // reported, the owner is not reset, and the file is left as it was.
    write("profile_1.profile", "not a profile");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("no profile, ") + c.what);
        c.make_missing();
        start();
        EXPECT_TRUE(manager().m_profile_names.empty());
        EXPECT_FALSE(manager().current_profile());
        EXPECT_TRUE(m_context->take_set_aside().empty());
        EXPECT_EQ(m_owner->m_resets, 0);
        EXPECT_EQ(read("profile_1.profile"), "not a profile");
    }
}
