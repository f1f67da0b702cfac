/*
 * Fake sounds record each call as a text entry in a shared, mutex-guarded log, and a context makes
 * them from sound files that exist. Each sound guards its own fields with a second mutex and
 * appends its entry while holding it. The context opens the file only to prove it is there and
 * takes the duration from its table.
 */
#include "support/FakeSound2D.h"

#include <cstdio>

#include "kq/Exception.h"
#include "kq/sound_system/SoundResourceTypes.h"

namespace kq::test {

void SoundLog::add(const std::string& entry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(entry);
}

std::vector<std::string> SoundLog::entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

std::vector<std::string> SoundLog::take()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> taken;
    // Swapping under the lock hands back every entry and empties the log in one step, so no entry
    // added meanwhile is lost or seen twice.
    taken.swap(m_entries);
    return taken;
}

void SoundLog::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

FakeSound2D::FakeSound2D(std::string name, std::shared_ptr<SoundLog> log, float duration)
    : BaseSound2D(nullptr)
    , m_name(std::move(name))
    , m_log(std::move(log))
    , m_duration(duration)
{
}

void FakeSound2D::pause()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_playing = false;
    m_log->add(m_name + " pause");
}

float FakeSound2D::volume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_volume;
}

void FakeSound2D::set_pan(float pan)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pan = pan;
}

float FakeSound2D::pan()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pan;
}

bool FakeSound2D::is_playing() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_playing;
}

void FakeSound2D::do_create(const std::shared_ptr<std::istream>& /*stream*/)
{
}

void FakeSound2D::do_play()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_playing = true;
    // Whether the sound is looped comes from the base sound, so a looped start logs differently.
    m_log->add(m_name + (is_looped() ? " play looped" : " play"));
}

void FakeSound2D::do_stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_playing = false;
    m_log->add(m_name + " stop");
}

void FakeSound2D::do_update()
{
    // No field of the sound changes here, and the log takes its own lock.
    m_log->add(m_name + " update");
}

void FakeSound2D::apply_volume(float volume)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_volume = volume;
    char text[32];
    // Two decimals: a volume of 0.5 logs as " volume 0.50".
    std::snprintf(text, sizeof text, " volume %.2f", static_cast<double>(volume));
    m_log->add(m_name + text);
}

float FakeSound2D::do_duration()
{
    return m_duration;
}

FakeSoundContext::FakeSoundContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager,
                                   std::shared_ptr<SoundLog> log)
    : BaseResourceContext(std::move(stream_manager))
    , m_log(std::move(log))
{
}

std::shared_ptr<resource_manager::BaseResource> FakeSoundContext::on_create_resource(
    const resource_manager::ResourceID& id)
{
    const std::shared_ptr<std::istream> stream = stream_manager()->open_input(id);
    if (!stream) {
        KQ_THROW_UNREACHABLE("Sound resource not found");
    }
    const auto duration = m_durations.find(id.m_name);
    auto sound = std::make_shared<FakeSound2D>(id.m_name, m_log,
                                               duration == m_durations.end() ? 2.0f : duration->second);
    // The second argument is true only for the streamed sound type.
    sound->create(stream, id.type() == sound_system::streamed_sound_2d_type_id());
    return sound;
}

} // namespace kq::test
