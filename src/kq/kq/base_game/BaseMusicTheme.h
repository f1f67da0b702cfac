#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kq::sound_system {
class BaseSound2D;
}

namespace kq::base_game {

// A piece of background music on the music-theme manager's stack. The
// manager fades it in and out; the theme turns its level and the master
// volume into its sounds' volume. Every call comes under the manager's lock.
class BaseMusicTheme
{
public:
    using Sounds = std::vector<std::shared_ptr<sound_system::BaseSound2D>>;

    virtual ~BaseMusicTheme();

    virtual int32_t type_id() const = 0;
    // Sets the sounds' volume from the level and the master volume.
    virtual void apply_volume() = 0;
    // Lets streamed sounds refill their buffers.
    virtual void update(float dt);
    virtual void play() = 0;
    // Stops and rewinds.
    virtual void stop() = 0;
    virtual void on_fade_in();
    virtual void on_fade_out();
    // Seconds.
    virtual float duration() = 0;
    // The sounds it drives. Sounds are shared cached resources while themes
    // are made anew at every push, so two themes may drive one sound.
    virtual Sounds sounds() const = 0;

    // One step of the fade at 1.0 per second: a theme fading out stops and
    // rewinds once its level reaches 0.
    void update_fade(float dt);

    // Callers may set these before the push.
    // The master volume, handed over by the manager.
    float m_volume = 1.0f;
    // The fade level, 0 to 1.
    float m_level = 0.0f;
    bool m_is_fading_in = false;
};

} // namespace kq::base_game
