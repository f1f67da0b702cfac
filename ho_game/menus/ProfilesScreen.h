#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kq/base_game/BaseScreenControl.h"

namespace kq::base_game {
class LayeredControls;
}
namespace kq::user_interface {
class TrueTypeTextControl;
}

namespace kq::ho_game {

// The list of players: five rows, a name (click to play as that player) with
// a delete button, or a free slot; a create button opens the new-player
// screen. It has no close and ignores escape: choosing a row is the only
// way out, so a player always exists when it has gone.
class ProfilesScreen : public base_game::BaseScreenControl
{
public:
    static constexpr int32_t row_count = 5;

    struct ProfileRow
    {
        // The row of a player ("profile_cell") and of a free slot ("empty_profile_cell").
        std::shared_ptr<user_interface::BaseControl> cell;
        std::shared_ptr<user_interface::BaseControl> empty_cell;
        // In the highlight's holder, which lights it while the pointer is on the name.
        std::shared_ptr<user_interface::TrueTypeTextControl> name_label;
    };

    explicit ProfilesScreen(user_interface::UserInterfaceContext* context);
    ~ProfilesScreen() override;

    // The back shade, the layout "profiles" and the five rows. A missing
    // layout raises the engine exception.
    void on_attach(base_game::BaseScreensManager* manager) override;
    // Loads what the screen and its delete question are built from, under the holder.
    static void load_layouts(user_interface::BaseControl& holder);
    // Also after the new-player screen or the delete question has gone.
    void on_show_begin() override;

    void on_create();
    // Nothing with five players; cancellable when a player exists.
    void open_new_profile_screen();
    void on_delete(int32_t row);
    // Yes: the name leaves the list (its file stays), the list is saved, and
    // an empty list opens the new-player screen once this screen is active again.
    void on_delete_answer(int32_t row, bool yes);
    // The player becomes current, the list is saved and the screen closes.
    void select_profile(int32_t row);

    const std::vector<ProfileRow>& rows() const { return m_rows; }

private:
    void refresh();
    void build_row(int32_t row);

    std::shared_ptr<base_game::LayeredControls> m_layout;
    std::vector<ProfileRow> m_rows;
};

} // namespace kq::ho_game
