/*
 * Captures named game frames by driving a headless GameHarness. capture() walks the shots table
 * and, for each wanted shot, starts a fresh game at the main menu or at the developer chapter
 * (then optionally a level). It then runs the game for the shot's delay and calls take(). take()
 * installs a FrameRecorder as the software device's frame observer for one 0.02 s step, removes
 * it, and attaches the pixels the harness captured. Any failure is reported on stderr and that
 * shot is skipped, so the result can hold fewer frames than were asked for.
 */
#include "GameFrames.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "FrameRecorder.h"
#include <gtest/gtest.h>

#include "ho_game/flow/play_through/EndToEnd.h"
#include "ho_game/levels/SimpleGameLevelScreen.h"
#include "kq/graphics_soft_pc/SoftGraphicsDevice.h"
#include "kq/user_interface_pc/Window.h"
#include "support/GameHarness.h"

namespace {

using kq::test_support::GameHarness;

// One capturable screen: its name, where the game is started, and how long it runs before the
// frame is taken.
struct Shot
{
    const char* name;
    const char* level;  // empty: the developer chapter's map; null: the main menu
    double after;       // seconds from the level shown to the frame
};

// The Terminal glides for about 3.5 s after it is shown.
const Shot shots[] = {
    {"main_menu", nullptr, 1.0},
    {"map", "", 0.5},
    {"terminal_mid_glide", "level_terminal", 1.5},
    {"terminal", "level_terminal", 5.0},
    {"differences", "level_diff_1", 1.0},
    {"photos", "level_photos", 1.0},
    {"puzzle", "level_puzzle", 1.0},
    {"dna", "level_dna", 1.0},
    {"mini_game", "level_statue", 1.0},
    {"painting", "level_painting_halvard", 1.0},
};

RealFrame take(GameHarness& game, const std::string& name)
{
    // Only the software device offers a frame observer. With any other device the frame comes back
    // empty and unnamed.
    auto* device = dynamic_cast<kq::graphics_soft_pc::SoftGraphicsDevice*>(game.window().graphics_device().get());
    if (device == nullptr) {
        std::fprintf(stderr, "%s: the game does not draw through the software device\n", name.c_str());
        return RealFrame();
    }
    FrameRecorder recorder;
    device->set_frame_observer(
        [&](const kq::graphics_soft_pc::FrameCommand* commands, size_t count) { recorder.record(commands, count); });
    game.step(0.02);
    // Cleared before the recorder leaves scope, because the lambda holds it by reference.
    device->set_frame_observer(nullptr);
    RealFrame frame = recorder.take(name);
    // The presented pixels are read after the recorded step, for comparing a replay with what the
    // game showed.
    frame.m_presented = game.capture_frame().m_pixels;
    return frame;
}

} // namespace

std::vector<std::string> GameFrames::names()
{
    std::vector<std::string> names;
    for (const Shot& shot : shots) {
        names.emplace_back(shot.name);
    }
    return names;
}

std::vector<RealFrame> GameFrames::capture(const std::vector<std::string>& wanted)
{
    std::vector<RealFrame> frames;
    for (size_t i = 0; i < std::size(shots); ++i) {
        const Shot& shot = shots[i];
        // The Terminal's two frames come from one run.
        const bool glide_then_rest = std::string(shot.name) == "terminal_mid_glide";
        const bool want = std::find(wanted.begin(), wanted.end(), shot.name) != wanted.end();
        const bool want_rest = glide_then_rest && std::find(wanted.begin(), wanted.end(), "terminal") != wanted.end();
        // The "terminal" entry never starts a run of its own. It is taken inside the mid-glide
        // iteration, which also runs when only "terminal" is wanted.
        if ((!want && !want_rest) || std::string(shot.name) == "terminal") {
            continue;
        }
        // A fresh harness for each shot, so every shot starts from the game's initial state.
        GameHarness game;
        if (shot.level == nullptr) {
            if (!game.start_at_main_menu(kq::test_support::developer_settings(), 60.0)) {
                std::fprintf(stderr, "%s: the main menu did not open\n", shot.name);
                continue;
            }
        } else if (!kq::test_support::start_developer_chapter(game)) {
            std::fprintf(stderr, "%s: the developer chapter did not open\n", shot.name);
            continue;
        }
        // An empty level string means staying on the developer chapter's map.
        if (shot.level != nullptr && *shot.level != '\0') {
            const auto level = kq::test_support::open_level<kq::ho_game::SimpleGameLevelScreen>(game, shot.level);
            if (!level) {
                std::fprintf(stderr, "%s: level %s did not open (top: %s)\n", shot.name, shot.level,
                             game.screens().front().c_str());
                continue;
            }
        }
        game.run_for(shot.after);
        if (want) {
            frames.push_back(take(game, shot.name));
        }
        if (want_rest) {
            // This relies on "terminal" directly following "terminal_mid_glide" in shots. It runs
            // 5.0 - 1.5 = 3.5 s more. If the mid-glide frame was also taken, its 0.02 s step comes
            // on top.
            game.run_for(shots[i + 1].after - shot.after);
            frames.push_back(take(game, "terminal"));
        }
    }
    return frames;
}
