// Entries in the per-user folder's fonts cache at the names of the main
// menu's font (the player's name) and of a level's (its items count): the
// game reaches the main menu and the level, draws both texts as it does with
// an empty cache, and leaves the entries, and everything outside the folder,
// as they were.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/ItemsContainer.h"
#include "ho_game/levels/SimpleGameLevelScreen.h"
#include "ho_game/levels/SimpleItem.h"
#include "ho_game/menus/MainMenuScreen.h"
#include "kq/user_interface/TrueTypeTextControl.h"
#include "support/ControlLookup.h"
#include "support/GameHarness.h"
#include "support/Picture.h"

// This program holds only harnessed games: the harness makes the process's
// music manager, in manual mode.

namespace {

namespace fs = boost::filesystem;
using kq::test_support::GameHarness;
using kq::test_support::Picture;

enum class Entry
{
    folder,
    pipe,
    link_leading_nowhere,
    junk,
};

enum class At
{
    description,
    texture,
    both,
};

struct Row
{
    Entry entry;
    At at;
};

// The main menu's font, and the font of every level's items count.
const char* const planted_fonts[] = {"book antiqua_26_regular", "arial_24_bold"};

// Where a link planted for the font leads: beside the per-user folder, outside it.
std::string outside(const std::string& user_folder, const std::string& file)
{
    return (fs::path(user_folder).parent_path() / ("outside " + file)).string();
}

void plant(const std::string& user_folder, const Row& row)
{
    const std::string fonts = user_folder + "/fonts/";
    fs::create_directories(fonts);
    for (const char* font : planted_fonts) {
        std::vector<std::string> files;
        if (row.at != At::texture) {
            files.push_back(std::string(font) + ".ttfd");
        }
        if (row.at != At::description) {
            files.push_back(std::string(font) + ".png");
        }
        for (const std::string& file : files) {
            const std::string path = fonts + file;
            switch (row.entry) {
            case Entry::folder:
                fs::create_directory(path);
                break;
            case Entry::pipe:
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
                break;
            case Entry::link_leading_nowhere:
                fs::create_symlink(outside(user_folder, file), path);
                break;
            case Entry::junk:
                std::ofstream(path, std::ios::binary) << std::string(3000, '\x9c') << "not a font file";
                break;
            }
        }
    }
}

// What stands at each name of the folder: its kind and, for a file, its bytes.
std::map<std::string, std::string> entries_of(const std::string& folder)
{
    std::map<std::string, std::string> entries;
    boost::system::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        struct stat status {};
        ::lstat(it->path().c_str(), &status);
        std::string& seen = entries[it->path().filename().string()];
        if (S_ISREG(status.st_mode)) {
            std::ifstream in(it->path().string(), std::ios::binary);
            seen = "file " + std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else if (S_ISLNK(status.st_mode)) {
            seen = "link to " + fs::read_symlink(it->path()).string();
        } else {
            seen = S_ISDIR(status.st_mode) ? "folder" : S_ISFIFO(status.st_mode) ? "pipe" : "other";
        }
    }
    return entries;
}

// The label's rectangle in the frame presented last.
Picture drawn(const GameHarness& game, kq::user_interface::BaseControl& label)
{
    int32_t x = 0;
    int32_t y = 0;
    kq::test_support::centre_of(label, x, y);
    const auto width = uint32_t(label.m_width);
    const auto height = uint32_t(label.m_height);
    return kq::test_support::crop(game.capture_frame(), uint32_t(x) - width / 2, uint32_t(y) - height / 2, width,
                                  height);
}

// The player's name on the main menu and the items count of a level.
struct Texts
{
    Picture name;
    Picture count;
    // The same with the labels hidden, to tell that they draw anything.
    Picture name_hidden;
    Picture count_hidden;
};

// Starts at the main menu, then opens a level with one row over it.
bool play(GameHarness& game, GameHarness::Settings settings, Texts& texts)
{
    settings.options.push_back({"config", "game.need_splash", "false"});
    settings.player = L"Ann";
    if (!game.start_at_main_menu(settings)) {
        return false;
    }
    auto& name = *game.game_screen().m_main_menu_screen->player_name_label();
    texts.name = drawn(game, name);
    name.m_visible = false;
    game.step();
    texts.name_hidden = drawn(game, name);
    name.m_visible = true;

    auto& screen = game.game_screen();
    const auto level =
        std::make_shared<kq::ho_game::SimpleGameLevelScreen>(screen.context(), "probe", "key_1", &screen, 0.0f);
    auto row = std::make_shared<kq::ho_game::SimpleItem>("demo_lamp", screen.context());
    row->m_remaining_count = 37;
    row->update_text();
    level->m_items_container->add_item(row);
    game.screens_manager().push_screen(level, kq::base_game::sat_fade, false);
    if (!game.settle() || game.screens().front() != "probe") {
        ADD_FAILURE() << "the level did not come";
        return false;
    }
    auto& count = *level->m_items_container->m_count_label;
    EXPECT_EQ(count.text, L"37");
    texts.count = drawn(game, count);
    count.m_visible = false;
    game.step();
    texts.count_hidden = drawn(game, count);
    count.m_visible = true;
    return true;
}

// The same with an empty cache: the archive's fonts. Once per process.
const Texts& as_shipped()
{
    static const Texts texts = [] {
        Texts shipped;
        GameHarness game;
        EXPECT_TRUE(play(game, {}, shipped));
        return shipped;
    }();
    return texts;
}

std::string row_name(const Row& row)
{
    const char* const entries[] = {"AFolder", "APipe", "ALinkLeadingNowhere", "Junk"};
    const char* const names[] = {"AtTheDescription", "AtTheTexture", "AtBothNames"};
    return std::string(entries[int(row.entry)]) + names[int(row.at)];
}

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row_name(row);
}

