/*
 * Checks that `allocate_pixels` maps blocks of 2 MiB and more, counting them in
 * `mapped_pixel_bytes` while they live, and leaves smaller blocks on the heap uncounted. It also
 * checks that the library loaded by path reports the same count through its exported symbol. Under
 * AddressSanitizer every block is on the heap, so the counting test is skipped.
 */
#include "kq/graphics_soft_pc/PixelMemory.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "support/BuildFolders.h"

namespace kq::graphics_soft_pc {
namespace {

constexpr size_t mib = size_t(1) << 20;

// Covers GCC's `__SANITIZE_ADDRESS__` and Clang's `__has_feature` test.
bool blocks_are_mapped()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

TEST(PixelMemory, CountsTheBlocksItMapsWhileTheyLive)
{
    if (!blocks_are_mapped()) {
        GTEST_SKIP() << "under the sanitizers every block is on the heap";
    }
    const uint64_t before = mapped_pixel_bytes();
    void* small = allocate_pixels(mib);
    EXPECT_EQ(mapped_pixel_bytes(), before) << "a block under 2 MiB is the heap's";
    void* large = allocate_pixels(3 * mib + 12);
    // The count may round up: 3 MiB + 12 bytes must add at least its size and at most 4 MiB.
    EXPECT_GE(mapped_pixel_bytes(), before + 3 * mib + 12);
    EXPECT_LE(mapped_pixel_bytes(), before + 4 * mib);
    // Each block is released with the size it was allocated with.
    release_pixels(large, 3 * mib + 12);
    release_pixels(small, mib);
    EXPECT_EQ(mapped_pixel_bytes(), before);
}

TEST(PixelMemory, TheLibraryTellsItsCountByName)
{
    void* library = dlopen(test_support::BuildFolders::soft_device().c_str(), RTLD_NOW | RTLD_NODELETE);
    ASSERT_NE(library, nullptr) << dlerror();
    using Count = uint64_t (*)();
    const auto count = reinterpret_cast<Count>(dlsym(library, "kq_soft_mapped_pixel_bytes"));
    ASSERT_NE(count, nullptr);
    PixelBlock block = make_pixel_block(blocks_are_mapped() ? mib : 16);
    // The exported counter and the counter linked into this test must read the same value while
    // the block lives.
    EXPECT_EQ(count(), mapped_pixel_bytes());
    dlclose(library);
}

} // namespace
} // namespace kq::graphics_soft_pc
