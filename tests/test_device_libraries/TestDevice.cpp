// A graphics device library for the tests of the device loading and the
// window. Built three times (KQ_TEST_DEVICE_KIND): without the entry point,
// with a device whose initialize fails, and with one that works. It reports
// every call it gets through hooks that the test program exports, and asks
// them how to answer.

#include <string>

#include "kq/graphics/DeviceShader.h"
#include "kq/graphics/DeviceTexture.h"
#include "kq/graphics/GraphicsDevice.h"

extern "C" {
// Weak declarations resolve to null when the loading program exports no such hook, so each use
// first checks the address and the device falls back to its defaults.
__attribute__((weak)) void kq_test_device_event(const char* event);
__attribute__((weak)) int kq_test_device_ready();
__attribute__((weak)) void kq_test_device_display_size(int32_t* width, int32_t* height);
__attribute__((weak)) int kq_test_device_allows_fullscreen();
}

namespace {

// Two macro levels expand KQ_TEST_DEVICE_NAME before it is turned into a string; a single level
// would give the macro's own name.
#define KQ_TEST_TEXT(x) #x
#define KQ_TEST_NAME(x) KQ_TEST_TEXT(x)
const std::string library_name = KQ_TEST_NAME(KQ_TEST_DEVICE_NAME);

void report(const std::string& event)
{
    // Every event is prefixed with the library's name, as in "working create", so the built kinds
    // can be told apart in one log.
    if (kq_test_device_event != nullptr) {
        kq_test_device_event((library_name + " " + event).c_str());
    }
}

// Resources the engine's contexts can load (the window's user interface asks
// for its material and atlas); they keep nothing but their size.
class TestTexture : public kq::graphics::DeviceTexture
{
public:
    using DeviceTexture::DeviceTexture;
    int32_t type_id() const override { return -1; }
    // Only the size is kept; format and pixels are ignored.
    void allocate(uint32_t width, uint32_t height, uint32_t) override
    {
        m_width = width;
        m_height = height;
    }
    void write_pixels(const void*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override {}
    void lock(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override {}
    void unlock() override {}
};

class TestShader : public kq::graphics::DeviceShader
{
public:
    using DeviceShader::DeviceShader;
    int32_t type_id() const override { return -1; }
    void activate() override {}
};

class TestDevice : public kq::graphics::GraphicsDevice
{
public:
    // Creation and destruction are both reported, which shows when the engine frees the device.
    TestDevice() { report("create"); }
    ~TestDevice() override { report("destroy"); }

    bool initialize(const kq::graphics::GraphicsDeviceSettings& settings) override
    {
        // Logs the size and whether a window was passed, e.g. "initialize 800x600 window".
        report("initialize " + std::to_string(settings.m_width) + "x" + std::to_string(settings.m_height) +
               (settings.m_window != nullptr ? " window" : " no window"));
        m_width = static_cast<uint32_t>(settings.m_width);
        m_height = static_cast<uint32_t>(settings.m_height);
        // Only the build of kind 2 succeeds; the failing build records the same size but returns
        // false.
        return KQ_TEST_DEVICE_KIND == 2;
    }
    void release() override { report("release"); }
    void resize(int32_t width, int32_t height) override
    {
        report("resize " + std::to_string(width) + "x" + std::to_string(height));
        m_width = static_cast<uint32_t>(width);
        m_height = static_cast<uint32_t>(height);
    }
    void set_windowed(bool windowed) override
    {
        report(std::string("set_windowed ") + (windowed ? "true" : "false"));
        // A display that refuses full screen leaves the device as it was.
        if (windowed || kq_test_device_allows_fullscreen == nullptr || kq_test_device_allows_fullscreen() != 0) {
            m_fullscreen = !windowed;
        }
    }

    std::shared_ptr<kq::graphics::DeviceShader> create_pixel_shader() override
    {
        // TestShader overrides no load, so shaders load through the base class.
        return std::make_shared<TestShader>(this, kq::graphics::shs_pixel);
    }
    std::shared_ptr<kq::graphics::DeviceShader> create_vertex_shader() override
    {
        return std::make_shared<TestShader>(this, kq::graphics::shs_vertex);
    }
    std::shared_ptr<kq::graphics::DeviceTexture> create_texture() override { return std::make_shared<TestTexture>(this); }

    bool is_ready() override
    {
        // Without the hook the device is always ready.
        const bool ready = kq_test_device_ready == nullptr || kq_test_device_ready() != 0;
        report(ready ? "is_ready true" : "is_ready false");
        return ready;
    }
    void restore() override { report("restore"); }
    void begin_scene() override { report("begin_scene"); }
    void end_scene() override { report(m_in_scene ? "end_scene in scene" : "end_scene"); }
    void clear(uint32_t flags, float z, uint32_t stencil) override
    {
        // std::to_string prints the depth with six decimals, so a clear of flags 7 at depth 1 and
        // stencil 0 is logged as "clear 7 1.000000 0".
        report("clear " + std::to_string(flags) + " " + std::to_string(z) + " " + std::to_string(stencil));
    }
    void present() override { report(m_in_scene ? "present in scene" : "present"); }

    // Drawing and state calls are accepted and neither logged nor kept.
    void set_texture(const std::shared_ptr<kq::graphics::DeviceTexture>&, uint32_t) override {}
    void draw_indexed_user_primitives(uint32_t, uint32_t, uint32_t, const uint16_t*, const void*, uint32_t) override {}
    void draw_user_primitives(uint32_t, uint32_t, const void*, uint32_t) override {}
    void set_render_state(int32_t, int32_t) override {}
    void set_sampler_state(uint32_t, int32_t, int32_t) override {}
    void set_scissor_rect(int32_t, int32_t, int32_t, int32_t) override {}
    void fit_display_size(int32_t& width, int32_t& height, int32_t wanted_width, int32_t wanted_height) override
    {
        // Starts from the wanted size so a hook that leaves the values untouched answers exactly
        // what was asked.
        width = wanted_width;
        height = wanted_height;
        if (kq_test_device_display_size != nullptr) {
            kq_test_device_display_size(&width, &height);
        }
        // The log shows the wanted size, not the answer.
        report("fit_display_size " + std::to_string(wanted_width) + "x" + std::to_string(wanted_height));
    }
    void set_world_transform(const kq::mathematics::Matrix4x4<float>&) override {}
    void set_material(const kq::image::Color4<float>&, const kq::image::Color4<float>&,
                      const kq::image::Color4<float>&) override
    {
    }
    void set_texture_factor(const kq::image::Color4<float>&) override {}
    void begin_loading(const std::string&) override {}
    void end_loading() override {}
    // Any side is accepted as it is.
    int32_t texture_size(int32_t side) override { return side; }
};

} // namespace

#if KQ_TEST_DEVICE_KIND != 0
// The entry point the engine looks up; the kind 0 build leaves it out to test a library without
// one. Each call makes a new device, reported as create.
extern "C" __attribute__((visibility("default"))) kq::graphics::GraphicsDevice* kq_create_graphics_device(
    kq::graphics::GraphicsDeviceContext*)
{
    return new TestDevice();
}
#endif
