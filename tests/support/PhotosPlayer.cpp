#include "support/PhotosPlayer.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ho_game/BasePhotosLevelScreen.h"
#include "ho_game/BasePuzzleLevelScreen.h"
#include "ho_game/ItemsContainer.h"
#include "ho_game/PhotoItem.h"
#include "ho_game/PhotoPiecesLayer.h"
#include "ho_game/PhotoTable.h"
#include "support/GameHarness.h"

namespace kq::test_support {

namespace {

using Groups = std::vector<std::shared_ptr<ho_game::PhotoPiecesLayer>>;

// Lays every group on the first one's place and drops it; a few rounds join any chain.
template <class Level>
bool assemble(GameHarness& game, Level& level)
{
    std::vector<std::string> names;
    for (const auto& picture : level.m_table->m_groups) {
        names.push_back(picture.first);
    }
    for (const std::string& name : names) {
        Groups& groups = level.m_table->m_groups[name];
        for (int round = 0; round < 8 && groups.size() > 1; ++round) {
            const auto first = groups.front();
            const float x = first->local_transform().e41;
            const float y = first->local_transform().e42;
            const Groups listed = groups;
            for (const auto& group : listed) {
                if (group == first || std::find(groups.begin(), groups.end(), group) == groups.end()) {
                    continue;
                }
                group->set_position(x, y);
                // As after a drag: no wrong click.
                level.m_table->m_click_valid = false;
                level.on_piece_drag_end(*group);
                game.step(0.05);
            }
        }
        if (groups.size() != 1) {
            ADD_FAILURE() << "the picture " << name << " stays in " << groups.size() << " groups";
            return false;
        }
    }
    return true;
}

// The level completes by itself a moment after its last join or find.
bool wait_for_end(GameHarness& game, ho_game::SimpleGameLevelScreen& level)
{
    if (!game.run_until([&] { return level.m_is_done; }, 10.0)) {
        ADD_FAILURE() << "the level " << level.m_name << " did not end";
        return false;
    }
    return true;
}

} // namespace

bool PhotosPlayer::waits(const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    return std::dynamic_pointer_cast<ho_game::BasePhotosLevelScreen>(screen) ||
           std::dynamic_pointer_cast<ho_game::BasePuzzleLevelScreen>(screen);
}

bool PhotosPlayer::finish(GameHarness& game, const std::shared_ptr<base_game::BaseScreenControl>& screen)
{
    if (const auto puzzle = std::dynamic_pointer_cast<ho_game::BasePuzzleLevelScreen>(screen)) {
        return assemble(game, *puzzle) && wait_for_end(game, *puzzle);
    }
    const auto photos = std::dynamic_pointer_cast<ho_game::BasePhotosLevelScreen>(screen);
    if (!photos) {
        ADD_FAILURE() << "no photos or puzzle level to play";
        return false;
    }
    if (!assemble(game, *photos)) {
        return false;
    }
    // The whole photos play on before their objects take clicks.
    game.run_for(2.0, 0.1);
    for (int guard = 0; guard < 64 && !photos->m_items_in_play.empty(); ++guard) {
        const auto item = photos->m_items_in_play.front().second;
        photos->m_table->m_click_valid = true;
        photos->on_photo_item_found(item);
        game.step(0.05);
        if (!photos->m_items_in_play.empty() && photos->m_items_in_play.front().second == item) {
            ADD_FAILURE() << "the object " << item->m_name << " was not taken";
            return false;
        }
    }
    return photos->m_items_container->all_found() && wait_for_end(game, *photos);
}

} // namespace kq::test_support
