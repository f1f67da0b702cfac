/*
 * Exercises the software graphics device as a whole: built directly, or loaded by path through its
 * exported entry point. It covers the device's checks on settings, how it presents into an SDL
 * window surface, and how it skips repeated frames and copies only what changed in partly changed
 * ones. Most tests go through SoftDeviceFixture, whose begin and end bracket one frame; end
 * returns the finished Picture, so draws recorded in between become pixels only then. Other tests
 * check that a recorded draw keeps its own data, that states persist across frames, and that
 * release drops texture and shader references. They also check that textures can be made on
 * another thread while frames are drawn, and that record storage shrinks back after large frames.
 */
#include <dlfcn.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <mutex>
#include <optional>
#include <thread>

#include <SDL.h>

#include "SoftDeviceFixture.h"
#include "kq/graphics/GraphicsDevice.h"
#include "support/BuildFolders.h"

namespace {

using namespace kq::graphics;
using kq::test_support::first_difference;
using kq::test_support::Picture;
using kq::test_support::random_below;
using kq::test_support::SoftDeviceFixture;
using kq::test_support::TestSprite;
using kq::test_support::Vertex;

// The colour the tests clear to, and the colour any untouched pixel is compared against.
constexpr uint32_t device_background = 0xFF000000u;

// Builds device settings for a back buffer of the given size; the window stays null unless a test
// presents into an SDL window.
GraphicsDeviceSettings settings_of(int32_t width, int32_t height, void* window = nullptr)
{
    GraphicsDeviceSettings settings;
    settings.m_width = width;
    settings.m_height = height;
    settings.m_window = window;
    return settings;
}

TEST(SoftGraphicsDeviceTest, LoadsByPathThroughItsEntryAndReportsAFailedInitialize)
{
    // RTLD_NODELETE keeps the library mapped after dlclose, so the device's code is still there
    // when the unique_ptr destroys the device at the end of the scope, after the dlclose below.
    void* library = dlopen(kq::test_support::BuildFolders::soft_device().c_str(), RTLD_NOW | RTLD_NODELETE);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto create = reinterpret_cast<CreateGraphicsDeviceFunction>(dlsym(library, create_graphics_device_entry));
    ASSERT_NE(create, nullptr);
    // The entry is called with a null argument, and a device must still come back.
    std::unique_ptr<GraphicsDevice> device(create(nullptr));
    ASSERT_NE(device, nullptr);

    // Each size is refused: zero width, zero height, a negative width, and a width of 9000.
    for (const auto& size : {std::pair<int32_t, int32_t>{0, 600}, {800, 0}, {-800, 600}, {9000, 600}}) {
        EXPECT_FALSE(device->initialize(settings_of(size.first, size.second))) << size.first << " x " << size.second;
    }
    // A refused initialize leaves the device usable: the same object then accepts 800 x 600.
    EXPECT_TRUE(device->initialize(settings_of(800, 600)));
    EXPECT_EQ(device->m_width, 800u);
    EXPECT_EQ(device->m_height, 600u);
    EXPECT_FALSE(device->m_fixed_function);
    EXPECT_TRUE(device->is_ready());
    // No rounding of texture sizes is expected here: 300 comes back as 300.
    EXPECT_EQ(device->texture_size(300), 300);
    int32_t width = 0;
    int32_t height = 0;
    // The requested display size is expected back unchanged.
    device->fit_display_size(width, height, 1024, 768);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    device->set_windowed(false);
    EXPECT_TRUE(device->m_fullscreen);
    device->set_windowed(true);
    EXPECT_FALSE(device->m_fullscreen);
    device->release();
    dlclose(library);
}

TEST(SoftGraphicsDeviceTest, PresentsThroughTheWindowSurface)
{
    // The last argument 0 keeps a driver already named in the environment; otherwise the dummy
    // driver gives a hidden window and its surface without a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("soft device", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // Scoped so the device is released and destroyed before the window it presents into.
        kq::graphics_soft_pc::SoftGraphicsDevice device(nullptr);
        ASSERT_TRUE(device.initialize(settings_of(64, 48, window)));
        device.m_color[2] = 1.0f; // red
        device.clear(cf_target, 1.0f, 0);
        device.present();
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_NE(surface, nullptr);
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        // Reads pixel (x, y) of the window surface into r, g and b, using the surface's own pitch
        // and pixel format.
        const auto pixel_at = [&](int x, int y) {
            uint32_t value = 0;
            std::memcpy(&value,
                        static_cast<uint8_t*>(surface->pixels) + y * surface->pitch
                            + x * surface->format->BytesPerPixel,
                        sizeof value);
            SDL_GetRGB(value, surface->format, &r, &g, &b);
        };
        // The bottom-right corner of the 64 x 48 window.
        pixel_at(63, 47);
        EXPECT_EQ(r, 255);
        EXPECT_EQ(g, 0);
        EXPECT_EQ(b, 0);

        // A back buffer of another size is stretched over the window.
        device.resize(32, 24);
        // resize changes only the back buffer: m_width reports 32 while the window stays 64 x 48.
        EXPECT_EQ(device.m_width, 32u);
        // Index 2 is still 1 from the red above, so setting index 1 as well gives the yellow
        // checked below.
        device.m_color[1] = 1.0f; // yellow
        device.clear(cf_target, 1.0f, 0);
        device.present();
        surface = SDL_GetWindowSurface(window);
        // Stretched by two, window pixel (63, 47) falls on back-buffer pixel (31, 23), so it shows
        // the new clear colour.
        pixel_at(63, 47);
        EXPECT_EQ(r, 255);
        EXPECT_EQ(g, 255);
        device.release();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SoftGraphicsDeviceTest, ARepeatedFrameIsShownAgainOnlyWhenTheWindowLostItsPicture)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("soft device", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        kq::graphics_soft_pc::SoftGraphicsDevice device(nullptr);
        ASSERT_TRUE(device.initialize(settings_of(64, 48, window)));
        // Pixel coordinates map straight onto the 64 x 48 back buffer.
        device.set_world_transform(SoftDeviceFixture::pixel_projection(64, 48));
        // Clears red and draws one 8 x 8 square from square_x to square_x + 8 across and from 29.5
        // to 37.5 down, so the same argument always gives an identical frame.
        const auto frame = [&](float square_x) {
            device.m_color[2] = 1.0f; // red
            device.clear(cf_target, 1.0f, 0);
            device.begin_scene();
            const auto square = SoftDeviceFixture::quad(square_x, 29.5f, square_x + 8.0f, 37.5f, 0, 0, 1, 1);
            const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
            device.draw_indexed_user_primitives(pt_triangle_list, 2, 4, indices.data(), square.data(), vf_textured);
            device.end_scene();
            device.present();
        };
        // What the window shows, as 0xRRGGBB; a pixel can be marked to see whether it is shown again.
        const auto shown = [&](int x, int y) {
            SDL_Surface* surface = SDL_GetWindowSurface(window);
            uint32_t value = 0;
            std::memcpy(&value, static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, sizeof value);
            Uint8 r = 0;
            Uint8 g = 0;
            Uint8 b = 0;
            SDL_GetRGB(value, surface->format, &r, &g, &b);
            return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
        };
        // Zeroes one window pixel directly; if the device copies that pixel again, the zero is
        // overwritten.
        const auto mark = [&](int x, int y) {
            SDL_Surface* surface = SDL_GetWindowSurface(window);
            std::memset(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 0, 4);
        };
        // At 9.5 the square covers pixels 10 to 17 across and 30 to 37 down: (12, 32) is inside
        // it, while (2, 2) is clear colour.
        frame(9.5f);
        ASSERT_EQ(shown(2, 2), 0xFF0000u);
        ASSERT_EQ(shown(12, 32), 0xFFFFFFu);
        mark(2, 2);
        // The same frame again is counted as repeated, and the marked pixel keeps its zero.
        frame(9.5f);
        EXPECT_EQ(device.repeated_frame_count(), 1u);
        EXPECT_EQ(shown(2, 2), 0u) << "a repeated frame is not copied again";
        // The square moves: what it leaves and what it covers are shown, the rest is left as it is.
        frame(19.5f);
        // At 19.5 the square covers 20 to 27: (12, 32) is uncovered and turns red, (25, 32) is
        // newly covered, and the marked (2, 2) is in neither area, so it keeps its zero.
        EXPECT_EQ(device.partial_frame_count(), 1u);
        EXPECT_EQ(shown(12, 32), 0xFF0000u);
        EXPECT_EQ(shown(25, 32), 0xFFFFFFu);
        EXPECT_EQ(shown(2, 2), 0u);

        // An exposed event for this window is queued before the next frame; the device is expected
        // to copy the whole frame after it.
        SDL_Event exposed{};
        exposed.type = SDL_WINDOWEVENT;
        exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
        exposed.window.windowID = SDL_GetWindowID(window);
        ASSERT_EQ(SDL_PushEvent(&exposed), 1);
        frame(19.5f);
        // Still counted as a repeated frame, yet the marked pixel is red again.
        EXPECT_EQ(device.repeated_frame_count(), 2u);
        EXPECT_EQ(shown(2, 2), 0xFF0000u) << "an exposed window is shown the whole frame";

        // A resized window gets a new surface: the repeated frame is stretched over all of it.
        SDL_SetWindowSize(window, 128, 96);
        frame(19.5f);
        EXPECT_EQ(device.repeated_frame_count(), 3u);
        ASSERT_EQ(SDL_GetWindowSurface(window)->w, 128);
        // Stretched by two, window (127, 95) falls on back-buffer (63, 47), which is clear colour,
        // and (50, 66) falls on (25, 33), inside the square's 20..27 by 30..37.
        EXPECT_EQ(shown(127, 95), 0xFF0000u);
        EXPECT_EQ(shown(50, 66), 0xFFFFFFu);
        device.release();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Frames drawn only where they changed (or not at all) against the same
// frames drawn whole: random sprites, some rotated, blended or magnified,
// changing a few at a time; now and then a frame with one sprite less, or
// one that does not clear and so draws over the frame before last.
TEST(SoftGraphicsDeviceTest, FramesDrawnWhereTheyChangedMatchFramesDrawnWhole)
{
    // Sprites spread over the 160 x 120 target, sized 4 to 43.9, with an angle of zero one time in
    // three and up to 6.27 otherwise, one of three textures, an opaque random colour and two
    // random flags.
    const auto random_sprite = [] {
        const float angle = random_below(3) == 0 ? 0.0f : float(random_below(628)) / 100.0f;
        return TestSprite{float(random_below(1600)) / 10.0f, float(random_below(1200)) / 10.0f,
                          4.0f + float(random_below(400)) / 10.0f, angle, random_below(3),
                          0xFF000000u | random_below(0x1000000u), random_below(2) == 0, random_below(2) == 0};
    };
    // Run once single-threaded and once with three threads; each run makes fresh fixtures.
    for (const uint32_t threads : {1u, 3u}) {
        SoftDeviceFixture changes(160, 120);
        SoftDeviceFixture whole(160, 120);
        // The reference draws every frame whole, so any frame the other device skips or draws in
        // part must match it pixel for pixel.
        whole.device().set_draw_changes_only(false);
        // Each device gets its own textures, with the same content in both.
        const auto textures = SoftDeviceFixture::same_textures(changes, whole);
        changes.device().set_threads(threads);
        whole.device().set_threads(threads);
        std::vector<TestSprite> sprites;
        for (int i = 0; i < 8; ++i) {
            sprites.push_back(random_sprite());
        }
        for (int frame = 0; frame < 120; ++frame) {
            // Event 0, one time in twelve, leaves the frame uncleared. Event 1 removes a sprite
            // while more than two remain, and event 2 adds one. Events 3 to 5 change nothing and
            // so give repeated frames, and 6 to 11 move sprites.
            const uint32_t event = random_below(12);
            const bool cleared = event != 0;
            if (event == 1 && sprites.size() > 2) {
                sprites.erase(sprites.begin() + random_below(uint32_t(sprites.size())));
            } else if (event == 2) {
                sprites.push_back(random_sprite());
            } else if (event >= 6) {
                // The bound random_below(2) is drawn again on each pass, so one sprite always
                // moves and a second moves half the time.
                for (uint32_t moved = 0; moved <= random_below(2); ++moved) {
                    TestSprite& sprite = sprites[random_below(uint32_t(sprites.size()))];
                    // Steps of -2.0 to +2.0 pixels each way, and a turn of up to 0.19.
                    sprite.m_x += float(int(random_below(41)) - 20) / 10.0f;
                    sprite.m_y += float(int(random_below(41)) - 20) / 10.0f;
                    sprite.m_angle += float(random_below(20)) / 100.0f;
                    if (random_below(4) == 0) {
                        sprite.m_texture = random_below(3);
                    }
                }
            }
            // The background is magnified for the first 20 of every 40 frames, so it also switches
            // between the two during the run.
            const bool magnified_background = frame % 40 < 20;
            changes.draw_sprites(textures[0], sprites, cleared, magnified_background);
            whole.draw_sprites(textures[1], sprites, cleared, magnified_background);
            const Picture expected = whole.end();
            ASSERT_EQ(first_difference(changes.end(), expected), "") << "frame " << frame << ", threads " << threads;
        }
        // The random run must have produced both kinds of skip at least once; the reference must
        // never skip.
        EXPECT_GT(changes.device().repeated_frame_count(), 0u);
        EXPECT_GT(changes.device().partial_frame_count(), 0u);
        EXPECT_EQ(whole.device().repeated_frame_count() + whole.device().partial_frame_count(), 0u);
    }
}

TEST(SoftGraphicsDeviceTest, ADrawOwnsItsVerticesIndicesAndTexels)
{
    // Run with the fast paths on and off; both must keep the draw's data.
    for (const bool fast : {true, false}) {
        SoftDeviceFixture f;
        f.device().set_fast_paths(fast);
        const auto old_texels = SoftDeviceFixture::random_texels(8, 8, 0);
        auto texture = f.texture(8, 8, old_texels);
        f.begin(device_background);
        f.device().set_texture(texture, 0);
        f.modulate_texture();
        // The quad covers pixels 0 to 7 each way, one texel of the 8 x 8 random texture per pixel.
        std::vector<Vertex> vertices = SoftDeviceFixture::quad(-0.5f, -0.5f, 7.5f, 7.5f, 0, 0, 1, 1);
        std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
        f.draw(vertices, indices);
        // Before the frame is rasterised: the caller's arrays change, the
        // texture is rewritten, and every other reference to it goes.
        vertices = SoftDeviceFixture::quad(19.5f, 19.5f, 27.5f, 27.5f, 0, 0, 1, 1);
        indices = {0, 0, 0, 0, 0, 0};
        std::vector<uint8_t> white(8 * 8 * 4, 255);
        texture->lock(0, 0, 8, 8, lm_write);
        texture->write_pixels(white.data(), 0, 0, 32, 0, 0, 8, 8);
        texture->unlock();
        f.device().set_texture(nullptr, 0);
        texture.reset();
        const Picture picture = f.end();
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t x = 0; x < 8; ++x) {
                // Each of the 64 pixels shows the texel it had when drawn, not the white written
                // afterwards.
                ASSERT_EQ(picture.at(x, y), old_texels[y * 8 + x]) << x << ", " << y;
            }
        }
        // The new vertices at 19.5..27.5 were never drawn.
        EXPECT_EQ(picture.at(20, 20), device_background);
    }
}

