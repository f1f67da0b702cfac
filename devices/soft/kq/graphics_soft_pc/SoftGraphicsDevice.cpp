/*
 * Records draw calls as FrameCommands and rasterises them into a back FrameBuffer at present, then
 * swaps it with the front buffer and gives the front to an SdlPresenter when a window was
 * supplied. Present avoids work in several ways: a frame whose commands match the previously shown
 * ones is not drawn, a frame that changed over no more than half the target redraws only the
 * changed region after copying the rest from the front buffer, and with fast paths on, commands
 * under the last one covering the whole target are skipped. With draw on demand, frames that cover
 * the target are held in two pending slots until draw_pending runs them through the same path.
 * Rasterisation splits each rectangle into row bands that worker threads run, each worker with its
 * own Rasterizer. Reaching max_recorded_commands flushes early and marks the frame split, which
 * rules out comparison and deferral for that frame.
 */
#include "kq/graphics_soft_pc/SoftGraphicsDevice.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

#include "kq/graphics/VertexFormat.h"
#include "kq/graphics_soft_pc/FrameChange.h"
#include "kq/graphics_soft_pc/PixelMath.h"
#include "kq/graphics_soft_pc/SdlPresenter.h"
#include "kq/graphics_soft_pc/SoftShader.h"
#include "kq/graphics_soft_pc/SoftTexture.h"
#include "kq/graphics_soft_pc/TargetCover.h"
#include "kq/image/Color4.h"
#include "kq/mathematics/Matrix4x4.h"

