/*
 * A headless software graphics device of a given size (64 × 48 by default), wrapped so tests can
 * draw in back-buffer pixels and read back each presented frame as a Picture. The constructor
 * initializes the device and installs a world transform that maps pixel coordinates to clip space,
 * so vertex positions are given in pixels. A frame runs begin (clear and open the scene), state
 * setup through the helpers or device(), draw or draw_quad with the Vertex layout, then end
 * (close, present, copy). The free helpers convert between 0xAARRGGBB and the vertex packing and
 * give the reference rounding that expected pictures are computed with.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kq/CRandom.h"
#include "kq/graphics/DeviceCodes.h"
#include "kq/graphics/StateCodes.h"
#include "kq/graphics/VertexFormat.h"
#include "kq/graphics_soft_pc/SoftGraphicsDevice.h"
#include "kq/image/Color4.h"
#include "kq/mathematics/Matrix4x4.h"
#include "support/Picture.h"

namespace kq::test_support {

// A square sprite of the random-frame tests: where, how large and turned, how drawn.
struct TestSprite
{
    // Centre of the sprite in pixels; the corners are ±1 scaled by m_size, so the side is 2 ×
    // m_size.
    float m_x;
    float m_y;
    float m_size;
    // Rotation in radians, applied with std::cos and std::sin in draw_sprites.
    float m_angle;
    // Index into the texture vector given to draw_sprites.
    uint32_t m_texture;
    // 0xAARRGGBB; quad turns it into the vertex packing.
    uint32_t m_color;
    // True draws with source-alpha over blending, false with blending off.
    bool m_blend;
    bool m_linear;
};

// The vertex layout of format 0x821: colour packed red in the low byte.
struct Vertex
{
    // The fields are passed to the device as raw vertex memory under vf_textured, so their order
    // and types are the layout itself.
    float x;
    float y;
    float z;
    // Holds vertex_color packing, not 0xAARRGGBB.
    uint32_t color;
    float u;
    float v;
};

// 0xAARRGGBB (the device's pixels) to the vertex packing and back.
inline uint32_t vertex_color(uint32_t argb)
{
    // Swaps the red and blue bytes and keeps alpha and green, so applying it twice gives back the
    // input; for example 0xFFFF0000 becomes 0xFF0000FF.
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

inline uint32_t red(uint32_t argb) { return (argb >> 16) & 0xFF; }
inline uint32_t green(uint32_t argb) { return (argb >> 8) & 0xFF; }
inline uint32_t blue(uint32_t argb) { return argb & 0xFF; }
inline uint32_t alpha(uint32_t argb) { return argb >> 24; }
inline uint32_t argb(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return (a << 24) | (r << 16) | (g << 8) | b; }

// round(a * b / 255), written independently of the device's form.
inline uint32_t product(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

// source x alpha + destination x (1 - alpha), channel by channel; the result is opaque.
inline uint32_t blended(uint32_t source, uint32_t destination)
{
    // Each term is rounded by product on its own and the sum is capped at 255; the destination's
    // alpha is ignored.
    const uint32_t a = source >> 24;
    uint32_t result = 0xFF000000u;
    for (uint32_t shift = 0; shift < 24; shift += 8) {
        const uint32_t value = product((source >> shift) & 0xFF, a) + product((destination >> shift) & 0xFF, 255 - a);
        result |= std::min(255u, value) << shift;
    }
    return result;
}

inline uint32_t random_below(uint32_t n)
{
    // Two crand draws, the first shifted up 15 bits, reduced modulo n; n must be nonzero.
    const uint32_t value = (uint32_t(crand()) << 15) | uint32_t(crand());
    return value % n;
}

// A headless software device of a given size, with helpers to fill
// textures and draw quads in back-buffer pixels through the fixed-function
// transform.
class SoftDeviceFixture
{
public:
    // The device is built with a null argument and then initialized; a failed initialize is
    // reported by EXPECT_TRUE but construction goes on.
    explicit SoftDeviceFixture(int32_t width = 64, int32_t height = 48)
        : m_device(nullptr)
        , m_width(width)
        , m_height(height)
    {
        graphics::GraphicsDeviceSettings settings;
        settings.m_width = width;
        settings.m_height = height;
        const bool initialized = m_device.initialize(settings);
        EXPECT_TRUE(initialized);
        // Takes its size from the device's own m_width and m_height rather than from the
        // constructor's arguments.
        use_pixel_projection();
    }

    graphics_soft_pc::SoftGraphicsDevice& device() { return m_device; }

    // Row-vector projection from back-buffer pixels, y down.
    static mathematics::Matrix4x4<float> pixel_projection(uint32_t width, uint32_t height)
    {
        // With row vectors, x' = 2x / width − 1 and y' = 1 − 2y / height: at 64 × 48, x = 0 gives
        // −1 and x = 64 gives 1, y = 0 gives 1 and y = 48 gives −1.
        return mathematics::Matrix4x4<float>(2.0f / float(width), 0, 0, 0, 0, -2.0f / float(height), 0, 0, 0, 0, 1,
                                             0, -1, 1, 0, 1);
    }

    void use_pixel_projection()
    {
        m_device.set_world_transform(pixel_projection(m_device.m_width, m_device.m_height));
    }

    // A texture of 0xAARRGGBB texels, row by row.
    std::shared_ptr<graphics::DeviceTexture> texture(uint32_t width, uint32_t height,
                                                     const std::vector<uint32_t>& texels)
    {
        auto result = m_device.create_texture();
        // texels must hold width × height entries, row by row.
        result->allocate(width, height, graphics::tf_rgba8);
        std::vector<uint8_t> bytes(size_t(width) * height * 4);
        for (size_t i = 0; i < texels.size(); ++i) {
            // tf_rgba8 takes bytes in red, green, blue, alpha order, so each 0xAARRGGBB texel is
            // split and reordered.
            bytes[4 * i] = uint8_t(red(texels[i]));
            bytes[4 * i + 1] = uint8_t(green(texels[i]));
            bytes[4 * i + 2] = uint8_t(blue(texels[i]));
            bytes[4 * i + 3] = uint8_t(alpha(texels[i]));
        }
        // The texture is locked for writing before write_pixels and unlocked after; the row pitch
        // is width × 4 bytes.
        result->lock(0, 0, width, height, graphics::lm_write);
        result->write_pixels(bytes.data(), 0, 0, width * 4, 0, 0, width, height);
        result->unlock();
        return result;
    }

    // Random texels; alpha is 255, random, or 0 and 255 in patches, by `kind` (0, 1, 2).
    static std::vector<uint32_t> random_texels(uint32_t width, uint32_t height, int kind)
    {
        std::vector<uint32_t> texels(size_t(width) * height);
        for (size_t i = 0; i < texels.size(); ++i) {
            uint32_t a = 255;
            if (kind == 1) {
                a = random_below(256);
            } else if (kind == 2) {
                // Runs of five transparent texels every fifteen; of the rest, texels whose index
                // over 3 is a multiple of 4 get random alpha. For example i = 0…4 get 0, i = 5
                // gets 255, i = 12 gets a random value.
                a = ((i / 5) % 3 == 0) ? 0 : (((i / 3) % 4 == 0) ? random_below(256) : 255);
            }
            texels[i] = argb(random_below(256), random_below(256), random_below(256), a);
        }
        return texels;
    }

    // Starts a frame cleared to an opaque colour.
    void begin(uint32_t clear_argb = 0xFF000000u)
    {
        // The clear colour is stored blue, green, red, alpha, and alpha is forced to 1, so every
        // clear is opaque whatever the alpha of clear_argb.
        m_device.m_color[0] = float(blue(clear_argb)) / 255.0f;
        m_device.m_color[1] = float(green(clear_argb)) / 255.0f;
        m_device.m_color[2] = float(red(clear_argb)) / 255.0f;
        m_device.m_color[3] = 1.0f;
        // Depth is cleared to 1 and stencil to 0 before the scene opens.
        m_device.clear(graphics::cf_target | graphics::cf_z_buffer | graphics::cf_stencil, 1.0f, 0);
        m_device.begin_scene();
    }

    Picture end()
    {
        // The scene must be open from begin or draw_sprites; the frame's width, height and pixels
        // are copied into the Picture after present.
        m_device.end_scene();
        m_device.present();
        const auto& frame = m_device.presented_frame();
        return Picture{frame.width(), frame.height(), frame.pixels()};
    }

    // A quad from (x0, y0) to (x1, y1) in pixels with texture corners (u0, v0), (u1, v1).
    static std::vector<Vertex> quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                                    uint32_t color_argb = 0xFFFFFFFFu)
    {
        // Corners go (x0, y0), (x1, y0), (x1, y1), (x0, y1); draw_quad splits them on the diagonal
        // from corner 0 to corner 2.
        const uint32_t c = vertex_color(color_argb);
        return {{x0, y0, 0, c, u0, v0}, {x1, y0, 0, c, u1, v0}, {x1, y1, 0, c, u1, v1}, {x0, y1, 0, c, u0, v1}};
    }

    void draw(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices)
    {
        // The primitive count is indices / 3; a trailing index that makes no whole triangle is not
        // drawn.
        m_device.draw_indexed_user_primitives(graphics::pt_triangle_list, uint32_t(indices.size() / 3),
                                              uint32_t(vertices.size()), indices.data(), vertices.data(),
                                              graphics::vf_textured);
    }

    void draw_quad(const std::vector<Vertex>& vertices) { draw(vertices, {0, 1, 2, 0, 2, 3}); }

    void blend(int32_t source, int32_t destination)
    {
        // Enables blending each time, so a caller that only changes factors does not depend on an
        // earlier enable.
        m_device.set_render_state(graphics::rsi_alpha_blend_enable, graphics::rsv_true);
        m_device.set_render_state(graphics::rsi_source_blend, source);
        m_device.set_render_state(graphics::rsi_destination_blend, destination);
    }

    // Sampler 0 times vertex colour, the usual textured draw of the fixed-function stages.
    void modulate_texture()
    {
        // Colour and alpha are both texel × diffuse; with the default white vertex colour the
        // texel passes through unchanged.
        m_device.set_sampler_state(0, graphics::ssi_color_operation, graphics::ssv_operation_multiply);
        m_device.set_sampler_state(0, graphics::ssi_color_argument_1, graphics::ssv_texture_value);
        m_device.set_sampler_state(0, graphics::ssi_color_argument_2, graphics::ssv_material_diffuse);
        m_device.set_sampler_state(0, graphics::ssi_alpha_operation, graphics::ssv_operation_multiply);
        m_device.set_sampler_state(0, graphics::ssi_alpha_argument_1, graphics::ssv_texture_value);
        m_device.set_sampler_state(0, graphics::ssi_alpha_argument_2, graphics::ssv_material_diffuse);
    }

    void filter(int32_t filter)
    {
        m_device.set_sampler_state(0, graphics::ssi_mag_filter, filter);
        m_device.set_sampler_state(0, graphics::ssi_min_filter, filter);
    }

    void address(int32_t mode)
    {
        m_device.set_sampler_state(0, graphics::ssi_address_u, mode);
        m_device.set_sampler_state(0, graphics::ssi_address_v, mode);
    }

    // The same three random 16x16 textures (opaque, translucent, with holes) on two devices.
    static std::array<std::vector<std::shared_ptr<graphics::DeviceTexture>>, 2> same_textures(SoftDeviceFixture& a,
                                                                                             SoftDeviceFixture& b)
    {
        // Both devices get textures from one texel vector per kind, so index 0 is opaque, 1
        // translucent and 2 has holes on both.
        std::array<std::vector<std::shared_ptr<graphics::DeviceTexture>>, 2> textures;
        for (int kind = 0; kind < 3; ++kind) {
            const auto texels = random_texels(16, 16, kind);
            textures[0].push_back(a.texture(16, 16, texels));
            textures[1].push_back(b.texture(16, 16, texels));
        }
        return textures;
    }

    // One random-frame test frame, left open: cleared or drawn over the last,
    // a background magnified over the whole target, then the sprites in order.
    void draw_sprites(const std::vector<std::shared_ptr<graphics::DeviceTexture>>& textures,
                      const std::vector<TestSprite>& sprites, bool cleared, bool magnified_background)
    {
        // Cleared frames start from the same background the rasterizer tests use; otherwise only
        // begin_scene runs and the sprites land on whatever the back buffer already holds.
        if (cleared) {
            begin(0xFF203040u);
        } else {
            m_device.begin_scene();
        }
        modulate_texture();
        if (magnified_background) {
            // The background is drawn unblended and linearly filtered, textures[0] stretched from
            // corner to corner of the target.
            m_device.set_render_state(graphics::rsi_alpha_blend_enable, graphics::rsv_false);
            filter(graphics::ssv_filter_linear);
            m_device.set_texture(textures[0], 0);
            draw_quad(quad(-0.5f, -0.5f, float(m_width) - 0.5f, float(m_height) - 0.5f, 0, 0, 1, 1));
        }
        for (const TestSprite& sprite : sprites) {
            if (sprite.m_blend) {
                blend(graphics::rsv_blend_source_alpha, graphics::rsv_blend_inverse_source_alpha);
            } else {
                m_device.set_render_state(graphics::rsi_alpha_blend_enable, graphics::rsv_false);
            }
            filter(sprite.m_linear ? graphics::ssv_filter_linear : graphics::ssv_filter_point);
            m_device.set_texture(textures[sprite.m_texture], 0);
            // A unit square around the origin, then turned by m_angle, scaled by m_size and moved
            // to (m_x, m_y).
            std::vector<Vertex> corners = quad(-1, -1, 1, 1, 0, 0, 1, 1, sprite.m_color);
            const float c = std::cos(sprite.m_angle) * sprite.m_size;
            const float s = std::sin(sprite.m_angle) * sprite.m_size;
            for (Vertex& v : corners) {
                // The old x is kept because the new y still needs it after v.x is overwritten.
                const float x = v.x;
                v.x = sprite.m_x + x * c - v.y * s;
                v.y = sprite.m_y + x * s + v.y * c;
            }
            draw_quad(corners);
        }
    }

private:
    graphics_soft_pc::SoftGraphicsDevice m_device;
    // The size given to the constructor, used for the background quad in draw_sprites.
    int32_t m_width;
    int32_t m_height;
};

} // namespace kq::test_support
