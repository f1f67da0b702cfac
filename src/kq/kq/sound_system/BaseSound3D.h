#pragma once

#include <atomic>
#include <istream>
#include <memory>

#include "kq/TypeIdRegistry.h"
#include "kq/mathematics/Vector3.h"
#include "kq/resource_manager/BaseResource.h"
#include "kq/sound_system/SoundCone.h"

namespace kq::sound_system {

class BaseSoundDevice;

// A sound placed in space, heard against its device's listener: volume,
// position, velocity, distance range and cone. The stored values reach the
// voice only through the apply operations.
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

    // Store the value, then apply it.
    void set_volume(float volume);
    void set_position(const mathematics::Vector3<float>& position);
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
    // The stored volume, 0 to 1.
    float volume() const { return m_volume; }
    float min_distance() const { return m_min_distance; }
    float max_distance() const { return m_max_distance; }
    mathematics::Vector3<float>& position() { return m_position; }
    mathematics::Vector3<float>& velocity() { return m_velocity; }
    SoundCone& cone() { return m_cone; }

protected:
    virtual void do_create(const std::shared_ptr<std::istream>& stream) = 0;
    virtual void do_play() = 0;
    virtual void do_stop() = 0;
    virtual void do_update() = 0;
    virtual float do_duration() = 0;

private:
    BaseSoundDevice* m_device;
    std::atomic<bool> m_streamed;
    std::atomic<bool> m_looped;
    mathematics::Vector3<float> m_position;
    mathematics::Vector3<float> m_velocity;
    float m_volume;
    float m_min_distance;
    float m_max_distance;
    SoundCone m_cone;
};

} // namespace kq::sound_system
