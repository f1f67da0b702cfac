#include "ResidentMemory.h"

#include <unistd.h>

#include <fstream>

namespace kq::soak {

uint64_t ResidentMemory::bytes()
{
    // statm: total program size, then resident pages.
    std::ifstream in("/proc/self/statm");
    uint64_t size = 0;
    uint64_t resident = 0;
    if (!(in >> size >> resident)) {
        return 0;
    }
    return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

} // namespace kq::soak
