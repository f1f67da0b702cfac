#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kq/ExceptionArgument.h"

namespace kq {

// The diagnostic record an engine exception carries: a pattern whose "{n}"
// placeholders name argument slots, and up to ten typed arguments.
class ExceptionMessage
{
public:
    static constexpr int32_t max_arguments = 10;

    ExceptionMessage() = default;
    explicit ExceptionMessage(const std::string& pattern);
    ExceptionMessage(const std::string& pattern, const ExceptionArgument& a0, const ExceptionArgument& a1);
    ExceptionMessage(const std::string& pattern, const ExceptionArgument& a0, const ExceptionArgument& a1,
                     const ExceptionArgument& a2);

    // The pattern with each placeholder replaced by its slot; for diagnostics only.
    std::string format() const;

    std::string m_pattern;
    int32_t m_count = 0;
    std::array<ExceptionArgument, max_arguments> m_arguments;
};

} // namespace kq
