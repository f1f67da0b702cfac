/*
 * Backs allocate_pixels and release_pixels. Each call picks its path from the byte count alone:
 * blocks under 2 MiB, and every block in an AddressSanitizer build, go through the global operator
 * new, and larger ones become anonymous private mappings aligned to 2 MiB. release_pixels must
 * therefore get the same byte count that allocate_pixels got. A relaxed atomic counter adds and
 * subtracts the mapped lengths for mapped_pixel_bytes.
 */
#include "kq/graphics_soft_pc/PixelMemory.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdlib>

namespace kq::graphics_soft_pc {

namespace {

constexpr size_t huge_page = size_t(2) << 20;
constexpr size_t small_page = size_t(4) << 10;

std::atomic<uint64_t> g_mapped_bytes{0};

// The sanitizers watch heap blocks only; under them every block stays on the heap.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool map_large_blocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool map_large_blocks = false;
#else
constexpr bool map_large_blocks = true;
#endif
#else
constexpr bool map_large_blocks = true;
#endif

bool is_mapped(size_t bytes)
{
    return map_large_blocks && bytes >= huge_page;
}

// A tail of at least half a huge page gets a whole one; a shorter tail stays in small pages.
size_t mapped_length(size_t bytes)
{
    // For example, 5 MiB has a 1 MiB tail and maps 6 MiB, while 4.5 MiB has a 0.5 MiB tail and
    // maps 4.5 MiB, already a multiple of 4 KiB.
    const size_t tail = bytes % huge_page;
    if (tail >= huge_page / 2) {
        return bytes - tail + huge_page;
    }
    return (bytes + small_page - 1) / small_page * small_page;
}

} // namespace

void* allocate_pixels(size_t bytes)
{
    if (!is_mapped(bytes)) {
        return ::operator new(bytes == 0 ? 1 : bytes);
    }
    const size_t length = mapped_length(bytes);
    // One spare huge page means a 2 MiB-aligned address with length bytes after it always lies
    // inside the mapping; the unused head and tail are unmapped below.
    const size_t span = length + huge_page;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + huge_page - 1) & ~uintptr_t(huge_page - 1);
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    const uintptr_t end = aligned + length;
    if (start + span > end) {
        munmap(reinterpret_cast<void*>(end), start + span - end);
    }
    // Only whole huge pages are advised; a tail kept in small pages is left out.
    madvise(reinterpret_cast<void*>(aligned), length / huge_page * huge_page, MADV_HUGEPAGE);
    g_mapped_bytes.fetch_add(length, std::memory_order_relaxed);
    return reinterpret_cast<void*>(aligned);
}

void release_pixels(void* block, size_t bytes) noexcept
{
    if (block == nullptr) {
        return;
    }
    if (!is_mapped(bytes)) {
        ::operator delete(block);
        return;
    }
    // The length is recomputed from bytes, so it covers exactly the aligned range allocate_pixels
    // kept.
    munmap(block, mapped_length(bytes));
    g_mapped_bytes.fetch_sub(mapped_length(bytes), std::memory_order_relaxed);
}

uint64_t mapped_pixel_bytes() noexcept
{
    return g_mapped_bytes.load(std::memory_order_relaxed);
}

} // namespace kq::graphics_soft_pc
