#include "kq/sound_system/BaseSound3D.h"

namespace kq::sound_system {

KQ_TYPE_ID_DEFINE(BaseSound3D)

BaseSound3D::BaseSound3D(BaseSoundDevice* device)
    : m_device(device)
    , m_streamed(false)
    , m_looped(false)
    , m_volume(1.0f)
    , m_min_distance(1.0f)
    , m_max_distance(100.0f)
{
}

BaseSound3D::~BaseSound3D() = default;

void BaseSound3D::load(std::istream& /*stream*/)
{
}

void BaseSound3D::save(std::ostream& /*stream*/)
{
}

void BaseSound3D::create(const std::shared_ptr<std::istream>& stream, bool streamed)
{
    m_streamed = streamed;
    do_create(stream);
}

void BaseSound3D::play(bool looped)
{
    m_looped = looped;
    do_play();
}

void BaseSound3D::stop()
{
    do_stop();
}

void BaseSound3D::update()
{
    do_update();
}

float BaseSound3D::duration()
{
    return do_duration();
}

void BaseSound3D::set_volume(float volume)
{
    m_volume = volume;
    apply_volume();
}

void BaseSound3D::set_position(const mathematics::Vector3<float>& position)
{
    m_position = position;
    apply_position();
}

void BaseSound3D::set_min_distance(float distance)
{
    m_min_distance = distance;
    apply_min_distance();
}

void BaseSound3D::set_max_distance(float distance)
{
    m_max_distance = distance;
    apply_max_distance();
}

} // namespace kq::sound_system
