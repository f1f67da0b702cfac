#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "kq/base_game/BaseFontRasterizer.h"
#include "kq/file_system/Url.h"
#include "kq/render_system/BaseFontsManager.h"

namespace kq::base_game {

// The game's fonts: a description that the resource contexts cannot find is
// rendered from the glyph list, written and stored, so later requests and
// later runs find it.
class FontsManager : public render_system::BaseFontsManager
{
public:
    // The rasteriser is the platform's text library, handed in by the
    // application. The glyph list "data/fonts/base_ttf_glyphs.txt" beside the
    // executable.
    explicit FontsManager(std::shared_ptr<BaseFontRasterizer> rasterizer);
    FontsManager(std::shared_ptr<BaseFontRasterizer> rasterizer, file_system::Url glyph_list);

    // Lookup and rendering run under one process-wide lock, so two threads
    // asking for the same missing font render it once. The lock comes before
    // the resource lock: asking for a font while holding the resource lock
    // throws the engine exception instead of risking a deadlock. A glyph list
    // that cannot be read or holds nothing throws the engine exception naming it.
    std::shared_ptr<render_system::TrueTypeFont> true_type_font(const std::string& face, int32_t size,
                                                                uint32_t style) override;
    std::shared_ptr<graphics::DeviceTexture> font_texture(const std::string& face, int32_t size, uint32_t style,
                                                          uint8_t device_index) override;

    const file_system::Url& glyph_list() const { return m_glyph_list; }

private:
    std::wstring load_glyph_list() const;
    static std::mutex& rendering_mutex();

    std::shared_ptr<BaseFontRasterizer> m_rasterizer;
    file_system::Url m_glyph_list;
};

} // namespace kq::base_game
