/*
 * Gives a listener its defaults: facing +z, up +y, every factor 1. Only set_position forwards the
 * new value to the device at once.
 */
#include "kq/sound_system/BaseListener.h"

namespace kq::sound_system {

BaseListener::BaseListener()
    : m_front(0.0f, 0.0f, 1.0f)
    , m_top(0.0f, 1.0f, 0.0f)
    , m_distance_factor(1.0f)
    , m_doppler_factor(1.0f)
    , m_rolloff_factor(1.0f)
{
}

BaseListener::~BaseListener() = default;

// Stores the position, then applies it straight away; the other values apply only when their apply
// operation is called.
void BaseListener::set_position(const mathematics::Vector3<float>& position)
{
    m_position = position;
    apply_position();
}

} // namespace kq::sound_system
