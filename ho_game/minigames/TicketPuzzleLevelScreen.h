/*
 * Declares the torn-ticket puzzle screen, a BasePuzzleLevelScreen built from a context, level name
 * and game screen, whose only override builds its scene from optional saved state.
 */
#pragma once

#include <string>

#include "ho_game/levels/BasePuzzleLevelScreen.h"

namespace kq::ho_game {

// The torn ticket.
class TicketPuzzleLevelScreen : public BasePuzzleLevelScreen
{
    KQ_TYPE_ID_DECLARE()

public:
    TicketPuzzleLevelScreen(user_interface::UserInterfaceContext* context, const std::string& level_name,
                            GameScreen* game_screen);

    void build_scene(const std::shared_ptr<base_game::Parameter>& state) override;
};

} // namespace kq::ho_game
