/*
 * Keeps a shader's constant registers on the CPU side. Each write is checked against the declared
 * count, grows the register vector as needed and then calls the device hook.
 */
#include "kq/graphics/DeviceShader.h"

#include <string>

#include "kq/Exception.h"

namespace kq::graphics {

void DeviceShader::set_constant(uint32_t index, float x, float y, float z, float w)
{
    if (index >= m_declared_registers) {
        KQ_THROW_UNREACHABLE("DeviceShader::set_constant: register " + std::to_string(index) + " of "
                             + std::to_string(m_declared_registers));
    }
    if (index >= m_constants.size()) {
        // Example: a first write to register 3 grows the vector to 4 entries, leaving registers 0
        // to 2 as zeros.
        m_constants.resize(size_t(index) + 1, std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f});
    }
    m_constants[index] = {x, y, z, w};
    if (index > m_highest_register) {
        m_highest_register = index;
    }
    // The hook runs only after the value is stored, so constant(index) already returns the new
    // value inside it.
    constant_written(index);
}

void DeviceShader::set_declared_registers(uint32_t count)
{
    if (count > max_registers) {
        KQ_THROW_UNREACHABLE("DeviceShader::set_declared_registers: " + std::to_string(count));
    }
    m_declared_registers = count;
}

std::array<float, 4> DeviceShader::constant(uint32_t index) const
{
    if (index < m_constants.size()) {
        return m_constants[index];
    }
    return {0.0f, 0.0f, 0.0f, 0.0f};
}

} // namespace kq::graphics
