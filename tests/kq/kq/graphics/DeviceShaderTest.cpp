/*
 * Checks shader objects made by the recording device. Constant writes track the highest register
 * written. Reads of registers never written, or above the highest, give zeros. Registers past 255
 * throw kq::Exception and are left out of the device's call log. load parses shader text and
 * accepts only the shader's own stage, and activate is logged after it.
 */
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "support/RecordingGraphicsDevice.h"
#include "kq/Exception.h"

using kq::test_support::RecordingGraphicsDevice;

TEST(DeviceShader, ConstantsRaiseTheHighestRegister)
{
    RecordingGraphicsDevice device;
    const auto shader = device.create_pixel_shader();
    EXPECT_EQ(shader->stage(), kq::graphics::shs_pixel);
    EXPECT_EQ(shader->highest_register(), 0u);

    // The writes come out of order, so the highest register is the largest one written, 13, not
    // the last one written, 11.
    shader->set_constant(10, 1.0f, 2.0f, 3.0f, 4.0f);
    shader->set_constant(13, 5.0f, 6.0f, 7.0f, 8.0f);
    shader->set_constant(11, 0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(shader->highest_register(), 13u);
    EXPECT_EQ(shader->constant(10), (std::array<float, 4>{1.0f, 2.0f, 3.0f, 4.0f}));
    // Register 12 is below the highest but was never written, and 200 is above it; both read back
    // as four zeros.
    EXPECT_EQ(shader->constant(12), (std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(shader->constant(200), (std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f}));

    // Register numbers come from effect files: out of range is refused, not written.
    shader->set_constant(255, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_THROW(shader->set_constant(256, 1.0f, 1.0f, 1.0f, 1.0f), kq::Exception);
    EXPECT_THROW(shader->set_constant(0xFFFFFFFFu, 1.0f, 1.0f, 1.0f, 1.0f), kq::Exception);
    EXPECT_EQ(shader->highest_register(), 255u);
    // The 256 constants cover registers 0 to 255, the same count as the largest register number a
    // shader file accepts.
    EXPECT_EQ(shader->constants().size(), 256u);
    // Only the writes made reach the device's log.
    EXPECT_EQ(device.calls_starting_with("set_constant(").size(), 4u);
    // The refused writes at 256 and 0xFFFFFFFF leave the write to 255 as the last logged call.
    EXPECT_EQ(device.calls().back(), "set_constant(pixel_shader#1, 255, 1, 1, 1, 1)");
}

TEST(DeviceShader, LoadsThroughTheShaderFileOfItsStage)
{
    RecordingGraphicsDevice device;
    const auto vertex = device.create_vertex_shader();
    std::istringstream good("kq_shader 1\nstage vertex\nprogram transform_2d\nregisters 8\n");
    vertex->load(good);
    std::istringstream wrong_stage("kq_shader 1\nstage pixel\nprogram textured\nregisters 4\n");
    // A stage line naming pixel fails for a vertex shader, and the failed load adds nothing to the
    // log, so the log holds exactly three calls.
    EXPECT_THROW(vertex->load(wrong_stage), kq::Exception);
    vertex->activate();
    EXPECT_EQ(device.calls(), (std::vector<std::string>{"create_vertex_shader() -> vertex_shader#1",
                                                        "load(vertex_shader#1, transform_2d, 8)",
                                                        "activate(vertex_shader#1)"}));
}
