#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "kq/base_game/BaseMusicTheme.h"
#include "kq/system_tools/BaseClock.h"
#include "kq/system_tools/SimpleTimer.h"

namespace kq::base_game {

// The stack of cross-fading music themes: a pushed theme fades in while the
// one below fades out; a popped theme fades out in a list of its own while
// the one below fades in again from its start. A worker thread advances the
// fades (1.0 per second) and lets streamed music refill its buffers every
// 50 ms, so music goes on while the main thread is busy. Push, pop, volume
// and stop belong to the main thread.
class MusicThemeManager
{
public:
    using Themes = std::vector<std::shared_ptr<BaseMusicTheme>>;

    // Without a worker until start: tests drive the passes with step. The
    // clock measures the passes; the first measures from here.
    explicit MusicThemeManager(system_tools::BaseClock& clock = system_tools::system_clock());
    // Stops the themes and joins the worker when it still runs.
    ~MusicThemeManager();

    MusicThemeManager(const MusicThemeManager&) = delete;
    MusicThemeManager& operator=(const MusicThemeManager&) = delete;

    // The process's manager, its worker running from the first call.
    static MusicThemeManager& instance();
    // Stops the process's manager if it was ever made; makes none.
    static void stop_instance();
    // Tests, before the first instance call: the process's manager is made
    // without a worker, its passes timed by this clock (which must last until
    // the process ends) and run by the caller through step. Without a worker
    // it stays usable after stop_all, for the next application. Asking again
    // with the same clock does nothing; anything else once the manager exists
    // throws the engine exception.
    static void use_manual_instance(system_tools::BaseClock& clock);

    // Starts the worker, whose passes read the clock from its own thread.
    // Nothing once the manager has stopped.
    void start();
    bool is_running() const { return m_worker != nullptr; }

    // The theme starts at its level (0 when new) and fades in over the top.
    void push_theme(const std::shared_ptr<BaseMusicTheme>& theme);
    // Nothing on an empty stack.
    void pop_theme();
    // Themes on the stack take the new master volume at once; themes already
    // fading out after a pop keep theirs.
    void set_volume(float volume);
    float volume() const;
    // Stops every theme and ends the worker, returning once it has ended.
    // Final: the manager runs no worker afterwards, though pushes and passes
    // still work.
    void stop_all();

    // One pass of the worker: the whole milliseconds since the previous
    // pass advance every fade.
    void step();

    // Copies, bottom to top and in fading order.
    Themes themes() const;
    Themes fading_themes() const;

private:
    void run();

    // Lock order across the game: ResourceLock, this mutex, a sound's own
    // mutex, ogg_decoder_mutex. It is never taken under a sound's mutex, and
    // no resource is fetched while it is held (themes arrive with their
    // sounds). It guards both lists, the timer, the volume and every call
    // into a theme.
    mutable std::mutex m_mutex;
    Themes m_themes;
    Themes m_fading;
    std::atomic<bool> m_stop{false};
    std::unique_ptr<std::thread> m_worker;
    system_tools::BaseClock& m_clock;
    system_tools::SimpleTimer m_fade_timer;
    float m_volume = 1.0f;
};

} // namespace kq::base_game
