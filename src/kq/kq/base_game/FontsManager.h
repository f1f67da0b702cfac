#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "kq/base_game/BaseFontRasterizer.h"
#include "kq/base_game/UnwrittenFont.h"
#include "kq/file_system/Url.h"
#include "kq/render_system/BaseFontsManager.h"

namespace kq::base_game {

// The game's fonts: a description that the resource contexts cannot find is
// rendered from the glyph list, written and stored, so later requests and
// later runs find it. A font's files in the per-user folder are read only as
// a pair that loads: otherwise both come from the archive (or the font is
// rendered anew), and nothing there can stop the game. A font whose texture
// cannot be written serves the run from memory.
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
    // Under the same lock, with the same refusal under the resource lock.
    std::shared_ptr<graphics::DeviceTexture> font_texture(const std::string& face, int32_t size, uint32_t style,
                                                          uint8_t device_index) override;

    const file_system::Url& glyph_list() const { return m_glyph_list; }

private:
    // A font rendered in this run whose texture could not be written, with
    // its texture made on each device that asked.
    struct KeptFont
    {
        UnwrittenFont font;
        std::map<uint8_t, std::shared_ptr<graphics::DeviceTexture>> textures;
    };

    std::wstring load_glyph_list() const;
    static void check_user_files(const std::string& name, const std::string& texture_name);
    static std::mutex& rendering_mutex();

    std::shared_ptr<BaseFontRasterizer> m_rasterizer;
    file_system::Url m_glyph_list;
    // By description name.
    std::map<std::string, KeptFont> m_kept;
};

} // namespace kq::base_game
