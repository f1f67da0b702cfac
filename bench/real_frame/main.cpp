// Draws frames of the real game, captured headless, with the software device
// (one thread and band threads) and the same quads with pixman, at 1024x768
// and scaled to 1920x1080 with bilinear filtering. Prints milliseconds per
// frame (median and best) and, last, the Terminal's 1:1 one-thread ratio to
// pixman. The one-thread device's and pixman's frames alternate, so their
// ratio holds on a busy machine.
//
// Arguments: frames to time per figure (40), then optionally the screen
// names to draw (all by default), then "pictures <folder>" to write each
// frame as the game presented it and as both replays drew it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../FrameTiming.h"
#include "DeviceReplay.h"
#include "GameFrames.h"
#include "PixmanReplay.h"
#include "kq/system_tools/Locale.h"
#include "support/Picture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Thread count for the banded device replay.
constexpr uint32_t band_threads = 4;

using Timing = kq::bench::FrameTiming;
using kq::bench::time_frames;
using kq::bench::time_paired;

// Alpha is ignored by forcing it to 0xFF on both sides. When the sizes differ, every extra pixel
// counts as differing.
size_t differing_pixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    size_t count = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        count += (a[i] | 0xFF000000u) != (b[i] | 0xFF000000u) ? 1 : 0;
    }
    return count + std::max(a.size(), b.size()) - std::min(a.size(), b.size());
}

// Pixels not black outside the frame's picture, centred and scaled to fit.
size_t margin_pixels(const std::vector<uint32_t>& pixels, int32_t width, int32_t height)
{
    // The picture rectangle mirrors the replays' fit. At 1920x1080, scale 1.40625 gives left 240
    // and top 0, so x from 240 up to 1680 is inside.
    const double scale = std::min(double(width) / RealFrame::width, double(height) / RealFrame::height);
    const int32_t left = int32_t(std::lround((width - RealFrame::width * scale) / 2.0));
    const int32_t top = int32_t(std::lround((height - RealFrame::height * scale) / 2.0));
    size_t count = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The margins are symmetric, so the right and bottom bounds are width - left and
            // height - top.
            const bool inside = x >= left && x < width - left && y >= top && y < height - top;
            // Only RGB is tested: any non-zero colour outside the picture counts, whatever its
            // alpha.
            count += !inside && (pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFFu) != 0 ? 1 : 0;
        }
    }
    return count;
}

void save(const std::string& folder, const std::string& name, int32_t width, int32_t height,
          const std::vector<uint32_t>& pixels)
{
    kq::test_support::Picture picture;
    picture.m_width = uint32_t(width);
    picture.m_height = uint32_t(height);
    picture.m_pixels = pixels;
    for (uint32_t& pixel : picture.m_pixels) {
        // Alpha is forced opaque so the saved PNG shows the colours as drawn rather than
        // transparency.
        pixel |= 0xFF000000u;
    }
    kq::test_support::save_png(picture, folder + "/" + name + ".png");
}

std::vector<uint32_t> device_pixels(DeviceReplay& replay)
{
    return replay.device().presented_frame().pixels();
}

} // namespace

