#pragma once

#include <memory>

#include "kq/base_game/SaveFailureNotice.h"

namespace kq::base_game {

class BaseGameScreen;
class ProfilesManager;

// The holder of the program's one profiles list, through which the profiles
// context, the game flow and the profiles screens reach it.
class ProfilesManagerProvider
{
public:
    // An empty list named ("rt_profiles_manager", "default.pm", device 0).
    explicit ProfilesManagerProvider(BaseGameScreen* owner);

    const std::shared_ptr<ProfilesManager>& manager() const { return m_manager; }
    // What the saves of this run tell the player: every save_profiles records its outcome.
    SaveFailureNotice& save_failure_notice() { return m_save_failure_notice; }

    static std::shared_ptr<ProfilesManagerProvider> current();
    static void set_current(std::shared_ptr<ProfilesManagerProvider> provider);

private:
    std::shared_ptr<ProfilesManager> m_manager;
    SaveFailureNotice m_save_failure_notice;
};

// Makes a new provider the program's one (the previous one is released).
void install_profiles_manager(BaseGameScreen* owner);
// Reloads the program's list from "default.pm" and the current player's profile.
void load_profiles_manager();
// The list, then the current profile, each through a temporary file; the
// game's one save. False when either did not reach its file; the outcome
// goes to the provider's notice.
bool save_profiles(ProfilesManagerProvider& provider);

} // namespace kq::base_game
