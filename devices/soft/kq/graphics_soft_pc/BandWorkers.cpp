/*
 * Runs a job over numbered bands on helper threads plus the caller. run publishes the job, band
 * count and a new generation under the mutex, wakes the helpers and takes bands itself as worker
 * 0. Each helper that sees the new generation claims bands from the shared counter until none
 * remain, then decrements the busy count and signals. run waits for that count to reach zero
 * before clearing the job, so the job reference outlives every use.
 */
#include "kq/graphics_soft_pc/BandWorkers.h"

namespace kq::graphics_soft_pc {

BandWorkers::BandWorkers(uint32_t threads)
{
    // Helpers are numbered from 1 because the caller is worker 0; threads of 0 or 1 creates none.
    for (uint32_t worker = 1; worker < threads; ++worker) {
        m_threads.emplace_back([this, worker] { work(worker); });
    }
}

BandWorkers::~BandWorkers()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

void BandWorkers::run(uint32_t bands, const std::function<void(uint32_t, uint32_t)>& job)
{
    if (m_threads.empty()) {
        for (uint32_t band = 0; band < bands; ++band) {
            job(band, 0);
        }
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_job = &job;
        m_bands = bands;
        m_next_band = 0;
        // Counts helpers only; each decrements it once per generation, even when it claimed no
        // band.
        m_busy = uint32_t(m_threads.size());
        ++m_generation;
    }
    m_wake.notify_all();
    take_bands(0);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_finished.wait(lock, [this] { return m_busy == 0; });
    m_job = nullptr;
}

void BandWorkers::take_bands(uint32_t worker)
{
    for (;;) {
        uint32_t band = 0;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_next_band >= m_bands) {
                return;
            }
            // Claiming under the lock gives each band to exactly one thread; the job itself runs
            // unlocked.
            band = m_next_band++;
        }
        (*m_job)(band, worker);
    }
}

void BandWorkers::work(uint32_t worker)
{
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || m_generation != seen; });
            if (m_stopping) {
                return;
            }
            seen = m_generation;
        }
        take_bands(worker);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            --m_busy;
        }
        m_finished.notify_one();
    }
}

} // namespace kq::graphics_soft_pc
