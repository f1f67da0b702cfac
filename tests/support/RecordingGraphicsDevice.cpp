#include "RecordingGraphicsDevice.h"

#include <cstdio>
#include <cstring>

#include "kq/Exception.h"

namespace kq::test_support {

using graphics::DeviceTexture;

namespace {

std::string number(double value)
{
    char buffer[32];
    // %g keeps numbers short in the log, so 0.5 prints as "0.5" and 1.0 as "1".
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string hex(uint32_t value)
{
    // Vertex formats are logged in hex, where their bits are easier to read than in decimal.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%x", value);
    return buffer;
}

std::string pointer(const void* p, const char* name)
{
    // Only whether a pointer is set is logged, never its address, so log lines compare equal from
    // run to run.
    return p != nullptr ? name : "null";
}

// Color4<float> keeps blue, green, red, alpha in memory; it is written out
// as (red, green, blue, alpha). Matrix4x4<float> is sixteen floats, row by row.
std::string color_text(const image::Color4<float>& color)
{
    // The four floats are read in memory order. A color stored as 0.1, 0.2, 0.3, 1 is therefore
    // written as "(0.3, 0.2, 0.1, 1)".
    float bgra[4];
    std::memcpy(bgra, &color, sizeof bgra);
    return "(" + number(bgra[2]) + ", " + number(bgra[1]) + ", " + number(bgra[0]) + ", " + number(bgra[3]) + ")";
}

std::string matrix_text(const mathematics::Matrix4x4<float>& matrix)
{
    float elements[16];
    // The elements are joined with ", " and no brackets, so an identity matrix logs as "1, 0, 0,
    // 0, 0, 1, 0, ...".
    std::memcpy(elements, &matrix, sizeof elements);
    std::string text;
    for (int i = 0; i < 16; ++i) {
        text += (i == 0 ? "" : ", ") + number(elements[i]);
    }
    return text;
}

[[noreturn]] void misuse(const std::string& text)
{
    // The texture checks all throw through here, so any misuse ends in the same engine exception
    // type.
    KQ_THROW_UNREACHABLE(text);
}

bool inside(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t area_x, uint32_t area_y,
            uint32_t area_width, uint32_t area_height)
{
    // Sums are widened to 64 bits so they cannot wrap. In 32 bits, x = 0xFFFFFFF0 with width 32
    // would wrap to 16 and pass as inside.
    return uint64_t(x) >= area_x && uint64_t(y) >= area_y && uint64_t(x) + width <= uint64_t(area_x) + area_width
           && uint64_t(y) + height <= uint64_t(area_y) + area_height;
}

} // namespace

// RecordingTexture ----------------------------------------------------------

RecordingTexture::RecordingTexture(RecordingGraphicsDevice* device, std::string name)
    : DeviceTexture(device), m_name(std::move(name))
{
}

RecordingGraphicsDevice& RecordingTexture::recorder() const
{
    // m_device is the base class's pointer, which the constructor sets to the creating
    // RecordingGraphicsDevice, so the cast holds. The device must outlive its textures.
    return *static_cast<RecordingGraphicsDevice*>(m_device);
}

void RecordingTexture::allocate(uint32_t width, uint32_t height, uint32_t format)
{
    // The call is logged before the checks, so a rejected call still shows in the log.
    recorder().record("allocate(" + m_name + ", " + std::to_string(width) + ", " + std::to_string(height) + ", "
                      + std::to_string(format) + ")");
    // Only RGBA8 textures up to 8192 texels a side are accepted, and never while a lock is open.
    if (m_locked || format != graphics::tf_rgba8 || width > 8192 || height > 8192) {
        misuse("RecordingTexture::allocate");
    }
    m_width = width;
    m_height = height;
    // Four bytes per texel, all zero, so reallocating also clears the old content.
    m_pixels.assign(size_t(width) * height * 4, 0);
}

void RecordingTexture::lock(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t mode)
{
    recorder().record("lock(" + m_name + ", " + std::to_string(x) + ", " + std::to_string(y) + ", "
                      + std::to_string(width) + ", " + std::to_string(height) + ", " + std::to_string(mode) + ")");
    // One lock at a time, write mode only, and the rectangle must lie inside the allocated size.
    // The rectangle is kept for write_pixels to check against.
    if (m_locked || mode != graphics::lm_write || !inside(x, y, width, height, 0, 0, m_width, m_height)) {
        misuse("RecordingTexture::lock");
    }
    m_locked = true;
    m_lock_x = x;
    m_lock_y = y;
    m_lock_width = width;
    m_lock_height = height;
}

void RecordingTexture::write_pixels(const void* pixels, uint32_t source_x, uint32_t source_y, uint32_t pitch,
                                    uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    recorder().record("write_pixels(" + m_name + ", " + std::to_string(source_x) + ", " + std::to_string(source_y)
                      + ", " + std::to_string(pitch) + ", " + std::to_string(x) + ", " + std::to_string(y) + ", "
                      + std::to_string(width) + ", " + std::to_string(height) + ")");
    // The written rectangle must lie within the locked one, and a null source is allowed only for
    // an empty write. The source row must fit its pitch: source_x = 2 with width = 10 needs a
    // pitch of at least 48 bytes.
    if (!m_locked || !inside(x, y, width, height, m_lock_x, m_lock_y, m_lock_width, m_lock_height)
        || (pixels == nullptr && width != 0 && height != 0) || (uint64_t(source_x) + width) * 4 > pitch) {
        misuse("RecordingTexture::write_pixels");
    }
    const auto* source = static_cast<const uint8_t*>(pixels);
    // Rows are copied one by one because the source pitch and the texture's row length of m_width
    // * 4 bytes can differ.
    for (uint32_t row = 0; row < height; ++row) {
        std::memcpy(m_pixels.data() + ((size_t(y) + row) * m_width + x) * 4,
                    source + (size_t(source_y) + row) * pitch + size_t(source_x) * 4, size_t(width) * 4);
    }
}

void RecordingTexture::unlock()
{
    recorder().record("unlock(" + m_name + ")");
    if (!m_locked) {
        misuse("RecordingTexture::unlock");
    }
    m_locked = false;
}

std::array<uint8_t, 4> RecordingTexture::pixel(uint32_t x, uint32_t y) const
{
    // Reading outside the allocated size throws, and the bytes come back in the order write_pixels
    // stored them.
    if (x >= m_width || y >= m_height) {
        misuse("RecordingTexture::pixel");
    }
    const uint8_t* p = m_pixels.data() + (size_t(y) * m_width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// RecordingShader -----------------------------------------------------------

RecordingShader::RecordingShader(RecordingGraphicsDevice* device, graphics::ShaderStage stage, std::string name)
    : DeviceShader(device, stage), m_name(std::move(name))
{
}

RecordingGraphicsDevice& RecordingShader::recorder() const
{
    return *static_cast<RecordingGraphicsDevice*>(m_device);
}

void RecordingShader::load(std::istream& stream)
{
    // The stream is parsed for this shader's stage before logging, so the log line carries the
    // parsed program and its register count.
    m_file = graphics::ShaderFile::parse(stream, m_stage);
    recorder().record("load(" + m_name + ", " + m_file.m_program + ", " + std::to_string(m_file.m_registers) + ")");
}

void RecordingShader::activate()
{
    recorder().record("activate(" + m_name + ")");
}

void RecordingShader::constant_written(uint32_t index)
{
    // The value is read back through constant(index), so the log shows what the shader now holds
    // after the write.
    const std::array<float, 4> value = constant(index);
    recorder().record("set_constant(" + m_name + ", " + std::to_string(index) + ", " + number(value[0]) + ", "
                      + number(value[1]) + ", " + number(value[2]) + ", " + number(value[3]) + ")");
}

// RecordingGraphicsDevice ---------------------------------------------------

RecordingGraphicsDevice::RecordingGraphicsDevice()
    : m_texture_size_rule([](int32_t side) { return side; })
{
}

std::vector<std::string> RecordingGraphicsDevice::calls() const
{
    // A copy is taken under the lock, so the returned list does not change with later calls.
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_calls;
}

std::vector<std::string> RecordingGraphicsDevice::calls_starting_with(const std::string& prefix) const
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<std::string> result;
    for (const std::string& call : m_calls) {
        // compare(0, prefix.size(), prefix) tests for a prefix. An empty prefix matches every
        // call, and a call shorter than the prefix never matches.
        if (call.compare(0, prefix.size(), prefix) == 0) {
            result.push_back(call);
        }
    }
    return result;
}

void RecordingGraphicsDevice::clear_calls()
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_calls.clear();
}

void RecordingGraphicsDevice::record(const std::string& call)
{
    // All logging passes through here. Because the mutex is recursive, methods that already hold
    // it can still call record.
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_calls.push_back(call);
}

void RecordingGraphicsDevice::set_ready(bool ready)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_ready = ready;
}

void RecordingGraphicsDevice::set_texture_size_rule(std::function<int32_t(int32_t)> rule)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_texture_size_rule = std::move(rule);
}

