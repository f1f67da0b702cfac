/*
 * Turns a saved list's count text into how many children to read, falling back to the number of
 * children present.
 */
#include "ho_game/levels/SavedCount.h"

#include <cerrno>
#include <cstdlib>

#include "kq/base_game/Parameter.h"

namespace kq::ho_game {

size_t saved_count(const base_game::Parameter& node)
{
    const size_t present = node.m_parameters.size();
    const char* text = node.m_value.c_str();
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(text, &end, 10);
    // With 3 children, "2" gives 2, while "7", "-1" or "abc" give 3.
    if (end == text || errno == ERANGE || n < 0 || static_cast<unsigned long long>(n) > present) {
        return present;
    }
    return static_cast<size_t>(n);
}

} // namespace kq::ho_game
