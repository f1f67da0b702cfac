/*
 * Backs the name-entry placeholder: the constructor routes the placeholder's click to on_ok, which
 * adds the fixed player name through the current profiles provider and then saves the profiles.
 */
#include "ho_game/CreateNewProfileScreen.h"

#include "kq/base_game/ProfilesManager.h"
#include "kq/base_game/ProfilesManagerProvider.h"

namespace kq::ho_game {

namespace {

const wchar_t* const player_name = L"Player";

} // namespace

CreateNewProfileScreen::CreateNewProfileScreen(user_interface::UserInterfaceContext* context, bool /*can_cancel*/)
    : PlaceholderScreen(context, "Create New Profile", "enter_name")
{
    m_on_click = [this] { on_ok(); };
}

void CreateNewProfileScreen::on_ok()
{
    const auto provider = base_game::ProfilesManagerProvider::current();
    // With no current provider the click does nothing: no profile is added and nothing is saved.
    if (!provider) {
        return;
    }
    provider->manager()->add_profile(player_name);
    base_game::save_profiles(*provider);
}

} // namespace kq::ho_game
