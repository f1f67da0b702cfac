// Mixes 32 playing voices (memory and streamed, mono and stereo, 22.05, 44.1
// and 48 kHz, looped and one-shot) on the manual output at the SDL output's
// 44.1 kHz, in blocks of the audio callback's size, refilling the streamed
// sounds every 50 ms as the music thread does, and prints the CPU time spent
// per second of audio as a fraction of real time (median of the runs).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "SoundData.h"
#include "kq/sound_system_dx8_pc/DX8SoundDevice.h"
#include "kq/sound_system_dx8_pc/ManualAudioOutput.h"
#include "kq/sound_system_dx8_pc/MixerBuffer.h"
#include "kq/sound_system_dx8_pc/Sound2D.h"

namespace {

using kq::sound_system_dx8_pc::Sound2D;

constexpr uint32_t output_rate = 44100;
constexpr uint32_t callback_frames = 1024;
constexpr uint32_t update_frames = output_rate / 20;
constexpr int voice_count = 32;

struct Voice
{
    uint32_t rate;
    uint16_t channels;
    bool streamed;
    bool looped;
    bool ogg;
};

// Every combination of looped, streamed and stereo at each rate; streamed
// sounds are Ogg Vorbis (music), memory sounds half Ogg, half WAVE.
std::vector<Voice> voice_table()
{
    const uint32_t rates[] = {22050, 44100, 48000, 22050};
    std::vector<Voice> voices;
    for (int i = 0; i < voice_count; ++i) {
        Voice v;
        v.looped = i % 2 == 0;
        v.streamed = (i / 2) % 2 == 1;
        v.channels = static_cast<uint16_t>(1 + (i / 4) % 2);
        v.rate = rates[(i / 8) % 4];
        v.ogg = v.streamed || i % 16 < 8;
        voices.push_back(v);
    }
    return voices;
}

// The sound's bytes, encoded once per layout: streamed sounds outlast the
// three-second ring, so they refill as they play.
const std::string& sound_bytes(const Voice& v)
{
    static std::map<std::tuple<uint32_t, uint16_t, bool, bool>, std::string> cache;
    const auto key = std::make_tuple(v.rate, v.channels, v.streamed, v.ogg);
    auto found = cache.find(key);
    if (found == cache.end()) {
        const kq::data_generator::ToneLayout tone{"bench", v.rate, v.channels, 16, v.streamed ? 8.0 : 2.0,
                                                  220.0 + 20.0 * static_cast<double>(cache.size())};
        const std::string bytes =
            v.ogg ? kq::data_generator::encode_ogg_vorbis(tone) : kq::data_generator::encode_wave(tone);
        found = cache.emplace(key, bytes).first;
    }
    return found->second;
}

double thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool is_playing(const Sound2D& sound)
{
    return sound.playback().has_voices() && sound.playback().voices().front()->is_playing();
}

struct RunResult
{
    double mix_seconds = 0.0;
    double update_seconds = 0.0;
    double playing_average = 0.0;
};

RunResult run(double audio_seconds)
{
    auto output = std::make_shared<kq::sound_system_dx8_pc::ManualAudioOutput>(output_rate);
    kq::sound_system_dx8_pc::DX8SoundDevice device(nullptr, true, output);
    const std::vector<Voice> table = voice_table();
    std::vector<std::shared_ptr<Sound2D>> sounds;
    for (size_t i = 0; i < table.size(); ++i) {
        auto sound = std::dynamic_pointer_cast<Sound2D>(device.create_sound_2d());
        sound->create(std::make_shared<std::istringstream>(sound_bytes(table[i])), table[i].streamed);
        // Quiet enough that 32 voices rarely clip, spread across the pan.
        sound->set_volume(0.6f);
        sound->set_pan(static_cast<float>(i % 5) * 0.5f - 1.0f);
        sound->play(table[i].looped);
        sounds.push_back(sound);
    }

    RunResult result;
    const uint64_t total_frames = static_cast<uint64_t>(audio_seconds * output_rate);
    uint64_t rendered = 0;
    uint64_t next_update = update_frames;
    uint64_t updates = 0;
    uint64_t playing_sum = 0;
    std::vector<float> block;
    while (rendered < total_frames) {
        const uint32_t frames = static_cast<uint32_t>(std::min<uint64_t>(callback_frames, total_frames - rendered));
        double start = thread_seconds();
        block = output->render(frames);
        result.mix_seconds += thread_seconds() - start;
        rendered += frames;
        if (rendered < next_update) {
            continue;
        }
        next_update += update_frames;
        start = thread_seconds();
        for (size_t i = 0; i < sounds.size(); ++i) {
            Sound2D& sound = *sounds[i];
            sound.update();
            // A one-shot sound that ended starts again, so all voices keep playing.
            if (is_playing(sound)) {
                ++playing_sum;
            } else {
                sound.play(table[i].looped);
            }
        }
        result.update_seconds += thread_seconds() - start;
        ++updates;
    }
    result.playing_average = updates != 0 ? static_cast<double>(playing_sum) / static_cast<double>(updates) : 0.0;
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 20.0;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    for (const Voice& v : voice_table()) {
        sound_bytes(v);
    }
    run(1.0);

    std::vector<double> mix;
    std::vector<double> update;
    std::vector<double> playing;
    for (int i = 0; i < runs; ++i) {
        const RunResult r = run(seconds);
        mix.push_back(r.mix_seconds / seconds);
        update.push_back(r.update_seconds / seconds);
        playing.push_back(r.playing_average);
    }
    const double m = median(mix);
    const double u = median(update);
    std::printf("%d voices mixed at %u Hz in blocks of %u frames, %d runs of %.0f s of audio\n", voice_count,
                output_rate, callback_frames, runs, seconds);
    std::printf("voices playing at an update, on average: %.1f\n", median(playing));
    std::printf("mixing:            %7.3f ms CPU per second of audio = %.4f of real time\n", m * 1000.0, m);
    std::printf("streaming updates: %7.3f ms CPU per second of audio = %.4f of real time\n", u * 1000.0, u);
    std::printf("together:          %7.3f ms CPU per second of audio = %.4f of real time\n", (m + u) * 1000.0,
                m + u);
    return 0;
}
