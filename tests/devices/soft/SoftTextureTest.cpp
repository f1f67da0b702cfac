/*
 * Checks SoftTexture's lock protocol and how written bytes become texel versions. allocate, lock,
 * write_pixels and unlock refuse calls out of order or out of bounds. Each unlock publishes a new
 * version through texels(), while versions taken earlier, as a draw would hold them, keep their
 * contents. Allocating and whole locks start from zeros; the tests also check the opaque flag,
 * premultiplied rows, and the in-place pointer that only a whole lock gives.
 */
#include "SoftDeviceFixture.h"
#include "kq/Exception.h"
#include "kq/graphics_soft_pc/SoftTexture.h"

namespace {

using namespace kq::graphics;
using kq::graphics_soft_pc::SoftTexture;
using kq::test_support::SoftDeviceFixture;

TEST(SoftTextureTest, KeepsTheLockProtocol)
{
    SoftDeviceFixture f;
    auto texture = f.device().create_texture();
    // Format 1 is not tf_rgba8 and is refused, as is a width of 8193.
    EXPECT_THROW(texture->allocate(4, 4, 1), kq::Exception);
    EXPECT_THROW(texture->allocate(8193, 4, tf_rgba8), kq::Exception);
    texture->allocate(4, 4, tf_rgba8);
    EXPECT_EQ(texture->width(), 4u);
    EXPECT_EQ(texture->height(), 4u);
    const std::vector<uint8_t> pixels(4 * 4 * 4, 9);
    // Writing or unlocking without a lock is refused.
    EXPECT_THROW(texture->write_pixels(pixels.data(), 0, 0, 16, 0, 0, 4, 4), kq::Exception);
    EXPECT_THROW(texture->unlock(), kq::Exception);
    // 2 + 3 = 5 columns overrun the 4-wide texture.
    EXPECT_THROW(texture->lock(2, 2, 3, 1, lm_write), kq::Exception);
    // Lock mode 0 is refused; lm_write works.
    EXPECT_THROW(texture->lock(0, 0, 4, 4, 0), kq::Exception);
    texture->lock(1, 1, 2, 2, lm_write);
    // While the texture is locked, a second lock and an allocate are both refused.
    EXPECT_THROW(texture->lock(0, 0, 1, 1, lm_write), kq::Exception);
    EXPECT_THROW(texture->allocate(2, 2, tf_rgba8), kq::Exception);
    // Writes must fall inside the locked rectangle from (1, 1) to (2, 2), so a write at (0, 0) is
    // refused.
    EXPECT_THROW(texture->write_pixels(pixels.data(), 0, 0, 16, 0, 0, 2, 2), kq::Exception);
    // Source column 3 plus width 2 needs 5 texels, 20 bytes, beyond the 16-byte pitch.
    EXPECT_THROW(texture->write_pixels(pixels.data(), 3, 0, 16, 1, 1, 2, 2), kq::Exception);
    EXPECT_THROW(texture->write_pixels(nullptr, 0, 0, 16, 1, 1, 2, 2), kq::Exception);
    EXPECT_NO_THROW(texture->write_pixels(pixels.data(), 0, 0, 16, 1, 1, 2, 2));
    texture->unlock();
}

TEST(SoftTextureTest, APartialLockKeepsTheRestAndTexelsAreClassified)
{
    SoftDeviceFixture f;
    // Texels as 0xAARRGGBB, row by row, 3 across.
    auto texture = f.texture(3, 2, {0xFF010203u, 0xFF040506u, 0xFF070809u, 0xFF0A0B0Cu, 0xFF0D0E0Fu, 0xFF101112u});
    auto& soft = dynamic_cast<SoftTexture&>(*texture);
    // The version a draw would take, held from before the lock.
    auto before = soft.texels();
    EXPECT_TRUE(before->opaque());

    // Red, green, blue, alpha bytes: one half-transparent texel at (1, 1).
    const std::vector<uint8_t> pixel = {200, 100, 50, 128};
    texture->lock(1, 1, 1, 1, lm_write);
    // Arguments: source, source x and y, source pitch in bytes, target x and y, width and height.
    texture->write_pixels(pixel.data(), 0, 0, 4, 1, 1, 1, 1);
    texture->unlock();
    auto after = soft.texels();
    // One texel with alpha below 255 makes the whole version not opaque.
    EXPECT_FALSE(after->opaque());
    EXPECT_EQ(after->row(0)[0], 0xFF010203u);
    EXPECT_EQ(after->row(1)[2], 0xFF101112u);
    // Stored as alpha, red, green, blue: 128, 200, 100, 50.
    EXPECT_EQ(after->row(1)[1], 0x80C86432u);
    // Colour times alpha, rounded: 200 x 128 / 255 = 100.4, 100 -> 50.2, 50 -> 25.1.
    EXPECT_EQ(after->premultiplied_row(1)[1], 0x80643219u);
    // The version a draw took stays as it was.
    EXPECT_EQ(before->row(1)[1], 0xFF0D0E0Fu);
    EXPECT_TRUE(before->opaque());
}

TEST(SoftTextureTest, AllocatedTexelsAreZerosOfTheSizeUntilWritten)
{
    SoftDeviceFixture f;
    auto texture = f.texture(2, 2, {0xFF010203u, 0xFF040506u, 0xFF070809u, 0xFF0A0B0Cu});
    auto& soft = dynamic_cast<SoftTexture&>(*texture);
    // Held across the allocate below, to show the old version is left as it was.
    const auto old = soft.texels();
    const auto expect_zeros = [](const kq::graphics_soft_pc::TexelBuffer& texels, uint32_t width, uint32_t height) {
        ASSERT_EQ(texels.width(), width);
        ASSERT_EQ(texels.height(), height);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                EXPECT_EQ(texels.row(y)[x], 0u) << x << ", " << y;
                EXPECT_EQ(texels.premultiplied_row(y)[x], 0u) << x << ", " << y;
            }
        }
    };

    // Reallocating to a new size gives a fresh all-zero version, while the held version keeps its
    // texels.
    texture->allocate(3, 2, tf_rgba8);
    expect_zeros(*soft.texels(), 3, 2);
    EXPECT_EQ(old->row(1)[1], 0xFF0A0B0Cu);

    // Read while a whole lock writes: still the zeros; a partial lock after a fresh allocate keeps them.
    texture->allocate(4, 3, tf_rgba8);
    texture->lock(0, 0, 4, 3, lm_write);
    expect_zeros(*soft.texels(), 4, 3);
    texture->unlock();
    // After a fresh allocate a partial lock starts from zeros, so only the one written texel
    // changes.
    texture->allocate(2, 3, tf_rgba8);
    const std::vector<uint8_t> pixel = {10, 20, 30, 255};
    texture->lock(1, 2, 1, 1, lm_write);
    texture->write_pixels(pixel.data(), 0, 0, 4, 1, 2, 1, 1);
    texture->unlock();
    const auto written = soft.texels();
    // Bytes 10, 20, 30, 255 are stored as 0xFF0A141E.
    EXPECT_EQ(written->row(2)[1], 0xFF0A141Eu);
    EXPECT_EQ(written->row(0)[0], 0u);
    EXPECT_EQ(written->row(2)[0], 0u);
}

