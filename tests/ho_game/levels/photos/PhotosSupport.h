#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ho_game/flow/GameScreen.h"
#include "ho_game/levels/BasePhotosLevelScreen.h"
#include "ho_game/levels/BasePuzzleLevelScreen.h"
#include "kq/base_game/LevelDesc.h"
#include "support/GameHarness.h"

namespace kq::ho_game {
class PhotoItem;
}

namespace kq::test_support {

// A game screen that writes down the levels reported complete.
class PhotosGameScreen : public ho_game::GameScreen
{
public:
    using GameScreen::GameScreen;

    void finish_level(const std::string& /*level_name*/) override {}
    void complete_level_screen(const std::string& level_name, const std::string& /*level_key*/) override
    {
        m_completed.push_back(level_name);
    }

    std::vector<std::string> m_completed;
};

// One layer of a code-built layout.
struct PhotoLayer
{
    std::string name;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// A layout of that size with a one-colour picture per layer.
base_game::LevelDesc make_layout(int32_t width, int32_t height, const std::vector<PhotoLayer>& layers);

class ProbePhotosLevel : public ho_game::BasePhotosLevelScreen
{
public:
    explicit ProbePhotosLevel(ho_game::GameScreen* game_screen);
    float completion_delay() override { return m_delay; }

    // The background "table" (width x height), the photos by name, the
    // scatter at scale 1, the view; then the state when there is one.
    void build(int32_t table_width, int32_t table_height,
               const std::vector<std::pair<std::string, base_game::LevelDesc>>& photos,
               const std::shared_ptr<base_game::Parameter>& state = nullptr);
    std::vector<Group>& groups(const std::string& layout_name) const;
    Group group(const std::string& layout_name, const std::string& name) const;
    std::shared_ptr<ho_game::PhotoItem> item(const std::string& layout_name, const std::string& name) const;
    // Puts every other group of the photo on the first one and drops them there.
    void assemble(const std::string& layout_name);
    // "name:count" per listed row.
    std::vector<std::string> rows() const;

    float m_delay = 1.0f;
};

class ProbePuzzleLevel : public ho_game::BasePuzzleLevelScreen
{
public:
    explicit ProbePuzzleLevel(ho_game::GameScreen* game_screen);
    void build(int32_t table_width, int32_t table_height,
               const std::vector<std::pair<std::string, base_game::LevelDesc>>& pictures,
               const std::shared_ptr<base_game::Parameter>& state = nullptr);
    std::vector<Group>& groups(const std::string& layout_name) const;
    void assemble(const std::string& layout_name);
};

// The game at its main menu, for levels pushed onto it; it hears every
// effect sound with its volume.
class PhotosGame
{
public:
    bool start();
    template <class Level>
    std::shared_ptr<Level> make_level()
    {
        return std::make_shared<Level>(m_screen);
    }
    // Each settles the screens after its change.
    void push(const std::shared_ptr<base_game::BaseScreenControl>& level);
    void pop();
    // A press, the moves, a release: a frame each.
    void press_at(int32_t x, int32_t y);
    void move_to(int32_t x, int32_t y);
    void release();
    // The sounds heard since the last call, "name" or "name@volume" below 1.
    std::vector<std::string> take_sounds();

    GameHarness m_game;
    PhotosGameScreen* m_screen = nullptr;
};

// The screen point at the centre of a control.
void screen_centre(user_interface::BaseControl& control, int32_t& x, int32_t& y);
// Clicks the centre of an overlay with its photo on top, in the view.
void click_overlay(PhotosGame& game, ProbePhotosLevel& level, const std::string& layout,
                   const user_interface::BaseControl& overlay);
// The tree as text, one node a line, indented by depth.
std::string tree_text(const base_game::Parameter& node, int depth = 0);

} // namespace kq::test_support
