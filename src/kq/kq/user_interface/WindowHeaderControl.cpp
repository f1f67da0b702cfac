#include "kq/user_interface/WindowHeaderControl.h"

#include <cmath>
#include <limits>

#include "kq/user_interface/SimpleImageSetRenderable.h"
#include "kq/user_interface/UserInterfaceContext.h"
#include "kq/window/BaseWindow.h"

namespace kq::user_interface {

namespace {

// Conversion to int by truncation, kept inside the range of int.
int truncate_to_int(float v)
{
    if (std::isnan(v)) {
        return 0;
    }
    const double limit = double(std::numeric_limits<int>::max());
    return int(std::fmax(-limit, std::fmin(limit, std::trunc(double(v)))));
}

} // namespace

WindowHeaderControl::WindowHeaderControl(UserInterfaceContext* context, window::BaseWindow* window)
    : BaseControl("header", context)
    , m_window(window)
{
    if (context && context->render_context()) {
        // Image 1 lies right of image 0.
        m_image = std::make_shared<SimpleImageSetRenderable>(context->render_context(),
                                                             mathematics::Vector2<float>(145, 8),
                                                             mathematics::Vector2<float>(8, 8), 2);
        set_renderable(m_image);
        set_active(m_active);
    }
}

WindowHeaderControl::~WindowHeaderControl()
{
    m_image.reset();
}

void WindowHeaderControl::set_active(bool active)
{
    m_active = active;
    if (m_image) {
        m_image->set_image_index(active ? 0 : 1);
        m_image->rebuild_geometry();
    }
}

// The pointer is in screen pixels, the press point in the window's client
// pixels: the window follows so that the grabbed point stays under the pointer.
void WindowHeaderControl::on_cursor_message(const UserInterfaceMessage& message, int32_t /*state*/)
{
    if (!pressed() || !m_window) {
        return;
    }
    if (message.type == uim_left_button_down) {
        const Matrix& world = world_transform();
        m_press_x = message.x + truncate_to_int(world.e41);
        m_press_y = message.y + truncate_to_int(world.e42);
    } else if (message.type == uim_cursor_move) {
        const UserInterfaceContext* ui = context();
        if (!ui) {
            return;
        }
        m_window->set_position(truncate_to_int(ui->m_pointer_x) - m_press_x,
                               truncate_to_int(ui->m_pointer_y) - m_press_y);
        m_window->apply_position();
    }
}

} // namespace kq::user_interface
