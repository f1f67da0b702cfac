#pragma once

namespace kq::window {

// The application's window as the application sees it: the message pump, the
// native window's size, position and display mode.
class BaseWindow
{
public:
    virtual ~BaseWindow() = default;

    // Handles every queued event; false when the platform asked the program
    // to end without a close request (never, here).
    virtual bool pump_messages() = 0;
    // False when the window or its graphics device cannot be made.
    virtual bool init() = 0;
    virtual void minimize() = 0;
    virtual void maximize() = 0;
    virtual void close() = 0;
    // The stored size, respectively position, to the native window.
    virtual void apply_size() = 0;
    virtual void apply_position() = 0;
    virtual void on_activation_changed() = 0;
    // True when the display mode was switched; otherwise it stays as it was.
    virtual bool set_fullscreen(bool) { return false; }
    virtual void set_client_size(int, int) {}

    // The stored position and client size, which apply_position and
    // apply_size hand to the native window; the drawn frame's border and
    // header controls move and resize the window through them.
    virtual int x() const = 0;
    virtual int y() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void set_position(int x, int y) = 0;
    virtual void set_size(int width, int height) = 0;
};

} // namespace kq::window
