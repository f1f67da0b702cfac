#pragma once

#include <cstdint>
#include <string>

#include "kq/graphics/ShaderFile.h"

namespace kq::graphics_soft_pc {

// The shader programs this library implements (ShaderPrograms.h names them).
enum BuiltInProgram : int32_t
{
    bp_none = 0,
    bp_transform_2d = 1,
    bp_modulate_add = 2,
};

// The program of a name and stage; bp_none for a name the library does not know.
BuiltInProgram built_in_program(const std::string& name, graphics::ShaderStage stage);
// Registers the program reads.
uint32_t built_in_program_registers(BuiltInProgram program);

} // namespace kq::graphics_soft_pc