int32_t RecordingGraphicsDevice::next_power_of_two(int32_t side)
{
    // This gives the smallest power of two not below side: 100 gives 128, 128 stays 128, and 0 or
    // a negative side gives 1. It can be passed to set_texture_size_rule.
    int32_t size = 1;
    while (size < side) {
        size *= 2;
    }
    return size;
}

void RecordingGraphicsDevice::set_display_size(int32_t width, int32_t height)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Once this is set, fit_display_size reports this size instead of the one asked for.
    m_has_display_size = true;
    m_display_width = width;
    m_display_height = height;
}

int32_t RecordingGraphicsDevice::render_state(int32_t state) const
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto found = m_render_states.find(state);
    // -1 is returned for a state that was never set.
    return found != m_render_states.end() ? found->second : -1;
}

int32_t RecordingGraphicsDevice::sampler_state(uint32_t sampler, int32_t state) const
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Sampler states are keyed by the pair (sampler, state), so the same state on two samplers is
    // kept apart.
    const auto found = m_sampler_states.find({sampler, state});
    return found != m_sampler_states.end() ? found->second : -1;
}

std::shared_ptr<DeviceTexture> RecordingGraphicsDevice::bound_texture(uint32_t sampler) const
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto found = m_bound_textures.find(sampler);
    // A sampler that was bound to null also gives null here.
    return found != m_bound_textures.end() ? found->second : nullptr;
}

