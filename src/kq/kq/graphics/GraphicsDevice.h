#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kq/graphics/DeviceCodes.h"
#include "kq/graphics/DeviceShader.h"
#include "kq/graphics/DeviceTexture.h"
#include "kq/graphics/FixedFunction.h"
#include "kq/graphics/GraphicsDeviceSettings.h"
#include "kq/graphics/ShaderFile.h"
#include "kq/graphics/StateCodes.h"
#include "kq/graphics/VertexFormat.h"

namespace kq::mathematics {
template <class T>
class Matrix4x4;
}

namespace kq::image {
template <class T>
class Color4;
}

namespace kq::graphics {

class GraphicsDeviceContext;

// The only way the program draws. A device lives in a library of its own
// (loaded at run time through kq_create_graphics_device, below); this header
// is all the engine and the libraries share. Every code a device receives is
// defined in the headers included above.
//
// Threads: create_pixel_shader, create_vertex_shader, create_texture,
// texture_size, begin_loading, end_loading and the operations of the shaders
// and textures being created are also called from loading threads while the
// main thread draws; a device makes that safe. Everything else runs on the
// main thread.
class GraphicsDevice
{
public:
    // Colour that clear fills the back buffer with (memory order blue, green,
    // red, alpha, as Color4); the program zeroes it after loading the device.
    float m_color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Back-buffer size, kept by the device.
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    // Set by the program after begin_scene, cleared after end_scene.
    bool m_in_scene = false;
    // Set by a device without programmable shaders (FixedFunction.h).
    bool m_fixed_function = false;
    // The device's slot in the device registry, written by the registry.
    uint8_t m_registry_index = 0;
    // Kept by the device: true while it presents full screen.
    bool m_fullscreen = false;

    GraphicsDevice() = default;
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;
    virtual ~GraphicsDevice() = default;

    // False when this device cannot run here: the program tries another library.
    virtual bool initialize(const GraphicsDeviceSettings& settings) = 0;
    // Called before the program drops the device.
    virtual void release() = 0;
    virtual void resize(int32_t width, int32_t height) = 0;
    virtual void set_windowed(bool windowed) = 0;

    // New, empty resources; they load or fill themselves afterwards.
    virtual std::shared_ptr<DeviceShader> create_pixel_shader() = 0;
    virtual std::shared_ptr<DeviceShader> create_vertex_shader() = 0;
    virtual std::shared_ptr<DeviceTexture> create_texture() = 0;

    // Each frame: is_ready (else restore), begin_scene, clear, the drawing,
    // end_scene, present.
    virtual bool is_ready() = 0;
    virtual void restore() = 0;
    virtual void begin_scene() = 0;
    virtual void end_scene() = 0;
    // `flags` are ClearFlag bits; z is the depth, stencil the stencil value.
    virtual void clear(uint32_t flags, float z, uint32_t stencil) = 0;
    virtual void present() = 0;

    // Binds a texture to a sampler; an empty pointer unbinds it.
    virtual void set_texture(const std::shared_ptr<DeviceTexture>& texture, uint32_t sampler) = 0;
    // Draws `primitive_count` triangles (PrimitiveType) from 16-bit indices into
    // `vertex_count` vertices of a vertex format code. Null arrays draw nothing.
    virtual void draw_indexed_user_primitives(uint32_t primitive_type, uint32_t primitive_count,
                                              uint32_t vertex_count, const uint16_t* indices, const void* vertices,
                                              uint32_t vertex_format) = 0;
    // Draws triangles from consecutive vertices. The caller passes half its
    // vertex count here, so a device reads 2 x primitive_count vertices and
    // draws the whole triangles among them, never more.
    virtual void draw_user_primitives(uint32_t primitive_type, uint32_t primitive_count, const void* vertices,
                                      uint32_t vertex_format) = 0;

    // Ids and values of StateCodes.h; they stay set across draws.
    virtual void set_render_state(int32_t state, int32_t value) = 0;
    virtual void set_sampler_state(uint32_t sampler, int32_t state, int32_t value) = 0;

    // Clipping rectangle in back-buffer pixels, used while rsi_scissor_test_enable is on.
    virtual void set_scissor_rect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    // The full-screen size to use for a wanted size.
    virtual void fit_display_size(int32_t& width, int32_t& height, int32_t wanted_width, int32_t wanted_height) = 0;
    // Fixed function only: the transform of the vertices (world x projection).
    virtual void set_world_transform(const mathematics::Matrix4x4<float>& transform) = 0;
    // Fixed function only: the material colours of the lighting model.
    virtual void set_material(const image::Color4<float>& ambient, const image::Color4<float>& diffuse,
                              const image::Color4<float>& specular) = 0;
    // Fixed function only: the colour of ssv_texture_factor.
    virtual void set_texture_factor(const image::Color4<float>& color) = 0;

    // Markers around the loading jobs ("loading"); not necessarily balanced.
    virtual void begin_loading(const std::string& name) = 0;
    virtual void end_loading() = 0;
    // The texture side the device uses for an image side.
    virtual int32_t texture_size(int32_t side) = 0;
};

// The entry point every device library exports: a new device, owned by the
// caller, for the given device registry.
using CreateGraphicsDeviceFunction = GraphicsDevice* (*)(GraphicsDeviceContext* registry);
constexpr const char* create_graphics_device_entry = "kq_create_graphics_device";

} // namespace kq::graphics

extern "C" kq::graphics::GraphicsDevice* kq_create_graphics_device(kq::graphics::GraphicsDeviceContext* registry);
