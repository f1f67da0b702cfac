#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kq/resource_manager/BaseResourceContext.h"
#include "kq/sound_system/BaseSound2D.h"

namespace kq::test {

// One ordered record of the calls that fake sounds receive, shared by
// threads (the music worker plays and updates).
class SoundLog
{
public:
    void add(const std::string& entry);
    std::vector<std::string> entries() const;
    // Entries since the last take, which are then forgotten.
    std::vector<std::string> take();
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

// A sound that only records: "<name> play", "<name> play looped", "<name> stop",
// "<name> update", "<name> volume <v>" (v with two decimals). It also keeps
// what a real sound would answer: the volume, the playing state, the duration.
class FakeSound2D : public sound_system::BaseSound2D
{
public:
    FakeSound2D(std::string name, std::shared_ptr<SoundLog> log, float duration = 2.0f);

    void pause() override;
    float volume() override;
    void set_pan(float pan) override;
    float pan() override;

    bool is_playing() const;
    const std::string& name() const { return m_name; }

protected:
    void do_create(const std::shared_ptr<std::istream>& stream) override;
    void do_play() override;
    void do_stop() override;
    void do_update() override;
    void apply_volume(float volume) override;
    float do_duration() override;

private:
    std::string m_name;
    std::shared_ptr<SoundLog> m_log;
    float m_duration;
    mutable std::mutex m_mutex;
    float m_volume = 1.0f;
    float m_pan = 0.0f;
    bool m_playing = false;
};

// Makes fake sounds for every id whose file its stream manager has; a missing
// file fails as the real sound context fails ("Sound resource not found").
// Register it under "rt_sound_2d" and "rt_streamed_sound_2d".
class FakeSoundContext : public resource_manager::BaseResourceContext
{
public:
    FakeSoundContext(std::shared_ptr<resource_manager::BaseResourceStreamManager> stream_manager,
                     std::shared_ptr<SoundLog> log);

    std::shared_ptr<resource_manager::BaseResource> on_create_resource(
        const resource_manager::ResourceID& id) override;

    // Durations by sound name (2 s otherwise).
    std::map<std::string, float> m_durations;

private:
    std::shared_ptr<SoundLog> m_log;
};

} // namespace kq::test
