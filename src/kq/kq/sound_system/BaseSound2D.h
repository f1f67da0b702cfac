#pragma once

#include <atomic>
#include <istream>
#include <memory>

#include "kq/TypeIdRegistry.h"
#include "kq/resource_manager/BaseResource.h"

namespace kq::sound_system {

class BaseSoundDevice;

// A sound heard without position: volume and pan. Played from memory or
// streamed from its file (whoever plays a streamed sound calls update often).
// Every sound of one file requested by id is the same object, so its users
// share its voices and state. Loading and saving do nothing: a sound is
// created from its stream by create.
class BaseSound2D : public resource_manager::BaseResource
{
    KQ_TYPE_ID_DECLARE()

public:
    explicit BaseSound2D(BaseSoundDevice* device);
    ~BaseSound2D() override;

    void load(std::istream& stream) override;
    void save(std::ostream& stream) override;

    void create(const std::shared_ptr<std::istream>& stream, bool streamed);
    void play(bool looped);
    // Stops and rewinds.
    void stop();
    // Refills a streamed sound's ring.
    void update();
    // 0 to 1.
    void set_volume(float volume);
    // Seconds.
    float duration();

    // The next play resumes where the sound paused.
    virtual void pause() = 0;
    virtual float volume() = 0;
    // -1 (left) to 1 (right).
    virtual void set_pan(float pan) = 0;
    virtual float pan() = 0;

    BaseSoundDevice* device() const { return m_device; }
    bool is_streamed() const { return m_streamed; }
    bool is_looped() const { return m_looped; }

protected:
    virtual void do_create(const std::shared_ptr<std::istream>& stream) = 0;
    virtual void do_play() = 0;
    virtual void do_stop() = 0;
    virtual void do_update() = 0;
    virtual void apply_volume(float volume) = 0;
    virtual float do_duration() = 0;

private:
    BaseSoundDevice* m_device;
    // Written by create and play, read by the sound under its own lock on
    // another thread (the music thread plays and updates).
    std::atomic<bool> m_streamed;
    std::atomic<bool> m_looped;
};

} // namespace kq::sound_system
