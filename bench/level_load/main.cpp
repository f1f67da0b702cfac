// Level load: from the click on a slot of the developer chapter's map to the
// level shown and at rest, for the Terminal and one level of each other
// kind, against decoding the same images and sounds alone in the same run.
// The real game headless through the test harness, loading jobs on a thread
// as the game runs them. Prints milliseconds (median and best of the runs).
//
// The span is split in the loading work (the job, and click to job done) and
// the screen slides, whose lengths are the game's design: their game time is
// compared with the slide animation's own length, so a frame stepped beyond
// it (waiting for nothing) shows as idle.
//
// Also the thread CPU time of the job against that of decoding alone, which a
// busy machine moves little, and the resident memory with the level at rest
// and at its peak over the load. The last line is the worst job/decode ratio
// by CPU time.
//
// Arguments: runs per level (5), then optionally the level names to load.
// With KQ_INLINE_JOBS set the loading job runs inside one frame, so the
// longest frame is the job's own time. On its thread, the frames drawn while
// it runs keep the frame limiter's pace, as in the game: drawn without its
// pauses on the same core, they would take half the core from the job.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <malloc.h>

#include "ho_game/flow/BaseJobRunner.h"
#include "ho_game/flow/ThreadJobRunner.h"
#include "ho_game/flow/play_through/EndToEnd.h"
#include "ho_game/levels/SimpleGameLevelScreen.h"
#include "kq/base_game/Animation.h"
#include "kq/base_game/AnimationResourceContext.h"
#include "kq/graphics_soft_pc/PixelMemory.h"
#include "kq/image/Image.h"
#include "kq/image/ImageType.h"
#include "kq/resource_manager/BaseResourceStreamManager.h"
#include "kq/resource_manager/ResourceContextManager.h"
#include "kq/sound_system_dx8_pc/OggFileLoader.h"
#include "kq/sound_system_dx8_pc/SoundStreamFormat.h"
#include "kq/sound_system_dx8_pc/WaveFileLoader.h"
#include "kq/system_tools/Locale.h"
#include "support/GameHarness.h"
#include "support/InlineJobRunner.h"

namespace {

using Clock = std::chrono::steady_clock;

// CPU time of the calling thread: what others on the machine take does not count.
double thread_cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

// Resident memory now and its peak since the last reset, in bytes.
uint64_t status_bytes(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            return std::strtoull(line.c_str() + prefix.size(), nullptr, 10) * 1024;
        }
    }
    return 0;
}

void reset_peak_memory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
using kq::resource_manager::ResourceID;
using kq::test_support::GameHarness;

struct Level
{
    const char* kind;
    const char* name;
};

const Level levels[] = {
    {"terminal", "level_terminal"}, {"differences", "level_diff_1"}, {"photos", "level_photos"},
    {"puzzle", "level_puzzle"},     {"dna", "level_dna"},            {"mini_game", "level_statue"},
    {"painting", "level_painting_halvard"},
};

// Font textures are pictures the level loads as well, under a type of their own.
const char* const recorded_types[] = {"rt_texture",  "rt_font_texture",      "rt_sound_2d",
                                      "rt_sound_3d", "rt_streamed_sound_2d", "rt_streamed_sound_3d"};

// The game's job runner, noting when its jobs start and end.
class TimedJobRunner : public kq::ho_game::BaseJobRunner
{
public:
    explicit TimedJobRunner(std::shared_ptr<kq::ho_game::BaseJobRunner> runner) : m_runner(std::move(runner)) {}

    void start(Job job) override
    {
        m_runner->start([this, job = std::move(job)] {
            m_started.store(Clock::now().time_since_epoch().count());
            const double cpu = thread_cpu_ms();
            job();
            m_cpu_ms.store(thread_cpu_ms() - cpu);
            m_ended.store(Clock::now().time_since_epoch().count());
        });
    }
    bool is_held() const override { return m_runner->is_held(); }
    void wait() override { m_runner->wait(); }

    void reset()
    {
        m_started.store(0);
        m_ended.store(0);
        m_cpu_ms.store(0.0);
    }
    // The job's own thread's CPU time.
    double cpu_ms() const { return m_cpu_ms.load(); }
    bool ended() const { return m_ended.load() != 0; }
    Clock::time_point started_at() const { return Clock::time_point(Clock::duration(m_started.load())); }
    Clock::time_point ended_at() const { return Clock::time_point(Clock::duration(m_ended.load())); }

private:
    std::shared_ptr<kq::ho_game::BaseJobRunner> m_runner;
    std::atomic<Clock::rep> m_started{0};
    std::atomic<Clock::rep> m_ended{0};
    std::atomic<double> m_cpu_ms{0.0};
};