namespace kq::graphics_soft_pc {

namespace {

// A recorded frame this long is rasterised early, so a program that never
// ends its scene cannot grow the list without bound.
constexpr size_t max_recorded_commands = 16384;

void rgba_of(const image::Color4<float>& color, float rgba[4])
{
    rgba[0] = color.r;
    rgba[1] = color.g;
    rgba[2] = color.b;
    rgba[3] = color.a;
}

bool valid_size(int32_t width, int32_t height)
{
    // Rejects zero, negative and over-max_side sizes; initialize and resize both use it.
    return width > 0 && height > 0 && width <= SoftGraphicsDevice::max_side && height <= SoftGraphicsDevice::max_side;
}

// Copies the pixels of `area` but those of `except`.
void copy_area(FrameBuffer& to, const FrameBuffer& from, const ChangedRegion& area, const ChangedRegion& except)
{
    // Buffers of different sizes are left alone; nothing is copied.
    if (from.width() != to.width() || from.height() != to.height()) {
        return;
    }
    const ClipRect target{0, 0, int32_t(to.width()), int32_t(to.height())};
    const auto copy = [&](int32_t y, int32_t left, int32_t right) {
        if (left < right) {
            std::memcpy(to.row(uint32_t(y)) + left, from.row(uint32_t(y)) + left, size_t(right - left) * 4);
        }
    };
    std::vector<ClipRect> holes;
    for (const ClipRect& rect : area.rectangles()) {
        const ClipRect inside = rect.intersection(target);
        holes.clear();
        for (const ClipRect& hole : except.rectangles()) {
            if (!hole.intersection(inside).empty()) {
                // Only the part of each hole inside the rectangle matters, so holes are clipped to
                // it.
                holes.push_back(hole.intersection(inside));
            }
        }
        // The holes never overlap, so in each row they come left to right.
        std::sort(holes.begin(), holes.end(),
                  [](const ClipRect& a, const ClipRect& b) { return a.m_left < b.m_left; });
        // Example: inside spans columns 0..100, and a hole covering this row spans 20..30; the row
        // copies [0,20), then [30,100). Holes that do not cover this row are passed over.
        for (int32_t y = inside.m_top; y < inside.m_bottom; ++y) {
            int32_t x = inside.m_left;
            for (const ClipRect& hole : holes) {
                if (y >= hole.m_top && y < hole.m_bottom) {
                    copy(y, x, hole.m_left);
                    x = hole.m_right;
                }
            }
            copy(y, x, inside.m_right);
        }
    }
}

} // namespace

SoftGraphicsDevice::SoftGraphicsDevice(graphics::GraphicsDeviceContext* registry)
    : m_registry(registry)
{
    // hardware_concurrency may return 0, so the count is clamped to 1..4.
    set_threads(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
}

SoftGraphicsDevice::~SoftGraphicsDevice() = default;

void SoftGraphicsDevice::set_threads(uint32_t threads)
{
    // Held and recorded commands are drawn by the old rasterisers before those are replaced.
    // Forgetting the shown commands makes the next frame draw in full.
    draw_pending();
    flush();
    forget_shown_commands();
    threads = std::max(1u, threads);
    m_workers = std::make_unique<BandWorkers>(threads);
    // The new rasterisers start with fast_rectangles at 0, so fast_rectangle_count restarts too.
    m_rasterizers.assign(threads, Rasterizer(m_fast_paths));
}

void SoftGraphicsDevice::set_fast_paths(bool fast_paths)
{
    draw_pending();
    m_fast_paths = fast_paths;
    // The other path must really draw the next frame.
    forget_shown_commands();
    for (Rasterizer& rasterizer : m_rasterizers) {
        rasterizer.set_fast_paths(fast_paths);
    }
}

void SoftGraphicsDevice::set_draw_changes_only(bool changes_only)
{
    m_draw_changes_only = changes_only;
    // With no shown commands left to compare against, the next frame draws in full under the new
    // setting.
    forget_shown_commands();
}

uint64_t SoftGraphicsDevice::fast_rectangle_count() const
{
    // Sums the per-thread counts; the total restarts whenever set_threads replaces the
    // rasterisers.
    uint64_t count = 0;
    for (const Rasterizer& rasterizer : m_rasterizers) {
        count += rasterizer.fast_rectangles();
    }
    return count;
}

bool SoftGraphicsDevice::initialize(const graphics::GraphicsDeviceSettings& settings)
{
    if (!valid_size(settings.m_width, settings.m_height)) {
        return false;
    }
    // The presenter is built and checked before any member changes, so a failed initialize leaves
    // the device as it was.
    std::unique_ptr<SdlPresenter> presenter;
    if (settings.m_window != nullptr) {
        presenter = std::make_unique<SdlPresenter>(static_cast<SDL_Window*>(settings.m_window));
        if (!presenter->usable()) {
            return false;
        }
    }
    m_presenter = std::move(presenter);
    forget_pending();
    m_width = uint32_t(settings.m_width);
    m_height = uint32_t(settings.m_height);
    m_back = FrameBuffer(m_width, m_height);
    m_front = FrameBuffer(m_width, m_height);
    forget_shown_commands();
    // Neither buffer has been drawn yet, so they count as different everywhere, and the first
    // partial frame copies the whole target.
    m_back_differs = ChangedRegion(ClipRect{0, 0, int32_t(m_width), int32_t(m_height)});
    m_back_behind = false;
    m_presented = false;
    m_fullscreen = false;
    m_initialized = true;
    return true;
}

void SoftGraphicsDevice::release()
{
    // Held and recorded commands are dropped without being drawn, and their textures are released.
    forget_pending();
    forget_commands();
    forget_shown_commands();
    m_frame_split = false;
    m_state.release();
    m_presenter.reset();
    m_initialized = false;
}

void SoftGraphicsDevice::resize(int32_t width, int32_t height)
{
    if (!m_initialized || !valid_size(width, height)) {
        return;
    }
    // Recorded commands are drawn and dropped before the buffers are remade, and the frame is
    // marked split.
    flush();
    m_width = uint32_t(width);
    m_height = uint32_t(height);
    m_back = FrameBuffer(m_width, m_height);
    m_front = FrameBuffer(m_width, m_height);
    forget_shown_commands();
    m_back_differs = ChangedRegion(ClipRect{0, 0, int32_t(m_width), int32_t(m_height)});
    m_back_behind = false;
    m_presented = false;
}

void SoftGraphicsDevice::set_windowed(bool windowed)
{
    // A failed switch leaves m_fullscreen unchanged; with no presenter, the flag just follows the
    // request.
    if (m_presenter && !m_presenter->set_fullscreen(!windowed, int32_t(m_width), int32_t(m_height))) {
        return;
    }
    m_fullscreen = !windowed;
}

std::shared_ptr<graphics::DeviceShader> SoftGraphicsDevice::create_pixel_shader()
{
    return std::make_shared<SoftShader>(this, graphics::shs_pixel);
}

std::shared_ptr<graphics::DeviceShader> SoftGraphicsDevice::create_vertex_shader()
{
    return std::make_shared<SoftShader>(this, graphics::shs_vertex);
}

std::shared_ptr<graphics::DeviceTexture> SoftGraphicsDevice::create_texture()
{
    return std::make_shared<SoftTexture>(this);
}

void SoftGraphicsDevice::end_scene()
{
    // The frame is rasterised at present, where a repeated one is skipped whole.
}

void SoftGraphicsDevice::clear(uint32_t flags, float /*z*/, uint32_t /*stencil*/)
{
    // No depth or stencil buffer to clear.
    if (!m_initialized || (flags & graphics::cf_target) == 0) {
        return;
    }
    FrameCommand& command = next_command();
    command.m_clear = true;
    // m_color is blue, green, red, alpha.
    command.m_clear_color = pack_floats(m_color[2], m_color[1], m_color[0], m_color[3]);
    // The clear reaches only the area the current clip state allows.
    command.m_clip = m_state.clip(m_width, m_height);
    command.m_indices.clear();
    command.m_vertices.clear();
    fit_recorded(command.m_indices);
    fit_recorded(command.m_vertices);
    // Slots are reused across frames, so a reused clear slot must not keep hold of textures from
    // an earlier draw.
    command.m_shading.release_textures();
}

void SoftGraphicsDevice::present()
{
    if (!m_initialized) {
        return;
    }
    // Slots past this frame's last command served only larger frames before it.
    if (m_commands.size() > m_command_count) {
        // Example: the previous frame used 100 slots and this one used 40, so slots 40..99 are
        // erased.
        m_commands.erase(m_commands.begin() + std::ptrdiff_t(m_command_count), m_commands.end());
    }
    const size_t cover = last_cover();
    // Deferral needs no frame observer, no early flush in this frame, and a command that covers
    // the whole target.
    if (m_draw_on_demand && !m_frame_observer && !m_frame_split && cover < m_command_count) {
        // Drawn over the whole target, the frame owes nothing to the frames
        // before it: it waits until it is asked for. The one before it is
        // kept too: a frame that does not draw over the whole target starts
        // from the one before last.
        forget_shown_commands();
        PendingFrame& older = m_pending[0];
        PendingFrame& newer = m_pending[1];
        // The older slot drops its textures and takes the newer slot's list; the newer slot takes
        // this recording; m_commands receives the older slot's vector to reuse as slots.
        older.forget();
        std::swap(older.m_commands, newer.m_commands);
        older.m_count = newer.m_count;
        std::swap(newer.m_commands, m_commands);
        newer.m_count = m_command_count;
        m_command_count = 0;
        return;
    }
    // Held frames are drawn first, in order, so this frame lands on top of them.
    draw_pending();
    show_recorded();
}

const FrameBuffer& SoftGraphicsDevice::presented_frame()
{
    // Held frames are drawn now, so the buffer returned is the last frame presented.
    draw_pending();
    return m_front;
}

void SoftGraphicsDevice::set_draw_on_demand(bool on_demand)
{
    draw_pending();
    m_draw_on_demand = on_demand;
}

void SoftGraphicsDevice::PendingFrame::forget()
{
    for (size_t i = 0; i < m_count; ++i) {
        m_commands[i].m_shading.release_textures();
    }
    m_count = 0;
}

void SoftGraphicsDevice::draw_pending()
{
    if (m_pending[0].m_count == 0 && m_pending[1].m_count == 0) {
        return;
    }
    // A frame being recorded waits aside meanwhile.
    std::vector<FrameCommand> recording = std::move(m_commands);
    const size_t recording_count = m_command_count;
    const bool recording_split = m_frame_split;
    m_frame_split = false;
    for (PendingFrame& pending : m_pending) {
        if (pending.m_count == 0) {
            continue;
        }
        m_commands = std::move(pending.m_commands);
        m_command_count = pending.m_count;
        pending.m_count = 0;
        show_recorded();
        // Whichever vector show_recorded leaves in m_commands goes back to the slot so its
        // capacity is reused.
        pending.m_commands = std::move(m_commands);
    }
    m_commands = std::move(recording);
    m_command_count = recording_count;
    m_frame_split = recording_split;
}

void SoftGraphicsDevice::forget_pending()
{
    for (PendingFrame& pending : m_pending) {
        pending.forget();
    }
}

void SoftGraphicsDevice::show_recorded()
{
    const ChangedRegion whole(ClipRect{0, 0, int32_t(m_width), int32_t(m_height)});
    const size_t cover = last_cover();
    ChangedRegion changed = whole;
    const bool compared = compare_with_shown(cover, changed);
    // Same commands as the shown frame: nothing is drawn or swapped, but the observer still sees
    // the frame. m_back_behind records that the back buffer still holds the frame before last.
    if (compared && changed.empty()) {
        if (m_frame_observer) {
            m_frame_observer(m_commands.data(), m_command_count);
        }
        forget_commands();
        m_back_behind = true;
        ++m_repeated_frames;
    } else {
        // A small change is drawn over the frame before, once that is brought up to the shown one
        // outside the change.
        if (compared && changed.area() * 2 <= whole.area()) {
            // The copy is limited to where back and front differ, less the change that is about to
            // be drawn.
            copy_area(m_back, m_front, m_back_differs, changed);
            m_back_behind = false;
            rasterise(cover, changed);
            ++m_partial_frames;
        } else {
            changed = whole;
            rasterise(cover, whole);
        }
        // Only an unsplit frame with a covering command is kept as the baseline for comparison;
        // the swap also hands back the old shown vector for reuse.
        if (!m_frame_split && cover < m_command_count) {
            // What the front buffer is about to show depends on these commands alone.
            forget_shown_commands();
            std::swap(m_commands, m_shown_commands);
            m_shown_count = m_command_count;
            m_command_count = 0;
        } else {
            forget_commands();
            forget_shown_commands();
        }
        // After the swap, back holds the previous frame, which differs from the new front only
        // within `changed`.
        std::swap(m_back, m_front);
        m_back_differs = changed;
    }
    m_frame_split = false;
    if (m_presenter) {
        // The first present shows the whole frame; after that, only the changed region is shown.
        m_presenter->present(m_front, m_presented ? changed : whole);
    }
    m_presented = true;
}

void SoftGraphicsDevice::set_texture(const std::shared_ptr<graphics::DeviceTexture>& texture, uint32_t sampler)
{
    m_state.set_texture(sampler, std::dynamic_pointer_cast<SoftTexture>(texture));
}

void SoftGraphicsDevice::draw_indexed_user_primitives(uint32_t primitive_type, uint32_t primitive_count,
                                                      uint32_t vertex_count, const uint16_t* indices,
                                                      const void* vertices, uint32_t vertex_format)
{
    if (!m_initialized || primitive_type != graphics::pt_triangle_list || indices == nullptr || vertices == nullptr
        || primitive_count == 0 || vertex_count == 0) {
        return;
    }
    FrameCommand& command = next_command();
    // If the state cannot record the draw, the slot just taken is given back.
    if (!m_state.record(command, static_cast<const uint8_t*>(vertices), vertex_count, vertex_format, m_width,
                        m_height, m_fixed_function)) {
        drop_last_command();
        return;
    }
    // Triangles naming a vertex beyond the count are skipped.
    command.m_indices.clear();
    command.m_indices.reserve(size_t(primitive_count) * 3);
    for (uint32_t triangle = 0; triangle < primitive_count; ++triangle) {
        const uint16_t* corner = indices + size_t(triangle) * 3;
        // Example: with vertex_count 4, the triangle (0, 3, 4) is dropped.
        if (corner[0] < vertex_count && corner[1] < vertex_count && corner[2] < vertex_count) {
            command.m_indices.insert(command.m_indices.end(), {corner[0], corner[1], corner[2]});
        }
    }
    fit_recorded(command.m_indices);
}

void SoftGraphicsDevice::draw_user_primitives(uint32_t primitive_type, uint32_t primitive_count,
                                              const void* vertices, uint32_t vertex_format)
{
    if (!m_initialized || primitive_type != graphics::pt_triangle_list || vertices == nullptr
        || primitive_count == 0) {
        return;
    }
    // The caller vouches for 2 x primitive_count vertices (GraphicsDevice.h).
    const uint32_t vertex_count = primitive_count * 2;
    const uint32_t triangles = vertex_count / 3;
    if (triangles == 0) {
        return;
    }
    FrameCommand& command = next_command();
    if (!m_state.record(command, static_cast<const uint8_t*>(vertices), vertex_count, vertex_format, m_width,
                        m_height, m_fixed_function)) {
        drop_last_command();
        return;
    }
    command.m_indices.resize(size_t(triangles) * 3);
    for (uint32_t i = 0; i < triangles * 3; ++i) {
        command.m_indices[i] = i;
    }
    fit_recorded(command.m_indices);
}

void SoftGraphicsDevice::set_render_state(int32_t state, int32_t value)
{
    m_state.set_render_state(state, value);
}

void SoftGraphicsDevice::set_sampler_state(uint32_t sampler, int32_t state, int32_t value)
{
    m_state.set_sampler_state(sampler, state, value);
}

void SoftGraphicsDevice::set_scissor_rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    m_state.set_scissor_rect(ClipRect{left, top, right, bottom});
}

void SoftGraphicsDevice::fit_display_size(int32_t& width, int32_t& height, int32_t wanted_width,
                                          int32_t wanted_height)
{
    // With no window there is no display to ask, so the wanted size is returned.
    if (m_presenter) {
        m_presenter->fit_display_size(width, height, wanted_width, wanted_height);
        return;
    }
    width = wanted_width;
    height = wanted_height;
}

void SoftGraphicsDevice::set_world_transform(const mathematics::Matrix4x4<float>& transform)
{
    // Flattened row by row, e11 through e44.
    const float elements[16] = {transform.e11, transform.e12, transform.e13, transform.e14,
                                transform.e21, transform.e22, transform.e23, transform.e24,
                                transform.e31, transform.e32, transform.e33, transform.e34,
                                transform.e41, transform.e42, transform.e43, transform.e44};
    m_state.set_world_transform(elements);
}

void SoftGraphicsDevice::set_material(const image::Color4<float>& ambient, const image::Color4<float>& diffuse,
                                      const image::Color4<float>& specular)
{
    float a[4];
    float d[4];
    float s[4];
    rgba_of(ambient, a);
    rgba_of(diffuse, d);
    rgba_of(specular, s);
    m_state.set_material(a, d, s);
}

void SoftGraphicsDevice::set_texture_factor(const image::Color4<float>& color)
{
    float rgba[4];
    rgba_of(color, rgba);
    m_state.set_texture_factor(rgba);
}

void SoftGraphicsDevice::activate(std::shared_ptr<SoftShader> shader)
{
    m_state.set_shader(std::move(shader));
}

FrameCommand& SoftGraphicsDevice::next_command()
{
    // flush rasterises what has been recorded and marks the frame split, so this and later
    // commands draw on top of it.
    if (m_command_count >= max_recorded_commands) {
        flush();
    }
    // Reuses a slot left from an earlier frame, or grows the list by one.
    if (m_command_count == m_commands.size()) {
        m_commands.emplace_back();
    }
    return m_commands[m_command_count++];
}

void SoftGraphicsDevice::drop_last_command()
{
    // Undoes the latest next_command, releasing any textures the failed recording took.
    --m_command_count;
    m_commands[m_command_count].m_shading.release_textures();
}

void SoftGraphicsDevice::flush()
{
    if (m_command_count == 0) {
        return;
    }
    // What is drawn now lies over the frame before.
    draw_pending();
    rasterise(last_cover(), ChangedRegion(ClipRect{0, 0, int32_t(m_width), int32_t(m_height)}));
    forget_commands();
    // The frame's result now also depends on what this drew, so it is not compared, deferred or
    // kept as shown.
    m_frame_split = true;
}

size_t SoftGraphicsDevice::last_cover() const
{
    // Scans backwards. Example: ten commands where 3 and 7 cover the target return 7; with none
    // covering, the result is m_command_count.
    for (size_t i = m_command_count; i-- > 0;) {
        if (covers_target(m_commands[i], m_back.width(), m_back.height())) {
            return i;
        }
    }
    return m_command_count;
}

void SoftGraphicsDevice::rasterise(size_t cover, const ChangedRegion& area)
{
    if (m_back_behind) {
        if (cover == m_command_count) {
            // A repeated frame was not drawn: the one before last is the last one.
            copy_area(m_back, m_front, m_back_differs, ChangedRegion{});
        }
        m_back_behind = false;
    }
    // Nothing recorded, or no area to draw, leaves the back buffer as it is.
    if (m_command_count == 0 || area.empty()) {
        return;
    }
    if (m_frame_observer) {
        m_frame_observer(m_commands.data(), m_command_count);
    }
    // Whatever lies under the last command that covers the whole target
    // cannot show: those commands are not rasterised.
    const size_t first = m_fast_paths && cover < m_command_count ? cover : 0;
    m_hidden_commands += first;
    const ClipRect target{0, 0, int32_t(m_back.width()), int32_t(m_back.height())};
    const bool whole = area.covers(target);
    // Each rectangle draws the commands that reach it.
    m_bounds.clear();
    // Bounds are only needed to cull when the area is partial; when it is whole, every command
    // reaches every rectangle.
    if (!whole) {
        for (size_t i = first; i < m_command_count; ++i) {
            m_bounds.push_back(command_bounds(m_commands[i], m_width, m_height));
        }
    }
    m_reaching.clear();
    m_pieces.clear();
    const uint32_t threads = m_workers->threads();
    // Not worth waking the other threads for a few small rectangles.
    const bool share = threads > 1 && (whole || area.area() >= shared_area);
    for (const ClipRect& rect : area.rectangles()) {
        const ClipRect inside = rect.intersection(target);
        if (inside.empty()) {
            continue;
        }
        // For each rectangle, m_reaching holds a contiguous run [begin, end) of command indices in
        // recorded order, shared by all of that rectangle's bands.
        const size_t begin = m_reaching.size();
        for (size_t i = first; i < m_command_count; ++i) {
            if (whole || !m_bounds[i - first].intersection(inside).empty()) {
                m_reaching.push_back(uint32_t(i));
            }
        }
        const size_t end = m_reaching.size();
        if (begin == end) {
            continue;
        }
        // A few bands per thread even out frames whose work sits in some rows.
        const int32_t height = inside.m_bottom - inside.m_top;
        // Example: with 4 threads and a height of 100, there are 16 bands of ceil(100/16) = 7
        // rows, giving 15 pieces, the last one 2 rows high.
        const int32_t bands = share && height >= 64 ? int32_t(threads) * 4 : 1;
        const int32_t band_height = (height + bands - 1) / bands;
        for (int32_t top = inside.m_top; top < inside.m_bottom; top += band_height) {
            m_pieces.push_back(
                Piece{ClipRect{inside.m_left, top, inside.m_right, std::min(inside.m_bottom, top + band_height)},
                      begin, end});
        }
    }
    // Each piece draws its commands in recorded order on its worker's own rasterizer; bands of one
    // rectangle share no rows.
    const auto piece_job = [&](uint32_t piece, uint32_t worker) {
        const Piece& p = m_pieces[piece];
        for (size_t i = p.m_begin; i < p.m_end; ++i) {
            m_rasterizers[worker].execute(m_commands[m_reaching[i]], m_back, p.m_area);
        }
    };
    // Runs on the calling thread, using rasterizer 0.
    if (!share || m_pieces.size() == 1) {
        for (uint32_t piece = 0; piece < m_pieces.size(); ++piece) {
            piece_job(piece, 0);
        }
    } else {
        m_workers->run(uint32_t(m_pieces.size()), piece_job);
    }
}

void SoftGraphicsDevice::forget_commands()
{
    // Textures are released for the used slots, while the vectors are kept for reuse.
    for (size_t i = 0; i < m_command_count; ++i) {
        m_commands[i].m_shading.release_textures();
    }
    m_command_count = 0;
}

void SoftGraphicsDevice::forget_shown_commands()
{
    for (size_t i = 0; i < m_shown_count; ++i) {
        m_shown_commands[i].m_shading.release_textures();
    }
    m_shown_count = 0;
}

bool SoftGraphicsDevice::compare_with_shown(size_t cover, ChangedRegion& changed) const
{
    // No comparison when the mode is off, the frame was split, there is no baseline, or nothing
    // covers the target; the caller then draws the whole target.
    if (!m_draw_changes_only || m_frame_split || m_shown_count == 0 || cover == m_command_count) {
        return false;
    }
    changed = changed_region(m_commands.data(), m_command_count, m_shown_commands.data(), m_shown_count, m_width,
                             m_height);
    return true;
}

} // namespace kq::graphics_soft_pc
