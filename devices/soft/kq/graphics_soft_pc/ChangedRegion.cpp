/*
 * Keeps the changed region as a short list of rectangles. add drops empty or already covered
 * input, then absorb merges the new rectangle with every one it overlaps or nearly touches. While
 * the list is still longer than max_rectangles, add joins the cheapest pair and absorbs the result
 * again.
 */
#include "kq/graphics_soft_pc/ChangedRegion.h"

#include <algorithm>
#include <limits>

namespace kq::graphics_soft_pc {

namespace {

ClipRect joined(const ClipRect& a, const ClipRect& b)
{
    return ClipRect{std::min(a.m_left, b.m_left), std::min(a.m_top, b.m_top), std::max(a.m_right, b.m_right),
                    std::max(a.m_bottom, b.m_bottom)};
}

// Pixels the rectangle holding both adds to theirs (negative when they overlap).
int64_t join_waste(const ClipRect& a, const ClipRect& b)
{
    // Example: {0,0,10,10} and {20,0,30,10} join to {0,0,30,10}, so the waste is 300 - 100 - 100 =
    // 100. With {5,0,15,10} instead, it is 150 - 200 = -50.
    return ChangedRegion::area_of(joined(a, b)) - ChangedRegion::area_of(a) - ChangedRegion::area_of(b);
}

bool overlap(const ClipRect& a, const ClipRect& b)
{
    // Rectangles that only share an edge, such as a right of 10 against a left of 10, meet in a
    // zero-width rectangle, so they do not count as overlapping.
    return !a.intersection(b).empty();
}

} // namespace

void ChangedRegion::add(const ClipRect& rect)
{
    // covers checks single rectangles only, so a rectangle split across two stored ones is still
    // absorbed.
    if (rect.empty() || covers(rect)) {
        return;
    }
    absorb(rect);
    // Each pass removes two rectangles and pushes one, or fewer if absorb merges more, so the list
    // shrinks and the loop ends.
    while (m_rectangles.size() > max_rectangles) {
        size_t best_a = 0;
        size_t best_b = 1;
        // Starting at the maximum makes the first pair win unless a later pair wastes strictly
        // less; on ties the earliest pair is kept.
        int64_t best = std::numeric_limits<int64_t>::max();
        for (size_t a = 0; a < m_rectangles.size(); ++a) {
            for (size_t b = a + 1; b < m_rectangles.size(); ++b) {
                const int64_t waste = join_waste(m_rectangles[a], m_rectangles[b]);
                if (waste < best) {
                    best = waste;
                    best_a = a;
                    best_b = b;
                }
            }
        }
        const ClipRect both = joined(m_rectangles[best_a], m_rectangles[best_b]);
        // best_b is always greater than best_a, so it is erased first; erasing best_a first would
        // shift best_b onto the wrong rectangle.
        m_rectangles.erase(m_rectangles.begin() + std::ptrdiff_t(best_b));
        m_rectangles.erase(m_rectangles.begin() + std::ptrdiff_t(best_a));
        // The joined rectangle may now overlap or lie close to others, so it goes through absorb
        // rather than straight to the back.
        absorb(both);
    }
}

void ChangedRegion::absorb(ClipRect rect)
{
    for (size_t i = 0; i < m_rectangles.size();) {
        const ClipRect& other = m_rectangles[i];
        // Example: two 10x10 rectangles 10 pixels apart on a row waste 100 pixels, which is within
        // join_slack, so they join.
        if (overlap(rect, other) || join_waste(rect, other) <= join_slack) {
            rect = joined(rect, other);
            m_rectangles.erase(m_rectangles.begin() + std::ptrdiff_t(i));
            // The grown rectangle may now reach one already passed.
            i = 0;
        } else {
            ++i;
        }
    }
    m_rectangles.push_back(rect);
}

int64_t ChangedRegion::area() const
{
    int64_t pixels = 0;
    for (const ClipRect& rect : m_rectangles) {
        // Stored rectangles never overlap after absorb, so this sum counts each changed pixel
        // once.
        pixels += area_of(rect);
    }
    return pixels;
}

bool ChangedRegion::covers(const ClipRect& rect) const
{
    return std::any_of(m_rectangles.begin(), m_rectangles.end(), [&](const ClipRect& r) {
        return r.m_left <= rect.m_left && r.m_top <= rect.m_top && r.m_right >= rect.m_right
               && r.m_bottom >= rect.m_bottom;
    });
}

} // namespace kq::graphics_soft_pc