TEST(SoftGraphicsDeviceTest, NonIndexedDrawsReadTwiceTheCountOfVertices)
{
    SoftDeviceFixture f;
    const uint32_t color = kq::test_support::vertex_color(0xFFFFFFFFu);
    // Two triangles of a 10 x 10 square.
    const std::vector<Vertex> vertices = {{-0.5f, -0.5f, 0, color, 0, 0}, {9.5f, -0.5f, 0, color, 0, 0},
                                          {9.5f, 9.5f, 0, color, 0, 0},   {-0.5f, -0.5f, 0, color, 0, 0},
                                          {9.5f, 9.5f, 0, color, 0, 0},   {-0.5f, 9.5f, 0, color, 0, 0}};
    struct Case
    {
        uint32_t m_count;
        uint32_t m_lower_left; // only the second triangle covers it
    };
    // Count 3 reads all six vertices, so both triangles are drawn. Count 2 reads four: the first
    // triangle, with the fourth vertex unused. Count 1 reads two, which is no whole triangle, so
    // nothing is drawn.
    for (const Case& c : {Case{3, 0xFFFFFFFFu}, Case{2, device_background}, Case{1, device_background}}) {
        f.begin(device_background);
        f.device().draw_user_primitives(pt_triangle_list, c.m_count, vertices.data(), vf_textured);
        const Picture picture = f.end();
        // (1, 8) lies under the second triangle only, and (8, 1) under the first only.
        EXPECT_EQ(picture.at(1, 8), c.m_lower_left) << c.m_count;
        EXPECT_EQ(picture.at(8, 1), c.m_count >= 2 ? 0xFFFFFFFFu : device_background) << c.m_count;
    }
}

