// Every saved file damaged in every way a disk, a crash or a person can:
// the game starts, what could not be read is set aside (never written over),
// the player is told in the game's own dialog, and the other files stay.

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/filesystem.hpp>

#include "OptionsProfilesGame.h"
#include "kq/base_game/Dictionary.h"
#include "kq/base_game/NoticeDialogScreen.h"
#include "kq/base_game/OptionsCache.h"
#include "kq/base_game/Parameter.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace kq::test_support {
namespace {

namespace fs = boost::filesystem;
using Files = std::map<std::string, std::string>;

std::shared_ptr<base_game::Parameter> level_state(const std::string& name, int items)
{
    auto root = std::make_shared<base_game::Parameter>(name);
    root->m_parameters.push_back(std::make_shared<base_game::Parameter>("found", items / 2));
    auto list = std::make_shared<base_game::Parameter>("items");
    for (int i = 0; i < items; ++i) {
        auto item = std::make_shared<base_game::Parameter>("item", "thing_" + std::to_string(i));
        item->m_parameters.push_back(std::make_shared<base_game::Parameter>("x", 10.5f * i));
        item->m_parameters.push_back(std::make_shared<base_game::Parameter>("found", i % 2 == 0));
        list->m_parameters.push_back(item);
    }
    root->m_parameters.push_back(list);
    return root;
}

// The files a returning player's game leaves: options, the list and a
// profile holding level states, written by the game itself.
const Files& saved_files()
{
    static const Files files = [] {
        GameHarness game;
        EXPECT_TRUE(game.start_at_main_menu(menu_settings(L"Ann")));
        ho_game::GameScreen& screen = game.game_screen();
        screen.m_current_chapter_name = "chapter_1";
        screen.m_progress_levels[{"level1", "level1_a"}] = level_state("level1_a", 6);
        screen.m_progress_levels[{"level2", "level2_a"}] = level_state("level2_a", 9);
        screen.m_level_numbers["level1"] = 3;
        screen.m_journal_entries = {"merel", "talbrook"};
        screen.save_profiles();
        base_game::save_all_options(base_game::options_cache());
        Files found = folder_files(game);
        game.shutdown();
        return found;
    }();
    return files;
}

// A damage: the file's new bytes, or something done to it in the folder.
struct Damage
{
    const char* what;
    std::function<std::string(const std::string& good, const Files& all)> bytes;
    std::function<void(const std::string& path)> prepare;
    // The game may still read it (a changed byte inside a text).
    bool may_read = false;
    // Nothing can read it: no notice for an options file, which reads any text.
    bool unreadable_as_text = false;
    // Gone, so nothing to set aside, but made again and told.
    bool remade = false;
};

std::string flipped(const std::string& good, size_t at, char to)
{
    std::string bytes = good;
    if (at < bytes.size()) {
        bytes[at] = to;
    }
    return bytes;
}

std::string read_prefix(const std::string& path, size_t size)
{
    std::string bytes(size, '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(&bytes[0], static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

void grow_sparse(const std::string& path, uint64_t size)
{
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0) << path;
}

const std::vector<Damage>& damages()
{
    static const std::vector<Damage> all = {
        {"zero bytes", [](const std::string&, const Files&) { return std::string(); }, nullptr, false, false},
        {"half", [](const std::string& good, const Files&) { return good.substr(0, good.size() / 2); }, nullptr,
         false, false},
        {"byte 407 changed", [](const std::string& good, const Files&) { return flipped(good, 407, char(0x92)); },
         nullptr, true, false},
        {"byte 433 changed", [](const std::string& good, const Files&) { return flipped(good, 433, char(0xD4)); },
         nullptr, true, false},
        {"first byte changed",
         [](const std::string& good, const Files&) { return flipped(good, 0, char(good[0] ^ 1)); }, nullptr, false,
         false},
        {"garbage",
         [](const std::string& good, const Files&) {
             std::string bytes(good.size(), '\0');
             for (size_t i = 0; i < bytes.size(); ++i) {
                 bytes[i] = static_cast<char>((i * 7919u + 13u) >> 3);
             }
             return bytes;
         },
         nullptr, false, false},
        {"another kind of file",
         [](const std::string& good, const Files& all) {
             return all.at(good == all.at("profile_0.profile") ? "default.pm" : "profile_0.profile");
         },
         nullptr, false, false},
        {"oversized (sparse past every cap)", [](const std::string& good, const Files&) { return good; },
         [](const std::string& path) { grow_sparse(path, 64u * 1024u * 1024u + 1u); }, false, true},
        {"sparse over 4 GiB", [](const std::string& good, const Files&) { return good; },
         [](const std::string& path) { grow_sparse(path, (uint64_t(4) << 30) + 1024u); }, false, true},
        {"a folder", nullptr,
         [](const std::string& path) {
             fs::create_directory(path);
             std::ofstream(path + "/inside") << "kept";
         },
         false, true},
        {"a symbolic link to another file", nullptr,
         [](const std::string& path) {
             std::ofstream(path + ".target") << "not a save";
             fs::create_symlink(fs::path(path).filename().string() + ".target", path);
         },
         false, false},
    };
    return all;
}

struct SavedFile
{
    const char* name;
    // The notice for it; an options file reads any text, so only what
    // cannot be read as text is told.
    const char* notice;
    bool options;
};

constexpr SavedFile saved_kinds[] = {
    {"profile_0.profile", "notice_profile_reset", false},
    {"default.pm", "notice_players_rebuilt", false},
    // The options file read at start; the others are read with a chapter.
    {"config.dat", "notice_options_reset", true},
};

// What one start with one damaged file must show. Empty when all holds.
std::string check_start(const SavedFile& kind, const Damage& damage)
{
    const Files before = saved_files();
    std::ostringstream failures;
    GameHarness::Settings settings;
    const std::string written = damage.bytes ? damage.bytes(before.at(kind.name), before) : std::string();
    for (const auto& [name, bytes] : before) {
        if (name != kind.name) {
            settings.user_files.emplace_back(name, bytes);
        } else if (damage.bytes) {
            settings.user_files.emplace_back(name, written);
        }
    }
    settings.prepare_user_folder = [&](const std::string& folder) {
        if (damage.prepare) {
            damage.prepare(folder + "/" + kind.name);
        }
    };
    GameHarness game;
    if (!game.start(settings)) {
        return "the game did not start";
    }
    const auto at_rest = [&] {
        const Names screens = game.screens();
        return !screens.empty()
            && (screens.front() == "Ok Dialog" || screens.front() == "Main Menu"
                || screens.front() == "Create New Profile");
    };
    // The main menu tells what it found once it has come to rest.
    if (!game.run_until(at_rest, 120.0) || !game.settle() || !game.settle()) {
        return "no menu came";
    }
    const bool must_tell = !damage.may_read && (!kind.options || damage.unreadable_as_text);
    const std::string path = game.user_folder() + "/" + kind.name;
    const std::string bad = path + ".1.bad";
    const bool set_aside = fs::exists(fs::symlink_status(bad));
    const auto* notice = top_as<base_game::NoticeDialogScreen>(game);
    if (must_tell && !set_aside && !damage.remade) {
        failures << "not set aside; ";
    }
    if (damage.remade && set_aside) {
        failures << "something was set aside; ";
    }
    if ((set_aside || damage.remade) != (notice != nullptr)) {
        failures << (notice ? "told, though nothing was set aside or made again; " : "not told; ");
    }
    if (notice) {
        if (notice->key() != kind.notice) {
            failures << "the notice says " << notice->key() << "; ";
        }
        const std::wstring words = base_game::Dictionary::instance().lookup(kind.notice, 1);
        if (!base_game::Dictionary::instance().contains(kind.notice) || !notice->message()
            || notice->message()->text != words) {
            failures << "the notice's words are not the dictionary's; ";
        }
    }
    // What could not be read is where it was put, as it was (the start of a
    // sparse file: its bytes, not its gigabytes of holes).
    if (set_aside && damage.bytes && fs::is_regular_file(fs::symlink_status(bad))) {
        // The test reads what the game could not.
        chmod(bad.c_str(), 0600);
    }
    if (set_aside && damage.bytes && read_prefix(bad, written.size()) != written) {
        failures << "the set-aside bytes changed; ";
    }
    if (!set_aside && damage.bytes && !damage.prepare && read_bytes(path) != written) {
        failures << "a file that read was rewritten at start; ";
    }
    for (const auto& [name, bytes] : before) {
        if (name != kind.name && read_bytes(game.user_folder() + "/" + name) != bytes) {
            failures << name << " changed; ";
        }
    }
    // The player survives whatever happened to the list.
    if (!kind.options && (profiles().m_profile_names != WNames{L"Ann"})) {
        failures << "Ann is not the one player; ";
    }
    if (notice) {
        game.click("Ok Dialog/ok -n");
        game.settle();
        if (top_as<base_game::NoticeDialogScreen>(game)) {
            failures << "the notice stays; ";
        }
    }
    return failures.str();
}

void check_every_damage(const SavedFile& kind)
{
    ASSERT_TRUE(saved_files().count(kind.name)) << kind.name;
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(std::string(kind.name) + ", " + damage.what);
        EXPECT_EQ(check_start(kind, damage), "");
    }
}

} // namespace

