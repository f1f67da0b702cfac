/*
 * Tests the recording device that the other graphics tests use. Each call is logged as text with
 * its arguments and any result. Render states are remembered for reading back, and indexed draws
 * keep copies of their index and vertex data. Textures hold their pixels and throw kq::Exception
 * when lock, write and unlock come out of order or a write runs past the texture's edge.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/RecordingGraphicsDevice.h"
#include "kq/Exception.h"

using kq::test_support::RecordingGraphicsDevice;
using namespace kq::graphics;

TEST(RecordingGraphicsDevice, LogsCallsWithTheirArguments)
{
    RecordingGraphicsDevice device;
    GraphicsDeviceSettings settings;
    settings.m_width = 800;
    settings.m_height = 600;
    // initialize keeps the requested width in m_width as well as logging the call.
    ASSERT_TRUE(device.initialize(settings));
    EXPECT_EQ(device.m_width, 800u);
    device.set_texture_size_rule(RecordingGraphicsDevice::next_power_of_two);
    // Under the next_power_of_two rule 300 rounds up to 512, and the result is logged with the
    // call.
    EXPECT_EQ(device.texture_size(300), 512);
    // Flag sets and enum ids are logged as plain integers, so the three clear flags appear as 7.
    device.clear(cf_target | cf_z_buffer | cf_stencil, 1.0f, 0);
    device.set_render_state(rsi_cull_mode, rsv_cull_mode_none);
    device.set_sampler_state(1, ssi_color_operation, ssv_operation_add);
    device.set_texture(nullptr, 0);
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    const float vertices[4 * 6] = {};
    device.draw_indexed_user_primitives(pt_triangle_list, 2, 4, indices, vertices, vf_textured);
    device.draw_user_primitives(pt_triangle_list, 0, nullptr, vf_textured);
    int32_t width = 0;
    int32_t height = 0;
    // fit_display_size reports the display size set here, 1280x800, not the 1024x768 passed in,
    // and its log line shows both.
    device.set_display_size(1280, 800);
    device.fit_display_size(width, height, 1024, 768);
    device.begin_loading("loading");

    EXPECT_EQ(device.calls(), (std::vector<std::string>{
                                  "initialize(800, 600)",
                                  "texture_size(300) -> 512",
                                  "clear(7, 1, 0)",
                                  "set_render_state(3, 10)",
                                  "set_sampler_state(1, 13, 14)",
                                  "set_texture(null, 0)",
                                  "draw_indexed_user_primitives(0, 2, 4, indices, vertices, 0x821)",
                                  "draw_user_primitives(0, 0, null, 0x821)",
                                  "fit_display_size(1024, 768) -> 1280x800",
                                  "begin_loading(loading)",
                              }));
    EXPECT_EQ(device.render_state(rsi_cull_mode), rsv_cull_mode_none);
    // A render state that was never set reads back as -1.
    EXPECT_EQ(device.render_state(rsi_z_enable), -1);
    ASSERT_EQ(device.indexed_draws().size(), 1u);
    EXPECT_EQ(device.indexed_draws()[0].m_indices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    // The vertex copy has 4 * 24 = 96 entries, the same as sizeof(vertices) for its 24 floats.
    EXPECT_EQ(device.indexed_draws()[0].m_vertices.size(), 4u * 24);
}

TEST(RecordingGraphicsDevice, TexturesKeepPixelsAndCheckTheLockProtocol)
{
    RecordingGraphicsDevice device;
    const auto texture = device.create_texture();
    // 4 by 2 pixels of four bytes each, all starting at zero.
    texture->allocate(4, 2, tf_rgba8);
    const uint8_t pixels[3 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

    EXPECT_THROW(texture->write_pixels(pixels, 0, 0, 12, 0, 0, 3, 1), kq::Exception); // not locked
    texture->lock(0, 0, 4, 2, lm_write);
    EXPECT_THROW(texture->lock(0, 0, 4, 2, lm_write), kq::Exception);               // locked twice
    EXPECT_THROW(texture->write_pixels(pixels, 0, 0, 12, 2, 0, 3, 1), kq::Exception); // past the edge
    // Writes three pixels from x 1 of row 1, so x 1 to 3 are filled and x 0 stays zero.
    texture->write_pixels(pixels, 0, 0, 12, 1, 1, 3, 1);
    texture->unlock();
    // A second unlock throws because no lock is held.
    EXPECT_THROW(texture->unlock(), kq::Exception);

    // The device's only texture is the one created above, logged as texture#1.
    const auto* recorded = device.textures().at(0).get();
    EXPECT_EQ(texture->width(), 4u);
    EXPECT_EQ(recorded->pixel(0, 1), (std::array<uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(recorded->pixel(1, 1), (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(recorded->pixel(3, 1), (std::array<uint8_t, 4>{9, 10, 11, 12}));
    // The two writes that threw are logged too, unlike the refused shader constants in
    // DeviceShaderTest.
    EXPECT_EQ(device.calls_starting_with("write_pixels"),
              (std::vector<std::string>{"write_pixels(texture#1, 0, 0, 12, 0, 0, 3, 1)",
                                        "write_pixels(texture#1, 0, 0, 12, 2, 0, 3, 1)",
                                        "write_pixels(texture#1, 0, 0, 12, 1, 1, 3, 1)"}));
}
