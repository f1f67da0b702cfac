#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/flow/play_through/PlayThroughGame.h"
#include "ho_game/menus/JournalScreen.h"
#include "ho_game_application/WindowApplication.h"
#include "kq/base_game/LayeredControls.h"
#include "kq/base_game/LevelDesc.h"
#include "kq/base_game/LevelDescResourceContext.h"
#include "kq/base_game/ScreenEntry.h"
#include "kq/image/Image.h"
#include "kq/image/ImageType.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/user_interface/UserInterfaceMessage.h"
#include "support/GameHarness.h"

// This program holds only harnessed games: the harness makes the process's
// music manager, in manual mode.

using kq::ho_game::GameScreen;
using kq::ho_game::JournalScreen;
using kq::test_support::ChangeLog;
using kq::test_support::GameHarness;
using kq::test_support::Names;

namespace {

const Names all_keys = {"merel",    "talbrook", "ferrandi",  "grail",    "quorins", "halvardo",
                        "colombia", "england",  "tessaline", "pelmarin", "roslin",  "hospitaller"};

GameHarness::Settings journal_settings()
{
    GameHarness::Settings settings = kq::test_support::play_settings({{"config", "system.custom_cursors", "false"}});
    return settings;
}

// The layers of the journal on top that are shown, of those named after the keys.
Names shown_entry_layers(const GameHarness& game)
{
    Names shown;
    for (const std::string& key : all_keys) {
        for (const char* suffix : {" -n", " -r", " -t", "", " -c"}) {
            const auto layer = game.find("Journal/" + key + suffix);
            if (!layer) {
                ADD_FAILURE() << "the journal lacks " << key + suffix;
            } else if (layer->m_visible) {
                shown.push_back(key + suffix);
            }
        }
    }
    return shown;
}

// From the settled map "chapter_0": the journal slides in with the click sound.
bool open_journal(GameHarness& game)
{
    game.take_sounds();
    if (!game.click("chapter_0/journal -n")) {
        return false;
    }
    EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
    EXPECT_EQ(game.screens().front(), "Journal");
    EXPECT_EQ(game.screens_manager().screens().front().type, kq::base_game::sat_slide);
    return game.settle() && game.screens().front() == "Journal";
}

// A new game played to the map of "chapter_0", its intro left to end by itself.
bool new_game_at_map(GameHarness& game, ChangeLog& log)
{
    game.game_screen().new_game(true);
    return kq::test_support::play_on(game, log) && game.screens().front() == "chapter_0";
}

} // namespace

// After New game the journal shows the tabs of "merel" and "talbrook" and
// the page of "talbrook"; a tab plays the click, turns the page and makes its
// entry the active one, so the next opening shows it; "map_menu -n" and
// escape each close it with the click and the slide played back. Its
// layout leaves the caches as it goes.
TEST(Journal, OpensAtTheActiveEntryAndATabTurnsThePage)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(journal_settings()));
    GameScreen& screen = game.game_screen();
    ChangeLog log(game);
    ASSERT_TRUE(new_game_at_map(game, log));
    ASSERT_TRUE(open_journal(game));
    EXPECT_EQ(shown_entry_layers(game), (Names{"merel -n", "merel -r", "merel -t", "talbrook -n", "talbrook -r",
                                               "talbrook -t", "talbrook", "talbrook -c"}));
    EXPECT_TRUE(game.find("Journal/map_menu -n")->m_visible);

    // The golden frame: the book, its heading and blank page, the map
    // button, two tabs with their ribbons and the open page; no rollover.
    auto layout = kq::base_game::get_level_desc("journal");
    ASSERT_TRUE(layout);
    kq::test_support::Picture expected{1024, 768, std::vector<uint32_t>(1024 * 768, 0xFF000000u)};
    const Names drawn = {"book",          "heading",    "blank_page",  "map_menu -n", "merel -n",
                         "merel -t",      "talbrook -n", "talbrook -t", "talbrook",    "talbrook -c"};
    for (const auto& item : layout->m_items) {
        if (std::find(drawn.begin(), drawn.end(), item.m_name) != drawn.end()) {
            kq::test_support::paint_layer(expected, item);
        }
    }
    game.expect_same_picture(expected, "journal after New game");

    ASSERT_TRUE(game.click("Journal/merel -n"));
    EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
    EXPECT_EQ(screen.m_active_journal_entry, "merel");
    EXPECT_EQ(shown_entry_layers(game), (Names{"merel -n", "merel -r", "merel -t", "merel", "merel -c",
                                               "talbrook -n", "talbrook -r", "talbrook -t"}));

    std::weak_ptr<kq::base_game::LevelDesc> cached = layout;
    layout.reset();
    ASSERT_TRUE(game.click("Journal/map_menu -n"));
    EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
    EXPECT_EQ(game.screens_manager().screens().front().type, kq::base_game::sat_slide);
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.screens().front(), "chapter_0");
    EXPECT_TRUE(cached.expired());

    ASSERT_TRUE(open_journal(game));
    EXPECT_TRUE(game.find("Journal/merel")->m_visible);
    EXPECT_FALSE(game.find("Journal/talbrook")->m_visible);
    game.key(kq::user_interface::uim_escape);
    EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
    ASSERT_TRUE(game.settle());
    EXPECT_EQ(game.screens().front(), "chapter_0");
    EXPECT_EQ(screen.m_journal_entries, (Names{"merel", "talbrook"}));
}

