#pragma once

#include <cstdint>

namespace kq::graphics {

// What GraphicsDevice::initialize starts from: the window's client size and
// the window itself. The two option pairs have no meaning yet: the program
// passes zeros and devices ignore them.
struct GraphicsDeviceSettings
{
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint8_t m_option_flag_0 = 0;
    int32_t m_option_value_0 = 0;
    uint8_t m_option_flag_1 = 0;
    int32_t m_option_value_1 = 0;
    void* m_window = nullptr; // the platform window the device presents to, opaque here
};

} // namespace kq::graphics
