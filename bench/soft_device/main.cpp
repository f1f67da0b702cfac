// Draws the synthetic hidden-object frame with the software device, with
// pixman and with SDL's software renderer, at 1:1 and scaled to 800x600
// with bilinear filtering, and prints milliseconds per frame (median). The
// device's and pixman's frames alternate, so their ratio holds on a busy machine.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <SDL.h>
#include <pixman.h>

#include "../FrameTiming.h"
#include "BenchScene.h"
#include "kq/graphics/DeviceCodes.h"
#include "kq/graphics/ShaderPrograms.h"
#include "kq/graphics/StateCodes.h"
#include "kq/graphics/VertexFormat.h"
#include "kq/graphics_soft_pc/SoftGraphicsDevice.h"

namespace {

using Clock = std::chrono::steady_clock;

// 1024 * 0.78125 = 800 and 768 * 0.78125 = 600 exactly, so every renderer's scaled frame is
// 800x600 with no rounding.
constexpr float scaled = 0.78125f;

// The medians of two renderers' frames timed in turn.
std::pair<double, double> paired_medians(const std::function<void()>& first, const std::function<void()>& second,
                                         int frames)
{
    // kq::bench::time_paired times the two callables in turn; only their medians are kept.
    const auto timings = kq::bench::time_paired(first, second, frames);
    return {timings.first.median, timings.second.median};
}

double median_milliseconds(const std::function<void()>& frame, int frames)
{
    return kq::bench::time_frames(frame, frames).median;
}

uint32_t premultiplied(uint32_t texel)
{
    // Converts straight alpha to premultiplied, rounding each channel to nearest. For 0x80FF0000,
    // red becomes (255 * 128 + 127) / 255 = 128, giving 0x80800000. Alpha 0 zeroes the colour.
    const uint32_t a = texel >> 24;
    const auto c = [a](uint32_t v) { return (v * a + 127) / 255; };
    return (a << 24) | (c((texel >> 16) & 0xFF) << 16) | (c((texel >> 8) & 0xFF) << 8) | c(texel & 0xFF);
}

// The software device, through its own interface and built-in programs.
class DeviceRenderer
{
public:
    // The target size is the scene size times scale, truncated. Every scene texture is uploaded
    // once in scene order, so m_textures shares indices with BenchQuad::m_texture.
    DeviceRenderer(const BenchScene& scene, float scale, uint32_t threads)
        : m_scene(scene), m_scale(scale), m_device(nullptr)
    {
        m_device.set_threads(threads);
        m_device.set_draw_changes_only(false); // the same frame is timed over and over
        kq::graphics::GraphicsDeviceSettings settings;
        settings.m_width = int32_t(float(BenchScene::width) * scale);
        settings.m_height = int32_t(float(BenchScene::height) * scale);
        m_device.initialize(settings);
        for (const BenchTexture& source : scene.m_textures) {
            auto texture = m_device.create_texture();
            texture->allocate(source.m_width, source.m_height, kq::graphics::tf_rgba8);
            std::vector<uint8_t> bytes(source.m_texels.size() * 4);
            for (size_t i = 0; i < source.m_texels.size(); ++i) {
                // Texels are 0xAARRGGBB words, but tf_rgba8 takes bytes in R, G, B, A order, so
                // each channel is split out.
                const uint32_t t = source.m_texels[i];
                bytes[4 * i] = uint8_t(t >> 16);
                bytes[4 * i + 1] = uint8_t(t >> 8);
                bytes[4 * i + 2] = uint8_t(t);
                bytes[4 * i + 3] = uint8_t(t >> 24);
            }
            texture->lock(0, 0, source.m_width, source.m_height, kq::graphics::lm_write);
            texture->write_pixels(bytes.data(), 0, 0, source.m_width * 4, 0, 0, source.m_width, source.m_height);
            texture->unlock();
            m_textures.push_back(texture);
        }
        // The register counts match the constants frame() sets: vertex registers 0 to 4 and pixel
        // registers 0 to 3.
        m_vertex_shader = load(m_device.create_vertex_shader(), "vertex", kq::graphics::sp_transform_2d, 5);
        m_pixel_shader = load(m_device.create_pixel_shader(), "pixel", kq::graphics::sp_modulate_add, 4);
    }

