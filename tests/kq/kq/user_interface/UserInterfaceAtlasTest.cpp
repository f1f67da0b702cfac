/*
 * Checks the material instance the toolkit makes for its 2D interface and the 256 x 256 atlas
 * bound to it. The fixture builds one instance over the generated data and keeps its channel-0
 * texture as a recording texture, so tests can read pixels back. max_alpha scans a rectangle for
 * its highest alpha. The tests then check which resources a second instance shares, that every
 * named region holds visible texels while the unused areas stay empty, and that the rows and
 * columns a nine-patch stretches repeat a single texel.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "GeneratedUserInterfaceData.h"
#include "kq/Exception.h"
#include "kq/render_system/MaterialInstance.h"
#include "kq/user_interface/UserInterfaceMaterial.h"

using namespace kq::user_interface;
using kq::test_support::RecordingTexture;

namespace {

class UserInterfaceAtlas : public kq::user_interface::testing::GeneratedUserInterfaceData
{
protected:
    void SetUp() override
    {
        m_instance = create_ui_material_instance(m_render_context);
        // The cast gives null when channel 0 holds anything but a RecordingTexture. The ASSERT
        // then stops SetUp and the test body is skipped, since every test reads pixels through
        // m_atlas.
        m_atlas = std::dynamic_pointer_cast<RecordingTexture>(m_instance->context->textures[0]);
        ASSERT_TRUE(m_atlas);
    }

    // The largest alpha in a region.
    int max_alpha(int x, int y, int width, int height) const
    {
        // Starting at 0 means a rectangle of zero width or height gives 0. Index 3 of a pixel is
        // its alpha: the pixel {0, 0, 0, 160} counts as 160.
        int result = 0;
        for (int j = y; j < y + height; ++j) {
            for (int i = x; i < x + width; ++i) {
                result = std::max<int>(result, m_atlas->pixel(uint32_t(i), uint32_t(j))[3]);
            }
        }
        return result;
    }

    std::shared_ptr<kq::render_system::MaterialInstance> m_instance;
    std::shared_ptr<RecordingTexture> m_atlas;
};

} // namespace

// The toolkit's instance: the generated material with the atlas in channel 0.
TEST_F(UserInterfaceAtlas, TheMaterialInstanceBindsTheAtlasInChannelZero)
{
    ASSERT_TRUE(m_instance->material);
    EXPECT_EQ(m_instance->material->id().m_name, "ui_textured_2d.rm");
    EXPECT_EQ(m_atlas->id().m_name, "user_interface.png");
    EXPECT_EQ(first_pass_id(*m_instance), 16u);
    // Only channel 0 carries a texture; channels 1 to 4 must be empty.
    for (int channel = 1; channel < 5; ++channel) {
        EXPECT_FALSE(m_instance->context->textures[size_t(channel)]) << channel;
    }
    // Each call makes an instance of its own over the shared resources.
    const auto other = create_ui_material_instance(m_render_context);
    // Each instance gets a context of its own, but it shares the same material object and the same
    // atlas texture pointer.
    EXPECT_NE(other->context, m_instance->context);
    EXPECT_EQ(other->material, m_instance->material);
    EXPECT_EQ(other->context->textures[0], m_instance->context->textures[0]);

    // Both a null render context and a context built over a null device are refused with
    // kq::Exception.
    EXPECT_THROW(create_ui_material_instance(nullptr), kq::Exception);
    EXPECT_THROW(create_ui_material_instance(std::make_shared<kq::render_system::RenderContext>(nullptr)),
                 kq::Exception);
}

TEST_F(UserInterfaceAtlas, EveryRegionTheToolkitAddressesIsDrawn)
{
    EXPECT_EQ(m_atlas->width(), 256u);
    EXPECT_EQ(m_atlas->height(), 256u);
    struct Region
    {
        const char* name;
        int x, y, width, height;
    };
    // Each entry is x, y, width and height in atlas texels. A region passes when at least one
    // texel in it has alpha above 64.
    const Region regions[] = {
        {"minimize", 0, 100, 27, 19},        {"maximize", 27, 100, 24, 19},
        {"close", 51, 100, 44, 19},          {"left edge", 129, 8, 8, 63},
        {"left edge inactive", 137, 8, 8, 63}, {"right edge", 161, 8, 8, 63},
        {"top edge", 145, 0, 8, 8},          {"bottom edge", 145, 71, 8, 8},
        {"top-right", 161, 0, 8, 8},         {"top-left", 129, 0, 8, 8},
        {"bottom-right", 161, 71, 8, 8},     {"bottom-left inactive", 137, 71, 8, 8},
        {"header", 145, 8, 8, 8},            {"header inactive", 153, 8, 8, 8},
        {"check box", 181, 0, 50, 50},       {"hovered check box", 181, 117, 50, 50},
        {"mark", 190, 57, 32, 32},           {"mark glow", 183, 167, 46, 46},
        {"slider track", 186, 90, 27, 24},   {"caret", 235, 3, 12, 35},
        {"back shade", 238, 53, 4, 4},       {"black", 238, 72, 4, 4},
    };
    for (const Region& r : regions) {
        EXPECT_GT(max_alpha(r.x, r.y, r.width, r.height), 64) << r.name;
    }
    // Outside the regions the atlas is transparent.
    EXPECT_EQ(max_alpha(0, 0, 128, 100), 0);
    EXPECT_EQ(max_alpha(0, 213, 256, 43), 0);

    // The 4 x 4 "black" square at (238, 72) is opaque black. The square 19 rows above it, at (238,
    // 53), is the "back shade" region, which is black with alpha 160.
    for (int y = 72; y < 76; ++y) {
        for (int x = 238; x < 242; ++x) {
            EXPECT_EQ(m_atlas->pixel(uint32_t(x), uint32_t(y)), (std::array<uint8_t, 4>{0, 0, 0, 255}));
            EXPECT_EQ(m_atlas->pixel(uint32_t(x), uint32_t(y - 19)), (std::array<uint8_t, 4>{0, 0, 0, 160}));
        }
    }
}

// Nine-patches over the frames stretch only what runs straight: along the
// check box's edges and the slider track's middle every texel repeats.
TEST_F(UserInterfaceAtlas, StretchedRunsOfTheFramesAreUniform)
{
    // For both check box frames, at top 0 and 117, columns 6 to 43 of each row equal column 6. The
    // transposed check makes rows 6 to 43 of each column equal row 6, so stretching the middle of
    // the 50 x 50 frame repeats one texel.
    for (const int top : {0, 117}) {
        for (int y = 0; y < 50; ++y) {
            for (int x = 6; x < 44; ++x) {
                ASSERT_EQ(m_atlas->pixel(uint32_t(181 + x), uint32_t(top + y)),
                          m_atlas->pixel(181 + 6, uint32_t(top + y)))
                    << x << "," << y;
                ASSERT_EQ(m_atlas->pixel(uint32_t(181 + y), uint32_t(top + x)),
                          m_atlas->pixel(uint32_t(181 + y), uint32_t(top + 6)))
                    << y << "," << x;
            }
        }
    }
    // In each of its 24 rows, the slider track's columns 11 to 15 equal column 11.
    for (int y = 0; y < 24; ++y) {
        for (int x = 11; x < 16; ++x) {
            ASSERT_EQ(m_atlas->pixel(uint32_t(186 + x), uint32_t(90 + y)), m_atlas->pixel(186 + 11, uint32_t(90 + y)));
        }
    }
}