TEST(DamagedSaves, EveryDamageOfTheProfileStartsTheGameWithThePlayerAnewAndIsTold)
{
    check_every_damage(saved_kinds[0]);
}

TEST(DamagedSaves, EveryDamageOfThePlayersListStartsTheGameWithTheListMadeAgainAndIsTold)
{
    check_every_damage(saved_kinds[1]);
}

TEST(DamagedSaves, EveryDamageOfTheOptionsStartsTheGameAndWhatCannotBeReadIsTold)
{
    check_every_damage(saved_kinds[2]);
}

namespace {

// Ends the test program, saying why, when a start runs past a generous bound
// or its memory past a limit: a start held by a pipe or reading a device
// without end would otherwise hold the test, and the machine, for ever.
class RunawayGuard
{
public:
    RunawayGuard(std::string what, uint64_t memory_limit)
        : m_what(std::move(what))
        , m_memory_limit(memory_limit)
        , m_thread([this] { watch(); })
    {
    }

    ~RunawayGuard()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_one();
        m_thread.join();
    }

    RunawayGuard(const RunawayGuard&) = delete;
    RunawayGuard& operator=(const RunawayGuard&) = delete;

    // The largest resident size seen so far, in bytes.
    uint64_t peak() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_peak;
    }

    static uint64_t resident_bytes()
    {
        std::ifstream statm("/proc/self/statm");
        uint64_t size = 0;
        uint64_t resident = 0;
        statm >> size >> resident;
        return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    }

