#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kq/graphics/GraphicsDevice.h"
#include "kq/graphics_soft_pc/BandWorkers.h"
#include "kq/graphics_soft_pc/ChangedRegion.h"
#include "kq/graphics_soft_pc/DeviceState.h"
#include "kq/graphics_soft_pc/FrameBuffer.h"
#include "kq/graphics_soft_pc/FrameCommand.h"
#include "kq/graphics_soft_pc/Rasterizer.h"

namespace kq::graphics_soft_pc {

class SdlPresenter;

// The software graphics device, the one that works on every machine. It
// records the draws of a frame (each owning copies of its vertices and its
// textures' texels), rasterises them into a memory back buffer at present
// and shows that buffer in the window given to initialize (an
// SDL_Window), or keeps it in memory without one. A frame that draws over
// the whole target is compared with the shown one, command for command:
// when it repeats it, it is neither drawn nor shown again; when a little
// changed, only the rectangles around the changes are drawn and copied to
// the window.
//
// Conventions: pixel centres lie at whole coordinates, so a quad drawn from
// -0.5 to w - 0.5 with texture coordinates 0 ... 1 shows its texture texel
// for texel; the top-left fill rule; no culling unless asked; the scissor
// rectangle only while its state is on; states stay set across draws. The
// back buffer has no alpha channel: it reads as opaque. Present swaps the
// back buffer with the shown one, so a frame that does not clear starts
// from the one before last.
class SoftGraphicsDevice : public graphics::GraphicsDevice
{
public:
    static constexpr int32_t max_side = 8192;

    explicit SoftGraphicsDevice(graphics::GraphicsDeviceContext* registry);
    ~SoftGraphicsDevice() override;

    bool initialize(const graphics::GraphicsDeviceSettings& settings) override;
    void release() override;
    void resize(int32_t width, int32_t height) override;
    void set_windowed(bool windowed) override;
    std::shared_ptr<graphics::DeviceShader> create_pixel_shader() override;
    std::shared_ptr<graphics::DeviceShader> create_vertex_shader() override;
    std::shared_ptr<graphics::DeviceTexture> create_texture() override;
    bool is_ready() override { return true; }
    void restore() override {}
    void begin_scene() override {}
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
    void begin_loading(const std::string& /*name*/) override {}
    void end_loading() override {}
    int32_t texture_size(int32_t side) override { return side; }

    // The device registry the library's entry point was given.
    graphics::GraphicsDeviceContext* registry() const { return m_registry; }
    // Makes a loaded shader the program of its stage (SoftShader::activate).
    void activate(std::shared_ptr<SoftShader> shader);

    // The last presented frame (for tests and tools); drawn now when it waits to be asked for.
    const FrameBuffer& presented_frame();
    // On: a presented frame that draws over the whole target is only kept,
    // and drawn (and shown) when asked for or before a frame that cannot
    // wait; one that two such frames follow is never drawn. For tests that
    // step through many frames and look at few. Off by default, and while a
    // frame observer is set.
    void set_draw_on_demand(bool on_demand);
    // Off: every draw takes the general path (the reference of the fast ones)
    // and no command is skipped as hidden.
    void set_fast_paths(bool fast_paths);
    // Rectangles the fast paths drew (per band they touched).
    uint64_t fast_rectangle_count() const;
    // Commands not rasterised because a later one of their frame covers the
    // whole target (TargetCover.h).
    uint64_t hidden_command_count() const { return m_hidden_commands; }
    // Threads that rasterise a frame in bands of rows, the caller included;
    // by default the machine's cores, at most four.
    void set_threads(uint32_t threads);
    uint32_t threads() const { return m_workers->threads(); }
    // Sees each batch of recorded commands just before it is rasterised, on
    // the drawing thread (for tools that capture the game's frames).
    using FrameObserver = std::function<void(const FrameCommand* commands, size_t count)>;
    void set_frame_observer(FrameObserver observer)
    {
        // A frame kept for drawing on demand was presented before it.
        draw_pending();
        m_frame_observer = std::move(observer);
    }
    // Off: every frame is drawn whole, even one that repeats the shown one
    // (for benchmarks that time the same frame over and over).
    void set_draw_changes_only(bool changes_only);
    // Frames not drawn because they repeated the shown one.
    uint64_t repeated_frame_count() const { return m_repeated_frames; }
    // Frames drawn only where they differ from the shown one.
    uint64_t partial_frame_count() const { return m_partial_frames; }

private:
    FrameCommand& next_command();
    void drop_last_command();
    // Rasterises the recorded commands before the frame ends and forgets them.
    void flush();
    // The last recorded command that covers the whole target; the count when none does.
    size_t last_cover() const;
    // Draws the recorded commands from the cover on, inside the area.
    void rasterise(size_t cover, const ChangedRegion& area);
    void forget_commands();
    void forget_shown_commands();
    void forget_pending();
    // Draws and shows the recorded frame, only where it differs from the shown one when it can.
    void show_recorded();
    // Draws and shows the frames kept for drawing on demand, in order.
    void draw_pending();
    // Where the recorded frame may differ from the shown one; false when
    // they cannot be compared.
    bool compare_with_shown(size_t cover, ChangedRegion& changed) const;

    // Changes smaller than this many pixels are drawn on the calling thread alone.
    static constexpr int64_t shared_area = 65536;
    // A part of a rectangle to draw, with the commands that reach the
    // rectangle (m_reaching[m_begin] up to m_reaching[m_end]).
    struct Piece
    {
        ClipRect m_area;
        size_t m_begin;
        size_t m_end;
    };

    graphics::GraphicsDeviceContext* m_registry;
    bool m_initialized = false;
    DeviceState m_state;
    std::vector<FrameCommand> m_commands;
    size_t m_command_count = 0;
    FrameBuffer m_back;
    FrameBuffer m_front;
    bool m_fast_paths = true;
    std::unique_ptr<BandWorkers> m_workers;
    std::vector<Rasterizer> m_rasterizers; // one per thread
    // Scratch of a frame drawn by rectangles, kept between frames.
    std::vector<ClipRect> m_bounds;
    std::vector<uint32_t> m_reaching;
    std::vector<Piece> m_pieces;
    std::unique_ptr<SdlPresenter> m_presenter;
    FrameObserver m_frame_observer;
    uint64_t m_hidden_commands = 0;
    // The commands the front buffer was drawn from alone (none: unknown).
    std::vector<FrameCommand> m_shown_commands;
    size_t m_shown_count = 0;
    // Part of the frame being recorded was rasterised before present.
    bool m_frame_split = false;
    // Where the back buffer may differ from the front one (the frame before).
    ChangedRegion m_back_differs;
    // A repeated frame left the back buffer a frame older than the one
    // before last; it catches up before a frame that draws over it.
    bool m_back_behind = false;
    // The presenter was given the front buffer's frame.
    bool m_presented = false;
    bool m_draw_changes_only = true;
    bool m_draw_on_demand = false;
    // Presented frames not drawn yet (on demand), the older first.
    struct PendingFrame
    {
        std::vector<FrameCommand> m_commands;
        size_t m_count = 0;
        void forget();
    };
    PendingFrame m_pending[2];
    uint64_t m_repeated_frames = 0;
    uint64_t m_partial_frames = 0;
};

} // namespace kq::graphics_soft_pc
