#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace kq::graphics_soft_pc {

// Memory for frames and textures. Blocks of megabytes are mapped straight
// from the system, aligned to and advised for huge pages: a fresh buffer then
// takes a few page faults instead of one per 4 KiB, which on a virtual machine
// costs more than filling it. Smaller blocks come from the heap.
void* allocate_pixels(size_t bytes);
void release_pixels(void* block, size_t bytes) noexcept;
// What the blocks mapped on their own hold now: memory the heap's figures do not see.
uint64_t mapped_pixel_bytes() noexcept;

template <typename T>
struct PixelAllocator
{
    using value_type = T;

    PixelAllocator() = default;
    template <typename U>
    PixelAllocator(const PixelAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count) { return static_cast<T*>(allocate_pixels(count * sizeof(T))); }
    void deallocate(T* block, size_t count) noexcept { release_pixels(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const PixelAllocator<U>&) const noexcept
    {
        return true;
    }
    template <typename U>
    bool operator!=(const PixelAllocator<U>&) const noexcept
    {
        return false;
    }
};

// Frees a block of allocate_pixels.
struct PixelDeleter
{
    size_t m_bytes = 0;
    void operator()(uint32_t* block) const noexcept { release_pixels(block, m_bytes); }
};

using PixelBlock = std::unique_ptr<uint32_t[], PixelDeleter>;

// A block of `count` texels, their values as the allocation left them.
inline PixelBlock make_pixel_block(size_t count)
{
    const size_t bytes = count * sizeof(uint32_t);
    return PixelBlock(static_cast<uint32_t*>(allocate_pixels(bytes)), PixelDeleter{bytes});
}

} // namespace kq::graphics_soft_pc
