#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/BaseDNALevelScreen.h"
#include "ho_game/levels/BaseDifferencesLevelScreen.h"
#include "ho_game/levels/BaseHOLevelScreen.h"
#include "ho_game/menus/ChapterScreen.h"
#include "ho_game/menus/CommonScenarioScreen.h"
#include "ho_game/menus/MainMenuScreen.h"
#include "ho_game/menus/TutorialPromtDialogScreen.h"
#include "ho_game_application/WindowApplication.h"
#include "kq/base_game/AnimatedControl.h"
#include "kq/base_game/AnimationInstance.h"
#include "kq/base_game/BaseScreenControl.h"
#include "kq/base_game/DraggingControl.h"
#include "kq/user_interface/UserInterfaceMessage.h"
#include "support/DNAPlayer.h"
#include "support/DifferencesPlayer.h"
#include "support/GameHarness.h"
#include "support/HOPlayer.h"
#include "support/LevelProgress.h"
#include "support/MiniGamePlayer.h"
#include "support/PhotosPlayer.h"
#include "support/StandInLevelScreen.h"

// What the play-through tests share: a game screen that counts its profile
// saves, a log of the screen changes as the player sees them, and a driver
// that plays on through dialogs and cutscenes to the next level or map.
namespace kq::test_support {

using Names = std::vector<std::string>;

// Counts the profile saves; can pin the free-play time a level ends with.
class CountingGameScreen : public ho_game::GameScreen
{
public:
    using GameScreen::GameScreen;

    bool save_profiles() override
    {
        ++m_saves;
        return GameScreen::save_profiles();
    }

    // Free play: the time a level is finished in, when set.
    void finish_level(const std::string& level_name) override
    {
        if (m_finish_time) {
            m_freeplay_time = *m_finish_time;
        }
        GameScreen::finish_level(level_name);
    }

    int m_saves = 0;
    std::optional<float> m_finish_time;
};

inline GameHarness::Settings play_settings(std::vector<GameHarness::OptionOverride> options = {})
{
    GameHarness::Settings settings;
    settings.options = std::move(options);
    settings.options.push_back({"config", "game.need_splash", "false"});
    settings.player = L"Player";
    settings.game_screen = [](user_interface::UserInterfaceContext* context, float width, float height) {
        return std::make_shared<CountingGameScreen>(context, width, height);
    };
    return settings;
}

inline CountingGameScreen& counting(const GameHarness& game)
{
    return dynamic_cast<CountingGameScreen&>(game.game_screen());
}

// Each screen change as "<new top> slide", "<new top> slide, old in front"
// or "<new top> fade", noted in the step it starts in (the steps must be
// shorter than the transitions).
class ChangeLog
{
public:
    explicit ChangeLog(GameHarness& game)
        : m_game(game)
    {
        m_top = top();
    }

    void observe()
    {
        const std::shared_ptr<base_game::BaseScreenControl> now = top();
        if (now == m_top) {
            return;
        }
        auto& manager = m_game.screens_manager();
        std::string how = manager.slide_control() && manager.slide_control()->m_visible ? "slide" : "fade";
        const auto& children = manager.children();
        const auto position = [&](const base_game::BaseScreenControl* screen) {
            return std::find_if(children.begin(), children.end(),
                                [&](const auto& child) { return child.get() == screen; }) -
                   children.begin();
        };
        if (m_top && manager.is_changing() && position(m_top.get()) > position(now.get()) &&
            position(m_top.get()) < static_cast<long>(children.size())) {
            how += ", old in front";
        }
        m_changes.push_back(now->m_name + " " + how);
        m_top = now;
    }

    Names take()
    {
        Names taken;
        taken.swap(m_changes);
        return taken;
    }

private:
    std::shared_ptr<base_game::BaseScreenControl> top() const
    {
        const auto& screens = m_game.screens_manager().screens();
        return screens.empty() ? nullptr : screens.front().screen;
    }

