#include "SoakRoute.h"

#include <malloc.h>

#include <memory>

#include "support/ResidentMemory.h"
#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/flow/play_through/EndToEnd.h"
#include "ho_game/flow/play_through/PlayThroughGame.h"

namespace kq::soak {

namespace {

using test_support::ChangeLog;
using test_support::GameHarness;

bool on_map(GameHarness& game)
{
    return std::dynamic_pointer_cast<ho_game::ChapterScreen>(test_support::top_screen(game)) != nullptr;
}

// From the main menu to the chapter's map: a new relaxed game the first
// time (no to the timed mode), the game under way after (yes, go on).
bool to_map(GameHarness& game, ChangeLog& log)
{
    const std::string answer = game.game_screen().m_current_chapter_name.empty() ? "no" : "yes";
    const auto asked = [&] {
        return game.screens().front() == "Yes No Cancel Dialog" && test_support::is_settled(game);
    };
    // The answer is handed on once the question has gone: the menu stays on top a little longer.
    const auto left = [&] { return game.screens().front() != "Main Menu"; };
    return game.click("Main Menu/start_game -n") && game.run_until(asked, 5.0) &&
           game.click("Yes No Cancel Dialog/" + answer + " -n") && game.run_until(left, 5.0) &&
           test_support::play_on(game, log) && on_map(game);
}

} // namespace

const std::vector<std::string>& SoakRoute::levels()
{
    static const std::vector<std::string> names = {"level_terminal", "level_diff_1", "level_photos",
                                                   "level_puzzle",   "level_dna",    "level_statue",
                                                   "level_painting_halvard"};
    return names;
}

SoakRoute::SoakRoute(bool threaded_jobs)
    : m_threaded_jobs(threaded_jobs)
{
}

bool SoakRoute::run(uint32_t rounds)
{
    GameHarness game;
    GameHarness::Settings settings = test_support::developer_settings();
    if (m_threaded_jobs) {
        settings.job_runner = std::make_shared<ho_game::ThreadJobRunner>();
    }
    if (!game.start_at_main_menu(settings, 60.0)) {
        m_failure = "the route's game did not reach the main menu";
        return false;
    }
    for (uint32_t round = 1; round <= rounds; ++round) {
        const std::string where = "round " + std::to_string(round) + ": ";
        ChangeLog log(game);
        if (!to_map(game, log)) {
            m_failure = where + "the map was not reached from the main menu (chapter \"" +
                        game.game_screen().m_current_chapter_name + "\", top \"" + game.screens().front() + "\")";
            return false;
        }
        for (const std::string& level : levels()) {
            if (!test_support::open_slot(game, log, level)) {
                m_failure = where + level + " did not open from its slot";
                return false;
            }
            if (!game.click(level + "/map_menu -n") || !test_support::play_on(game, log) || !on_map(game)) {
                m_failure = where + "the map's button of " + level + " did not lead back to the map";
                return false;
            }
        }
        const std::string map = test_support::top_screen(game)->m_name;
        if (!game.click(map + "/main_menu -n") || !test_support::play_on(game, log) ||
            game.screens() != std::vector<std::string>{"Main Menu", "game screen"}) {
            m_failure = where + "the main menu was not reached from the map";
            return false;
        }
        // At rest, with what the allocator keeps of freed memory handed back.
        game.run_for(1.0);
        // The harness keeps the sounds played until they are taken.
        game.take_sounds();
        malloc_trim(0);
        m_heap_bytes.push_back(test_support::ResidentMemory::heap_bytes());
    }
    game.shutdown();
    return true;
}

int64_t SoakRoute::growth_bytes() const
{
    if (!is_judged()) {
        return 0;
    }
    return int64_t(m_heap_bytes.back()) - int64_t(m_heap_bytes[base_round - 1]);
}

} // namespace kq::soak
