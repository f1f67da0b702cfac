#pragma once

#include <memory>

#include "kq/TypeIdRegistry.h"
#include "kq/base_game/BaseMusicTheme.h"

namespace kq::base_game {

// Two sounds played together at one level (a cutscene's location music and
// its own music). Everything follows the first sound: without it the theme
// is silent and lasts 1 s, whatever the second.
class PairMusicTheme : public BaseMusicTheme
{
    KQ_TYPE_ID_DECLARE()

public:
    PairMusicTheme(std::shared_ptr<sound_system::BaseSound2D> first, std::shared_ptr<sound_system::BaseSound2D> second);

    void apply_volume() override;
    void update(float dt) override;
    void play() override;
    void stop() override;
    void on_fade_in() override;
    // The longer of the two.
    float duration() override;
    Sounds sounds() const override;

    std::shared_ptr<sound_system::BaseSound2D> m_first;
    std::shared_ptr<sound_system::BaseSound2D> m_second;
    bool m_is_looped = true;
};

} // namespace kq::base_game
