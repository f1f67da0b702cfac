#pragma once

#include <cstdint>
#include <string>

#include "kq/Exception.h"

namespace kq::test {

// Bytes that differ from one position to the next, with every value present.
inline std::string pattern_bytes(std::size_t size, uint32_t seed = 1)
{
    std::string bytes(size, '\0');
    uint32_t state = seed;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(state >> 23);
    }
    return bytes;
}

inline void put32_at(std::string& bytes, std::size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

inline uint32_t get32_at(const std::string& bytes, std::size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

inline uint16_t get16_at(const std::string& bytes, std::size_t at)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// The pattern of an engine exception, or "" when none was thrown.
template <class F>
std::string thrown_pattern(F&& action)
{
    try {
        action();
    } catch (const kq::Exception& e) {
        return e.message().m_pattern;
    }
    return std::string();
}

// The text slot of an unreachable point, or "" when none was thrown.
template <class F>
std::string thrown_text(F&& action)
{
    try {
        action();
    } catch (const kq::Exception& e) {
        return e.message().m_count == 3 ? e.message().m_arguments[2].m_text : e.message().m_pattern;
    }
    return std::string();
}

} // namespace kq::test