// Lists the profile may hold: an active key that is not listed shows its own
// page and gives way to the first entry; a key the layout lacks shows no tab;
// an empty list shows no page and keeps its active key. Each opens, and
// escape closes it.
TEST(Journal, UnusualListsOpenSafely)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(journal_settings()));
    GameScreen& screen = game.game_screen();
    struct Row
    {
        const char* name;
        Names entries;
        std::string active;
        Names shown;
        std::string active_after;
    };
    const Row rows[] = {
        {"active key not listed",
         {"merel", "talbrook"},
         "grail",
         {"merel -n", "merel -r", "merel -t", "talbrook -n", "talbrook -r", "talbrook -t", "grail", "grail -c"},
         "merel"},
        {"unknown key", {"merel", "atlantis"}, "atlantis", {"merel -n", "merel -r", "merel -t"}, "atlantis"},
        {"unknown key active first", {"atlantis", "roslin"}, "nowhere", {"roslin -n", "roslin -r", "roslin -t"},
         "atlantis"},
        {"empty key", {"", "roslin"}, "", {"roslin -n", "roslin -r", "roslin -t"}, ""},
        {"empty list", {}, "talbrook", {}, "talbrook"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        screen.m_journal_entries = row.entries;
        screen.m_active_journal_entry = row.active;
        auto journal = std::make_shared<JournalScreen>(screen.context(), &screen);
        game.screens_manager().push_screen(journal, kq::base_game::sat_slide, false);
        ASSERT_TRUE(game.settle());
        EXPECT_EQ(shown_entry_layers(game), row.shown);
        EXPECT_EQ(screen.m_active_journal_entry, row.active_after);
        game.take_sounds();
        game.key(kq::user_interface::uim_escape);
        EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});
        ASSERT_TRUE(game.settle());
        EXPECT_EQ(game.screens().front(), "Main Menu");
    }
}

namespace {

GameHarness::Settings returning(std::vector<std::pair<std::string, std::string>> files)
{
    GameHarness::Settings settings = journal_settings();
    settings.player.clear();
    settings.user_files = std::move(files);
    return settings;
}

// Continue from the main menu to the settled map, noting every cutscene on top meanwhile.
bool continue_to_map(GameHarness& game, Names& cutscenes)
{
    game.game_screen().continue_game();
    return game.run_until(
        [&] {
            const std::string top = game.screens().front();
            if (top.rfind("cutscene", 0) == 0 && (cutscenes.empty() || cutscenes.back() != top)) {
                cutscenes.push_back(top);
            }
            return top == "chapter_0" && !game.screens_manager().is_changing();
        },
        30.0);
}

} // namespace

