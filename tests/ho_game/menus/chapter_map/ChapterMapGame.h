#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/flow/ScreensManager.h"
#include "ho_game/menus/ChapterScreen.h"
#include "kq/base_game/BaseScreenControl.h"
#include "kq/base_game/BaseScreensManager.h"
#include "support/GameHarness.h"

// What the chapter-map tests share: a game whose game screen notes what the
// maps ask of it, started up to the main menu, and maps built as their
// loading jobs build them, then slid in.
namespace kq::test_support {

using Names = std::vector<std::string>;
// (level name, slot text)
using Slots = std::vector<std::pair<std::string, std::string>>;

// Notes the map's requests in order and answers the object counts set here
// (0 for any other level).
class RecordingGameScreen : public ho_game::GameScreen
{
public:
    using GameScreen::GameScreen;

    int32_t level_remaining_count(const std::string& level_name) override
    {
        const auto found = m_counts.find(level_name);
        return found == m_counts.end() ? 0 : found->second;
    }
    void start_level(const std::string& level_name) override { m_requests.push_back("start_level " + level_name); }
    void return_to_main_menu() override { m_requests.push_back("return_to_main_menu"); }
    void restart_chapter() override { m_requests.push_back("restart_chapter"); }
    void finish_chapter() override { m_requests.push_back("finish_chapter"); }

    std::map<std::string, int32_t> m_counts;
    Names m_requests;
};

// The name the map's dialogs have among the screens.
inline constexpr const char* click_dialog = "Click Dialog";

inline GameHarness::Settings map_settings(std::vector<GameHarness::OptionOverride> options = {})
{
    GameHarness::Settings settings;
    settings.options = std::move(options);
    settings.options.push_back({"config", "game.need_splash", "false"});
    settings.player = L"Player";
    settings.game_screen = [](user_interface::UserInterfaceContext* context, float width, float height) {
        return std::make_shared<RecordingGameScreen>(context, width, height);
    };
    return settings;
}

inline RecordingGameScreen& recording(const GameHarness& game)
{
    return dynamic_cast<RecordingGameScreen&>(game.game_screen());
}

// As a chapter's loading job builds it: the map, then its slots.
inline std::shared_ptr<ho_game::ChapterScreen> build_map(GameHarness& game, const std::string& chapter,
                                                         const Slots& slots)
{
    ho_game::GameScreen& screen = game.game_screen();
    auto map = std::make_shared<ho_game::ChapterScreen>(screen.context(), &screen, chapter);
    for (const auto& [level, slot] : slots) {
        map->add_level_slot(level, slot);
    }
    return map;
}

// The map as the game screen's chapter map, slid in over the top screen by
// the loading jobs' hand-back; settled.
inline bool show_map(GameHarness& game, const std::shared_ptr<ho_game::ChapterScreen>& map)
{
    game.game_screen().m_chapter_screen = map;
    game.game_screen().show_chapter_map();
    return game.settle();
}

// A plain screen faded in over the top one and out again, so that the
// screen below is shown and activated anew.
inline bool cover_and_uncover(GameHarness& game)
{
    auto cover = std::make_shared<base_game::BaseScreenControl>("cover", game.game_screen().context());
    cover->set_size(1024, 768);
    game.screens_manager().push_screen(cover, base_game::sat_fade, false);
    if (!game.settle()) {
        return false;
    }
    game.screens_manager().pop_screen();
    return game.settle();
}

} // namespace kq::test_support
