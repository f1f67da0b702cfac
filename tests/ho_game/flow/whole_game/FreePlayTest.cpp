#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/flow/play_through/EndToEnd.h"
#include "ho_game_application/WindowApplication.h"
#include "kq/user_interface/TrueTypeTextControl.h"

namespace {

using kq::test_support::ChangeLog;
using kq::test_support::Files;
using kq::test_support::GameHarness;
using kq::test_support::finish_top_level;
using kq::test_support::top_screen;

// What a level's slot on a page shows: the time and whether it is a beaten record (its medal).
struct Record
{
    std::string text;
    bool beaten = false;
    bool operator==(const Record& other) const { return text == other.text && beaten == other.beaten; }
};

std::ostream& operator<<(std::ostream& out, const Record& record)
{
    return out << record.text << (record.beaten ? " beaten" : "");
}

Record record_of(const GameHarness& game, const std::string& page, const std::string& level)
{
    Record shown;
    const auto map = game.find(page);
    const auto pin = game.find(page + "/" + level + "_pin");
    if (!map || !pin) {
        ADD_FAILURE() << "no slot " << level << " on " << page;
        return shown;
    }
    bool medal = false;
    bool new_record = false;
    for (const auto& child : map->previous_child(pin.get())->children()) {
        if (const auto text = std::dynamic_pointer_cast<kq::user_interface::TrueTypeTextControl>(child)) {
            shown.text = std::string(text->text.begin(), text->text.end());
        }
        medal = medal || (child->m_name == "record_medal" && child->m_visible);
        new_record = new_record || (child->m_name == "new_record" && child->m_visible);
    }
    EXPECT_EQ(medal, new_record) << level;
    shown.beaten = medal;
    return shown;
}

bool page_shown(GameHarness& game, const std::string& page)
{
    return game.run_until([&] { return game.screens().front() == page; }, 30.0) && game.settle();
}

// A player who has played the story through, as its last chapter leaves the profile.
Files story_finished()
{
    GameHarness game;
    if (!game.start_at_main_menu(kq::test_support::play_settings())) {
        return {};
    }
    game.game_screen().m_is_freeplay_mode_available = true;
    game.game_screen().save_profiles();
    return kq::test_support::saved_profiles(game);
}

GameHarness::Settings returning(const Files& saves)
{
    GameHarness::Settings settings = kq::test_support::play_settings();
    settings.player.clear();
    settings.user_files = saves;
    // The loads on a thread of their own, as the game runs them.
    settings.job_runner = std::make_shared<kq::ho_game::ThreadJobRunner>();
    return settings;
}

} // namespace

// Free play after the story, through the menus: from each page one level
// is started by its slot, ended by its player and its time shown on the
// slot as a beaten record; the records stay across a page switch, and after
// a quit the next start shows them again.
TEST(WholeGame, FreePlayRecordsFromEachPageStayAcrossAPageSwitchAndAQuit)
{
    const Files finished = story_finished();
    ASSERT_FALSE(finished.empty());
    const struct {
        const char* page;
        const char* level;
        float seconds;
        Record shown;
    } plays[] = {
        {"freeplay_chapter_0", "level3", 75.4f, {"01:15", true}},
        {"freeplay_chapter_1", "level12", 130.0f, {"02:10", true}},
    };

    Files saves;
    {
        GameHarness game;
        ASSERT_TRUE(game.start_at_main_menu(returning(finished)));
        auto& screen = kq::test_support::counting(game);
        ASSERT_TRUE(game.click("Main Menu/bonus -n"));
        ASSERT_TRUE(page_shown(game, "freeplay_chapter_0"));
        for (const auto& play : plays) {
            SCOPED_TRACE(play.level);
            if (game.screens().front() != play.page) {
                ASSERT_TRUE(game.click(game.screens().front() + "/more -n"));
                ASSERT_TRUE(page_shown(game, play.page));
            }
            EXPECT_EQ(record_of(game, play.page, play.level), (Record{"05:00", false}));
            screen.m_finish_time = play.seconds;
            ChangeLog log(game);
            ASSERT_TRUE(game.click(std::string(play.page) + "/" + play.level + "_img -n"));
            ASSERT_TRUE(play_on(game, log));
            ASSERT_EQ(top_screen(game)->m_name, play.level);
            ASSERT_TRUE(finish_top_level(game));
            ASSERT_TRUE(play_on(game, log));
            // The record's dialog once the page is active again.
            ASSERT_TRUE(kq::test_support::step_until(
                game, log, [&] { return top_screen(game)->m_name == "Click Dialog"; }, 5.0));
            ASSERT_TRUE(play_on(game, log));
            ASSERT_EQ(top_screen(game)->m_name, play.page);
            EXPECT_EQ(record_of(game, play.page, play.level), play.shown);
        }

        SCOPED_TRACE("a page switch");
        ASSERT_TRUE(game.click("freeplay_chapter_1/more -n"));
        ASSERT_TRUE(page_shown(game, "freeplay_chapter_0"));
        EXPECT_EQ(record_of(game, "freeplay_chapter_0", "level3"), plays[0].shown);

        SCOPED_TRACE("a quit");
        ASSERT_TRUE(game.click("freeplay_chapter_0/main_menu -n"));
        ASSERT_TRUE(page_shown(game, "Main Menu"));
        ASSERT_TRUE(game.click("Main Menu/quit_game -n"));
        ASSERT_TRUE(game.settle());
        ASSERT_TRUE(game.click("Yes No Cancel Dialog/yes -n"));
        EXPECT_FALSE(game.application().is_running());
        saves = kq::test_support::saved_profiles(game);
    }

    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(returning(saves)));
    ASSERT_TRUE(game.click("Main Menu/bonus -n"));
    ASSERT_TRUE(page_shown(game, "freeplay_chapter_0"));
    EXPECT_EQ(record_of(game, "freeplay_chapter_0", "level3"), plays[0].shown);
    ASSERT_TRUE(game.click("freeplay_chapter_0/more -n"));
    ASSERT_TRUE(page_shown(game, "freeplay_chapter_1"));
    EXPECT_EQ(record_of(game, "freeplay_chapter_1", "level12"), plays[1].shown);
}
