/*
 * Each apply method reads the value stored in the base listener and sends it unchanged to the
 * borrowed mixer listener; orientation sends front and top together in one call. The pointer is
 * used without a check, so a Listener must be built with a non-null listener interface.
 */
#include "kq/sound_system_dx8_pc/Listener.h"

#include "kq/sound_system_dx8_pc/MixerListener.h"

namespace kq::sound_system_dx8_pc {

Listener::Listener(MixerListener* listener)
    : m_listener(listener)
{
}

Listener::~Listener() = default;

void Listener::apply_position()
{
    m_listener->set_position(position().x, position().y, position().z);
}

void Listener::apply_velocity()
{
    m_listener->set_velocity(velocity().x, velocity().y, velocity().z);
}

void Listener::apply_orientation()
{
    m_listener->set_orientation(front().x, front().y, front().z, top().x, top().y, top().z);
}

void Listener::apply_distance_factor()
{
    m_listener->set_distance_factor(distance_factor());
}

void Listener::apply_doppler_factor()
{
    m_listener->set_doppler_factor(doppler_factor());
}

void Listener::apply_rolloff_factor()
{
    m_listener->set_rolloff_factor(rolloff_factor());
}

} // namespace kq::sound_system_dx8_pc
