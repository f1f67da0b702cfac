/*
 * Drags the enabled piece holders of the differences level on top of the screens to their drop
 * points. It uses the harness's pointer drag, starting at the piece's centre in window pixels.
 */
#include "support/DifferencesPlayer.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ho_game/flow/ScreensManager.h"
#include "ho_game/levels/BaseDifferencesLevelScreen.h"
#include "kq/base_game/DraggingControl.h"

namespace kq::test_support {

DifferencesPlayer::DifferencesPlayer(GameHarness& game)
    : m_game(game)
{
}

std::shared_ptr<ho_game::BaseDifferencesLevelScreen> DifferencesPlayer::level() const
{
    const auto& screens = m_game.screens_manager().screens();
    if (screens.empty()) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<ho_game::BaseDifferencesLevelScreen>(screens.front().screen);
}

bool DifferencesPlayer::drag_piece(const std::string& name, int32_t miss_x, int32_t miss_y)
{
    const auto shown = level();
    if (!shown) {
        ADD_FAILURE() << "No differences level on top but " << m_game.screens().front();
        return false;
    }
    const auto holder = shown->m_piece_holders.find(name);
    if (holder == shown->m_piece_holders.end() || !holder->second->m_enabled) {
        ADD_FAILURE() << "No loose piece " << name << " in " << shown->m_name;
        return false;
    }
    base_game::DraggingControl& dragged = *holder->second;
    const auto& world = dragged.world_transform();
    // The world translation plus half the size gives the centre, rounded to whole pixels.
    const int32_t x = int32_t(std::lround(world.e41 + dragged.m_width / 2.0f));
    const int32_t y = int32_t(std::lround(world.e42 + dragged.m_height / 2.0f));
    const auto& point = shown->m_drop_points.at(dragged.m_name);
    // Example: a piece at local x 100 with its drop point at 340 and a miss of 3 is dragged 243
    // pixels right.
    const int32_t dx = int32_t(std::lround(point.x - dragged.local_transform().e41)) + miss_x;
    const int32_t dy = int32_t(std::lround(point.y - dragged.local_transform().e42)) + miss_y;
    // Two pointer moves follow the press, halfway and then on the target.
    m_game.drag(x, y, x + dx, y + dy, 2);
    return true;
}

bool DifferencesPlayer::place_pieces(int count)
{
    const auto shown = level();
    if (!shown) {
        ADD_FAILURE() << "No differences level on top but " << m_game.screens().front();
        return false;
    }
    std::vector<std::string> loose;
    for (const auto& holder : shown->m_piece_holders) {
        if (holder.second->m_enabled) {
            loose.push_back(holder.first);
        }
    }
    // A negative count takes every loose piece. Otherwise at most the loose ones are taken, so
    // asking for 5 of 3 drags 3.
    const size_t n = count < 0 ? loose.size() : std::min(loose.size(), size_t(count));
    for (size_t i = 0; i < n; ++i) {
        // The names were fixed before dragging, so holders that a drag changes do not alter which
        // names are tried.
        if (!drag_piece(loose[i])) {
            return false;
        }
    }
    return true;
}

} // namespace kq::test_support
