#include "SoakRoute.h"

#include <malloc.h>

#include <memory>

#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/flow/play_through/EndToEnd.h"
#include "ho_game/flow/play_through/PlayThroughGame.h"
#include "ho_game/levels/BasePhotosLevelScreen.h"
#include "ho_game/levels/BasePuzzleLevelScreen.h"
#include "ho_game/levels/PhotoTable.h"
#include "kq/base_game/MaskedControl.h"
#include "kq/CRandom.h"
#include "kq/graphics/DeviceTexture.h"
#include "kq/graphics/GraphicsDevice.h"
#include "kq/graphics/DeviceCodes.h"
#include "kq/system_tools/BaseClock.h"
#include "kq/user_interface_pc/Window.h"
#include "support/ResidentMemory.h"

namespace kq::soak {

namespace {

using test_support::ChangeLog;
using test_support::GameHarness;
using Way = std::vector<std::string>;

// The tick count a level's build is seeded with, the same at every load.
class StillClock : public system_tools::BaseClock
{
public:
    int64_t now_microseconds() override { return 1000000; }
    void sleep_microseconds(int64_t) override {}
};

// Small blocks of the heap kept on purpose.
constexpr size_t small_block = 256;

// The main thread's random numbers, as at the game's start, before each thing done in a level.
void same_random_numbers()
{
    csrand(1);
}

bool on_map(GameHarness& game)
{
    return std::dynamic_pointer_cast<ho_game::ChapterScreen>(test_support::top_screen(game)) != nullptr;
}

// The top screen settled; the way notes its name.
bool settled_on(GameHarness& game, const std::string& screen, Way& way)
{
    if (!game.settle() || game.screens().front() != screen) {
        return false;
    }
    way.push_back(screen);
    return true;
}

// A dialog of the main menu opened by its button and closed by the dialog's own.
bool open_and_close(GameHarness& game, const std::string& button, const std::string& dialog,
                    const std::string& close, Way& way)
{
    return game.click("Main Menu/" + button) && settled_on(game, dialog, way) && game.click(dialog + "/" + close) &&
           settled_on(game, "Main Menu", way);
}

// The main menu's dialogs as a player opens them: the options, the help,
// the players (the same player chosen again, which reads the game saved),
// the quit question answered no.
bool main_menu_dialogs(GameHarness& game, Way& way)
{
    return open_and_close(game, "options -n", "Options", "close -b", way) &&
           open_and_close(game, "help -n", "Help Screen", "close -n", way) &&
           open_and_close(game, "change_profile -b", "Profiles", "name", way) &&
           open_and_close(game, "quit_game -n", "Yes No Cancel Dialog", "no -n", way);
}

// From the main menu to the chapter's map in a new relaxed game: a game
// under way is not gone on with (no), and the mode is the relaxed one (no
// to the timed mode).
bool to_map(GameHarness& game, ChangeLog& log, Way& way)
{
    const auto asked = [&] {
        return game.screens().front() == "Yes No Cancel Dialog" && test_support::is_settled(game);
    };
    const bool under_way =
        game.game_screen().m_chapter_screen || !game.game_screen().m_current_chapter_name.empty();
    if (!game.click("Main Menu/start_game -n") || !game.run_until(asked, 5.0)) {
        return false;
    }
    // The question whether to go on with the game under way comes first when there is one.
    const auto dialog = test_support::top_screen(game);
    if (under_way) {
        way.push_back("go on? no");
        if (!game.click("Yes No Cancel Dialog/no -n") ||
            !game.run_until([&] { return asked() && test_support::top_screen(game) != dialog; }, 5.0)) {
            return false;
        }
    }
    way.push_back("timed? no");
    // The answer is handed on once the question has gone: the menu stays on top a little longer.
    const auto left = [&] { return game.screens().front() != "Main Menu"; };
    return game.click("Yes No Cancel Dialog/no -n") && game.run_until(left, 5.0) &&
           test_support::play_on(game, log) && on_map(game);
}

bool journal(GameHarness& game, Way& way)
{
    const std::string map = test_support::top_screen(game)->m_name;
    return game.click(map + "/journal -n") && settled_on(game, "Journal", way) &&
           game.click("Journal/map_menu -n") && settled_on(game, map, way);
}

// One move of the level kind's player, noted on the way.
bool one_move(GameHarness& game, Way& way)
{
    const auto top = test_support::top_screen(game);
    same_random_numbers();
    if (test_support::MiniGamePlayer::waits(top)) {
        way.push_back("mini-game move");
        return test_support::MiniGamePlayer::play(game, top, 1);
    }
    if (test_support::PhotosPlayer::waits(top)) {
        ho_game::PhotoTable* table = nullptr;
        if (const auto photos = std::dynamic_pointer_cast<ho_game::BasePhotosLevelScreen>(top)) {
            table = photos->m_table.get();
        } else if (const auto puzzle = std::dynamic_pointer_cast<ho_game::BasePuzzleLevelScreen>(top)) {
            table = puzzle->m_table.get();
        }
        if (!table) {
            return false;
        }
        // One group of the first picture in pieces joined to another.
        for (const auto& picture : table->m_groups) {
            if (picture.second.size() > 1) {
                way.push_back("joined in " + picture.first);
                return test_support::PhotosPlayer::assemble(game, top, picture.first, picture.second.size() - 1);
            }
        }
        return false;
    }
    if (const auto dna = std::dynamic_pointer_cast<ho_game::BaseDNALevelScreen>(top)) {
        test_support::DNAPlayer player(game, dna);
        way.push_back("DNA move");
        return player.decline_help() && player.play_quietly(1);
    }
    if (std::dynamic_pointer_cast<ho_game::BaseHOLevelScreen>(top)) {
        test_support::HOPlayer player(game);
        const bool found = player.play(1);
        way.insert(way.end(), player.m_clicked.begin(), player.m_clicked.end());
        return found;
    }
    way.push_back("piece placed");
    return test_support::DifferencesPlayer(game).place_pieces(1);
}

// The hint, once it is ready, where the level shows its button.
bool hint(GameHarness& game, Way& way)
{
    const auto level = std::dynamic_pointer_cast<ho_game::SimpleGameLevelScreen>(test_support::top_screen(game));
    if (!level || !level->m_hint_button || !level->m_hint_button->m_visible) {
        return true;
    }
    if (!game.run_until([&] { return level->m_hint_button->m_enabled; }, 30.0)) {
        return false;
    }
    way.push_back("hint");
    same_random_numbers();
    if (!game.click(level->m_name + "/get_hint -n")) {
        return false;
    }
    game.run_for(2.0);
    return true;
}

// In a level just opened: a move, a hint where there is one, and back to the map.
std::string play_in(GameHarness& game, ChangeLog& log, const std::string& level, Way& way)
{
    const auto screen = std::dynamic_pointer_cast<ho_game::SimpleGameLevelScreen>(test_support::top_screen(game));
    if (!screen || !one_move(game, way) || !hint(game, way)) {
        return "a move or a hint in " + level + " was not made";
    }
    if (screen->m_is_done) {
        return level + " ended";
    }
    way.push_back(level + " " + std::to_string(screen->remaining_items_count()) + " left");
    if (!game.click(level + "/map_menu -n") || !test_support::play_on(game, log) || !on_map(game)) {
        return "the map's button of " + level + " did not lead back to the map";
    }
    return "";
}

// One round from the main menu back to it at rest; what went wrong, or nothing.
std::string take_round(GameHarness& game, Way& way)
{
    ChangeLog log(game);
    same_random_numbers();
    if (!main_menu_dialogs(game, way)) {
        return "a dialog of the main menu did not open and close (top \"" + game.screens().front() + "\")";
    }
    if (!to_map(game, log, way)) {
        return "the map was not reached from the main menu (chapter \"" +
               game.game_screen().m_current_chapter_name + "\", top \"" + game.screens().front() + "\")";
    }
    if (!journal(game, way)) {
        return "the map's journal did not open and close (top \"" + game.screens().front() + "\")";
    }
    for (const std::string& level : SoakRoute::levels()) {
        same_random_numbers();
        if (!test_support::open_slot(game, log, level)) {
            return level + " did not open from its slot";
        }
        if (const std::string failure = play_in(game, log, level, way); !failure.empty()) {
            return failure;
        }
    }
    const std::string map = test_support::top_screen(game)->m_name;
    if (!game.click(map + "/main_menu -n") || !test_support::play_on(game, log) ||
        game.screens() != std::vector<std::string>{"Main Menu", "game screen"}) {
        return "the main menu was not reached from the map";
    }
    game.run_for(1.0);
    const Way changes = log.take();
    way.insert(way.end(), changes.begin(), changes.end());
    // The harness keeps the sounds played until they are taken.
    const Way sounds = game.take_sounds();
    way.insert(way.end(), sounds.begin(), sounds.end());
    return "";
}

std::string first_difference(const Way& way, const Way& first_way)
{
    size_t step = 0;
    while (step < way.size() && step < first_way.size() && way[step] == first_way[step]) {
        ++step;
    }
    return "the way went otherwise than in round 2, at its step " + std::to_string(step + 1) + ": \"" +
           (step < way.size() ? way[step] : "(end)") + "\" instead of \"" +
           (step < first_way.size() ? first_way[step] : "(end)") + "\"";
}

} // namespace

const std::vector<std::string>& SoakRoute::levels()
{
    static const std::vector<std::string> names = {"level_terminal", "level_diff_1", "level_photos",
                                                   "level_puzzle",   "level_dna",    "level_statue",
                                                   "level_painting_halvard"};
    return names;
}

SoakRoute::SoakRoute(bool threaded_jobs, Leak leak)
    : m_threaded_jobs(threaded_jobs)
    , m_leak(leak)
{
}

SoakRoute::~SoakRoute() = default;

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
    StillClock still;
    game.game_screen().set_clock(&still);
    // Pictures of the device go before it does.
    std::vector<std::shared_ptr<graphics::DeviceTexture>> kept_pictures;
    Way first_way;
    for (uint32_t round = 1; round <= rounds; ++round) {
        const std::string where = "round " + std::to_string(round) + ": ";
        Way way;
        if (const std::string failure = take_round(game, way); !failure.empty()) {
            m_failure = where + failure;
            break;
        }
        if (round == 2) {
            first_way = way;
        } else if (round > 2 && way != first_way) {
            m_failure = where + first_difference(way, first_way);
            break;
        }
        if (m_leak.heap_bytes > 0 || m_leak.pixel_bytes > 0) {
            keep_leak(game, kept_pictures);
        }
        // What the allocator keeps of freed memory is not the game's.
        malloc_trim(0);
        // The device's own pixel memory counts: without it a picture kept would go unseen.
        if (!test_support::ResidentMemory::device_pixel_bytes()) {
            m_failure = where + "the software device's pixel memory cannot be read";
            break;
        }
        m_heap_bytes.push_back(test_support::ResidentMemory::heap_bytes());
    }
    kept_pictures.clear();
    game.game_screen().set_clock(nullptr);
    game.shutdown();
    return m_failure.empty();
}

void SoakRoute::keep_leak(GameHarness& game, std::vector<std::shared_ptr<graphics::DeviceTexture>>& pictures)
{
    for (uint64_t kept = 0; kept < m_leak.heap_bytes; kept += small_block) {
        m_kept_blocks.emplace_back(new char[small_block]());
    }
    if (m_leak.pixel_bytes > 0) {
        // A picture of the game's own device, as a level's background is.
        const std::shared_ptr<graphics::DeviceTexture> texture = game.window().graphics_device()->create_texture();
        const uint32_t width = 1024;
        const auto height = uint32_t((m_leak.pixel_bytes + width * 4 - 1) / (width * 4));
        texture->allocate(width, height, graphics::tf_rgba8);
        texture->lock(0, 0, width, height, graphics::lm_write);
        texture->unlock();
        pictures.push_back(texture);
    }
}

} // namespace kq::soak
