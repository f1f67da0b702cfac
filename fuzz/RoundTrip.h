#pragma once

// The check most resource targets share: bytes that load save, and what they
// save loads again and saves to the same bytes.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <sstream>
#include <string>

#include "kq/Throwable.h"

namespace fuzz {

inline void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// `make` gives a fresh resource; `loaded` sees each one that read. Failing to
// read is fine as long as it is an exception the game catches: a
// std::exception, or the engine's own too when `engine_errors` is set.
template <class Make, class Loaded>
void check_round_trip(const uint8_t* data, size_t size, Make make, Loaded loaded, bool engine_errors = true)
{
    std::string first;
    {
        const auto resource = make();
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        try {
            resource->load(in);
        } catch (const std::exception&) {
            return;
        } catch (const kq::Throwable&) {
            if (!engine_errors) {
                throw;
            }
            return;
        }
        loaded(*resource);
        std::ostringstream out;
        resource->save(out);
        first = out.str();
    }
    const auto again = make();
    std::istringstream in(first);
    again->load(in);
    loaded(*again);
    std::ostringstream out;
    again->save(out);
    check(out.str() == first);
}

template <class Make>
void check_round_trip(const uint8_t* data, size_t size, Make make, bool engine_errors = true)
{
    check_round_trip(data, size, make, [](const auto&) {}, engine_errors);
}

} // namespace fuzz
