#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/play_through/PlayThroughGame.h"

namespace {

using kq::test_support::ChangeLog;
using kq::test_support::GameHarness;
using kq::test_support::LevelProgress;
using kq::test_support::Names;
using kq::test_support::finish_top_level;
using kq::test_support::top_screen;

// The screens of each chapter's levels, in row order.
const std::vector<std::vector<std::pair<std::string, int>>> chapter_levels = {
    {{"level_1", 2}, {"level_2", 2}, {"level_3", 1}, {"level_4", 2}, {"level_5", 1}},
    {{"level_6", 1}, {"level_7", 1}, {"level_8", 2}, {"level_9", 1}, {"level_10", 2}},
    {{"level_11", 2}, {"level_12", 1}, {"level_13", 2}, {"level_14", 1}, {"level_15", 1}},
    {{"level_16", 2}, {"level_17", 1}, {"level_18", 1}, {"level_19", 2}, {"level_20", 2}},
    {{"level_21", 1}, {"level_22", 2}, {"level_23", 1}, {"level_24", 1}, {"level_25", 1}},
};

Names cutscenes_of(const Names& changes)
{
    Names names;
    for (const std::string& change : changes) {
        if (change.rfind("cutscene", 0) == 0) {
            names.push_back(change.substr(0, change.find(' ')));
        }
    }
    return names;
}

// The whole story in a relaxed game: every screen change with its
// transition (a dialog's pop shows the old screen in front, as any pop
// does), the profile saved at each level load, each completed level screen
// and each finished chapter, the journal as the cutscenes write it, and at
// the end free play offered with no chapter in play, also as the profile on
// disk gives it to the next start. The cutscenes are ended in turn by their
// end, skip, escape and continue; "cutscene10" plays its second part. The
// first level screen of each kind is left half played by closing the window;
// a new start over the same per-user files continues it through the main
// menu and the map's slot, as it was left, and its player finishes it there.
TEST(Story, ARelaxedPlayThroughOfAllFiveChapters)
{
    const GameHarness::Settings settings = kq::test_support::play_settings();
    auto game = std::make_unique<GameHarness>();
    ASSERT_TRUE(game->start_at_main_menu(settings));
    auto log = std::make_unique<ChangeLog>(*game);
    const auto screen = [&]() -> kq::test_support::CountingGameScreen& { return kq::test_support::counting(*game); };
    // The saves of the games closed on the way, then of this one.
    int closed_saves = 0;
    const auto saves = [&] { return closed_saves + screen().m_saves; };
    kq::test_support::CutsceneEndings endings;
    const auto play_on = [&] { return kq::test_support::play_on(*game, *log, 60.0, &endings); };
    screen().m_saves = 0;
    screen().new_game(true);
    EXPECT_EQ(screen().m_journal_entries, (Names{"merel", "talbrook"}));
    ASSERT_TRUE(play_on());
    EXPECT_EQ(log->take(), (Names{"Loading Screen slide", "cutscene1 slide, old in front", "chapter_0 slide"}));
    EXPECT_EQ(screen().m_current_chapter_name, "chapter_0");
    EXPECT_EQ(screen().m_timer, 0.0f);

    // The last of the first three is the next chapter's intro; the last chapter has none.
    const std::vector<Names> expected_cutscenes = {
        {"cutscene2", "cutscene3", "cutscene4", "cutscene5", "cutscene6"},
        {"cutscene7", "cutscene8", "cutscene9", "cutscene10", "cutscene11"},
        {"cutscene12", "cutscene13", "cutscene14", "cutscene15"},
        {"cutscene16", "cutscene17", "cutscene18", "cutscene19"},
        {"cutscene20", "cutscene22", "cutscene21", "cutscene23", "cutscene24"},
    };
    // "<kind> <level>" for each level screen left and continued.
    Names resumed;
    // Half of the level on top played, the window closed, the game continued
    // in a new start; the changes seen before the close are added to `changes`.
    const auto leave_and_continue = [&](const std::string& level, const std::string& map, Names& changes) {
        const auto left_screen = top_screen(*game);
        const std::string kind = LevelProgress::kind(left_screen);
        const Names fresh = LevelProgress::of(left_screen);
        ASSERT_TRUE(kq::test_support::play_half_of_top_level(*game));
        // What the last move set going comes to rest.
        game->run_for(1.0, 0.05);
        log->observe();
        ASSERT_EQ(top_screen(*game), left_screen) << kind;
        const auto level_screen = std::dynamic_pointer_cast<kq::ho_game::SimpleGameLevelScreen>(left_screen);
        ASSERT_FALSE(level_screen->m_is_done) << kind << " ended in half its play";
        const Names progress = LevelProgress::of(left_screen);
        EXPECT_NE(progress, fresh) << kind << " not played at all";
        const int32_t count = level_screen->remaining_items_count();
        const Names before = log->take();
        changes.insert(changes.end(), before.begin(), before.end());
        ASSERT_TRUE(kq::test_support::close_and_start_again(game, log, settings, closed_saves));
        ASSERT_TRUE(kq::test_support::continue_to_map(*game, *log));
        EXPECT_EQ(screen().level_remaining_count(level), count) << kind;
        ASSERT_TRUE(kq::test_support::open_slot(*game, *log, level));
        EXPECT_EQ(log->take(), (Names{"Yes No Cancel Dialog fade", "Main Menu fade, old in front",
                                      "Loading Screen slide", map + " slide", "Loading Screen slide",
                                      level + " slide, old in front"}))
            << kind;
        EXPECT_EQ(LevelProgress::kind(top_screen(*game)), kind);
        EXPECT_EQ(LevelProgress::of(top_screen(*game)), progress) << kind;
        EXPECT_EQ(screen().m_current_chapter_name, map);
        resumed.push_back(kind + " " + level);
    };
    for (size_t chapter = 0; chapter < chapter_levels.size(); ++chapter) {
        const std::string map = "chapter_" + std::to_string(chapter);
        SCOPED_TRACE(map);
        int screens = 0;
        int continued = 0;
        const int saves_before = saves();
        Names changes;
        for (const auto& level : chapter_levels[chapter]) {
            Names level_changes;
            screen().start_level(level.first);
            for (int n = 0; n < level.second; ++n) {
                ASSERT_TRUE(play_on());
                ASSERT_EQ(top_screen(*game)->m_name, level.first);
                const std::string kind = LevelProgress::kind(top_screen(*game));
                if (std::none_of(resumed.begin(), resumed.end(),
                                 [&](const std::string& done) { return done.rfind(kind + " ", 0) == 0; })) {
                    leave_and_continue(level.first, map, level_changes);
                    if (::testing::Test::HasFatalFailure()) {
                        return;
                    }
                    ++continued;
                }
                ASSERT_TRUE(finish_top_level(*game));
                ++screens;
            }
            ASSERT_TRUE(play_on());
            ASSERT_EQ(top_screen(*game)->m_name, map);
            const Names after = log->take();
            level_changes.insert(level_changes.end(), after.begin(), after.end());
            changes.insert(changes.end(), level_changes.begin(), level_changes.end());
            if (level.first == "level_1") {
                EXPECT_EQ(level_changes, (Names{"Loading Screen slide", "level_1 slide, old in front",
                                                // The Terminal's tutorial prompt, answered no.
                                                "Yes No Dialog fade", "level_1 fade, old in front",
                                                "Click Dialog fade", "level_1 fade, old in front",
                                                // The second screen at once, through the loading screen.
                                                "Loading Screen slide", "level_1 slide, old in front",
                                                "Click Dialog fade", "level_1 fade, old in front",
                                                "cutscene2 fade", "chapter_0 slide"}));
            }
            if (level.first == "level_3") {
                // The differences level offers its help on the first visit.
                EXPECT_EQ(level_changes, (Names{"Loading Screen slide", "level_3 slide, old in front",
                                                "Yes No Dialog fade", "level_3 fade, old in front",
                                                "Click Dialog fade", "level_3 fade, old in front",
                                                "chapter_0 slide"}));
            }
            if (level.first == "level_8") {
                // Finishing it opens "level_9", whose opening cutscene fades in.
                ASSERT_GE(level_changes.size(), 2u);
                EXPECT_EQ(Names(level_changes.end() - 2, level_changes.end()),
                          (Names{"cutscene8 fade", "chapter_1 slide"}));
            }
        }
        // A screen continued after a close was saved at the close and at its load again.
        EXPECT_EQ(saves() - saves_before, 2 * screens + 2 * continued);
        // The chapter-complete dialog, then the next chapter once it has gone.
        ASSERT_TRUE(kq::test_support::step_until(
            *game, *log, [&] { return top_screen(*game)->m_name == "Click Dialog"; }, 5.0));
        ASSERT_TRUE(play_on());
        ASSERT_TRUE(kq::test_support::step_until(*game, *log, [&] { return top_screen(*game)->m_name != map; }, 5.0));
        ASSERT_TRUE(play_on());
        EXPECT_EQ(saves() - saves_before, 2 * screens + 2 * continued + 1);
        const Names finishing = log->take();
        changes.insert(changes.end(), finishing.begin(), finishing.end());
        EXPECT_EQ(cutscenes_of(changes), expected_cutscenes[chapter]);
        if (chapter + 1 < chapter_levels.size()) {
            const std::string next = "chapter_" + std::to_string(chapter + 1);
            Names expected = {"Click Dialog fade", map + " fade, old in front", "Loading Screen slide"};
            if (chapter < 3) {
                expected.push_back(expected_cutscenes[chapter].back() + " slide, old in front");
            }
            expected.push_back(next + " slide");
            EXPECT_EQ(finishing, expected);
            EXPECT_EQ(screen().m_current_chapter_name, next);
        } else {
            EXPECT_EQ(finishing, (Names{"Click Dialog fade", map + " fade, old in front", "Main Menu slide"}));
        }
    }
    // Each kind once, where it first comes up.
    EXPECT_EQ(resumed, (Names{"hidden-object level_1", "puzzle level_1", "rings level_2", "differences level_3",
                              "statue level_4", "DNA level_5", "painting level_6", "photos level_7",
                              "fifteen level_10", "letter level_19", "map level_20"}));
    EXPECT_EQ(endings.m_played,
              (Names{"cutscene1 end",       "cutscene2 skip",      "cutscene3 escape",   "cutscene4 continue",
                     "cutscene5 end",       "cutscene6 skip",      "cutscene7 escape",   "cutscene8 continue",
                     "cutscene9 end",       "cutscene10 skip",     "cutscene11 escape",  "cutscene12 continue",
                     "cutscene13 end",      "cutscene14 skip",     "cutscene15 escape",  "cutscene16 continue",
                     "cutscene17 end",      "cutscene18 skip",     "cutscene19 escape",  "cutscene20 continue",
                     "cutscene22 end",      "cutscene21 skip",     "cutscene23 escape",  "cutscene24 continue"}));
    EXPECT_EQ(endings.m_second_parts, Names{"cutscene10"});
    const Names journal = {"merel",     "talbrook", "ferrandi", "grail",  "quorins", "halvardo",
                           "colombia",  "england",  "tessaline", "pelmarin", "roslin", "hospitaller"};
    // As this game ends, then as the profile on disk starts the next one.
    for (const char* when : {"at the end", "after a restart"}) {
        SCOPED_TRACE(when);
        EXPECT_EQ(top_screen(*game)->m_name, "Main Menu");
        EXPECT_EQ(screen().m_journal_entries, journal);
        EXPECT_EQ(screen().m_active_journal_entry, "hospitaller");
        EXPECT_TRUE(screen().m_is_freeplay_mode_available);
        EXPECT_TRUE(screen().m_main_menu_screen->is_bonus_available());
        EXPECT_EQ(screen().m_current_chapter_name, "");
        EXPECT_TRUE(screen().m_complete_levels.empty());
        EXPECT_TRUE(screen().m_progress_levels.empty());
        EXPECT_FALSE(screen().m_chapter_screen);
        if (std::string(when) == "at the end") {
            ASSERT_TRUE(kq::test_support::close_and_start_again(game, log, settings, closed_saves));
        }
    }
}

} // namespace