std::vector<RecordingGraphicsDevice::IndexedDraw> RecordingGraphicsDevice::indexed_draws() const
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_indexed_draws;
}

std::vector<std::shared_ptr<RecordingTexture>> RecordingGraphicsDevice::textures() const
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<std::shared_ptr<RecordingTexture>> result;
    for (const auto& texture : m_textures) {
        // The device keeps only weak references, so textures the engine has dropped are skipped
        // and are not kept alive by the device.
        if (auto alive = texture.lock()) {
            result.push_back(alive);
        }
    }
    return result;
}

std::vector<std::shared_ptr<RecordingShader>> RecordingGraphicsDevice::shaders() const
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<std::shared_ptr<RecordingShader>> result;
    for (const auto& shader : m_shaders) {
        if (auto alive = shader.lock()) {
            result.push_back(alive);
        }
    }
    return result;
}

std::string RecordingGraphicsDevice::next_name(const char* kind)
{
    // One counter serves all kinds, giving names such as "texture#1" and then "pixel_shader#2".
    // Callers hold the lock.
    return std::string(kind) + "#" + std::to_string(++m_serial);
}

bool RecordingGraphicsDevice::initialize(const graphics::GraphicsDeviceSettings& settings)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    record("initialize(" + std::to_string(settings.m_width) + ", " + std::to_string(settings.m_height) + ")");
    // The size is adopted only when initialize is set to succeed; the call is logged either way.
    if (m_initialize_result) {
        m_width = uint32_t(settings.m_width);
        m_height = uint32_t(settings.m_height);
    }
    return m_initialize_result;
}

