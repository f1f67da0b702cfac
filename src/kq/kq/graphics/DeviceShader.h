#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kq/graphics/DeviceResource.h"
#include "kq/graphics/ShaderFile.h"

namespace kq::graphics {

// A shader of a device library: loads from a shader file (ShaderFile),
// holds the four-float constant registers the effect semantics write and
// binds itself with `activate`.
class DeviceShader : public DeviceResource
{
public:
    static constexpr uint32_t max_registers = ShaderFile::max_registers;

    DeviceShader(GraphicsDevice* device, ShaderStage stage)
        : DeviceResource(device), m_stage(stage)
    {
    }

    // Makes this the device's shader of its stage, with its registers.
    virtual void activate() = 0;

    ShaderStage stage() const { return m_stage; }

    // Register numbers come from effect files, so they are checked: a
    // number at or beyond the declared registers throws the engine exception.
    void set_constant(uint32_t index, float x, float y, float z, float w);
    // The registers its shader file declares (ShaderFile::m_registers), set
    // by the shader context after loading; max_registers before that.
    uint32_t declared_registers() const { return m_declared_registers; }
    // Throws the engine exception for more than max_registers.
    void set_declared_registers(uint32_t count);
    // Zeros for a register never written.
    std::array<float, 4> constant(uint32_t index) const;
    // The highest register written so far (0 before any write).
    uint32_t highest_register() const { return m_highest_register; }
    const std::vector<std::array<float, 4>>& constants() const { return m_constants; }

protected:
    // Called after each accepted write of register `index`, for a device that
    // forwards registers as they are written (or records them).
    virtual void constant_written(uint32_t /*index*/) {}

    ShaderStage m_stage;
    std::vector<std::array<float, 4>> m_constants;
    uint32_t m_highest_register = 0;
    uint32_t m_declared_registers = max_registers;
};

} // namespace kq::graphics
