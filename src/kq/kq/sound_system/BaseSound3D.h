#pragma once

#include <atomic>
#include <istream>
#include <memory>
#include <mutex>

#include "kq/TypeIdRegistry.h"
#include "kq/mathematics/Vector3.h"
#include "kq/resource_manager/BaseResource.h"
#include "kq/sound_system/SoundCone.h"

namespace kq::sound_system {

class BaseSoundDevice;

// A sound placed in space, heard against its device's listener: volume,
// position, velocity, distance range and cone. The stored values reach the
// voice only through the apply operations. A setter stores under the sound's
// lock and then applies, which reads the stored value under the lock again,
// so the voice always ends with the last value stored.
class BaseSound3D : public resource_manager::BaseResource
{
    KQ_TYPE_ID_DECLARE()

public:
    explicit BaseSound3D(BaseSoundDevice* device);
    ~BaseSound3D() override;

    void load(std::istream& stream) override;
    void save(std::ostream& stream) override;

    void create(const std::shared_ptr<std::istream>& stream, bool streamed);
    void play(bool looped);
    void stop();
    void update();
    float duration();

    // Store the value, then apply it. Velocity and cone have setters too:
    // a writable reference to them could not be guarded by the lock.
    void set_volume(float volume);
    void set_position(const mathematics::Vector3<float>& position);
    void set_velocity(const mathematics::Vector3<float>& velocity);
    void set_cone(const SoundCone& cone);
    void set_min_distance(float distance);
    void set_max_distance(float distance);

    virtual void pause() = 0;
    virtual void apply_position() = 0;
    virtual void apply_volume() = 0;
    virtual void apply_velocity() = 0;
    virtual void apply_max_distance() = 0;
    virtual void apply_min_distance() = 0;
    virtual void apply_cone() = 0;
    virtual void apply_reverb_mix() = 0;
    virtual void apply_reverb_properties() = 0;

    BaseSoundDevice* device() const { return m_device; }
    bool is_streamed() const { return m_streamed; }
    bool is_looped() const { return m_looped; }
    // The stored values; the volume 0 to 1.
    float volume() const;
    float min_distance() const;
    float max_distance() const;
    mathematics::Vector3<float> position() const;
    mathematics::Vector3<float> velocity() const;
    SoundCone cone() const;

protected:
    // What the setters store and the apply operations send to the voice.
    struct StoredValues
    {
        mathematics::Vector3<float> m_position;
        mathematics::Vector3<float> m_velocity;
        float m_volume = 1.0f;
        float m_min_distance = 1.0f;
        float m_max_distance = 100.0f;
        SoundCone m_cone;
    };

    virtual void do_create(const std::shared_ptr<std::istream>& stream) = 0;
    virtual void do_play() = 0;
    virtual void do_stop() = 0;
    virtual void do_update() = 0;
    virtual float do_duration() = 0;

    // The sound's own lock: every operation of the sound holds it, the music
    // thread and the main thread may both drive one sound. Lock order:
    // ResourceLock, the music-theme manager's mutex, this one,
    // ogg_decoder_mutex. The music mutex is never taken under it.
    std::mutex& mutex() const { return m_mutex; }
    // For an operation that holds the lock.
    const StoredValues& stored_values() const { return m_stored; }

private:
    BaseSoundDevice* m_device;
    std::atomic<bool> m_streamed;
    std::atomic<bool> m_looped;
    mutable std::mutex m_mutex;
    StoredValues m_stored;
};

} // namespace kq::sound_system