private:
    void watch()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_done) {
            m_peak = std::max(m_peak, resident_bytes());
            if (m_peak > m_memory_limit || std::chrono::steady_clock::now() > deadline) {
                std::fprintf(stderr, "%s: %s\n", m_what.c_str(),
                             m_peak > m_memory_limit ? "the memory grew past its limit" : "the start never ended");
                std::_Exit(3);
            }
            m_ended.wait_for(lock, std::chrono::milliseconds(20));
        }
    }

    std::string m_what;
    uint64_t m_memory_limit;
    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    uint64_t m_peak = 0;
    std::thread m_thread;
};

} // namespace

// A named pipe or a link to an endless device in place of a save: the start
// neither waits on it nor reads it without end, it is set aside and told as
// a damaged file, and the other files stay as they were.
TEST(DamagedSaves, APipeOrADeviceInPlaceOfASaveIsSetAsideWithoutHoldingOrFloodingTheStart)
{
    const Damage intact = {"intact", [](const std::string& good, const Files&) { return good; }, nullptr, true};
    const Damage specials[] = {
        {"a named pipe", nullptr, [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, false,
         true},
        {"a link to /dev/zero", nullptr, [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
         false, true},
        {"a link to /dev/urandom", nullptr, [](const std::string& path) { fs::create_symlink("/dev/urandom", path); },
         false, true},
    };
    // What a start of the game's own files takes is the measure of the others.
    uint64_t usual = 0;
    {
        RunawayGuard guard("an intact start", std::numeric_limits<uint64_t>::max());
        EXPECT_EQ(check_start(saved_kinds[0], intact), "");
        usual = guard.peak();
    }
    const uint64_t limit = usual + (uint64_t(1) << 30);
    for (const SavedFile& kind : saved_kinds) {
        for (const Damage& damage : specials) {
            const std::string what = std::string(kind.name) + ", " + damage.what;
            SCOPED_TRACE(what);
            const RunawayGuard guard(what, limit);
            EXPECT_EQ(check_start(kind, damage), "");
        }
    }
}

// A players list that is gone while the profile is on disk is made again
// from it and told; the player is kept.
TEST(DamagedSaves, AMissingPlayersListIsMadeAgainFromTheProfileAndIsTold)
{
    const Damage missing[] = {
        {"deleted", nullptr, nullptr, false, false, true},
        {"a dangling link", nullptr,
         [](const std::string& path) { fs::create_symlink(fs::path(path).filename().string() + ".gone", path); },
         false, false, true},
        {"a link loop", nullptr,
         [](const std::string& path) { fs::create_symlink(fs::path(path).filename().string(), path); }, false,
         false, true},
    };
    for (const Damage& damage : missing) {
        SCOPED_TRACE(damage.what);
        EXPECT_EQ(check_start(saved_kinds[1], damage), "");
    }
}

// Permissions do not stop the superuser, so this runs in a child that has
// given up its privileges, as an ordinary player would.
TEST(DamagedSaves, AFileThatCannotBeOpenedIsSetAsideNotTreatedAsMissing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const SavedFile& kind : saved_kinds) {
        SCOPED_TRACE(kind.name);
        const Damage no_permission = {"no read permission", [](const std::string& good, const Files&) { return good; },
                                      [](const std::string& path) { chmod(path.c_str(), 0); }, false, true};
        EXPECT_EXIT(
            {
                if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
                    std::fputs("cannot give up the superuser's privileges\n", stderr);
                    std::_Exit(2);
                }
                const std::string failures = check_start(kind, no_permission);
                std::fputs(failures.c_str(), stderr);
                std::_Exit(failures.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

} // namespace kq::test_support
