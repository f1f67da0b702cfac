#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace kq::test {

// While alive, the process may map only `margin` bytes more than it has: an
// allocation of what a damaged count claims fails instead of passing unseen.
class AddressSpaceMargin
{
public:
    explicit AddressSpaceMargin(uint64_t margin)
    {
        getrlimit(RLIMIT_AS, &m_saved);
        uint64_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit limited = m_saved;
        limited.rlim_cur = std::min<uint64_t>(m_saved.rlim_cur, pages * uint64_t(sysconf(_SC_PAGESIZE)) + margin);
        setrlimit(RLIMIT_AS, &limited);
    }

    ~AddressSpaceMargin() { setrlimit(RLIMIT_AS, &m_saved); }

    AddressSpaceMargin(const AddressSpaceMargin&) = delete;
    AddressSpaceMargin& operator=(const AddressSpaceMargin&) = delete;

private:
    rlimit m_saved{};
};

} // namespace kq::test
