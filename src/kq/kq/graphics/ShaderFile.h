#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace kq::graphics {

// The two kinds of shader a device creates.
enum ShaderStage : int32_t
{
    shs_vertex = 0,
    shs_pixel = 1,
};

// A shader file names a program built into the device library; nothing
// executable comes from data. The text is exactly four lines:
//     kq_shader 1
//     stage vertex          (or pixel)
//     program transform_2d  (letters, digits and '_')
//     registers 8           (4-float constant registers the program reads)
// Words are separated by blanks; lines may end in "\r\n"; only blank lines
// may follow. Every device library reads its shaders through this parser.
class ShaderFile
{
public:
    static constexpr uint32_t max_registers = 256;
    static constexpr size_t max_program_length = 64;
    static constexpr size_t max_file_size = 4096;

    // Throws the engine exception for a malformed file or a stage other
    // than the one the shader was created for.
    static ShaderFile parse(std::istream& stream, ShaderStage expected_stage);

    ShaderStage m_stage = shs_vertex;
    std::string m_program;
    uint32_t m_registers = 0;
};

} // namespace kq::graphics