    double frames() const { return double(m_frames); }

    void frame()
    {
        using namespace kq::graphics;
        // Counted so that main can divide the device's fast-path total by the number of frames
        // drawn.
        ++m_frames;
        m_device.clear(cf_target | cf_z_buffer | cf_stencil, 1.0f, 0);
        m_device.begin_scene();
        // Source alpha over inverse source alpha is straight-alpha OVER, which matches the
        // unpremultiplied texels uploaded.
        m_device.set_render_state(rsi_alpha_blend_enable, rsv_true);
        m_device.set_render_state(rsi_source_blend, rsv_blend_source_alpha);
        m_device.set_render_state(rsi_destination_blend, rsv_blend_inverse_source_alpha);
        // Clamp stops bilinear samples at a texture edge from wrapping to the opposite side.
        m_device.set_sampler_state(0, ssi_address_u, ssv_address_clamp);
        m_device.set_sampler_state(0, ssi_address_v, ssv_address_clamp);
        // "wts": the world matrix, "ivds": the viewport; "ms": white colour, no additive.
        m_vertex_shader->set_constant(0, m_scale, 0, 0, 0);
        m_vertex_shader->set_constant(1, 0, m_scale, 0, 0);
        m_vertex_shader->set_constant(2, 0, 0, 1, 0);
        m_vertex_shader->set_constant(3, 0, 0, 0, 1);
        // Constant 4 holds the device's target size and its reciprocals. They are read from the
        // device, so they reflect the truncated scaled size.
        const float w = float(m_device.m_width);
        const float h = float(m_device.m_height);
        m_vertex_shader->set_constant(4, w, h, 1.0f / w, 1.0f / h);
        m_pixel_shader->set_constant(0, 1, 1, 1, 1);
        m_pixel_shader->set_constant(1, 1, 1, 1, 1);
        m_pixel_shader->set_constant(2, 0, 0, 0, 0);
        m_pixel_shader->set_constant(3, 0, 0, 0, 0);
        m_vertex_shader->activate();
        m_pixel_shader->activate();

        // Each pass draws a run of consecutive quads that share a nonzero batch, and a quad with
        // batch 0 is a run of one. A text line of 30 glyphs becomes one call with 60 triangles.
        // The run takes its texture and filter from its first quad, so batched quads must agree on
        // them.
        for (size_t i = 0; i < m_scene.m_quads.size();) {
            const BenchQuad& first = m_scene.m_quads[i];
            m_vertices.clear();
            m_indices.clear();
            size_t end = i + 1;
            while (end < m_scene.m_quads.size() && first.m_batch != 0 && m_scene.m_quads[end].m_batch == first.m_batch) {
                ++end;
            }
            for (size_t k = i; k < end; ++k) {
                add_quad(m_scene.m_quads[k]);
            }
            // Point sampling is used only at 1:1 for quads not marked smooth; scaled frames and
            // smooth quads filter linearly.
            const int32_t filter = m_scale == 1.0f && !first.m_smooth ? ssv_filter_point : ssv_filter_linear;
            m_device.set_sampler_state(0, ssi_mag_filter, filter);
            m_device.set_sampler_state(0, ssi_min_filter, filter);
            m_device.set_texture(m_textures[first.m_texture], 0);
            // The arrays hold only this run, and the primitive count is triangles, two per quad.
            m_device.draw_indexed_user_primitives(pt_triangle_list, uint32_t(m_indices.size() / 3),
                                                  uint32_t(m_vertices.size()), m_indices.data(), m_vertices.data(),
                                                  vf_textured);
            i = end;
        }
        m_device.end_scene();
        m_device.present();
    }

    const kq::graphics_soft_pc::SoftGraphicsDevice& device() const { return m_device; }

private:
    struct Vertex
    {
        float x, y, z;
        uint32_t color;
        float u, v;
    };

    std::shared_ptr<kq::graphics::DeviceShader> load(std::shared_ptr<kq::graphics::DeviceShader> shader,
                                                     const char* stage, const char* program, int registers)
    {
        std::istringstream text("kq_shader 1\nstage " + std::string(stage) + "\nprogram " + program + "\nregisters "
                                + std::to_string(registers) + "\n");
        shader->load(text);
        return shader;
    }