int main(int argc, char** argv)
{
    // With 0 as the third argument, an SDL driver already set in the environment is kept;
    // KQ_NO_LINK is always overwritten.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("KQ_NO_LINK", "1", 1);
    kq::system_tools::set_up_locale();

    int frames = 40;
    std::vector<std::string> wanted;
    std::string pictures;
    // "pictures" takes the next argument as its folder. A positive number sets the frame count, at
    // least 5. Anything else, including 0 or a trailing "pictures" with no folder, is taken as a
    // screen name.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "pictures") == 0 && i + 1 < argc) {
            pictures = argv[++i];
        } else if (std::atoi(argv[i]) > 0) {
            frames = std::max(5, std::atoi(argv[i]));
        } else {
            wanted.emplace_back(argv[i]);
        }
    }
    if (wanted.empty()) {
        wanted = GameFrames::names();
    }

    const auto capture_start = Clock::now();
    const std::vector<RealFrame> captured = GameFrames::capture(wanted);
    std::printf("captured %zu frames from the game in %.1f s; median and best of %d frames each, in ms\n",
                captured.size(), std::chrono::duration<double>(Clock::now() - capture_start).count(), frames);

    // Two targets: the game's own 1024x768 at 1:1, then 1920x1080, which the replays fill by
    // scaling.
    const int32_t sizes[2][2] = {{RealFrame::width, RealFrame::height}, {1920, 1080}};
    double terminal_ratio = 0.0;
    for (const RealFrame& frame : captured) {
        size_t stage_draws = 0;
        for (const FrameDraw& draw : frame.m_draws) {
            stage_draws += draw.m_stages ? 1 : 0;
        }
        std::printf("\n%s: %zu draws, %zu triangles, %zu textures%s\n", frame.m_name.c_str(), frame.m_draws.size(),
                    frame.triangle_count(), frame.m_textures.size(),
                    stage_draws ? (", " + std::to_string(stage_draws) + " drawn by fixed-function stages").c_str()
                                : "");
        // Setting KQ_BENCH_DRAWS prints one line per draw: its texture size, triangle count,
        // vertex bounds, filters, first vertex colour and blend flag.
        if (std::getenv("KQ_BENCH_DRAWS") != nullptr) {
            for (const FrameDraw& draw : frame.m_draws) {
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                for (const FrameVertex& v : draw.m_vertices) {
                    x0 = std::min(x0, v.m_x);
                    y0 = std::min(y0, v.m_y);
                    x1 = std::max(x1, v.m_x);
                    y1 = std::max(y1, v.m_y);
                }
                const FrameTexture* t = draw.m_texture >= 0 ? &frame.m_textures[size_t(draw.m_texture)] : nullptr;
                std::printf("    %s texture %ux%u%s, %zu triangles over (%.1f, %.1f)-(%.1f, %.1f), filter %d/%d, "
                            "colour %08x, blend %d\n",
                            draw.m_clear ? "clear" : "draw", t ? t->m_width : 0, t ? t->m_height : 0,
                            t && t->m_opaque ? " opaque" : "", draw.m_indices.size() / 3, x0, y0, x1, y1,
                            draw.m_min_filter, draw.m_mag_filter, draw.m_vertices.empty() ? 0 : draw.m_vertices[0].m_color,
                            draw.m_blend_enabled ? 1 : 0);
            }
        }
        for (const auto& size : sizes) {
            const int32_t width = size[0];
            const int32_t height = size[1];
            const bool scaled = width != RealFrame::width;
            const char* form = scaled ? "1920x1080 bilinear" : "1024x768 1:1";
            // Two device replays: the banded one is timed alone, and the one-thread one is timed
            // in alternation with pixman.
            DeviceReplay one(frame, width, height, 1);
            DeviceReplay banded(frame, width, height, band_threads);
            const Timing device_banded = time_frames([&] { banded.frame(); }, frames);
            PixmanReplay pixman(frame, width, height);
            Timing device;
            Timing reference;
            std::tie(device, reference) = time_paired([&] { one.frame(); }, [&] { pixman.frame(); }, frames);
            // The device leaves out what a later opaque draw over the whole target hides (the
            // clear among it); pixman draws all of it: the difference stands beside the ratio.
            std::printf("  %-19s soft_device %7.3f (best %7.3f)  on %u threads %7.3f (best %7.3f)  "
                        "pixman %7.3f (best %7.3f)  soft/pixman %5.3f (hidden draws the device left out: %.0f)\n",
                        form, device.median, device.best, banded.device().threads(), device_banded.median,
                        device_banded.best, reference.median, reference.best, device.median / reference.median,
                        double(one.device().hidden_command_count()) / double(one.frames()));
            // Only the 1:1 replay can be compared pixel for pixel with the game's presented frame,
            // and only it sets the Terminal ratio.
            if (!scaled) {
                std::printf("  %-19s fast-path rectangles %.0f, hidden draws skipped %.0f; pixman composites %zu, triangles left out %zu; "
                            "replay differs from the game's frame in %zu pixels\n",
                            "", double(one.device().fast_rectangle_count()) / double(one.frames()),
                            double(one.device().hidden_command_count()) / double(one.frames()),
                            pixman.composites(), pixman.skipped_triangles(),
                            differing_pixels(device_pixels(one), frame.m_presented));
                if (frame.m_name == "terminal") {
                    terminal_ratio = device.median / reference.median;
                }
            } else {
                // At 1920x1080 the area outside the centred picture should stay black; these
                // counts show what either replay drew there.
                std::printf("  %-19s pixels drawn into the margins: soft_device %zu, pixman %zu\n", "",
                            margin_pixels(device_pixels(one), width, height),
                            margin_pixels(pixman.target(), width, height));
            }
            if (!pictures.empty()) {
                // Files are named after the screen and target width. The game's own frame is saved
                // once, beside the 1:1 replays.
                const std::string base = frame.m_name + (scaled ? "_1920" : "_1024");
                if (!scaled) {
                    save(pictures, frame.m_name + "_game", width, height, frame.m_presented);
                }
                save(pictures, base + "_soft", width, height, device_pixels(one));
                save(pictures, base + "_pixman", width, height, pixman.target());
            }
        }
    }
    // Stays 0.000 when the Terminal frame was not captured or not requested.
    std::printf("ratio_to_pixman %.3f\n", terminal_ratio);
    return 0;
}
