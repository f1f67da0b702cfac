/*
 * Implements the resize handles of the drawn window frame. part_looks is indexed by the part
 * number and gives, for each part, where its two-image strip sits in the atlas and which system
 * cursor a drag shows. A left-button press records the press point in window client pixels and the
 * window's rectangle. While the handle stays pressed, every cursor move recomputes the rectangle
 * from those saved values and the screen pointer, so rounding does not build up across moves.
 * resize ignores any move that would leave a dragged dimension at minimum_size or less.
 */
#include "kq/user_interface/WindowBorderControl.h"

#include <cmath>
#include <limits>

#include "kq/Exception.h"
#include "kq/user_interface/CursorManager.h"
#include "kq/user_interface/SimpleImageSetRenderable.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/window/BaseWindow.h"

namespace kq::user_interface {

namespace {

// Atlas position and size of the part's image 0, in atlas pixels.
struct PartLook
{
    float image_x;
    float image_y;
    float image_width;
    float image_height;
    BaseCursorSystem::SystemCursor cursor;
};

// Image 1 of each part lies right of image 0 in the atlas.
const PartLook part_looks[] = {
    {129, 8, 8, 63, BaseCursorSystem::sc_size_west_east},
    {161, 8, 8, 63, BaseCursorSystem::sc_size_west_east},
    {145, 0, 8, 8, BaseCursorSystem::sc_size_north_south},
    {145, 71, 8, 8, BaseCursorSystem::sc_size_north_south},
    {161, 0, 8, 8, BaseCursorSystem::sc_size_north_east_south_west},
    {129, 0, 8, 8, BaseCursorSystem::sc_size_north_west_south_east},
    {161, 71, 8, 8, BaseCursorSystem::sc_size_north_west_south_east},
    {129, 71, 8, 8, BaseCursorSystem::sc_size_north_east_south_west},
};

bool valid_part(int part)
{
    // The count comes from the table itself, so the check and the table cannot disagree.
    return part >= 0 && part < int(sizeof(part_looks) / sizeof(part_looks[0]));
}

// Conversion to int by truncation, kept inside the range of int.
int truncate(float v)
{
    // NaN gives 0. Other values are clamped to ±INT_MAX after truncation toward zero: 3e9 gives
    // 2147483647, and -2.7 gives -2.
    if (std::isnan(v)) {
        return 0;
    }
    const double limit = double(std::numeric_limits<int>::max());
    return int(std::fmax(-limit, std::fmin(limit, std::trunc(double(v)))));
}

} // namespace

WindowBorderControl::WindowBorderControl(UserInterfaceContext* context, int border_part, window::BaseWindow* window)
    : BaseControl("window border", context)
    , m_border_part(border_part)
    , m_window(window)
{
    // An invalid part or a missing render context leaves m_image null, and set_active then only
    // stores the flag.
    if (valid_part(border_part) && context && context->render_context()) {
        const PartLook& look = part_looks[border_part];
        m_image = std::make_shared<SimpleImageSetRenderable>(
            context->render_context(), mathematics::Vector2<float>(look.image_x, look.image_y),
            mathematics::Vector2<float>(look.image_width, look.image_height), 2);
        set_renderable(m_image);
        // m_active starts false, so a new part shows image 1 until the window reports itself
        // active.
        set_active(m_active);
    }
}

WindowBorderControl::~WindowBorderControl()
{
    m_image.reset();
}

void WindowBorderControl::set_active(bool active)
{
    m_active = active;
    if (m_image) {
        m_image->set_image_index(active ? 0 : 1);
        // Changing the index alone does not update the drawn quad; the geometry is rebuilt as
        // well.
        m_image->rebuild_geometry();
    }
}

void WindowBorderControl::on_cursor_message(const UserInterfaceMessage& message, int32_t /*state*/)
{
    if (!m_resize_enabled || !pressed() || !m_window) {
        return;
    }
    if (message.type == uim_left_button_down) {
        const Matrix& world = world_transform();
        // Adds the control's world offset to the message's local position, which gives the press
        // point relative to the window's client area.
        m_press_x = message.x + truncate(world.e41);
        m_press_y = message.y + truncate(world.e42);
        // The rectangle is saved at the press, and every move is measured against this saved copy
        // rather than the live window.
        m_window_x = m_window->x();
        m_window_y = m_window->y();
        m_window_width = m_window->width();
        m_window_height = m_window->height();
    } else if (message.type == uim_cursor_move) {
        // An invalid part is rejected only when a drag moves; the press itself is accepted.
        if (!valid_part(m_border_part)) {
            KQ_THROW_UNREACHABLE("wrong border type");
        }
        UserInterfaceContext* ui = context();
        if (!ui) {
            return;
        }
        ui->cursor_manager()->show_system_cursor_shape(part_looks[m_border_part].cursor);
        // Uses the raw screen pointer, because the client-relative cursor shifts as the window
        // moves under it.
        resize(ui->m_pointer_x, ui->m_pointer_y);
    }
}

// The pointer is in screen pixels, the press point in the window's client
// pixels: the edges the part does not drag stay where they were at the press.
void WindowBorderControl::resize(float cx, float cy)
{
    const int px = m_press_x;
    const int py = m_press_y;
    const int x0 = m_window_x;
    const int y0 = m_window_y;
    const int w0 = m_window_width;
    const int h0 = m_window_height;
    const int tx = truncate(cx);
    const int ty = truncate(cy);
    // The sides that move with the pointer, and the size they leave.
    const bool left = m_border_part == bp_left || m_border_part == bp_top_left || m_border_part == bp_bottom_left;
    const bool right = m_border_part == bp_right || m_border_part == bp_top_right || m_border_part == bp_bottom_right;
    const bool top = m_border_part == bp_top || m_border_part == bp_top_left || m_border_part == bp_top_right;
    const bool bottom =
        m_border_part == bp_bottom || m_border_part == bp_bottom_left || m_border_part == bp_bottom_right;

    int width = w0;
    int height = h0;
    if (left) {
        // For example, with x0 100, w0 400 and a press 3 pixels into the client area, a pointer at
        // 150 gives width 100+400+3-150 = 353. The new x is 150-3 = 147, so the right edge stays
        // at 500.
        width = x0 + w0 + px - tx;
        if (!(float(x0 + w0) - (cx - float(px)) > float(minimum_size))) {
            return;
        }
    } else if (right) {
        // For example, with x0 100, w0 400 and a press at client x 398, a pointer at 550 gives
        // width 550+400-398-100 = 452, which is 52 pixels of motion added.
        width = tx + w0 - px - x0;
        if (!(float(w0) - (float(x0 + px) - cx) > float(minimum_size))) {
            return;
        }
    }
    if (top) {
        height = y0 + h0 + py - ty;
        const bool fits = m_border_part == bp_top_right ? height > minimum_size
                                                        : float(y0 + h0) - (cy - float(py)) > float(minimum_size);
        if (!fits) {
            return;
        }
    } else if (bottom) {
        height = ty + h0 - py - y0;
        const bool fits = m_border_part == bp_bottom ? float(h0) - (float(y0 + py) - cy) > float(minimum_size)
                                                     : height > minimum_size;
        if (!fits) {
            return;
        }
    }
    // The exact pointer may pass where its truncation leaves a size of 50.
    if (((left || right) && width <= minimum_size) || ((top || bottom) && height <= minimum_size)) {
        return;
    }

    if (left || top) {
        // Left parts take the pointer minus the press offset. bp_top keeps the saved x, and the
        // other top parts keep the window's current x.
        const int x = left ? tx - px : (m_border_part == bp_top ? x0 : m_window->x());
        const int y = top ? ty - py : m_window->y();
        // Position is applied before size, so left and top drags keep the opposite edge fixed.
        m_window->set_position(x, y);
        m_window->apply_position();
    }
    // Every accepted move reapplies the size, even for parts that leave one dimension at its saved
    // value.
    m_window->set_size(width, height);
    m_window->apply_size();
}

} // namespace kq::user_interface
