#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/levels/BaseHOLevelScreen.h"
#include "support/GameHarness.h"

namespace kq::test_support {

// A game screen that writes down the levels reported complete.
class CompletionGameScreen : public ho_game::GameScreen
{
public:
    using GameScreen::GameScreen;

    void finish_level(const std::string& level_name) override { m_finished.push_back(level_name); }
    void complete_level_screen(const std::string& level_name, const std::string& /*level_key*/) override
    {
        m_completed.push_back(level_name);
    }

    std::vector<std::string> m_finished;
    std::vector<std::string> m_completed;
};

// One layer of a code-built scene, in the plane's coordinates.
struct SceneLayer
{
    std::string name;
    int32_t x;
    int32_t y;
    int32_t width = 40;
    int32_t height = 40;
    bool hidden = false;
};

// The hidden-object base over a scene built from a code-built layout; it
// counts its wrong-click sounds and its tickets phases.
class ProbeHOLevel : public ho_game::BaseHOLevelScreen
{
public:
    explicit ProbeHOLevel(ho_game::GameScreen* game_screen);

    // The plane "scene" with the layers on it, under the level's own plane.
    // With a view, the panning control as the scenes place it: x 195, width
    // 813, the plane's height (at most 768), centred vertically, and the
    // plane at the view's top-left corner.
    void build(const std::vector<SceneLayer>& layers, float plane_width, float plane_height, bool with_view = true);
    Layer layer(const std::string& name) const;
    // The listed items with their remaining counts, "name:count", and whether each row is shown.
    std::vector<std::string> rows() const;

    void play_wrong_click_sound() override
    {
        ++m_wrong_clicks;
        if (m_sound_wrong_clicks) {
            BaseHOLevelScreen::play_wrong_click_sound();
        }
    }
    void on_tickets_phase(int restoring) override { m_phases.push_back(restoring); }

    std::shared_ptr<user_interface::BaseControl> m_scene;
    int m_wrong_clicks = 0;
    // Counted only, or also played.
    bool m_sound_wrong_clicks = false;
    std::vector<int> m_phases;
};

// The game at its main menu, for hidden-object levels pushed onto it.
class HOLevelGame
{
public:
    bool start();
    std::shared_ptr<ProbeHOLevel> make_level();
    // Faded in over the top screen, settled.
    void push(const std::shared_ptr<ProbeHOLevel>& level);
    // The centre of the layer on the screen.
    static void centre(const ProbeHOLevel& level, const std::string& name, int32_t& x, int32_t& y);
    void click_layer(const ProbeHOLevel& level, const std::string& name);
    // A press, the moves, a release: a frame each.
    void press_at(int32_t x, int32_t y);
    void move_to(int32_t x, int32_t y);
    void release();
    int count_sounds(const std::string& name);

    GameHarness m_game;
    CompletionGameScreen* m_screen = nullptr;
};

// The number drawn on the ticket of the item hosted by the named layer.
std::wstring number_on(const ProbeHOLevel& level, const std::string& host);

} // namespace kq::test_support