TEST(SoftGraphicsDeviceTest, DrawsThatCannotShowAnythingAreIgnored)
{
    SoftDeviceFixture f;
    const auto vertices = SoftDeviceFixture::quad(-0.5f, -0.5f, 9.5f, 9.5f, 0, 0, 1, 1);
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
    const std::vector<uint16_t> beyond = {0, 1, 7, 0, 2, 9};
    f.begin(device_background);
    auto& device = f.device();
    // Each draw below must be refused. The causes are null indices, null vertices, two vertex
    // formats other than vf_textured, and a primitive type other than pt_triangle_list. Further
    // causes are indices 7 and 9 beyond the 4 vertices, a count of zero, and null vertices in a
    // non-indexed draw.
    device.draw_indexed_user_primitives(pt_triangle_list, 2, 4, nullptr, vertices.data(), vf_textured);
    device.draw_indexed_user_primitives(pt_triangle_list, 2, 4, indices.data(), nullptr, vf_textured);
    device.draw_indexed_user_primitives(pt_triangle_list, 2, 4, indices.data(), vertices.data(), 0x22);
    device.draw_indexed_user_primitives(pt_triangle_list, 2, 4, indices.data(), vertices.data(), 0x821 | 0x8);
    device.draw_indexed_user_primitives(7, 2, 4, indices.data(), vertices.data(), vf_textured);
    device.draw_indexed_user_primitives(pt_triangle_list, 2, 4, beyond.data(), vertices.data(), vf_textured);
    device.draw_user_primitives(pt_triangle_list, 0, vertices.data(), vf_textured);
    device.draw_user_primitives(pt_triangle_list, 3, nullptr, vf_textured);
    const Picture picture = f.end();
    // Not one pixel of the fixture's 64 x 48 target may change.
    EXPECT_EQ(first_difference(picture, Picture{64, 48, std::vector<uint32_t>(64 * 48, device_background)}), "");
}