// The images and sounds the game loads, as it asks for them (any thread).
class LoadedFiles
{
public:
    GameHarness::ResourceEdit edit(const std::string& type)
    {
        return {type, [this](const ResourceID& id, std::shared_ptr<kq::resource_manager::BaseResource> loaded) {
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    m_ids.push_back(id);
                    return loaded;
                }};
    }

    std::vector<ResourceID> take()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<ResourceID> ids;
        ids.swap(m_ids);
        return ids;
    }

private:
    std::mutex m_mutex;
    std::vector<ResourceID> m_ids;
};

struct Decoded
{
    size_t images = 0;
    size_t sounds = 0;
    uint64_t bytes = 0;
};

// Decoded as the texture context decodes, into a fresh buffer of the same
// size taken as the software device takes its texels: the loading job pays
// the same decoder work and the same first touches.
void decode_image(kq::resource_manager::BaseResourceStreamManager& streams, const ResourceID& id, Decoded& decoded)
{
    using kq::image::Image;
    kq::graphics_soft_pc::PixelBlock pixels;
    kq::image::PixelTarget target;
    uint32_t picture_width = 0;
    uint32_t picture_height = 0;
    const auto target_of = [&](uint32_t width, uint32_t height, uint32_t) {
        pixels = kq::graphics_soft_pc::make_pixel_block(size_t(width) * height);
        picture_width = width;
        picture_height = height;
        target = {reinterpret_cast<uint8_t*>(pixels.get()), size_t(width) * 4};
        return target;
    };
    if (const auto stream = streams.open_input(id)) {
        Image::decode_bgra(*stream, kq::image::image_type(id.m_name), target_of, id.m_name);
    } else {
        // A picture in two files: colour and alpha, as the texture context reads them.
        const std::string base = id.m_name.substr(0, id.m_name.find_last_of('.'));
        ResourceID diffuse = id;
        diffuse.m_name = base + "_diffuse" + id.m_name.substr(id.m_name.find_last_of('.'));
        const auto colour = streams.open_input(diffuse);
        if (!colour) {
            return;
        }
        Image::decode_bgra(*colour, kq::image::image_type(diffuse.m_name), target_of, diffuse.m_name);
        for (const char* extension : {".jpg", ".png"}) {
            ResourceID alpha = id;
            alpha.m_name = base + "_alpha" + extension;
            if (const auto stream = streams.open_input(alpha)) {
                Image::decode_alpha(*stream, kq::image::image_type(alpha.m_name), target, picture_width,
                                    picture_height, alpha.m_name);
                break;
            }
        }
    }
    ++decoded.images;
    decoded.bytes += uint64_t(picture_width) * uint64_t(picture_height) * 4;
}

void decode_sound(kq::resource_manager::BaseResourceStreamManager& streams, const ResourceID& id, Decoded& decoded)
{
    using namespace kq::sound_system_dx8_pc;
    const std::shared_ptr<std::istream> stream = streams.open_input(id);
    if (!stream) {
        return;
    }
    std::unique_ptr<BaseLoader> loader;
    switch (sniff_sound_format(*stream)) {
    case ssf_riff_wave:
        loader = std::make_unique<WaveFileLoader>(stream);
        break;
    case ssf_ogg_vorbis:
        loader = std::make_unique<OggFileLoader>(stream);
        break;
    default:
        return;
    }
    stream->seekg(0, std::ios::beg);
    loader->open();
    // A streamed sound decodes its first three seconds at load, the others all of it.
    uint64_t wanted = loader->data_size();
    if (std::string(id.type().name()).find("streamed") != std::string::npos) {
        wanted = std::min<uint64_t>(wanted, uint64_t(loader->format().m_block_align)
                                                * loader->format().m_samples_per_second * 3);
    }
    std::vector<uint8_t> pcm(64 * 1024);
    uint64_t total = 0;
    while (total < wanted) {
        uint32_t delivered = 0;
        loader->read(pcm.data(), uint32_t(std::min<uint64_t>(pcm.size(), wanted - total)), delivered);
        if (delivered == 0) {
            break;
        }
        total += delivered;
    }
    ++decoded.sounds;
    decoded.bytes += total;
}

Decoded decode_alone(const std::vector<ResourceID>& ids)
{
    const auto manager = kq::resource_manager::ResourceContextManager::current();
    Decoded decoded;
    for (const ResourceID& id : ids) {
        const std::string type = id.type().name();
        if (type == "rt_texture" || type == "rt_font_texture") {
            decode_image(*manager->stream_manager(), id, decoded);
        } else {
            decode_sound(*manager->stream_manager(), id, decoded);
        }
    }
    return decoded;
}