    GameHarness& m_game;
    std::shared_ptr<base_game::BaseScreenControl> m_top;
    Names m_changes;
};

inline bool step_until(GameHarness& game, ChangeLog& log, const std::function<bool()>& done, double limit,
                       double dt = 0.05)
{
    for (double t = 0.0; t < limit; t += dt) {
        if (done()) {
            return true;
        }
        game.step(dt);
        log.observe();
    }
    ADD_FAILURE() << "not within " << limit << " s; top: " << game.screens().front();
    return false;
}

inline bool is_settled(GameHarness& game)
{
    return !game.screens_manager().is_changing();
}

inline std::shared_ptr<base_game::BaseScreenControl> top_screen(GameHarness& game)
{
    return game.screens_manager().screens().front().screen;
}

// How play_on ends the cutscenes it meets: in turn by their own end, the
// skip button, escape and their continue button (a cutscene without one
// then ends by itself). A cutscene with a second part is skipped only once
// that part plays. Notes each cutscene as "<name> <way>", and the names of
// those whose second part was seen playing.
struct CutsceneEndings
{
    enum Way
    {
        end,
        skip,
        escape,
        continue_button,
    };

    Way way_for(const std::shared_ptr<ho_game::CommonScenarioScreen>& cutscene)
    {
        // Weak: a new screen may take the address of one that has gone.
        if (cutscene != m_current.lock()) {
            static const char* const names[] = {"end", "skip", "escape", "continue"};
            m_current = cutscene;
            m_way = static_cast<Way>(m_played.size() % 4);
            m_played.push_back(cutscene->m_name + " " + names[m_way]);
        }
        return m_way;
    }