TEST(SoftTextureTest, AWholeLockZeroesWhatItsWritesLeaveAndCanBeTakenAgain)
{
    SoftDeviceFixture f;
    auto texture = f.texture(3, 2, {0xFF010203u, 0xFF040506u, 0xFF070809u, 0xFF0A0B0Cu, 0xFF0D0E0Fu, 0xFF101112u});
    auto& soft = dynamic_cast<SoftTexture&>(*texture);
    const auto first = soft.texels();
    EXPECT_TRUE(first->opaque());
    EXPECT_EQ(first->premultiplied_row(1)[2], 0xFF101112u);

    // The whole texture locked, two texels written in two calls: the rest are zeros, not the old texels.
    const std::vector<uint8_t> pixels = {10, 20, 30, 255, 40, 50, 60, 0};
    texture->lock(0, 0, 3, 2, lm_write);
    texture->write_pixels(pixels.data(), 0, 0, 8, 1, 0, 1, 1);
    // Source x 1 takes the second four bytes, 40, 50, 60, 0, for (2, 1).
    texture->write_pixels(pixels.data(), 1, 0, 8, 2, 1, 1, 1);
    texture->unlock();
    const auto second = soft.texels();
    // Alpha 0 keeps its colour in the row, but its premultiplied texel is zero.
    const uint32_t expected[2][3] = {{0u, 0xFF0A141Eu, 0u}, {0u, 0u, 0x0028323Cu}};
    for (uint32_t y = 0; y < 2; ++y) {
        for (uint32_t x = 0; x < 3; ++x) {
            EXPECT_EQ(second->row(y)[x], expected[y][x]) << x << ", " << y;
            EXPECT_EQ(second->premultiplied_row(y)[x], y == 0 && x == 1 ? 0xFF0A141Eu : 0u) << x << ", " << y;
        }
    }
    // Locked whole and left unwritten: zeros.
    texture->lock(0, 0, 3, 2, lm_write);
    texture->unlock();
    EXPECT_EQ(soft.texels()->row(0)[1], 0u);
    // Row 0 of the all-zero version has an empty run range.
    EXPECT_EQ(soft.texels()->runs_begin(0), soft.texels()->runs_end(0));

    // Written whole, then a partial lock over the texels a draw holds: both versions stay whole.
    const std::vector<uint8_t> whole(3 * 2 * 4, 255);
    texture->lock(0, 0, 3, 2, lm_write);
    texture->write_pixels(whole.data(), 0, 0, 12, 0, 0, 3, 2);
    texture->unlock();
    const auto held = soft.texels();
    EXPECT_TRUE(held->opaque());
    const std::vector<uint8_t> half = {255, 255, 255, 128};
    texture->lock(2, 1, 1, 1, lm_write);
    texture->write_pixels(half.data(), 0, 0, 4, 2, 1, 1, 1);
    texture->unlock();
    const auto updated = soft.texels();
    EXPECT_FALSE(updated->opaque());
    // Alpha 128 premultiplies 255 to 255 x 128 / 255 = 128 in each channel.
    EXPECT_EQ(updated->premultiplied_row(1)[2], 0x80808080u);
    EXPECT_EQ(updated->premultiplied_row(0)[0], 0xFFFFFFFFu);
    // Versions taken earlier are untouched by later locks.
    EXPECT_EQ(held->row(1)[2], 0xFFFFFFFFu);
    EXPECT_EQ(first->row(0)[0], 0xFF010203u);
}

} // namespace

