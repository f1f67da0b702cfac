#pragma once

#include <memory>

#include "kq/TypeIdRegistry.h"
#include "kq/base_game/BaseMusicTheme.h"

namespace kq::base_game {

// One sound, usually streamed and looped. Without a sound (its file is
// missing) the theme is silent and lasts 1 s.
class SimpleMusicTheme : public BaseMusicTheme
{
    KQ_TYPE_ID_DECLARE()

public:
    SimpleMusicTheme(std::shared_ptr<sound_system::BaseSound2D> sound, bool looped);

    void apply_volume() override;
    void update(float dt) override;
    void play() override;
    void stop() override;
    // Plays from where the sound is (from the start once it was stopped).
    void on_fade_in() override;
    float duration() override;
    Sounds sounds() const override;

    std::shared_ptr<sound_system::BaseSound2D> m_sound;
    bool m_is_looped;
};

} // namespace kq::base_game
