#include "kq/base_game/MusicThemeManager.h"

#include <algorithm>

#include "kq/Exception.h"
#include "kq/sound_system/BaseSound2D.h"

namespace kq::base_game {

namespace {

constexpr int64_t pass_interval_microseconds = 50000;
// A fading-out theme below this level is over.
constexpr float silent_level = 0.0001f;

std::atomic<MusicThemeManager*> process_manager{nullptr};
// Set by tests before the process's manager exists: it is made on this clock, without a worker.
std::atomic<system_tools::BaseClock*> manual_clock{nullptr};

bool contains(const BaseMusicTheme::Sounds& sounds, const std::shared_ptr<sound_system::BaseSound2D>& sound)
{
    return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
}

bool share_a_sound(const BaseMusicTheme::Sounds& first, const BaseMusicTheme::Sounds& second)
{
    return std::any_of(first.begin(), first.end(), [&second](const auto& sound) { return contains(second, sound); });
}

} // namespace

MusicThemeManager::MusicThemeManager(system_tools::BaseClock& clock)
    : m_clock(clock)
    , m_fade_timer(clock)
{
}

MusicThemeManager::~MusicThemeManager()
{
    if (m_worker) {
        stop_all();
    }
}

MusicThemeManager& MusicThemeManager::instance()
{
    // The clock is made first, so it outlives the manager at exit.
    static MusicThemeManager manager(manual_clock.load() != nullptr ? *manual_clock.load()
                                                                   : system_tools::system_clock());
    if (process_manager.load() == nullptr) {
        if (manual_clock.load() == nullptr) {
            manager.start();
        }
        process_manager = &manager;
    }
    return manager;
}

void MusicThemeManager::use_manual_instance(system_tools::BaseClock& clock)
{
    if (manual_clock.load() == &clock) {
        return;
    }
    if (process_manager.load() != nullptr || manual_clock.load() != nullptr) {
        KQ_THROW_UNREACHABLE("The music manager's mode is set before its first use, once");
    }
    manual_clock = &clock;
}

void MusicThemeManager::stop_instance()
{
    if (MusicThemeManager* manager = process_manager.load()) {
        manager->stop_all();
    }
}

void MusicThemeManager::start()
{
    if (m_worker || m_stop) {
        return;
    }
    m_worker = std::make_unique<std::thread>([this] { run(); });
}

void MusicThemeManager::push_theme(const std::shared_ptr<BaseMusicTheme>& theme)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A theme still fading out over a sound that the new one plays would go
    // on setting that sound's volume after it and at last stop it: it goes
    // now, and only its sounds that the new theme leaves alone stop.
    const BaseMusicTheme::Sounds pushed = theme->sounds();
    for (auto fading = m_fading.begin(); fading != m_fading.end();) {
        const BaseMusicTheme::Sounds sounds = (*fading)->sounds();
        if (*fading != theme && !share_a_sound(sounds, pushed)) {
            ++fading;
            continue;
        }
        for (const auto& sound : sounds) {
            if (!contains(pushed, sound)) {
                sound->stop();
            }
        }
        fading = m_fading.erase(fading);
    }

    if (!m_themes.empty()) {
        m_themes.back()->m_is_fading_in = false;
        m_themes.back()->on_fade_out();
    }
    m_themes.push_back(theme);
    theme->m_volume = m_volume;
    theme->apply_volume();
    theme->play();
    theme->apply_volume();
    theme->m_is_fading_in = true;
    theme->on_fade_in();
}

void MusicThemeManager::pop_theme()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_themes.empty()) {
        return;
    }
    const std::shared_ptr<BaseMusicTheme> popped = m_themes.back();
    popped->m_is_fading_in = false;
    popped->on_fade_out();
    m_fading.push_back(popped);
    m_themes.pop_back();
    if (!m_themes.empty()) {
        m_themes.back()->m_is_fading_in = true;
        m_themes.back()->on_fade_in();
    }
}

void MusicThemeManager::set_volume(float volume)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_volume = volume;
    for (const auto& theme : m_themes) {
        theme->m_volume = volume;
        theme->apply_volume();
    }
}

float MusicThemeManager::volume() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_volume;
}

void MusicThemeManager::stop_all()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& theme : m_themes) {
            theme->stop();
        }
        for (const auto& theme : m_fading) {
            theme->stop();
        }
        m_themes.clear();
        m_fading.clear();
        m_stop = true;
    }
    if (m_worker) {
        m_worker->join();
        m_worker.reset();
    }
}

void MusicThemeManager::step()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fade_timer.update();
    // Whole milliseconds of the totals, so no fraction is lost between passes.
    const uint64_t milliseconds = m_fade_timer.total() / 1000 - m_fade_timer.previous_total() / 1000;
    const float dt = static_cast<float>(milliseconds) / 1000.0f;
    for (const auto& theme : m_themes) {
        theme->update_fade(dt);
    }
    for (auto theme = m_fading.begin(); theme != m_fading.end();) {
        (*theme)->update_fade(dt);
        if ((*theme)->m_level >= silent_level) {
            ++theme;
            continue;
        }
        // Rounding can leave a level just above 0, where the fade never
        // stopped the sound: no later pass would.
        if ((*theme)->m_level > 0.0f) {
            (*theme)->stop();
            (*theme)->m_level = 0.0f;
            (*theme)->apply_volume();
        }
        theme = m_fading.erase(theme);
    }
}

MusicThemeManager::Themes MusicThemeManager::themes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_themes;
}

MusicThemeManager::Themes MusicThemeManager::fading_themes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fading;
}

void MusicThemeManager::run()
{
    while (!m_stop) {
        step();
        m_clock.sleep_microseconds(pass_interval_microseconds);
    }
}

} // namespace kq::base_game
