#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "kq/graphics/GraphicsDevice.h"

namespace kq::test_support {

class RecordingGraphicsDevice;

// A texture of the recording device: keeps its pixels in memory (tf_rgba8)
// and checks the allocate / lock / write_pixels / unlock protocol, throwing
// the engine exception on misuse.
class RecordingTexture : public graphics::DeviceTexture
{
public:
    RecordingTexture(RecordingGraphicsDevice* device, std::string name);

    int32_t type_id() const override { return -1; }
    void allocate(uint32_t width, uint32_t height, uint32_t format) override;
    void write_pixels(const void* pixels, uint32_t source_x, uint32_t source_y, uint32_t pitch, uint32_t x,
                      uint32_t y, uint32_t width, uint32_t height) override;
    void lock(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t mode) override;
    void unlock() override;

    const std::string& name() const { return m_name; }
    bool is_locked() const { return m_locked; }
    // Red, green, blue, alpha of a pixel.
    std::array<uint8_t, 4> pixel(uint32_t x, uint32_t y) const;
    const std::vector<uint8_t>& pixels() const { return m_pixels; }

private:
    RecordingGraphicsDevice& recorder() const;

    std::string m_name;
    std::vector<uint8_t> m_pixels;
    bool m_locked = false;
    uint32_t m_lock_x = 0;
    uint32_t m_lock_y = 0;
    uint32_t m_lock_width = 0;
    uint32_t m_lock_height = 0;
};

// A shader of the recording device: loads any program through ShaderFile.
class RecordingShader : public graphics::DeviceShader
{
public:
    RecordingShader(RecordingGraphicsDevice* device, graphics::ShaderStage stage, std::string name);

    int32_t type_id() const override { return -1; }
    void load(std::istream& stream) override;
    void activate() override;

    const std::string& name() const { return m_name; }
    const graphics::ShaderFile& file() const { return m_file; }

protected:
    // Logged as "set_constant(pixel_shader#2, 3, x, y, z, w)", in order with
    // the device's other calls.
    void constant_written(uint32_t index) override;

private:
    RecordingGraphicsDevice& recorder() const;

    std::string m_name;
    graphics::ShaderFile m_file;
};

// The engine's stand-in for a device library in tests: logs every call with
// its arguments as one line of text ("set_render_state(3, 10)"), in call
// order and from any thread; makes textures and shaders in memory, named
// "texture#1", "pixel_shader#2" ... in order of creation; keeps the state
// set on it. Its answers (initialize, is_ready, texture_size,
// fit_display_size) and its fixed-function flag can be set.
class RecordingGraphicsDevice : public graphics::GraphicsDevice
{
public:
    // What one indexed draw received, copied.
    struct IndexedDraw
    {
        uint32_t m_primitive_count = 0;
        uint32_t m_vertex_count = 0;
        uint32_t m_vertex_format = 0;
        std::vector<uint16_t> m_indices;
        std::vector<uint8_t> m_vertices;
    };

    RecordingGraphicsDevice();

    // The log.
    std::vector<std::string> calls() const;
    // The logged calls whose text starts with `prefix`.
    std::vector<std::string> calls_starting_with(const std::string& prefix) const;
    void clear_calls();
    void record(const std::string& call);

    // Answers and flags.
    void set_initialize_result(bool result) { m_initialize_result = result; }
    void set_ready(bool ready);
    void set_fixed_function(bool fixed_function) { m_fixed_function = fixed_function; }
    // The rule of texture_size; the identity by default.
    void set_texture_size_rule(std::function<int32_t(int32_t)> rule);
    static int32_t next_power_of_two(int32_t side);
    // What fit_display_size answers; by default the wanted size.
    void set_display_size(int32_t width, int32_t height);

    // State set on the device.
    int32_t render_state(int32_t state) const;                  // -1 when never set
    int32_t sampler_state(uint32_t sampler, int32_t state) const; // -1 when never set
    std::shared_ptr<graphics::DeviceTexture> bound_texture(uint32_t sampler) const;
    std::vector<IndexedDraw> indexed_draws() const;
    std::vector<std::shared_ptr<RecordingTexture>> textures() const;
    std::vector<std::shared_ptr<RecordingShader>> shaders() const;

    bool initialize(const graphics::GraphicsDeviceSettings& settings) override;
    void release() override;
    void resize(int32_t width, int32_t height) override;
    void set_windowed(bool windowed) override;
    std::shared_ptr<graphics::DeviceShader> create_pixel_shader() override;
    std::shared_ptr<graphics::DeviceShader> create_vertex_shader() override;
    std::shared_ptr<graphics::DeviceTexture> create_texture() override;
    bool is_ready() override;
    void restore() override;
    void begin_scene() override;
    void end_scene() override;
    void clear(uint32_t flags, float z, uint32_t stencil) override;
    void present() override;
    void set_texture(const std::shared_ptr<graphics::DeviceTexture>& texture, uint32_t sampler) override;
    void draw_indexed_user_primitives(uint32_t primitive_type, uint32_t primitive_count, uint32_t vertex_count,
                                      const uint16_t* indices, const void* vertices, uint32_t vertex_format) override;
    void draw_user_primitives(uint32_t primitive_type, uint32_t primitive_count, const void* vertices,
                              uint32_t vertex_format) override;
    void set_render_state(int32_t state, int32_t value) override;
    void set_sampler_state(uint32_t sampler, int32_t state, int32_t value) override;
    void set_scissor_rect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void fit_display_size(int32_t& width, int32_t& height, int32_t wanted_width, int32_t wanted_height) override;
    void set_world_transform(const mathematics::Matrix4x4<float>& transform) override;
    void set_material(const image::Color4<float>& ambient, const image::Color4<float>& diffuse,
                      const image::Color4<float>& specular) override;
    void set_texture_factor(const image::Color4<float>& color) override;
    void begin_loading(const std::string& name) override;
    void end_loading() override;
    int32_t texture_size(int32_t side) override;

private:
    std::string next_name(const char* kind);

    mutable std::recursive_mutex m_mutex;
    std::vector<std::string> m_calls;
    int32_t m_serial = 0;
    bool m_initialize_result = true;
    bool m_ready = true;
    std::function<int32_t(int32_t)> m_texture_size_rule;
    bool m_has_display_size = false;
    int32_t m_display_width = 0;
    int32_t m_display_height = 0;
    std::map<int32_t, int32_t> m_render_states;
    std::map<std::pair<uint32_t, int32_t>, int32_t> m_sampler_states;
    std::map<uint32_t, std::shared_ptr<graphics::DeviceTexture>> m_bound_textures;
    std::vector<IndexedDraw> m_indexed_draws;
    std::vector<std::weak_ptr<RecordingTexture>> m_textures;
    std::vector<std::weak_ptr<RecordingShader>> m_shaders;
};

} // namespace kq::test_support