    std::weak_ptr<ho_game::CommonScenarioScreen> m_current;
    Way m_way = end;
    std::vector<std::string> m_played;
    std::vector<std::string> m_second_parts;
};

// Plays on until a level screen with something to find, a map or the main menu is fully shown:
// dialogs are clicked away, a help prompt answered no, cutscenes waited for and continued when
// they ask, or ended in turn as `endings` says.
inline bool play_on(GameHarness& game, ChangeLog& log, double limit = 60.0, CutsceneEndings* endings = nullptr)
{
    std::shared_ptr<ho_game::SimpleGameLevelScreen> waited;
    for (double t = 0.0; t < limit; t += 0.05) {
        const auto top = top_screen(game);
        if (top->m_name == "Loading Screen") {
            // A job on a thread takes the machine's time, not the game's.
            log.observe();
            const auto loaded = [&] {
                log.observe();
                return top_screen(game)->m_name != "Loading Screen";
            };
            if (!game.run_until(loaded, limit)) {
                return false;
            }
            continue;
        }
        if (is_settled(game) && top->m_is_active) {
            const bool playable = std::dynamic_pointer_cast<test_support::StandInLevelScreen>(top) ||
                                  std::dynamic_pointer_cast<ho_game::BaseDifferencesLevelScreen>(top) ||
                                  std::dynamic_pointer_cast<ho_game::BaseDNALevelScreen>(top) ||
                                  std::dynamic_pointer_cast<ho_game::BaseHOLevelScreen>(top);
            const auto level = std::dynamic_pointer_cast<ho_game::SimpleGameLevelScreen>(top);
            // A level whose last find is made waits a second for its dialog.
            // A level just come in runs its deferred steps (a help prompt) first.
            const bool photos = PhotosPlayer::waits(top) && !level->m_is_done;
            if (((playable && !level->m_is_done && level->remaining_items_count() > 0) || photos) && level != waited) {
                waited = level;
                game.step(0.05);
                log.observe();
                continue;
            }
            if ((playable && !level->m_is_done && level->remaining_items_count() > 0) || MiniGamePlayer::waits(top) ||
                photos ||
                std::dynamic_pointer_cast<ho_game::ChapterScreen>(top) ||
                top->m_name == "Main Menu") {
                return true;
            }
            if (std::dynamic_pointer_cast<ho_game::TutorialPromtDialogScreen>(top)) {
                if (!game.click(top->m_name + "/no -n")) {
                    return false;
                }
                log.observe();
                continue;
            }
            if (top->m_name == "Click Dialog") {
                game.click_at(512, 384);
                log.observe();
                continue;
            }
            if (top->m_name == "Yes No Dialog") {
                if (!game.click("Yes No Dialog/no -n")) {
                    return false;
                }
                log.observe();
                continue;
            }
            if (const auto cutscene = std::dynamic_pointer_cast<ho_game::CommonScenarioScreen>(top)) {
                const auto& description = cutscene->description();
                const auto second = cutscene->has_second_part()
                                        ? cutscene->find_animation(description.m_second_animation)
                                        : nullptr;
                const CutsceneEndings::Way way = endings ? endings->way_for(cutscene) : CutsceneEndings::end;
                if (second && second->m_is_playing && endings &&
                    (endings->m_second_parts.empty() || endings->m_second_parts.back() != top->m_name)) {
                    endings->m_second_parts.push_back(top->m_name);
                }
                if (!cutscene->is_finished() && way == CutsceneEndings::skip && (!second || second->m_is_playing)) {
                    if (!game.click(top->m_name + "/skip_it -n")) {
                        return false;
                    }
                    log.observe();
                    continue;
                }
                if (!cutscene->is_finished() && way == CutsceneEndings::escape) {
                    game.key(user_interface::uim_escape);
                    log.observe();
                    continue;
                }
                // Shown once the last part has played.
                const auto button = game.find(top->m_name + "/continue -n");
                if (!cutscene->is_finished() && button && button->m_visible) {
                    if (!game.click(top->m_name + "/continue -n")) {
                        return false;
                    }
                    log.observe();
                    continue;
                }
            }
        }
        game.step(0.05);
        log.observe();
    }
    ADD_FAILURE() << "no level or map within " << limit << " s; top: " << game.screens().front();
    return false;
}

// Plays a hidden-object level on top to its end as a person plays it; finds the
// row of the stand-in on top as its "done" button would; plays a
// mini-game on top to its win; drags every piece of a differences level home;
// a DNA level is played until its board is full, and skipped there.
inline bool finish_top_level(GameHarness& game)
{
    // First: a painting is a hidden-object level without a view to pan.
    if (MiniGamePlayer::waits(top_screen(game))) {
        return MiniGamePlayer::finish(game, top_screen(game));
    }
    if (PhotosPlayer::waits(top_screen(game))) {
        return PhotosPlayer::finish(game, top_screen(game));
    }
    if (std::dynamic_pointer_cast<ho_game::BaseHOLevelScreen>(top_screen(game))) {
        return HOPlayer(game).finish();
    }
    if (const auto dna = std::dynamic_pointer_cast<ho_game::BaseDNALevelScreen>(top_screen(game))) {
        return DNAPlayer(game, dna).give_up();
    }
    DifferencesPlayer differences(game);
    if (differences.level()) {
        return differences.finish();
    }
    const auto level = std::dynamic_pointer_cast<test_support::StandInLevelScreen>(top_screen(game));
    if (!level) {
        ADD_FAILURE() << "no level on top but " << game.screens().front();
        return false;
    }
    level->finish_for_test();
    return true;
}

// Plays about half of the level on top with its kind's player: half the rows
// found, half the pieces placed, a picture joined to half its groups, half the
// moves of a mini-game's win, or a few quiet moves on a DNA board.
inline bool play_half_of_top_level(GameHarness& game)
{
    const auto top = top_screen(game);
    if (MiniGamePlayer::waits(top)) {
        return MiniGamePlayer::play(game, top, MiniGamePlayer::half_of_the_moves(top));
    }
    if (PhotosPlayer::waits(top)) {
        return PhotosPlayer::join_half(game, top);
    }
    if (const auto ho = std::dynamic_pointer_cast<ho_game::BaseHOLevelScreen>(top)) {
        return HOPlayer(game).play(std::max(1, ho->remaining_items_count() / 2));
    }
    if (const auto dna = std::dynamic_pointer_cast<ho_game::BaseDNALevelScreen>(top)) {
        DNAPlayer player(game, dna);
        return player.decline_help() && player.play_quietly(3);
    }
    DifferencesPlayer differences(game);
    if (const auto level = differences.level()) {
        const auto loose = std::count_if(level->m_piece_holders.begin(), level->m_piece_holders.end(),
                                         [](const auto& holder) { return holder.second->m_enabled; });
        return differences.place_pieces(std::max(1, int(loose / 2)));
    }
    ADD_FAILURE() << "no level to play on top but " << game.screens().front();
    return false;
}

// Every file of the run's per-user folder: the options, the players' list and the profiles.
inline std::vector<std::pair<std::string, std::string>> user_folder_files(const GameHarness& game)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(game.user_folder())) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files.emplace_back(entry.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
    return files;
}