TEST(SoftGraphicsDeviceTest, StatesStaySetAcrossDrawsAndFrames)
{
    SoftDeviceFixture f;
    f.begin(device_background);
    // Additive blending is set in the first frame only.
    f.blend(rsv_blend_one, rsv_blend_one);
    f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, 3.5f, 3.5f, 0, 0, 1, 1, 0xFF101010u));
    f.end();
    f.begin(device_background);
    f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, 3.5f, 3.5f, 0, 0, 1, 1, 0xFF101010u));
    f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, 3.5f, 3.5f, 0, 0, 1, 1, 0xFF101010u));
    // Both quads add onto the zero colour channels of the clear: 0x10 + 0x10 = 0x20, which holds
    // only if the previous frame's blend is still set.
    EXPECT_EQ(f.end().at(1, 1), 0xFF202020u);
}

TEST(SoftGraphicsDeviceTest, ReleaseLetsGoOfTexturesAndShaders)
{
    SoftDeviceFixture f;
    auto texture = f.texture(2, 2, {0, 0, 0, 0});
    auto shader = f.device().create_pixel_shader();
    // Shader text gives the format version, the stage, the built-in program's name and the
    // register count.
    std::istringstream file("kq_shader 1\nstage pixel\nprogram modulate_add\nregisters 4\n");
    shader->load(file);
    // Binding the texture to stage 3 and activating the shader gives the device a reference to
    // each.
    f.device().set_texture(texture, 3);
    shader->activate();
    f.begin(device_background);
    f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, 3.5f, 3.5f, 0, 0, 1, 1));
    f.device().release();
    // After release, only the test's own shared_ptr remains.
    EXPECT_EQ(texture.use_count(), 1);
    EXPECT_EQ(shader.use_count(), 1);
}

