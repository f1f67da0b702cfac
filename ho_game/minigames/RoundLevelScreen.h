#pragma once

#include <map>
#include <memory>
#include <string>

#include "ho_game/levels/SimpleGameLevelScreen.h"

namespace kq::base_game {
class CircleControl;
}

namespace kq::ho_game {

// The circles mini-game: a picture cut into rings about one centre, each
// turned by a random eighth at the start and by one more eighth per click.
// Once every ring stands at the same angle the rings stop turning and the
// level completes a second later.
class RoundLevelScreen : public SimpleGameLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    static constexpr const char* layout_name = "round_level";
    static constexpr float angle_step = 0.78539819f;
    // The rings' common centre on the plane.
    static constexpr float centre_x = 603.0f;
    static constexpr float centre_y = 387.0f;
    static constexpr float tolerance = 0.03f;
    static constexpr float completion_delay = 1.0f;

    RoundLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                     GameScreen* game_screen);
    ~RoundLevelScreen() override;

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;
    // Angles not finite or beyond a full turn either way, and names of no
    // ring, are skipped: the tree comes from an editable profile.
    void load_state(const std::shared_ptr<base_game::Parameter>& state) override;
    std::shared_ptr<base_game::Parameter> save_state() override;

    void on_circle_rotated();
    // Every ring within the tolerance of the first one in name order, the
    // difference taken round the circle: +pi and -pi are one position.
    bool circles_aligned() const;

    std::shared_ptr<user_interface::BaseControl> m_background_plane;
    std::map<std::string, std::shared_ptr<base_game::CircleControl>> m_circles;
    bool m_solved = false;
};

} // namespace kq::ho_game