// Closes the window as a person does (the game saves on the close request)
// and starts a new game over the same per-user files, at its main menu. The
// new game and a new log take the old ones' places.
// The closed game's counted saves are added to `saves`.
inline bool close_and_start_again(std::unique_ptr<GameHarness>& game, std::unique_ptr<ChangeLog>& log,
                                  GameHarness::Settings settings, int& saves)
{
    game->close_window();
    if (const auto* counted = dynamic_cast<const CountingGameScreen*>(&game->game_screen())) {
        saves += counted->m_saves;
    }
    if (game->application().is_running()) {
        ADD_FAILURE() << "the game runs on after its window was closed";
        return false;
    }
    settings.player.clear();
    settings.user_files = user_folder_files(*game);
    // One game at a time: the harness owns the process's music manager.
    log.reset();
    game.reset();
    game = std::make_unique<GameHarness>();
    if (!game->start_at_main_menu(settings, 120.0)) {
        return false;
    }
    log = std::make_unique<ChangeLog>(*game);
    return true;
}

// From the main menu, as a returning player: start and answer that the game
// is to go on, to the map at rest.
inline bool continue_to_map(GameHarness& game, ChangeLog& log)
{
    return game.click("Main Menu/start_game -n") &&
           step_until(game, log, [&] { return top_screen(game)->m_name == "Yes No Cancel Dialog" && is_settled(game); },
                    5.0) &&
           game.click("Yes No Cancel Dialog/yes -n") &&
           step_until(
               game, log,
               [&] { return std::dynamic_pointer_cast<ho_game::ChapterScreen>(top_screen(game)) && is_settled(game); },
               60.0);
}

// On the map, clicks the level's slot, then plays on to the level.
inline bool open_slot(GameHarness& game, ChangeLog& log, const std::string& level)
{
    const auto& slots = game.game_screen().m_chapter_screen->level_slots();
    const auto slot = slots.find(level);
    if (slot == slots.end()) {
        ADD_FAILURE() << "the map has no slot for " << level;
        return false;
    }
    if (!game.click(top_screen(game)->m_name + "/" + slot->second->m_name)) {
        return false;
    }
    log.observe();
    return play_on(game, log) && top_screen(game)->m_name == level;
}

// The map's slots that can be clicked.
inline Names open_levels(const ho_game::GameScreen& screen)
{
    Names open;
    for (const auto& slot : screen.m_chapter_screen->level_slots()) {
        if (slot.second->m_enabled) {
            open.push_back(slot.first);
        }
    }
    return open;
}

// Plays each screen of the level from the map back to what follows it.
inline bool play_level(GameHarness& game, ChangeLog& log, const std::string& level, int screens)
{
    game.game_screen().start_level(level);
    for (int n = 0; n < screens; ++n) {
        if (!play_on(game, log) || !finish_top_level(game)) {
            return false;
        }
    }
    return play_on(game, log);
}

} // namespace kq::test_support
