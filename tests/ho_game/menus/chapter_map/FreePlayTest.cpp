#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ChapterMapGame.h"
#include "ho_game/menus/ChapterScreen.h"
#include "ho_game/menus/MainMenuScreen.h"
#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/user_interface/TrueTypeTextControl.h"

// This program holds only harnessed games: the harness makes the process's
// music manager, in manual mode.

namespace {

using kq::ho_game::ChapterScreen;
using kq::test_support::GameHarness;
using kq::test_support::click_dialog;
using kq::test_support::Names;
using kq::test_support::recording;
using kq::user_interface::BaseControl;
using Files = std::vector<std::pair<std::string, std::string>>;

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The saves of a player who has finished the story and holds two free-play
// times: one under the target, one equal to it.
Files player_with_free_play()
{
    GameHarness game;
    if (!game.start_at_main_menu(kq::test_support::map_settings())) {
        return {};
    }
    auto& screen = game.game_screen();
    const auto provider = kq::base_game::ProfilesManagerProvider::current();
    // The harness's player is current: its profile is the first.
    screen.m_is_freeplay_mode_available = true;
    screen.m_is_relaxed_mode = false;
    screen.m_level_timings["level2"] = 200.4f;
    screen.m_level_timings["level4"] = 300.0f;
    if (!kq::base_game::save_profiles(*provider)) {
        ADD_FAILURE() << "the profiles were not saved";
        return {};
    }
    Files files;
    for (const char* name : {"default.pm", "profile_0.profile"}) {
        files.emplace_back(name, read_file(game.user_folder() + "/" + name));
    }
    return files;
}

// The page's slot of that level: its record display's text and which of
// its three layers show.
struct Record
{
    std::string text;
    bool record = false;
    bool new_record = false;
    bool medal = false;
};

Record record_of(const GameHarness& game, const std::string& page, const std::string& level)
{
    Record shown;
    const auto map = game.find(page);
    const auto pin = game.find(page + "/" + level + "_pin");
    if (!map || !pin) {
        ADD_FAILURE() << "no slot " << level << " on " << page;
        return shown;
    }
    const auto display = map->previous_child(pin.get());
    for (const auto& child : display->children()) {
        if (const auto text = std::dynamic_pointer_cast<kq::user_interface::TrueTypeTextControl>(child)) {
            shown.text = std::string(text->text.begin(), text->text.end());
        }
        const bool visible = child->m_visible;
        if (child->m_name == "record") {
            shown.record = visible;
        } else if (child->m_name == "new_record") {
            shown.new_record = visible;
        } else if (child->m_name == "record_medal") {
            shown.medal = visible;
        }
    }
    return shown;
}

bool page_shown(GameHarness& game, const std::string& page)
{
    return game.run_until([&] { return game.screens().front() == page; }, 10.0) && game.settle();
}

// Each finished segment of the name: the ids it recorded.
std::vector<std::vector<std::string>> segments_named(const std::string& name)
{
    std::vector<std::vector<std::string>> found;
    for (const auto& segment : kq::resource_manager::ResourceContextManager::current()->finished_segments()) {
        if (segment.name == name) {
            std::vector<std::string> ids;
            for (const auto& id : segment.ids) {
                ids.push_back(id.m_name);
            }
            found.push_back(ids);
        }
    }
    return found;
}

bool holds(const std::vector<std::string>& ids, const std::string& name)
{
    return std::find(ids.begin(), ids.end(), name) != ids.end();
}

} // namespace

