#pragma once

#include <memory>

#include "kq/TypeIdRegistry.h"
#include "kq/graphics/DeviceShader.h"
#include "kq/graphics_soft_pc/BuiltInProgram.h"

namespace kq::graphics_soft_pc {

class SoftGraphicsDevice;

// A shader of the software device: a shader file names one of the built-in
// programs; activate makes it the device's program of its stage.
class SoftShader : public graphics::DeviceShader, public std::enable_shared_from_this<SoftShader>
{
    KQ_TYPE_ID_DECLARE()

public:
    SoftShader(SoftGraphicsDevice* device, graphics::ShaderStage stage);

    // Throws the engine exception for a malformed file, a program this
    // library does not have, or fewer registers than the program reads.
    void load(std::istream& stream) override;
    void activate() override;

    BuiltInProgram program() const { return m_program; }

private:
    BuiltInProgram m_program = bp_none;
};

} // namespace kq::graphics_soft_pc