    void add_quad(const BenchQuad& quad)
    {
        const BenchTexture& texture = m_scene.m_textures[quad.m_texture];
        const float tw = float(texture.m_width);
        const float th = float(texture.m_height);
        // Converts the source rectangle to 0..1 texture coordinates: a glyph in column 3 gets u
        // from 48/256 to 62/256.
        const float u0 = float(quad.m_source_x) / tw;
        const float v0 = float(quad.m_source_y) / th;
        const float u1 = float(quad.m_source_x + quad.m_width) / tw;
        const float v1 = float(quad.m_source_y + quad.m_height) / th;
        // Vertex colours are red in the low byte.
        const uint32_t c = quad.m_color;
        // Swaps the red and blue bytes and keeps alpha and green: 0xFF301808 becomes 0xFF081830.
        const uint32_t color = (c & 0xFF00FF00u) | ((c >> 16) & 0xFF) | ((c & 0xFF) << 16);
        // Corners about the centre, turned; pixel centres lie at whole coordinates.
        const float half_width = float(quad.draw_width()) / 2.0f;
        const float half_height = float(quad.draw_height()) / 2.0f;
        // The -0.5 puts the quad's edges on pixel boundaries when pixel centres are whole numbers:
        // a 64-wide quad at x 0 spans -0.5 to 63.5.
        const float centre_x = float(quad.m_x) + half_width - 0.5f;
        const float centre_y = float(quad.m_y) + half_height - 0.5f;
        const float radians = quad.m_angle * 3.14159265f / 180.0f;
        // At angle 0 the exact values 1 and 0 are used, so unturned corners pick up no cos/sin
        // rounding.
        const float cosine = quad.m_angle == 0.0f ? 1.0f : std::cos(radians);
        const float sine = quad.m_angle == 0.0f ? 0.0f : std::sin(radians);
        // Turns each corner offset about the centre; with y growing downward, a positive angle
        // turns clockwise.
        const auto corner = [&](float dx, float dy, float u, float v) {
            m_vertices.push_back(
                {centre_x + dx * cosine - dy * sine, centre_y + dx * sine + dy * cosine, 0, color, u, v});
        };
        // The 16-bit indices count from the start of this run's vertex array, which frame() clears
        // per run.
        const auto base = uint16_t(m_vertices.size());
        corner(-half_width, -half_height, u0, v0);
        corner(half_width, -half_height, u1, v0);
        corner(half_width, half_height, u1, v1);
        corner(-half_width, half_height, u0, v1);
        // The corners go top-left, top-right, bottom-right, bottom-left, and the two triangles
        // share the 0 to 2 diagonal.
        for (const uint16_t k : {0, 1, 2, 0, 2, 3}) {
            m_indices.push_back(uint16_t(base + k));
        }
    }

    // Held by reference, so the scene must outlive the renderer.
    const BenchScene& m_scene;
    float m_scale;
    kq::graphics_soft_pc::SoftGraphicsDevice m_device;
    std::vector<std::shared_ptr<kq::graphics::DeviceTexture>> m_textures;
    std::shared_ptr<kq::graphics::DeviceShader> m_vertex_shader;
    std::shared_ptr<kq::graphics::DeviceShader> m_pixel_shader;
    std::vector<Vertex> m_vertices;
    std::vector<uint16_t> m_indices;
    uint64_t m_frames = 0;
};

// The same quads with pixman: OVER, premultiplied images, solid colours as
// sources with the texture as mask for modulated quads.
class PixmanRenderer
{
public:
    PixmanRenderer(const BenchScene& scene, float scale)
        : m_scene(scene), m_scale(scale)
    {
        // The frame size is scaled and truncated as the device's is. m_target is sized once and
        // never grows, because m_destination draws straight into its buffer.
        m_width = int32_t(float(BenchScene::width) * scale);
        m_height = int32_t(float(BenchScene::height) * scale);
        m_target.assign(size_t(m_width) * size_t(m_height), 0);
        m_destination = pixman_image_create_bits(PIXMAN_a8r8g8b8, m_width, m_height, m_target.data(), m_width * 4);
        for (const BenchTexture& texture : scene.m_textures) {
            // Each image points into its own premultiplied copy. Growing m_pixels moves the inner
            // vectors without moving their buffers, so earlier images keep their data.
            m_pixels.emplace_back(texture.m_texels.size());
            std::transform(texture.m_texels.begin(), texture.m_texels.end(), m_pixels.back().begin(), premultiplied);
            // Opaque textures use x8r8g8b8, so pixman reads their alpha as 0xFF.
            pixman_image_t* image =
                pixman_image_create_bits(texture.m_opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, int(texture.m_width),
                                         int(texture.m_height), m_pixels.back().data(), int(texture.m_width * 4));
            if (scale != 1.0f) {
                pixman_transform_t transform;
                // pixman transforms map destination coordinates to source coordinates, so scale
                // 0.78125 is set as 1.28: target pixel 800 reads texel 1024.
                pixman_transform_init_scale(&transform, pixman_double_to_fixed(1.0 / scale),
                                            pixman_double_to_fixed(1.0 / scale));
                pixman_image_set_transform(image, &transform);
                pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            }
            m_images.push_back(image);
        }
    }

