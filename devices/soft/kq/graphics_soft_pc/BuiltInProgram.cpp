/*
 * Maps a shader program name and stage to a built-in program, and a built-in program to its
 * register count; anything unmatched gives bp_none and 0 registers.
 */
#include "kq/graphics_soft_pc/BuiltInProgram.h"

#include "kq/graphics/ShaderPrograms.h"

namespace kq::graphics_soft_pc {

BuiltInProgram built_in_program(const std::string& name, graphics::ShaderStage stage)
{
    // A name matches only at its own stage: the 2D transform name at the pixel stage gives
    // bp_none.
    if (stage == graphics::shs_vertex && name == graphics::sp_transform_2d) {
        return bp_transform_2d;
    }
    if (stage == graphics::shs_pixel && name == graphics::sp_modulate_add) {
        return bp_modulate_add;
    }
    return bp_none;
}

uint32_t built_in_program_registers(BuiltInProgram program)
{
    switch (program) {
    case bp_transform_2d:
        return graphics::sp_transform_2d_registers;
    case bp_modulate_add:
        return graphics::sp_modulate_add_registers;
    default:
        return 0;
    }
}

} // namespace kq::graphics_soft_pc
