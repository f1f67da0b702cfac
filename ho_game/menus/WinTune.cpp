/*
 * Plays the completion tune as a music theme pushed over the current one. prefetch looks the sound
 * up ahead of time. push stops (rewinds) it and wraps it in a full-volume theme starting at level
 * zero. pop takes off the manager's top theme, whatever it is, so each pop must pair with a push.
 */
#include "ho_game/menus/WinTune.h"

#include <memory>

#include "kq/base_game/EffectSounds.h"
#include "kq/base_game/MusicThemeManager.h"
#include "kq/base_game/SimpleMusicTheme.h"
#include "kq/sound_system/BaseSound2D.h"

namespace kq::ho_game {

namespace {

const char* const tune_name = "win_theme.ogg";

} // namespace

void WinTune::prefetch()
{
    // The result is dropped; only the lookup is wanted.
    base_game::find_streamed_sound_2d(tune_name);
}

void WinTune::push()
{
    std::shared_ptr<sound_system::BaseSound2D> sound = base_game::find_streamed_sound_2d(tune_name);
    // A missing file gives null, and the theme is still built around it.
    if (sound) {
        sound->stop();
    }
    auto theme = std::make_shared<base_game::SimpleMusicTheme>(std::move(sound), false);
    theme->m_volume = 1.0f;
    theme->m_level = 0.0f;
    base_game::MusicThemeManager::instance().push_theme(theme);
}

void WinTune::pop()
{
    base_game::MusicThemeManager::instance().pop_theme();
}

} // namespace kq::ho_game
