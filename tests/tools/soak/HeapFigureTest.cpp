#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "kq/graphics_soft_pc/PixelMemory.h"
#include "support/ResidentMemory.h"

namespace {

using kq::test_support::ResidentMemory;

constexpr uint64_t mebibyte = uint64_t(1) << 20;

} // namespace

// The figure the soak judges holds what the program allocated wherever it
// lies: small blocks in the arenas, a block malloc maps on its own (far past
// its largest threshold) and a block the software device maps for pixels.
// Each is seen whole, and gone once freed.
TEST(HeapFigure, HoldsMallocsMappedBlocksAndTheDevicesPixelBlocks)
{
    const std::optional<uint64_t> pixels_before = ResidentMemory::device_pixel_bytes();
    ASSERT_TRUE(pixels_before) << "the software device is loaded, its count must be read";
    const uint64_t before = ResidentMemory::heap_bytes();

    auto mapped = std::make_unique<char[]>(64 * mebibyte);
    std::memset(mapped.get(), 1, 4096);
    const uint64_t with_mapped = ResidentMemory::heap_bytes();
    EXPECT_GE(with_mapped, before + 64 * mebibyte);
    EXPECT_LE(with_mapped, before + 65 * mebibyte);

    // A level picture of 2.5 MiB.
    const size_t picture = 2560 * 1024;
    void* pixels = kq::graphics_soft_pc::allocate_pixels(picture);
    const uint64_t with_pixels = ResidentMemory::heap_bytes();
    EXPECT_GE(*ResidentMemory::device_pixel_bytes(), *pixels_before + picture);
    EXPECT_GE(with_pixels, with_mapped + picture);
    EXPECT_LE(with_pixels, with_mapped + picture + 2 * mebibyte);

    kq::graphics_soft_pc::release_pixels(pixels, picture);
    mapped.reset();
    EXPECT_EQ(*ResidentMemory::device_pixel_bytes(), *pixels_before);
    EXPECT_LE(ResidentMemory::heap_bytes(), before + mebibyte);
}