void RecordingGraphicsDevice::release()
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    record("release()");
    // The bindings are dropped so the device holds no texture after release. The call log is kept.
    m_bound_textures.clear();
}

void RecordingGraphicsDevice::resize(int32_t width, int32_t height)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    record("resize(" + std::to_string(width) + ", " + std::to_string(height) + ")");
    m_width = uint32_t(width);
    m_height = uint32_t(height);
}

void RecordingGraphicsDevice::set_windowed(bool windowed)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    record(std::string("set_windowed(") + (windowed ? "true" : "false") + ")");
    // The device stores the opposite flag, fullscreen.
    m_fullscreen = !windowed;
}

std::shared_ptr<graphics::DeviceShader> RecordingGraphicsDevice::create_pixel_shader()
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The shader is kept only weakly here and holds a raw pointer back to this device.
    auto shader = std::make_shared<RecordingShader>(this, graphics::shs_pixel, next_name("pixel_shader"));
    m_shaders.push_back(shader);
    record("create_pixel_shader() -> " + shader->name());
    return shader;
}

std::shared_ptr<graphics::DeviceShader> RecordingGraphicsDevice::create_vertex_shader()
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto shader = std::make_shared<RecordingShader>(this, graphics::shs_vertex, next_name("vertex_shader"));
    m_shaders.push_back(shader);
    record("create_vertex_shader() -> " + shader->name());
    return shader;
}

std::shared_ptr<DeviceTexture> RecordingGraphicsDevice::create_texture()
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The caller owns the texture through the returned pointer, and the device keeps a weak
    // reference for textures().
    auto texture = std::make_shared<RecordingTexture>(this, next_name("texture"));
    m_textures.push_back(texture);
    record("create_texture() -> " + texture->name());
    return texture;
}

bool RecordingGraphicsDevice::is_ready()
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    record("is_ready()");
    return m_ready;
}

void RecordingGraphicsDevice::restore()
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    record("restore()");
    // After restore, is_ready returns true until a test calls set_ready(false).
    m_ready = true;
}

void RecordingGraphicsDevice::begin_scene()
{
    // No lock is taken here; record takes it by itself.
    record("begin_scene()");
}

void RecordingGraphicsDevice::end_scene()
{
    record("end_scene()");
}

void RecordingGraphicsDevice::clear(uint32_t flags, float z, uint32_t stencil)
{
    record("clear(" + std::to_string(flags) + ", " + number(z) + ", " + std::to_string(stencil) + ")");
}

void RecordingGraphicsDevice::present()
{
    record("present()");
}

void RecordingGraphicsDevice::set_texture(const std::shared_ptr<DeviceTexture>& texture, uint32_t sampler)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::string name = "null";
    if (texture) {
        // A texture from another device is logged as "foreign" but is still stored for
        // bound_texture.
        const auto* recorded = dynamic_cast<const RecordingTexture*>(texture.get());
        name = recorded != nullptr ? recorded->name() : "foreign";
    }
    record("set_texture(" + name + ", " + std::to_string(sampler) + ")");
    m_bound_textures[sampler] = texture;
}