namespace {

TEST(SoftTextureTest, AWholeLockIsWrittenInPlaceBlueFirst)
{
    SoftDeviceFixture f;
    auto texture = f.device().create_texture();
    // Large enough for the huge-page path as well as the heap.
    for (const uint32_t width : {3u, 1024u}) {
        SCOPED_TRACE(width);
        texture->allocate(width, 600, tf_rgba8);
        uint32_t pitch = 1;
        // texels_in_place gives null and sets pitch to 0 without a lock, and gives null under a
        // lock short of the whole texture, here one row short.
        EXPECT_EQ(texture->texels_in_place(pitch), nullptr) << "not locked";
        EXPECT_EQ(pitch, 0u);
        texture->lock(0, 0, width, 599, lm_write);
        EXPECT_EQ(texture->texels_in_place(pitch), nullptr) << "a partial lock keeps the old texels";
        texture->unlock();

        texture->lock(0, 0, width, 600, lm_write);
        uint8_t* bytes = texture->texels_in_place(pitch);
        ASSERT_NE(bytes, nullptr);
        // Rows are packed: the pitch is width x 4 bytes.
        ASSERT_EQ(pitch, width * 4);
        for (uint32_t y = 0; y < 600; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                uint8_t* texel = bytes + size_t(y) * pitch + size_t(x) * 4;
                // Blue, green, red, alpha; the last column half transparent.
                texel[0] = 50;
                texel[1] = uint8_t(y);
                texel[2] = 200;
                texel[3] = x + 1 == width ? 128 : 255;
            }
        }
        // Unlock makes the bytes written in place into a new version.
        texture->unlock();
        const auto texels = dynamic_cast<SoftTexture&>(*texture).texels();
        EXPECT_FALSE(texels->opaque());
        // Bytes 50, 7, 200, 255 in blue-first order read back as 0xFFC80732.
        EXPECT_EQ(texels->row(7)[0], 0xFFC80732u);
        EXPECT_EQ(texels->row(7)[width - 1], 0x80C80732u);
        EXPECT_EQ(texels->premultiplied_row(7)[0], 0xFFC80732u);
        // 200 x 128 / 255 = 100.4, 7 -> 3.5, 50 -> 25.1.
        EXPECT_EQ(texels->premultiplied_row(7)[width - 1], 0x80640419u);
    }
}

} // namespace