TEST(SoftGraphicsDeviceTest, TexturesAreMadeOnALoadingThreadWhileTheMainThreadDraws)
{
    SoftDeviceFixture f;
    std::mutex mutex;
    std::vector<std::shared_ptr<DeviceTexture>> loaded;
    std::atomic<bool> done{false};
    // Makes 40 textures between begin_loading and end_loading, each filled with the byte i, and
    // keeps the last four in loaded.
    std::thread loader([&] {
        for (uint32_t i = 0; i < 40; ++i) {
            f.device().begin_loading("loading");
            auto texture = f.device().create_texture();
            // Sides of 8 to 12 texels, passed through texture_size.
            const int32_t side = f.device().texture_size(int32_t(8 + i % 5));
            texture->allocate(uint32_t(side), uint32_t(side), tf_rgba8);
            std::vector<uint8_t> bytes(size_t(side) * size_t(side) * 4, uint8_t(i));
            texture->lock(0, 0, uint32_t(side), uint32_t(side), lm_write);
            texture->write_pixels(bytes.data(), 0, 0, uint32_t(side) * 4, 0, 0, uint32_t(side), uint32_t(side));
            texture->unlock();
            auto shader = f.device().create_vertex_shader();
            std::istringstream file("kq_shader 1\nstage vertex\nprogram transform_2d\nregisters 5\n");
            shader->load(file);
            f.device().end_loading();
            const std::lock_guard<std::mutex> lock(mutex);
            loaded.push_back(texture);
            if (loaded.size() > 4) {
                loaded.erase(loaded.begin()); // the last reference may go on this thread
            }
        }
        done = true;
    });
    int frames = 0;
    // Draws at least five frames and keeps drawing until the loader is done.
    while (!done || frames < 5) {
        f.begin(device_background);
        f.modulate_texture();
        std::vector<std::shared_ptr<DeviceTexture>> textures;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            // Copied under the lock, so the loader can drop entries while this frame still holds
            // them.
            textures = loaded;
        }
        for (const auto& texture : textures) {
            f.device().set_texture(texture, 0);
            f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, 11.5f, 11.5f, 0, 0, 1, 1));
        }
        // Unbinding stage 0 and dropping the copies before end leaves the frame's recorded draws
        // as this thread's only references.
        f.device().set_texture(nullptr, 0);
        textures.clear();
        f.end();
        ++frames;
    }
    loader.join();
    // The last texture drawn alone shows its bytes.
    f.begin(device_background);
    f.device().set_texture(loaded.back(), 0);
    f.draw_quad(SoftDeviceFixture::quad(-0.5f, -0.5f, 7.5f, 7.5f, 0, 0, 1, 1));
    // The last texture made, i = 39, has every byte 39 = 0x27, so its colour channels show 0x27
    // wherever the quad samples it.
    EXPECT_EQ(f.end().at(3, 3), 0xFF272727u);
}

} // namespace