// A player whose profile has free play open gets the bonus; it slides in the
// first page, eleven open slots with their records; "more" goes to the
// other page and back, dropping each page it leaves.
TEST(FreePlay, APlayerWithFreePlayOpenPlaysThroughBothPages)
{
    GameHarness::Settings settings = kq::test_support::map_settings({{"game", "levels_record.level3", "2"}});
    settings.user_files = player_with_free_play();
    // The files' player, not a new one written over them.
    settings.player.clear();
    ASSERT_FALSE(settings.user_files.empty());
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(std::move(settings)));
    auto& screen = recording(game);
    ASSERT_TRUE(screen.m_main_menu_screen->is_bonus_available());

    screen.start_freeplay();
    EXPECT_EQ(game.screens().front(), "Loading Screen");
    ASSERT_TRUE(page_shown(game, "freeplay_chapter_0"));
    EXPECT_TRUE(screen.m_is_freeplay_mode);
    ASSERT_TRUE(screen.m_chapter_screen);
    Names slots;
    for (const auto& [level, button] : screen.m_chapter_screen->level_slots()) {
        slots.push_back(level);
        EXPECT_TRUE(button->m_enabled) << level;
    }
    EXPECT_EQ(slots, (Names{"level1", "level10", "level11", "level2", "level3", "level4", "level5", "level6", "level7",
                            "level8", "level9"}));

    const struct {
        const char* level;
        const char* text;
        bool beaten;
    } records[] = {
        // Never played: the target of 5 minutes.
        {"level1", "05:00", false},
        {"level2", "03:20", true},
        // The option's target, 2 minutes.
        {"level3", "02:00", false},
        // Equal to the target: no record.
        {"level4", "05:00", false},
        {"level11", "05:00", false},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.level);
        const Record shown = record_of(game, "freeplay_chapter_0", r.level);
        EXPECT_EQ(shown.text, r.text);
        EXPECT_EQ(shown.record, !r.beaten);
        EXPECT_EQ(shown.new_record, r.beaten);
        EXPECT_EQ(shown.medal, r.beaten);
    }

    game.take_sounds();
    ASSERT_TRUE(game.click("freeplay_chapter_0/level7_img -n"));
    EXPECT_EQ(screen.m_requests, Names{"start_level level7"});
    EXPECT_EQ(game.take_sounds(), Names{"button_0.ogg"});

    // The page's layout is dropped when the page is left, so each arrival
    // loads its page afresh under the page's segment.
    const kq::resource_manager::ResourceID page_layout("rt_level_desc", "freeplay_chapter_0", 0);
    const auto& contexts = kq::resource_manager::ResourceContextManager::current();
    ASSERT_TRUE(contexts->context_for(page_layout)->is_cached(page_layout));
    ASSERT_TRUE(game.click("freeplay_chapter_0/more -n"));
    EXPECT_TRUE(game.take_sounds().empty());
    EXPECT_FALSE(contexts->context_for(page_layout)->is_cached(page_layout));
    EXPECT_FALSE(screen.m_chapter_screen);
    ASSERT_TRUE(page_shown(game, "freeplay_chapter_1"));
    EXPECT_EQ(screen.m_chapter_screen->level_slots().size(), 11u);
    EXPECT_EQ(screen.m_chapter_screen->level_slots().count("level22"), 1u);
    EXPECT_EQ(record_of(game, "freeplay_chapter_1", "level22").text, "05:00");
    ASSERT_TRUE(game.click("freeplay_chapter_1/more -n"));
    ASSERT_TRUE(page_shown(game, "freeplay_chapter_0"));
    EXPECT_EQ(screen.m_chapter_screen->level_slots().count("level1"), 1u);
    EXPECT_EQ(record_of(game, "freeplay_chapter_0", "level2").text, "03:20");

    const auto first_page = segments_named("freeplay_chapter_0");
    const auto second_page = segments_named("freeplay_chapter_1");
    ASSERT_EQ(first_page.size(), 2u);
    ASSERT_EQ(second_page.size(), 1u);
    // What the pages share is loaded again on every arrival.
    for (const auto& ids : {first_page[0], second_page[0], first_page[1]}) {
        for (const char* shared : {"level_record", "map_main_menu_160x48.png", "map_more_160x48.png"}) {
            EXPECT_TRUE(holds(ids, shared)) << shared;
        }
    }
    EXPECT_TRUE(holds(first_page[0], "freeplay_chapter_0"));
    EXPECT_TRUE(holds(second_page[0], "freeplay_chapter_1"));
    EXPECT_TRUE(holds(first_page[1], "freeplay_chapter_0"));
    EXPECT_EQ(game.screens().size(), 2u);
}

// The pages follow the play-through's relaxed flag: after a timed one they
// pause with the window away and, their clock being the free-play time that
// the game screen moves first in every frame, never run out on arrival;
// after a relaxed one they never pause. A record waits until the page is
// active again.
TEST(FreePlay, PagesPauseAfterATimedPlayThroughAndShowRecordsWhenActive)
{
    GameHarness game;
    ASSERT_TRUE(game.start_at_main_menu(kq::test_support::map_settings()));
    auto& screen = recording(game);
    for (const bool relaxed : {false, true}) {
        SCOPED_TRACE(relaxed ? "relaxed" : "timed");
        screen.m_is_relaxed_mode = relaxed;
        screen.m_freeplay_time = 0.0f;
        if (game.screens().front() == "Main Menu") {
            screen.start_freeplay();
        } else {
            screen.switch_freeplay_page();
        }
        const std::string page = relaxed ? "freeplay_chapter_1" : "freeplay_chapter_0";
        ASSERT_TRUE(game.run_until(
            [&] { return game.screens().front() == page && !game.screens_manager().is_changing(); }, 10.0));
        for (int frame = 0; frame < 5; ++frame) {
            game.step();
            EXPECT_EQ(game.screens().front(), page) << frame;
        }
        EXPECT_GT(screen.m_freeplay_time, 0.0f);

        game.deactivate();
        game.step();
        EXPECT_EQ(game.screens().front(), relaxed ? page : "Pause Screen");
        game.activate();
        ASSERT_TRUE(game.settle());
        EXPECT_EQ(game.screens().front(), page);

        // The record of a level just played, told while a level covers the page.
        const auto level = std::make_shared<kq::base_game::BaseScreenControl>("level", screen.context());
        level->set_size(1024, 768);
        game.screens_manager().push_screen(level, kq::base_game::sat_slide, false);
        ASSERT_TRUE(game.settle());
        const std::string played = relaxed ? "level13" : "level2";
        screen.m_level_timings[played] = 150.0f;
        screen.m_chapter_screen->show_record(played, 150.0f, true);
        EXPECT_EQ(record_of(game, page, played).text, "02:30");
        game.run_for(0.3);
        EXPECT_EQ(game.screens().front(), "level");
        game.screens_manager().pop_screen();
        EXPECT_EQ(game.screens().front(), page);
        ASSERT_TRUE(game.settle());
        EXPECT_EQ(game.screens().front(), click_dialog);
        const auto time = game.find(std::string(click_dialog) + "/label");
        ASSERT_TRUE(time);
        ASSERT_TRUE(game.settle());
        game.click_at(512, 384);
        ASSERT_TRUE(game.settle());
        EXPECT_EQ(game.screens().front(), page);

        // Relaxed, the free-play time never runs out.
        if (relaxed) {
            screen.m_freeplay_time = -1.0f;
            game.run_for(0.3);
            EXPECT_EQ(game.screens().front(), page);
        }
    }
    EXPECT_TRUE(screen.m_requests.empty());
}
