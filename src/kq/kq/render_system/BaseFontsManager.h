#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kq::graphics {
class DeviceTexture;
}

namespace kq::render_system {

class TrueTypeFont;

// Where TrueType fonts are asked for: a face, a pixel size and FontStyle
// flags give the font's description and, separately, its texture on a device.
class BaseFontsManager
{
public:
    virtual ~BaseFontsManager();

    // The process-wide manager that text controls and primitives use, set by
    // the application's initialisation.
    static std::shared_ptr<BaseFontsManager> current();
    static void set_current(std::shared_ptr<BaseFontsManager> manager);

    virtual std::shared_ptr<TrueTypeFont> true_type_font(const std::string& face, int32_t size, uint32_t style) = 0;
    // Never renders: ask for the font first.
    virtual std::shared_ptr<graphics::DeviceTexture> font_texture(const std::string& face, int32_t size,
                                                                  uint32_t style, uint8_t device_index) = 0;
};

std::shared_ptr<TrueTypeFont> get_true_type_font(BaseFontsManager& manager, const std::string& face, int32_t size,
                                                 uint32_t style);
std::shared_ptr<graphics::DeviceTexture> get_font_texture(BaseFontsManager& manager, const std::string& face,
                                                          int32_t size, uint32_t style, uint8_t device_index);

} // namespace kq::render_system
