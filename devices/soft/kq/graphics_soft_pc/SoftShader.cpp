/*
 * Loads a shader file by matching the program it names to one of the device's built-in programs
 * and checking that the file gives enough registers for it; activate then hands the shader to its
 * device as the program of its stage.
 */
#include "kq/graphics_soft_pc/SoftShader.h"

#include <string>

#include "kq/Exception.h"
#include "kq/graphics/ShaderFile.h"
#include "kq/graphics_soft_pc/SoftGraphicsDevice.h"

namespace kq::graphics_soft_pc {

KQ_TYPE_ID_DEFINE(SoftShader)

SoftShader::SoftShader(SoftGraphicsDevice* device, graphics::ShaderStage stage)
    : DeviceShader(device, stage)
{
}

void SoftShader::load(std::istream& stream)
{
    const graphics::ShaderFile file = graphics::ShaderFile::parse(stream, m_stage);
    const BuiltInProgram program = built_in_program(file.m_program, m_stage);
    if (program == bp_none) {
        KQ_THROW_UNREACHABLE("shader program \"" + file.m_program + "\" is not built into this device");
    }
    // A file may give more registers than the program reads; only fewer is refused.
    if (file.m_registers < built_in_program_registers(program)) {
        KQ_THROW_UNREACHABLE("shader program \"" + file.m_program + "\" reads "
                             + std::to_string(built_in_program_registers(program)) + " registers, the file gives "
                             + std::to_string(file.m_registers));
    }
    m_program = program;
}

void SoftShader::activate()
{
    // m_device is taken to be the SoftGraphicsDevice that made this shader, and shared_from_this
    // needs the shader to be owned by a shared_ptr already.
    static_cast<SoftGraphicsDevice*>(m_device)->activate(shared_from_this());
}

} // namespace kq::graphics_soft_pc