namespace {

// What the heap holds in use, or nothing where the sanitizers keep their own books.
std::optional<uint64_t> heap_in_use()
{
#if defined(__SANITIZE_ADDRESS__)
    return std::nullopt;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return std::nullopt;
#endif
#endif
    // uordblks counts the bytes in use in malloc's arenas, and hblkhd the bytes in blocks mapped
    // on their own; their sum is what the heap has handed out.
    const struct mallinfo2 heap = mallinfo2();
    return uint64_t(heap.uordblks + heap.hblkhd);
}

} // namespace

TEST(SoftGraphicsDeviceTest, TheRecordsHoldWhatTheFramesDrawnNowNeedNotWhatLargerOnesDid)
{
    // Without a count there is nothing to measure, so the test is skipped.
    if (!heap_in_use()) {
        GTEST_SKIP() << "the sanitizers' heap is not the program's";
    }
    SoftDeviceFixture f;
    const std::vector<Vertex> square = SoftDeviceFixture::quad(-0.5f, -0.5f, 9.5f, 9.5f, 0, 0, 1, 1);
    const std::vector<uint16_t> corners = {0, 1, 2, 0, 2, 3};
    // Six frames of one 10 x 10 quad, the steady load the device settles back to.
    const auto small_frames = [&] {
        for (int i = 0; i < 6; ++i) {
            f.begin(device_background);
            f.draw(square, corners);
            f.end();
        }
    };
    // Many draws of many vertices, all in one point: large records, nothing to fill.
    const std::vector<Vertex> crowd(6000, Vertex{1.0f, 1.0f, 0, 0xFFFFFFFFu, 0, 0});
    // Each of the 24 draws has count 3000, which reads all 6000 vertices. With every vertex at (1,
    // 1) the triangles cover no pixel, so the frame costs record storage but no filling.
    const auto large_frame = [&] {
        f.begin(device_background);
        for (int i = 0; i < 24; ++i) {
            f.device().draw_user_primitives(pt_triangle_list, 3000, crowd.data(), vf_textured);
        }
        f.end();
    };

    small_frames();
    // Measured after the small frames, so their steady storage is already part of the baseline.
    const uint64_t before = *heap_in_use();
    for (int i = 0; i < 4; ++i) {
        large_frame();
    }
    const uint64_t with_large = *heap_in_use();
    small_frames();
    const uint64_t after = *heap_in_use();
    // The large frames must have grown the heap by more than 4 MiB; otherwise the check below
    // would prove nothing.
    ASSERT_GT(with_large, before + 4 * (uint64_t(1) << 20)) << "the large frames' records were not seen";
    // Six small frames later, the heap must be back within 256 KiB of the baseline, so storage
    // grown for the large frames has been given back.
    EXPECT_LT(after, before + 256 * 1024) << "the large frames' room is kept after them";
}
