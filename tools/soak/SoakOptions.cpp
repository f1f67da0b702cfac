/*
 * Turns command-line arguments into SoakOptions and writes the matching usage line. The two bare
 * switches take no value. Every other flag takes one number, which must be non-negative and at
 * most 4294967295. A missing or malformed value, an unknown flag, a warm-up not shorter than the
 * run, or too few route rounds rejects the whole line.
 */
#include "SoakOptions.h"

#include <cstdlib>

#include "RouteVerdict.h"

namespace kq::soak {

std::string SoakOptions::usage()
{
    // The minimum round count comes from RouteVerdict::base_round, so the usage line always
    // matches the check in parse.
    return "usage: soak [--seconds N] [--warm-up N (less than the seconds)] [--seed N] [--sample N] [--home N] "
           "[--inline-jobs] [--single-game] [--rounds N (more than " +
           std::to_string(RouteVerdict::base_round) +
           ")] [--route-growth KIB (a round)] [--leak-per-round KIB] [--leak-pixels-per-round KIB]";
}

std::optional<SoakOptions> SoakOptions::parse(const std::vector<std::string>& arguments)
{
    SoakOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--inline-jobs") {
            options.threaded_jobs = false;
            continue;
        }
        if (name == "--single-game") {
            options.single_game = true;
            continue;
        }
        // A value flag that comes last on the line has no value, so the line is rejected.
        if (i + 1 >= arguments.size()) {
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        // The end-pointer checks reject an empty value and trailing text such as "10s". Written as
        // !(number >= 0.0), the test also rejects NaN.
        if (end == value.c_str() || *end != '\0' || !(number >= 0.0) || number > 4294967295.0) {
            return std::nullopt;
        }
        // Every value is converted to KiB, though only the size flags use it: "8" gives 8192 bytes
        // and "0.5" gives 512.
        const auto kib = static_cast<uint64_t>(number * 1024.0);
        if (name == "--seconds") {
            options.seconds = number;
        } else if (name == "--warm-up") {
            options.warm_up_seconds = number;
        } else if (name == "--seed") {
            // Fractions are truncated: "--seed 3.7" gives seed 3.
            options.seed = static_cast<uint32_t>(number);
        } else if (name == "--sample") {
            // A period of 0 would never move next_sample forward and would sample on every pass,
            // so 0 falls back to 10 seconds.
            options.sample_seconds = number > 0.0 ? number : 10.0;
        } else if (name == "--home") {
            options.home_seconds = number;
        } else if (name == "--rounds") {
            options.route_rounds = static_cast<uint32_t>(number);
        } else if (name == "--route-growth") {
            options.route_growth_bytes_per_round = kib;
        } else if (name == "--leak-per-round") {
            options.leak_heap_bytes_per_round = kib;
        } else if (name == "--leak-pixels-per-round") {
            options.leak_pixel_bytes_per_round = kib;
        } else {
            return std::nullopt;
        }
    }
    // A route without a round past its base would judge nothing.
    if (options.warm_up_seconds >= options.seconds || options.route_rounds <= RouteVerdict::base_round) {
        return std::nullopt;
    }
    return options;
}

} // namespace kq::soak
