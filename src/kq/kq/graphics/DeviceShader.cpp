#include "kq/graphics/DeviceShader.h"

#include <string>

#include "kq/Exception.h"

namespace kq::graphics {

void DeviceShader::set_constant(uint32_t index, float x, float y, float z, float w)
{
    if (index >= max_registers) {
        KQ_THROW_UNREACHABLE("DeviceShader::set_constant: register " + std::to_string(index));
    }
    if (index >= m_constants.size()) {
        m_constants.resize(size_t(index) + 1, std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f});
    }
    m_constants[index] = {x, y, z, w};
    if (index > m_highest_register) {
        m_highest_register = index;
    }
}

std::array<float, 4> DeviceShader::constant(uint32_t index) const
{
    if (index < m_constants.size()) {
        return m_constants[index];
    }
    return {0.0f, 0.0f, 0.0f, 0.0f};
}

} // namespace kq::graphics