// The window closed while "cutscene2" plays: Continue shows the map without
// playing it again, its entry "ferrandi" in the journal once. A tab chosen
// before the next quit is where the journal opens after the next Continue.
TEST(Journal, AQuitDuringACutsceneKeepsItsEntryOnceAndTheChosenTab)
{
    std::vector<std::pair<std::string, std::string>> saves;
    {
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(journal_settings()));
        ChangeLog log(game);
        ASSERT_TRUE(new_game_at_map(game, log));
        game.game_screen().start_level("level_1");
        for (int n = 0; n < 2; ++n) {
            ASSERT_TRUE(kq::test_support::play_on(game, log));
            ASSERT_TRUE(kq::test_support::finish_top_level(game));
        }
        // The level-complete dialog, clicked away.
        ASSERT_TRUE(game.run_until(
            [&] { return game.screens().front() == "Click Dialog" && !game.screens_manager().is_changing(); }, 10.0));
        game.click_at(512, 384);
        ASSERT_TRUE(game.run_until([&] { return game.screens().front() == "cutscene2"; }, 10.0));
        game.run_for(0.5);
        EXPECT_EQ(game.game_screen().m_active_journal_entry, "ferrandi");
        game.close_window();
        ASSERT_FALSE(game.application().is_running());
        saves = user_folder_files(game);
    }
    {
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(returning(saves)));
        Names cutscenes;
        ASSERT_TRUE(continue_to_map(game, cutscenes));
        EXPECT_EQ(cutscenes, Names{});
        EXPECT_EQ(game.game_screen().m_journal_entries, (Names{"merel", "talbrook", "ferrandi"}));
        ASSERT_TRUE(open_journal(game));
        EXPECT_TRUE(game.find("Journal/ferrandi")->m_visible);
        ASSERT_TRUE(game.click("Journal/talbrook -n"));
        ASSERT_TRUE(game.click("Journal/map_menu -n"));
        ASSERT_TRUE(game.settle());
        game.close_window();
        ASSERT_FALSE(game.application().is_running());
        saves = user_folder_files(game);
    }
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(returning(saves)));
    Names cutscenes;
    ASSERT_TRUE(continue_to_map(game, cutscenes));
    EXPECT_EQ(cutscenes, Names{});
    ASSERT_TRUE(open_journal(game));
    EXPECT_EQ(game.game_screen().m_active_journal_entry, "talbrook");
    EXPECT_TRUE(game.find("Journal/talbrook")->m_visible);
    EXPECT_FALSE(game.find("Journal/ferrandi")->m_visible);
}

// The generated journal holds, for every key the story adds, its tab,
// rollover, ribbon, page and page text, all hidden and opaque; the tabs lie
// apart; "map_menu -n" and the tabs are its only buttons.
TEST(Journal, TheLayoutHoldsEveryEntryHidden)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(journal_settings()));
    const auto layout = kq::base_game::get_level_desc("journal");
    ASSERT_TRUE(layout);
    Names buttons;
    std::vector<kq::mathematics::Box2<int32_t>> tabs;
    for (const auto& item : layout->m_items) {
        EXPECT_EQ(item.m_opacity, 255.0f) << item.m_name;
        if (item.m_name.find("-n") != std::string::npos) {
            buttons.push_back(item.m_name);
        }
    }
    Names expected_buttons = {"map_menu -n"};
    for (const std::string& key : all_keys) {
        expected_buttons.push_back(key + " -n");
        for (const char* suffix : {" -n", " -r", " -t", "", " -c"}) {
            const auto item = std::find_if(layout->m_items.begin(), layout->m_items.end(),
                                           [&](const auto& i) { return i.m_name == key + suffix; });
            ASSERT_NE(item, layout->m_items.end()) << key + suffix;
            EXPECT_TRUE(item->m_hidden) << key + suffix;
            if (std::string(suffix) == " -n") {
                tabs.push_back(item->m_bounds);
            }
        }
    }
    EXPECT_EQ(buttons, expected_buttons);
    for (size_t a = 0; a < tabs.size(); ++a) {
        for (size_t b = a + 1; b < tabs.size(); ++b) {
            const bool apart = tabs[a].max.x <= tabs[b].min.x || tabs[b].max.x <= tabs[a].min.x ||
                               tabs[a].max.y <= tabs[b].min.y || tabs[b].max.y <= tabs[a].min.y;
            EXPECT_TRUE(apart) << all_keys[a] << " and " << all_keys[b];
        }
    }
}