    ~PixmanRenderer()
    {
        // Releases the texture images and the cached solid fills; the pixel vectors they point
        // into are freed later with the members.
        for (pixman_image_t* image : m_images) {
            pixman_image_unref(image);
        }
        for (auto& entry : m_solids) {
            pixman_image_unref(entry.second);
        }
        pixman_image_unref(m_destination);
    }

    void frame()
    {
        // Clears to opaque black, as the other renderers do.
        std::fill(m_target.begin(), m_target.end(), 0xFF000000u);
        for (const BenchQuad& quad : m_scene.m_quads) {
            // Plain quads give both source and destination in target pixels, since the image
            // transform rescales the source. Values truncate: x 210 at scale 0.78125 becomes 164.
            const int32_t sx = int32_t(float(quad.m_source_x) * m_scale);
            const int32_t sy = int32_t(float(quad.m_source_y) * m_scale);
            const int32_t dx = int32_t(float(quad.m_x) * m_scale);
            const int32_t dy = int32_t(float(quad.m_y) * m_scale);
            const int32_t w = int32_t(float(quad.m_width) * m_scale);
            const int32_t h = int32_t(float(quad.m_height) * m_scale);
            pixman_image_t* texture = m_images[quad.m_texture];
            // Resized, turned or smooth quads need their own transform.
            if (!quad.plain()) {
                transformed(quad, texture);
                continue;
            }
            if (quad.m_color == 0xFFFFFFFFu) {
                pixman_image_composite32(PIXMAN_OP_OVER, texture, nullptr, m_destination, sx, sy, 0, 0, dx, dy, w, h);
            } else {
                // Modulated quads use the premultiplied solid colour as source and the texture as
                // mask. Without component alpha the mask adds only its alpha, so each pixel is the
                // colour times the texel alpha.
                pixman_image_composite32(PIXMAN_OP_OVER, solid(quad.m_color), texture, m_destination, 0, 0, sx, sy,
                                         dx, dy, w, h);
            }
        }
    }

private:
    // A magnified or turned quad: the texture's transform maps target pixels
    // to texels over the quad's bounding box, then is put back.
    void transformed(const BenchQuad& quad, pixman_image_t* texture)
    {
        const double radians = double(quad.m_angle) * 3.14159265358979 / 180.0;
        const double cosine = std::cos(radians);
        const double sine = std::sin(radians);
        // kx and ky are source texels per drawn pixel: a 64x48 photo drawn at 384x288 gives 1/6.
        const double kx = double(quad.m_width) / quad.draw_width();
        const double ky = double(quad.m_height) / quad.draw_height();
        const double cx = quad.m_x + quad.draw_width() / 2.0;
        const double cy = quad.m_y + quad.draw_height() / 2.0;
        const double scale = m_scale;
        pixman_f_transform_t inverse{};
        // The matrix divides a target pixel by scale back to scene space, takes it relative to the
        // drawn centre and turns it back by the angle. It then scales by kx and ky and adds the
        // source centre. For the photo at 1:1, target x 560 with centre 752 gives u = 32 + (560 -
        // 752) / 6 = 0, its left edge.
        inverse.m[0][0] = kx * cosine / scale;
        inverse.m[0][1] = kx * sine / scale;
        inverse.m[0][2] = quad.m_source_x + quad.m_width / 2.0 - kx * (cosine * cx + sine * cy);
        inverse.m[1][0] = -ky * sine / scale;
        inverse.m[1][1] = ky * cosine / scale;
        inverse.m[1][2] = quad.m_source_y + quad.m_height / 2.0 - ky * (-sine * cx + cosine * cy);
        inverse.m[2][2] = 1.0;
        pixman_transform_t transform;
        pixman_transform_from_pixman_f_transform(&transform, &inverse);
        pixman_image_set_transform(texture, &transform);
        const bool smooth = m_scale != 1.0f || quad.m_smooth;
        pixman_image_set_filter(texture, smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
        // Takes the bounding box of the four turned corners in target pixels and clamps it to the
        // frame; an empty box draws nothing.
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        for (const double dx : {-0.5, 0.5}) {
            for (const double dy : {-0.5, 0.5}) {
                const double x = cx + dx * quad.draw_width() * cosine - dy * quad.draw_height() * sine;
                const double y = cy + dx * quad.draw_width() * sine + dy * quad.draw_height() * cosine;
                left = std::min(left, x * scale);
                right = std::max(right, x * scale);
                top = std::min(top, y * scale);
                bottom = std::max(bottom, y * scale);
            }
        }
        const int32_t x0 = std::max(0, int32_t(std::floor(left)));
        const int32_t y0 = std::max(0, int32_t(std::floor(top)));
        const int32_t x1 = std::min(m_width, int32_t(std::ceil(right)));
        const int32_t y1 = std::min(m_height, int32_t(std::ceil(bottom)));
        if (x0 < x1 && y0 < y1) {
            if (quad.m_color == 0xFFFFFFFFu) {
                // The source and mask origins equal the destination origin because the transform
                // is written in destination coordinates.
                pixman_image_composite32(PIXMAN_OP_OVER, texture, nullptr, m_destination, x0, y0, 0, 0, x0, y0,
                                         x1 - x0, y1 - y0);
            } else {
                pixman_image_composite32(PIXMAN_OP_OVER, solid(quad.m_color), texture, m_destination, 0, 0, x0, y0,
                                         x0, y0, x1 - x0, y1 - y0);
            }
        }
        // The image is shared by every quad that uses this texture, so its usual transform and
        // filter are put back for later plain quads.
        restore(texture);
    }

    void restore(pixman_image_t* texture)
    {
        // Sets the constructor's state again: no transform and nearest at 1:1, otherwise the
        // 1/scale transform with bilinear.
        if (m_scale == 1.0f) {
            pixman_image_set_transform(texture, nullptr);
            pixman_image_set_filter(texture, PIXMAN_FILTER_NEAREST, nullptr, 0);
            return;
        }
        pixman_transform_t transform;
        pixman_transform_init_scale(&transform, pixman_double_to_fixed(1.0 / m_scale),
                                    pixman_double_to_fixed(1.0 / m_scale));
        pixman_image_set_transform(texture, &transform);
        pixman_image_set_filter(texture, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }

    pixman_image_t* solid(uint32_t color)
    {
        // A linear search through a cache keyed by the straight-alpha colour. A new colour creates
        // a solid image that is kept until the destructor.
        for (auto& entry : m_solids) {
            if (entry.first == color) {
                return entry.second;
            }
        }
        const uint32_t p = premultiplied(color);
        // pixman_color_t channels are 16-bit, so * 257 maps 0xFF to 0xFFFF and 0x80 to 0x8080.
        pixman_color_t c{uint16_t(((p >> 16) & 0xFF) * 257), uint16_t(((p >> 8) & 0xFF) * 257),
                         uint16_t((p & 0xFF) * 257), uint16_t((p >> 24) * 257)};
        pixman_image_t* image = pixman_image_create_solid_fill(&c);
        m_solids.emplace_back(color, image);
        return image;
    }

    const BenchScene& m_scene;
    float m_scale;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint32_t> m_target;
    pixman_image_t* m_destination = nullptr;
    std::vector<std::vector<uint32_t>> m_pixels;
    std::vector<pixman_image_t*> m_images;
    std::vector<std::pair<uint32_t, pixman_image_t*>> m_solids;
};

// The same quads with SDL's software renderer into a surface.
class SdlRenderer
{
public:
    SdlRenderer(const BenchScene& scene, float scale)
        : m_scene(scene), m_scale(scale)
    {
        const int w = int(float(BenchScene::width) * scale);
        const int h = int(float(BenchScene::height) * scale);
        // ARGB8888 matches BenchTexture's 0xAARRGGBB words, so SDL_UpdateTexture takes the texels
        // as they are.
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        for (const BenchTexture& source : scene.m_textures) {
            SDL_Texture* texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                     int(source.m_width), int(source.m_height));
            SDL_UpdateTexture(texture, nullptr, source.m_texels.data(), int(source.m_width * 4));
            // Opaque textures skip blending.
            SDL_SetTextureBlendMode(texture, source.m_opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            // Nearest at 1:1 and linear when scaled; frame() returns each texture to this mode
            // after a special quad.
            SDL_SetTextureScaleMode(texture, scale == 1.0f ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            m_textures.push_back(texture);
        }
    }

    ~SdlRenderer()
    {
        for (SDL_Texture* texture : m_textures) {
            SDL_DestroyTexture(texture);
        }
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }

    bool usable() const { return m_renderer != nullptr; }

    void frame()
    {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        for (const BenchQuad& quad : m_scene.m_quads) {
            SDL_Texture* texture = m_textures[quad.m_texture];
            const uint32_t c = quad.m_color;
            // Colour and alpha modulation are set before every quad, because a shadow and its item
            // share one texture with different colours.
            SDL_SetTextureColorMod(texture, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
            SDL_SetTextureAlphaMod(texture, uint8_t(c >> 24));
            const SDL_Rect source{quad.m_source_x, quad.m_source_y, quad.m_width, quad.m_height};
            // The destination rectangle uses draw size in scaled float coordinates, so magnified
            // quads stretch.
            const SDL_FRect target{float(quad.m_x) * m_scale, float(quad.m_y) * m_scale,
                                   float(quad.draw_width()) * m_scale, float(quad.draw_height()) * m_scale};
            if (quad.plain()) {
                SDL_RenderCopyF(m_renderer, texture, &source, &target);
            } else {
                // Smooth or scaled quads switch to linear only for this copy. A null centre turns
                // the quad about the middle of target, clockwise for positive angles.
                SDL_SetTextureScaleMode(texture, m_scale == 1.0f && !quad.m_smooth ? SDL_ScaleModeNearest
                                                                                  : SDL_ScaleModeLinear);
                SDL_RenderCopyExF(m_renderer, texture, &source, &target, double(quad.m_angle), nullptr,
                                  SDL_FLIP_NONE);
                SDL_SetTextureScaleMode(texture, m_scale == 1.0f ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            }
        }
        // Flushes queued draws so that their work falls inside the timed frame.
        SDL_RenderFlush(m_renderer);
    }

private:
    const BenchScene& m_scene;
    float m_scale;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::vector<SDL_Texture*> m_textures;
};

// Bytes per second memcpy moves here (read plus write).
double memcpy_bandwidth()
{
    const size_t size = size_t(64) << 20;
    // Two 64 MiB buffers. The copy made before the clock starts touches every page, so the timed
    // rounds measure copying only.
    std::vector<uint8_t> from(size, 1);
    std::vector<uint8_t> to(size, 0);
    std::memcpy(to.data(), from.data(), size);
    const int rounds = 8;
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        // Changing one byte per round keeps the copies from being identical.
        from[size_t(i)] = uint8_t(i);
        std::memcpy(to.data(), from.data(), size);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The to[3] term is multiplied by zero: it reads the destination without changing the result.
    // Each round reads and writes size bytes, so 2 * 67108864 * 8 bytes in 0.1 s is about 10.7
    // GB/s.
    return double(to[3] + 1) * 0 + 2.0 * double(size) * rounds / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    // Arguments: frames to measure (60), then "device" to time the device alone (for profiling).
    const int frames = argc > 1 ? std::max(5, std::atoi(argv[1])) : 60;
    // The "device" switch is read only when a frame count is given first. A count that atoi cannot
    // parse gives 0, which is raised to 5.
    const bool device_only = argc > 2 && std::strcmp(argv[2], "device") == 0;
    SDL_Init(0);
    // Built once and shared by reference with every renderer.
    const BenchScene scene = BenchScene::make();
    std::printf("frame %dx%d: %zu quads (1 scene layer, 60 items, 60 shadows, 16 turned items, 3 small textures "
                "magnified, 1 side panel, 10 buttons, 300 glyphs); median of %d frames\n",
                BenchScene::width, BenchScene::height, scene.m_quads.size(), frames);

    double device_ms[2];
    double pixman_ms[2];
    double sdl_ms[2];
    const float scales[2] = {1.0f, scaled};
    // Each pass builds new renderers at its scale, so the 1:1 and scaled results come from
    // separate devices and images.
    for (int k = 0; k < 2; ++k) {
        const char* name = k == 0 ? "1:1" : "scaled 0.78125 bilinear";
        DeviceRenderer device(scene, scales[k], 1);
        // device draws on one thread and banded asks for four; banded is timed alone.
        DeviceRenderer banded(scene, scales[k], 4);
        const double banded_ms = median_milliseconds([&] { banded.frame(); }, frames);
        // Prints threads() as the device reports it, not the requested count.
        std::printf("%-24s soft_device on %u threads %8.3f ms\n", name, banded.device().threads(), banded_ms);
        // In device-only mode the pixman and SDL entries are never set, which is why the summary
        // after the loop is skipped as well.
        if (device_only) {
            device_ms[k] = median_milliseconds([&] { device.frame(); }, frames);
            std::printf("%-24s soft_device %8.3f ms\n", name, device_ms[k]);
            continue;
        }
        PixmanRenderer pixman(scene, scales[k]);
        // The single-thread device and pixman alternate frames, so a change in machine load
        // affects both.
        std::tie(device_ms[k], pixman_ms[k]) = paired_medians([&] { device.frame(); }, [&] { pixman.frame(); }, frames);
        SdlRenderer sdl(scene, scales[k]);
        // If SDL's renderer could not be created, its time is 0 and its ratio prints as 0.
        sdl_ms[k] = sdl.usable() ? median_milliseconds([&] { sdl.frame(); }, frames) : 0.0;
        std::printf("%-24s soft_device %8.3f ms (one thread)   pixman %8.3f ms   sdl_software %8.3f ms\n", name, device_ms[k],
                    pixman_ms[k], sdl_ms[k]);
        std::printf("%-24s soft/pixman %6.3f   soft/sdl_software %6.3f\n", name, device_ms[k] / pixman_ms[k],
                    sdl_ms[k] > 0 ? device_ms[k] / sdl_ms[k] : 0.0);
        if (k == 0) {
            // fast_rectangle_count divided by the frames device has drawn gives quads per frame.
            // It is printed only at 1:1.
            std::printf("%-24s quads drawn by the fast paths: %.0f of %zu\n", name,
                        double(device.device().fast_rectangle_count()) / device.frames(), scene.m_quads.size());
        }
    }

    if (device_only) {
        SDL_Quit();
        return 0;
    }
    const double bandwidth = memcpy_bandwidth();
    const double bytes = double(scene.bytes_touched());
    // The 1:1 byte estimate divided by memcpy bandwidth gives a floor on frame time: 20 MB at 10
    // GB/s is 2 ms, and a 4 ms device frame then prints 50%.
    std::printf("1:1 frame touches %.1f MB; memcpy moves %.2f GB/s here, so the frame's bytes alone take %.3f ms "
                "(soft_device reaches %.0f%% of that)\n",
                bytes / 1e6, bandwidth / 1e9, bytes / bandwidth * 1e3, bytes / bandwidth * 1e3 / device_ms[0] * 100.0);
    // Compares the single-thread device with pixman at 1:1.
    std::printf("ratio_to_pixman %.3f\n", device_ms[0] / pixman_ms[0]);
    SDL_Quit();
    return 0;
}