void RecordingGraphicsDevice::draw_indexed_user_primitives(uint32_t primitive_type, uint32_t primitive_count,
                                                           uint32_t vertex_count, const uint16_t* indices,
                                                           const void* vertices, uint32_t vertex_format)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    record("draw_indexed_user_primitives(" + std::to_string(primitive_type) + ", " + std::to_string(primitive_count)
           + ", " + std::to_string(vertex_count) + ", " + pointer(indices, "indices") + ", "
           + pointer(vertices, "vertices") + ", " + hex(vertex_format) + ")");
    IndexedDraw draw;
    draw.m_primitive_count = primitive_count;
    draw.m_vertex_count = vertex_count;
    draw.m_vertex_format = vertex_format;
    if (indices != nullptr) {
        // Three indices are copied per primitive, so 2 primitives copy 6 indices.
        draw.m_indices.assign(indices, indices + size_t(primitive_count) * 3);
    }
    // vertex_size gives the bytes per vertex for the format. With a stride of 0, no vertex bytes
    // are copied.
    const uint32_t stride = graphics::vertex_size(vertex_format);
    if (vertices != nullptr && stride != 0) {
        const auto* bytes = static_cast<const uint8_t*>(vertices);
        draw.m_vertices.assign(bytes, bytes + size_t(vertex_count) * stride);
    }
    m_indexed_draws.push_back(std::move(draw));
}

void RecordingGraphicsDevice::draw_user_primitives(uint32_t primitive_type, uint32_t primitive_count,
                                                   const void* vertices, uint32_t vertex_format)
{
    // The vertex count is not passed, so nothing is copied.
    record("draw_user_primitives(" + std::to_string(primitive_type) + ", " + std::to_string(primitive_count) + ", "
           + pointer(vertices, "vertices") + ", " + hex(vertex_format) + ")");
}

void RecordingGraphicsDevice::set_render_state(int32_t state, int32_t value)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    record("set_render_state(" + std::to_string(state) + ", " + std::to_string(value) + ")");
    // Only the last value of each state is kept.
    m_render_states[state] = value;
}

void RecordingGraphicsDevice::set_sampler_state(uint32_t sampler, int32_t state, int32_t value)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    record("set_sampler_state(" + std::to_string(sampler) + ", " + std::to_string(state) + ", "
           + std::to_string(value) + ")");
    m_sampler_states[{sampler, state}] = value;
}

void RecordingGraphicsDevice::set_scissor_rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    record("set_scissor_rect(" + std::to_string(left) + ", " + std::to_string(top) + ", " + std::to_string(right)
           + ", " + std::to_string(bottom) + ")");
}

void RecordingGraphicsDevice::fit_display_size(int32_t& width, int32_t& height, int32_t wanted_width,
                                               int32_t wanted_height)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The chosen size is logged after the wanted one, for example "fit_display_size(800, 600) ->
    // 1024x768".
    width = m_has_display_size ? m_display_width : wanted_width;
    height = m_has_display_size ? m_display_height : wanted_height;
    record("fit_display_size(" + std::to_string(wanted_width) + ", " + std::to_string(wanted_height) + ") -> "
           + std::to_string(width) + "x" + std::to_string(height));
}

void RecordingGraphicsDevice::set_world_transform(const mathematics::Matrix4x4<float>& transform)
{
    record("set_world_transform(" + matrix_text(transform) + ")");
}

void RecordingGraphicsDevice::set_material(const image::Color4<float>& ambient, const image::Color4<float>& diffuse,
                                           const image::Color4<float>& specular)
{
    record("set_material(" + color_text(ambient) + ", " + color_text(diffuse) + ", " + color_text(specular) + ")");
}

void RecordingGraphicsDevice::set_texture_factor(const image::Color4<float>& color)
{
    record("set_texture_factor(" + color_text(color) + ")");
}

void RecordingGraphicsDevice::begin_loading(const std::string& name)
{
    record("begin_loading(" + name + ")");
}

void RecordingGraphicsDevice::end_loading()
{
    record("end_loading()");
}

int32_t RecordingGraphicsDevice::texture_size(int32_t side)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The rule is the identity unless a test replaces it, for example with next_power_of_two; the
    // result is logged after the side it came from.
    const int32_t size = m_texture_size_rule(side);
    record("texture_size(" + std::to_string(side) + ") -> " + std::to_string(size));
    return size;
}

} // namespace kq::test_support
