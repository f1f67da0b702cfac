/*
 * Measures the process's memory for tests: the resident set read from the kernel, and the heap in
 * use from the C library plus the pixel bytes a loaded software device reports.
 */
#include "support/ResidentMemory.h"

#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace kq::test_support {

uint64_t ResidentMemory::bytes()
{
    // statm: total program size, then resident pages.
    std::ifstream in("/proc/self/statm");
    uint64_t size = 0;
    uint64_t resident = 0;
    if (!(in >> size >> resident)) {
        return 0;
    }
    // statm counts pages, so 1200 resident pages of 4096 bytes give 4915200 bytes.
    return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

uint64_t ResidentMemory::heap_bytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return uint64_t(heap.uordblks + heap.hblkhd) + device_pixel_bytes().value_or(0);
}

std::optional<uint64_t> ResidentMemory::device_pixel_bytes()
{
    // Only a device already loaded: by its name, without loading it.
    void* library = dlopen("libkq_soft.so", RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD makes dlopen fail here rather than load the library.
    if (library == nullptr) {
        return std::nullopt;
    }
    using Count = uint64_t (*)();
    const auto count = reinterpret_cast<Count>(dlsym(library, "kq_soft_mapped_pixel_bytes"));
    const std::optional<uint64_t> bytes = count != nullptr ? std::optional<uint64_t>(count()) : std::nullopt;
    // Gives back the reference that dlopen took; the library was already loaded and stays so.
    dlclose(library);
    return bytes;
}

} // namespace kq::test_support
