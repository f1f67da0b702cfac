#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kq::graphics_soft_pc {

// Helper threads that rasterise bands of rows of one frame together with
// the calling thread. Bands never share a row, so they need no locks.
class BandWorkers
{
public:
    // `threads` counts the caller: 1 means no helper threads.
    explicit BandWorkers(uint32_t threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    uint32_t threads() const { return uint32_t(m_threads.size()) + 1; }

    // Calls job(band, worker) once for every band in [0, bands), spread over
    // the threads (worker 0 is the caller); returns when all are done.
    void run(uint32_t bands, const std::function<void(uint32_t, uint32_t)>& job);

private:
    void work(uint32_t worker);
    void take_bands(uint32_t worker);

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    const std::function<void(uint32_t, uint32_t)>* m_job = nullptr;
    uint64_t m_generation = 0;
    uint32_t m_bands = 0;
    uint32_t m_next_band = 0;
    uint32_t m_busy = 0;
    bool m_stopping = false;
};

} // namespace kq::graphics_soft_pc
