/*
 * Reads the running process's memory for the soak. The resident set comes from /proc/self/statm
 * and the heap in use comes from glibc's mallinfo2.
 */
#include "ResidentMemory.h"

#include <malloc.h>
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
    // For example, 1000 resident pages of 4096 bytes give 4,096,000 bytes.
    return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

uint64_t ResidentMemory::heap_bytes()
{
    const struct mallinfo2 heap = mallinfo2();
    // This adds the bytes in use in every arena to the bytes in blocks that are mapped on their
    // own.
    return uint64_t(heap.uordblks + heap.hblkhd);
}

} // namespace kq::soak
