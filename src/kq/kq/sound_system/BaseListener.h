#pragma once

#include "kq/mathematics/Vector3.h"

namespace kq::sound_system {

// The hearer of every 3D sound of a device. Callers change front, top,
// velocity or a factor through the references and then call the matching
// apply operation; the position has a setter of its own.
class BaseListener
{
public:
    BaseListener();
    virtual ~BaseListener();

    virtual void apply_position() = 0;
    virtual void apply_velocity() = 0;
    virtual void apply_orientation() = 0;
    virtual void apply_distance_factor() = 0;
    virtual void apply_doppler_factor() = 0;
    virtual void apply_rolloff_factor() = 0;

    void set_position(const mathematics::Vector3<float>& position);

    mathematics::Vector3<float>& front() { return m_front; }
    mathematics::Vector3<float>& top() { return m_top; }
    mathematics::Vector3<float>& position() { return m_position; }
    mathematics::Vector3<float>& velocity() { return m_velocity; }
    float& distance_factor() { return m_distance_factor; }
    float& doppler_factor() { return m_doppler_factor; }
    float& rolloff_factor() { return m_rolloff_factor; }

private:
    mathematics::Vector3<float> m_front;
    mathematics::Vector3<float> m_top;
    mathematics::Vector3<float> m_position;
    mathematics::Vector3<float> m_velocity;
    float m_distance_factor;
    float m_doppler_factor;
    float m_rolloff_factor;
};

} // namespace kq::sound_system
