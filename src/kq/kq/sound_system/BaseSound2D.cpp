/*
 * Keeps the streamed and looped flags in the base class and forwards every other operation to the
 * implementation's virtuals. Load and save are empty because a sound's data comes only through
 * create.
 */
#include "kq/sound_system/BaseSound2D.h"

namespace kq::sound_system {

KQ_TYPE_ID_DEFINE(BaseSound2D)

BaseSound2D::BaseSound2D(BaseSoundDevice* device)
    : m_device(device)
    , m_streamed(false)
    , m_looped(false)
{
}

BaseSound2D::~BaseSound2D() = default;

void BaseSound2D::load(std::istream& /*stream*/)
{
}

void BaseSound2D::save(std::ostream& /*stream*/)
{
}

void BaseSound2D::create(const std::shared_ptr<std::istream>& stream, bool streamed)
{
    // Stored before do_create, so the implementation can already see whether to stream.
    m_streamed = streamed;
    do_create(stream);
}

void BaseSound2D::play(bool looped)
{
    // Stored before do_play, so the implementation can loop the voice from its first buffer.
    m_looped = looped;
    do_play();
}

void BaseSound2D::stop()
{
    do_stop();
}

void BaseSound2D::update()
{
    do_update();
}

void BaseSound2D::set_volume(float volume)
{
    apply_volume(volume);
}

float BaseSound2D::duration()
{
    return do_duration();
}

} // namespace kq::sound_system
