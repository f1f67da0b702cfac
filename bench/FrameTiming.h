#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace kq::bench {

// Milliseconds per frame over a run: the median and the best.
struct FrameTiming
{
    double median = 0.0;
    double best = 0.0;
};

inline FrameTiming timing_of(std::vector<double>& times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

inline double milliseconds_of(const std::function<void()>& frame)
{
    const auto start = std::chrono::steady_clock::now();
    frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// After three frames to warm up.
inline FrameTiming time_frames(const std::function<void()>& frame, int frames)
{
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        times.push_back(milliseconds_of(frame));
    }
    return timing_of(times);
}

// Two renderers' frames timed in turn, so that a change in the machine's
// load falls on both alike.
inline std::pair<FrameTiming, FrameTiming> time_paired(const std::function<void()>& first,
                                                       const std::function<void()>& second, int frames)
{
    for (int i = 0; i < 3; ++i) {
        first();
        second();
    }
    std::vector<double> times[2];
    for (int i = 0; i < frames; ++i) {
        times[0].push_back(milliseconds_of(first));
        times[1].push_back(milliseconds_of(second));
    }
    return {timing_of(times[0]), timing_of(times[1])};
}

} // namespace kq::bench
