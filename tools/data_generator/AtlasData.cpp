#include "AtlasData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "ResourceData.h"
#include "TextureData.h"

namespace kq::data_generator {

namespace {

constexpr int32_t atlas_size = 256;

struct Rgba
{
    double r;
    double g;
    double b;
    double a;
};

Rgba rgba(int r, int g, int b, int a = 255)
{
    return Rgba{r / 255.0, g / 255.0, b / 255.0, a / 255.0};
}

Rgba mix(const Rgba& from, const Rgba& to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return Rgba{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
}

// Pixel coverage of a shape from its signed distance (negative inside): a
// one-pixel ramp across the edge.
double coverage(double distance)
{
    return std::clamp(0.5 - distance, 0.0, 1.0);
}

// Signed distance to a rectangle with rounded corners.
double rounded_box(double x, double y, double left, double top, double right, double bottom, double radius)
{
    const double cx = (left + right) / 2;
    const double cy = (top + bottom) / 2;
    const double qx = std::abs(x - cx) - ((right - left) / 2 - radius);
    const double qy = std::abs(y - cy) - ((bottom - top) / 2 - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// Signed distance to a segment of the given half thickness.
double segment(double x, double y, double x0, double y0, double x1, double y1, double half_width)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - x0 - t * dx, y - y0 - t * dy) - half_width;
}

// The atlas being drawn, straight alpha; shapes are laid over what is there.
class Canvas
{
public:
    Canvas()
        : m_pixels(size_t(atlas_size) * atlas_size, Rgba{0, 0, 0, 0})
    {
    }

    // Paints over the region (x, y) w x h; `paint` gets the pixel centre in
    // region coordinates and returns the colour with its coverage in alpha.
    void paint(int32_t x, int32_t y, int32_t width, int32_t height, const std::function<Rgba(double, double)>& paint)
    {
        for (int32_t j = 0; j < height; ++j) {
            for (int32_t i = 0; i < width; ++i) {
                over(m_pixels[size_t(y + j) * atlas_size + size_t(x + i)], paint(i + 0.5, j + 0.5));
            }
        }
    }

    void fill(int32_t x, int32_t y, int32_t width, int32_t height, const Rgba& color)
    {
        paint(x, y, width, height, [&](double, double) { return color; });
    }

    std::string png() const
    {
        return png_file(atlas_size, atlas_size, 4, [this](int32_t x, int32_t y, uint8_t* p) {
            const Rgba& c = m_pixels[size_t(y) * atlas_size + size_t(x)];
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = byte(c.a);
        });
    }

private:
    static uint8_t byte(double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

    static void over(Rgba& destination, const Rgba& source)
    {
        const double a = source.a + destination.a * (1 - source.a);
        if (a <= 0) {
            destination = Rgba{0, 0, 0, 0};
            return;
        }
        const double keep = destination.a * (1 - source.a);
        destination = Rgba{(source.r * source.a + destination.r * keep) / a,
                           (source.g * source.a + destination.g * keep) / a,
                           (source.b * source.a + destination.b * keep) / a, a};
    }

    std::vector<Rgba> m_pixels;
};

Rgba with_coverage(Rgba color, double amount)
{
    color.a *= amount;
    return color;
}

// A small title-bar button: rounded face with a light rim and a glyph.
void frame_button(Canvas& canvas, int32_t x, int32_t width, const Rgba& top, const Rgba& bottom,
                  const std::function<double(double, double)>& glyph)
{
    const double w = width;
    const double h = 19;
    canvas.paint(x, 100, width, 19, [&](double px, double py) {
        const double face = rounded_box(px, py, 0.5, 0.5, w - 0.5, h - 0.5, 3);
        Rgba color = mix(top, bottom, py / h);
        if (face > -1.5) {
            color = mix(color, rgba(230, 230, 240), 0.5);
        }
        color = mix(color, rgba(250, 250, 255), coverage(glyph(px, py)));
        return with_coverage(color, coverage(face));
    });
}

void frame_buttons(Canvas& canvas)
{
    const Rgba top = rgba(92, 112, 150);
    const Rgba bottom = rgba(44, 58, 88);
    frame_button(canvas, 0, 27, top, bottom,
                 [](double x, double y) { return rounded_box(x, y, 8, 12, 19, 14.5, 0.5); });
    frame_button(canvas, 27, 24, top, bottom, [](double x, double y) {
        const double outer = rounded_box(x, y, 7, 4.5, 17, 14.5, 0.5);
        const double inner = rounded_box(x, y, 8.5, 7, 15.5, 13, 0);
        return std::max(outer, -inner);
    });
    frame_button(canvas, 51, 44, rgba(210, 78, 60), rgba(140, 30, 22), [](double x, double y) {
        return std::min(segment(x, y, 18, 5.5, 26, 13.5, 1.3), segment(x, y, 26, 5.5, 18, 13.5, 1.3));
    });
}

// The drawn window frame: eight border pieces and the header, each with its
// active image and, 8 pixels to the right, its inactive one. Edges shade
// across their width only, so they stretch along their length.
void window_frame(Canvas& canvas)
{
    const int32_t columns[3] = {129, 145, 161};
    const int32_t rows[3] = {0, 8, 71};
    const int32_t heights[3] = {8, 63, 8};
    const Rgba bases[2] = {rgba(56, 84, 130), rgba(104, 104, 110)};
    for (int32_t column = 0; column < 3; ++column) {
        for (int32_t row = 0; row < 3; ++row) {
            const bool header = column == 1 && row == 1;
            const int32_t height = header ? 8 : heights[row];
            for (int32_t variant = 0; variant < 2; ++variant) {
                const Rgba base = bases[variant];
                canvas.paint(columns[column] + 8 * variant, rows[row], 8, height, [&](double x, double y) {
                    if (header) {
                        return mix(mix(base, rgba(255, 255, 255), 0.35), base, y / 8);
                    }
                    // Distance from the outer edge of the frame, 0 to 1 over the 8 pixels.
                    double depth = 1;
                    if (column == 0) {
                        depth = std::min(depth, x / 8);
                    } else if (column == 2) {
                        depth = std::min(depth, (8 - x) / 8);
                    }
                    if (row == 0) {
                        depth = std::min(depth, y / 8);
                    } else if (row == 2) {
                        depth = std::min(depth, (8 - y) / 8);
                    }
                    Rgba color = mix(mix(base, rgba(0, 0, 0), 0.45), mix(base, rgba(255, 255, 255), 0.2), depth);
                    if (depth < 1.0 / 8) {
                        color = mix(color, rgba(200, 210, 230), 0.5);
                    }
                    return color;
                });
            }
        }
    }
}

// A rounded frame of 50 x 50: a 3-pixel rim and a dark translucent inside.
void check_box_frame(Canvas& canvas, int32_t y, const Rgba& rim, const Rgba& inside)
{
    canvas.paint(181, y, 50, 50, [&](double x, double py) {
        const double outer = rounded_box(x, py, 1, 1, 49, 49, 5);
        const double inner = rounded_box(x, py, 4, 4, 46, 46, 2);
        const Rgba color = mix(inside, rim, coverage(-inner));
        return with_coverage(color, coverage(outer));
    });
}

// A glossy disc: the check box's mark and the slider's thumb.
void mark(Canvas& canvas)
{
    canvas.paint(190, 57, 32, 32, [](double x, double y) {
        const double distance = std::hypot(x - 16, y - 16) - 11;
        const double light = std::hypot(x - 13, y - 12) / 14;
        const Rgba fill = mix(rgba(255, 236, 160), rgba(184, 124, 36), light);
        // A dark outline 1.5 pixels wide inside the edge.
        const Rgba color = mix(rgba(92, 60, 18), fill, coverage(distance + 1.5));
        return with_coverage(color, coverage(distance));
    });
}

void mark_glow(Canvas& canvas)
{
    canvas.paint(183, 167, 46, 46, [](double x, double y) {
        const double r = std::hypot(x - 23, y - 23) / 23;
        const double fall = std::max(0.0, 1 - r);
        return with_coverage(rgba(255, 230, 150), 0.85 * fall * fall);
    });
}

// A capsule groove with round caps that end within 11 pixels of each side.
void slider_track(Canvas& canvas)
{
    canvas.paint(186, 90, 27, 24, [](double x, double y) {
        const double outer = segment(x, y, 11, 12, 16, 12, 7);
        const Rgba color = mix(rgba(200, 170, 110), rgba(34, 26, 18, 230), coverage(outer + 1.5));
        return with_coverage(color, coverage(outer));
    });
}

// A cream bar with dark sides, readable on light and dark boxes.
void caret(Canvas& canvas)
{
    canvas.paint(235, 3, 12, 35, [](double x, double y) {
        const double bar = rounded_box(x, y, 5, 2, 7, 33, 0.5);
        const double shadow = rounded_box(x, y, 4, 1, 8, 34, 1);
        const Rgba color = mix(rgba(40, 30, 20, 170), rgba(250, 240, 220), coverage(bar));
        return with_coverage(color, coverage(shadow));
    });
}

} // namespace

void add_user_interface_atlas(DataSet& data)
{
    Canvas canvas;
    frame_buttons(canvas);
    window_frame(canvas);
    check_box_frame(canvas, 0, rgba(200, 170, 110), rgba(22, 17, 12, 170));
    check_box_frame(canvas, 117, rgba(255, 228, 150), rgba(44, 34, 22, 170));
    mark(canvas);
    mark_glow(canvas);
    slider_track(canvas);
    caret(canvas);
    canvas.fill(238, 53, 4, 4, rgba(0, 0, 0, 160));
    canvas.fill(238, 72, 4, 4, rgba(0, 0, 0));
    data.add_archive_entry(main_archive, "en_rd/textures/user_interface.png", canvas.png());
}

} // namespace kq::data_generator
