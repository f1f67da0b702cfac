#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kq/graphics_soft_pc/ClipRect.h"

namespace kq::graphics_soft_pc {

// Where one frame may differ from another, as a few rectangles that never
// overlap. A rectangle added joins those it overlaps or lies close to; past
// max_rectangles the two whose joined rectangle wastes the fewest pixels are
// joined. So changes far apart (a sprite in one corner, a spark in another)
// stay apart, and the list stays short enough to draw rectangle by rectangle.
class ChangedRegion
{
public:
    static constexpr size_t max_rectangles = 16;
    // Rectangles are joined when that adds at most this many pixels: drawing
    // them apart would cost more.
    static constexpr int64_t join_slack = 1024;

    ChangedRegion() = default;
    explicit ChangedRegion(const ClipRect& rect) { add(rect); }

    void add(const ClipRect& rect);
    void clear() { m_rectangles.clear(); }

    bool empty() const { return m_rectangles.empty(); }
    const std::vector<ClipRect>& rectangles() const { return m_rectangles; }
    // Pixels inside the rectangles.
    int64_t area() const;
    // Whether one rectangle holds all of `rect`.
    bool covers(const ClipRect& rect) const;

    static int64_t area_of(const ClipRect& rect)
    {
        return rect.empty() ? 0 : int64_t(rect.m_right - rect.m_left) * (rect.m_bottom - rect.m_top);
    }

private:
    // Adds a rectangle joined with every one it overlaps or lies close to.
    void absorb(ClipRect rect);

    std::vector<ClipRect> m_rectangles;
};

} // namespace kq::graphics_soft_pc