class FontsCache : public ::testing::TestWithParam<Row>
{
};

} // namespace

TEST_P(FontsCache, TheMainMenuAndALevelDrawWithTheArchivesFontsAndTheCacheStaysAsItWas)
{
    const Texts& shipped = as_shipped();
    // The texts draw at all.
    ASSERT_NE(kq::test_support::first_difference(shipped.name, shipped.name_hidden), "");
    ASSERT_NE(kq::test_support::first_difference(shipped.count, shipped.count_hidden), "");

    std::map<std::string, std::string> planted;
    GameHarness::Settings settings;
    settings.prepare_user_folder = [&](const std::string& folder) {
        plant(folder, GetParam());
        planted = entries_of(folder + "/fonts");
    };
    GameHarness game;
    Texts texts;
    ASSERT_TRUE(play(game, settings, texts));
    kq::test_support::expect_same_picture(texts.name, shipped.name, "player name");
    kq::test_support::expect_same_picture(texts.count, shipped.count, "items count");

    EXPECT_EQ(entries_of(game.user_folder() + "/fonts"), planted);
    for (const char* font : planted_fonts) {
        for (const char* extension : {".ttfd", ".png"}) {
            EXPECT_FALSE(fs::exists(outside(game.user_folder(), font + std::string(extension))));
        }
    }
    game.shutdown();
    EXPECT_EQ(game.message_boxes(), "");
}

INSTANTIATE_TEST_SUITE_P(Entries, FontsCache,
                         ::testing::Values(Row{Entry::folder, At::description}, Row{Entry::folder, At::texture},
                                           Row{Entry::folder, At::both}, Row{Entry::pipe, At::description},
                                           Row{Entry::pipe, At::texture}, Row{Entry::pipe, At::both},
                                           Row{Entry::link_leading_nowhere, At::description},
                                           Row{Entry::link_leading_nowhere, At::texture},
                                           Row{Entry::link_leading_nowhere, At::both},
                                           Row{Entry::junk, At::description}, Row{Entry::junk, At::texture},
                                           Row{Entry::junk, At::both}),
                         [](const ::testing::TestParamInfo<Row>& info) { return row_name(info.param); });
