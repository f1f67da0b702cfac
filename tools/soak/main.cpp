// The soak: the whole game headless under seeded random input for a bounded
// time, then a fixed route taken in rounds. Exits non-zero, saying why, on an
// exception, a crash, a screen left on the stack, a route that broke or was
// not judged, or a heap that grows over the route's rounds past the limit.
//
//     soak [--seconds 600] [--warm-up 60] [--seed 1] [--sample 10] [--home 60] [--inline-jobs] [--single-game]
//          [--rounds 16] [--route-growth 8] [--leak-per-round 0] [--leak-pixels-per-round 0]
//
// The last line is the route's heap growth in KiB.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "SoakDriver.h"
#include "kq/system_tools/Locale.h"

namespace {

void on_crash(int signal_number)
{
    // Only what is safe in a signal handler: a fixed text, then the default action.
    static const char text[] = "soak: FAILED: the game crashed (fatal signal)\n";
    const ssize_t written = write(STDERR_FILENO, text, sizeof(text) - 1);
    (void)written;
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

double mib(uint64_t bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

void report(const kq::soak::SoakDriver& driver, const kq::soak::SoakDriver::Options& options)
{
    std::printf("seed %u, %.0f s with a %.0f s warm-up; game time %.0f s; %u start(s)\n", options.seed,
                options.seconds, options.warm_up_seconds, driver.m_game_seconds, driver.m_starts);
    if (!driver.m_samples.empty()) {
        uint64_t peak = 0;
        for (const auto& sample : driver.m_samples) {
            peak = std::max(peak, sample.resident_bytes);
        }
        const uint64_t end = driver.m_samples.back().resident_bytes;
        std::printf("resident memory, every %.0f s: first %.1f MiB, last %.1f MiB, peak %.1f MiB\n",
                    options.sample_seconds, mib(driver.m_samples.front().resident_bytes), mib(end), mib(peak));
    }
    std::printf("resident memory at the main menu at rest (%zu times, %u ways home not found):",
                driver.m_home_samples.size(), driver.m_home_missed);
    for (const auto& sample : driver.m_home_samples) {
        std::printf(" %.1f", mib(sample.resident_bytes));
    }
    std::printf(" MiB\n");
    if (driver.m_warm_up_bytes != 0) {
        std::printf("growth at the main menu after the warm-up (lowest of the first and of the last quarter): "
                    "%.1f MiB -> %.1f MiB (%+.1f%%)\n",
                    mib(driver.m_warm_up_bytes), mib(driver.m_rest_bytes),
                    (double(driver.m_rest_bytes) / double(driver.m_warm_up_bytes) - 1.0) * 100.0);
        std::printf("resting_growth_percent %.2f\n",
                    (double(driver.m_rest_bytes) / double(driver.m_warm_up_bytes) - 1.0) * 100.0);
    }
    std::printf("heap at the main menu at rest after each round of the route:");
    for (const uint64_t bytes : driver.m_route_heap_bytes) {
        std::printf(" %.0f", double(bytes) / 1024.0);
    }
    std::printf(" KiB\n");
    std::printf("screens reached (%zu), events on top:\n", driver.m_screens.size());
    for (const auto& [name, count] : driver.m_screens) {
        std::printf("  %-32s %llu\n", name.c_str(), static_cast<unsigned long long>(count));
    }
    std::printf("events:\n");
    for (const auto& [name, count] : driver.m_events) {
        std::printf("  %-32s %llu\n", name.c_str(), static_cast<unsigned long long>(count));
    }
    std::printf("player moves cut short: %llu\n", static_cast<unsigned long long>(driver.m_player_misses));
    std::printf("longest event: %.2f s on \"%s\"\n", driver.m_longest_event_seconds,
                driver.m_longest_event_top.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<kq::soak::SoakOptions> parsed =
        kq::soak::SoakOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) {
        std::fprintf(stderr, "%s\n", kq::soak::SoakOptions::usage().c_str());
        return 2;
    }
    const kq::soak::SoakOptions& options = *parsed;
    // Headless, and never the link file of a real install.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("KQ_NO_LINK", "1", 1);
    kq::system_tools::set_up_locale();
    for (const int signal_number : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        std::signal(signal_number, on_crash);
    }

    kq::soak::SoakDriver driver(options);
    driver.m_on_sample = [](const kq::soak::SoakDriver::Sample& sample) {
        std::printf("%6.0f s  %8.1f MiB (heap in use %6.1f MiB)  %s\n", sample.seconds, mib(sample.resident_bytes),
                    mib(sample.heap_bytes), sample.top.c_str());
        std::fflush(stdout);
    };
    const bool passed = driver.run();
    report(driver, options);
    if (!passed) {
        std::printf("soak: FAILED: %s\n", driver.m_failure.c_str());
    } else {
        std::printf("soak: passed\n");
    }
    if (driver.m_route_judged) {
        std::printf("route_heap_growth_kib %.1f\n", double(driver.m_route_growth_bytes) / 1024.0);
    } else {
        std::printf("route_heap_growth_kib unjudged\n");
    }
    return passed ? 0 : 1;
}