struct Figures
{
    std::vector<double> load_ms;
    std::vector<double> loading_screen_ms;
    std::vector<double> decode_ms;
    std::vector<double> longest_frame_ms;
    // The loading work: the job alone, and from the click to its end.
    std::vector<double> job_ms;
    std::vector<double> job_cpu_ms;
    std::vector<double> decode_cpu_ms;
    // Resident memory with the level at rest (what the allocator kept trimmed) and its peak over the load.
    std::vector<double> resting_mib;
    std::vector<double> peak_mib;
    std::vector<double> click_to_job_done_ms;
    // Wall time of the frames stepped while a slide played, and the rest.
    std::vector<double> slide_frames_ms;
    std::vector<double> other_frames_ms;
    size_t frames = 0;
    size_t slide_frames = 0;
    // Game time stepped after the job, while no slide was under way.
    double idle_game_ms = 0.0;
    double slide_game_ms = 0.0;
    // The two slides (map to loading screen, loading screen to level) as the game's animation sets them.
    double designed_slides_ms = 0.0;
    Decoded decoded;
};

const double step_seconds = 0.015;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double best(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

bool measure(const Level& level, Figures& figures)
{
    LoadedFiles files;
    GameHarness game;
    GameHarness::Settings settings = kq::test_support::developer_settings();
    std::shared_ptr<kq::ho_game::BaseJobRunner> inner;
    if (std::getenv("KQ_INLINE_JOBS") == nullptr) {
        inner = std::make_shared<kq::ho_game::ThreadJobRunner>();
    } else {
        inner = std::make_shared<kq::test_support::InlineJobRunner>();
    }
    const auto runner = std::make_shared<TimedJobRunner>(inner);
    settings.job_runner = runner;
    for (const char* type : recorded_types) {
        settings.resource_edits.push_back(files.edit(type));
    }
    if (!game.start_at_main_menu(settings, 60.0)) {
        return false;
    }
    kq::test_support::ChangeLog log(game);
    game.game_screen().new_game(true);
    if (!kq::test_support::play_on(game, log) || !game.settle()) {
        return false;
    }
    // No help prompt: the level is shown when its own screen is on top and at rest.
    game.game_screen().m_need_help_promt = false;
    files.take();
    runner->reset();
    malloc_trim(0);
    reset_peak_memory();
    const std::string slot = std::string("universal_chapter/") + level.name + " -b";
    const auto start = Clock::now();
    if (!game.click(slot)) {
        return false;
    }
    auto loading_start = start;
    auto loading_end = start;
    bool loading = false;
    size_t frames = 3;
    size_t slide_frames = 0;
    size_t idle_frames = 0;
    double longest = 0.0;
    double slide_ms = 0.0;
    double other_ms = 0.0;
    const auto shown = [&] {
        const auto top = kq::test_support::top_screen(game);
        const bool now_loading = top->m_name == "Loading Screen";
        if (now_loading && !loading) {
            loading_start = Clock::now();
        }
        if (!now_loading && loading) {
            loading_end = Clock::now();
        }
        loading = now_loading;
        return std::dynamic_pointer_cast<kq::ho_game::SimpleGameLevelScreen>(top) != nullptr
               && !game.screens_manager().is_changing() && top->m_is_active;
    };
    const auto frame_period = std::chrono::microseconds(1000000 / 70);
    while (!shown()) {
        if (std::chrono::duration<double>(Clock::now() - start).count() > 60.0) {
            std::fprintf(stderr, "%s: not shown within 60 s (top %s)\n", level.name, game.screens().front().c_str());
            return false;
        }
        const bool sliding = game.screens_manager().is_changing();
        const bool job_done = runner->ended();
        const auto step_start = Clock::now();
        game.step(step_seconds);
        const double step_ms = std::chrono::duration<double, std::milli>(Clock::now() - step_start).count();
        longest = std::max(longest, step_ms);
        if (runner->started_at() != Clock::time_point() && !runner->ended()) {
            std::this_thread::sleep_until(step_start + frame_period);
        }
        ++frames;
        if (sliding) {
            ++slide_frames;
            slide_ms += step_ms;
        } else {
            other_ms += step_ms;
            if (job_done) {
                ++idle_frames;
            }
        }
    }
    const double load_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    figures.peak_mib.push_back(double(status_bytes("VmHWM")) / (1024.0 * 1024.0));
    // At rest: a few frames on, what the allocator keeps of freed memory handed back.
    for (int i = 0; i < 10; ++i) {
        game.step(step_seconds);
    }
    malloc_trim(0);
    figures.resting_mib.push_back(double(status_bytes("VmRSS")) / (1024.0 * 1024.0));
    const std::vector<ResourceID> ids = files.take();
    const auto decode_start = Clock::now();
    const double decode_cpu = thread_cpu_ms();
    figures.decoded = decode_alone(ids);
    figures.decode_cpu_ms.push_back(thread_cpu_ms() - decode_cpu);
    figures.decode_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - decode_start).count());
    figures.load_ms.push_back(load_ms);
    figures.loading_screen_ms.push_back(std::chrono::duration<double, std::milli>(loading_end - loading_start).count());
    figures.frames = frames;
    figures.longest_frame_ms.push_back(longest);
    if (!runner->ended()) {
        std::fprintf(stderr, "%s: no loading job ran\n", level.name);
        return false;
    }
    const auto ms = [](Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); };
    figures.job_ms.push_back(ms(runner->ended_at() - runner->started_at()));
    figures.job_cpu_ms.push_back(runner->cpu_ms());
    figures.click_to_job_done_ms.push_back(ms(runner->ended_at() - start));
    figures.slide_frames_ms.push_back(slide_ms);
    figures.other_frames_ms.push_back(other_ms);
    figures.slide_frames = slide_frames;
    figures.slide_game_ms = double(slide_frames) * step_seconds * 1000.0;
    figures.idle_game_ms = double(idle_frames) * step_seconds * 1000.0;
    if (const auto slide = kq::base_game::get_layered_animation("slide_up")) {
        figures.designed_slides_ms = 2.0 * double(slide->marker_time("slide")) * 1000.0;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("KQ_NO_LINK", "1", 1);
    kq::system_tools::set_up_locale();
    int runs = 5;
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        if (std::atoi(argv[i]) > 0) {
            runs = std::atoi(argv[i]);
        } else {
            wanted.emplace_back(argv[i]);
        }
    }
    std::printf("level load, click to level shown (frames stepped at 15 ms of game time, drawn as fast as the "
                "machine goes) against decoding its images and sounds alone; median (best) of %d runs, ms\n",
                runs);
    double worst_ratio = 0.0;
    double worst_job_ratio = 0.0;
    double worst_job_cpu_ratio = 0.0;
    for (const Level& level : levels) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), level.kind) == wanted.end()
            && std::find(wanted.begin(), wanted.end(), level.name) == wanted.end()) {
            continue;
        }
        Figures figures;
        for (int run = 0; run < runs; ++run) {
            if (!measure(level, figures)) {
                std::fprintf(stderr, "%s: not measured\n", level.name);
                break;
            }
        }
        if (figures.load_ms.empty()) {
            continue;
        }
        const double ratio = median(figures.load_ms) / median(figures.decode_ms);
        worst_ratio = std::max(worst_ratio, ratio);
        std::printf("%-12s %-24s load %8.1f (%8.1f), %zu frames (longest %6.1f), loading screen %8.1f (%8.1f); "
                    "decode alone %8.1f (%8.1f): %zu images, %zu sounds, %.1f MB; load/decode %5.2f\n",
                    level.kind, level.name, median(figures.load_ms), best(figures.load_ms), figures.frames,
                    median(figures.longest_frame_ms),
                    median(figures.loading_screen_ms), best(figures.loading_screen_ms), median(figures.decode_ms),
                    best(figures.decode_ms), figures.decoded.images, figures.decoded.sounds,
                    double(figures.decoded.bytes) / 1e6, ratio);
        const double job_ratio = median(figures.job_ms) / median(figures.decode_ms);
        worst_job_ratio = std::max(worst_job_ratio, job_ratio);
        std::printf("%-12s %-24s   loading work: job %8.1f (%8.1f), click to job done %8.1f (%8.1f); "
                    "slides: %zu frames, %.0f ms of game time against %.0f designed, drawn in %8.1f; "
                    "other frames drawn in %8.1f, idle game time %.0f; job/decode %5.2f\n",
                    level.kind, level.name, median(figures.job_ms), best(figures.job_ms),
                    median(figures.click_to_job_done_ms), best(figures.click_to_job_done_ms), figures.slide_frames,
                    figures.slide_game_ms, figures.designed_slides_ms, median(figures.slide_frames_ms),
                    median(figures.other_frames_ms), figures.idle_game_ms, job_ratio);
        const double job_cpu_ratio = median(figures.job_cpu_ms) / median(figures.decode_cpu_ms);
        worst_job_cpu_ratio = std::max(worst_job_cpu_ratio, job_cpu_ratio);
        std::printf("%-12s %-24s   thread CPU: job %8.1f (%8.1f), decode alone %8.1f (%8.1f); job/decode %5.2f; "
                    "resident memory at rest %6.1f MiB, peak over the load %6.1f MiB\n",
                    level.kind, level.name, median(figures.job_cpu_ms), best(figures.job_cpu_ms),
                    median(figures.decode_cpu_ms), best(figures.decode_cpu_ms), job_cpu_ratio,
                    median(figures.resting_mib), median(figures.peak_mib));
    }
    std::printf("worst_load_to_decode %.2f\n", worst_ratio);
    std::printf("worst_job_to_decode %.2f\n", worst_job_ratio);
    std::printf("worst_job_cpu_to_decode %.2f\n", worst_job_cpu_ratio);
    return 0;
}
