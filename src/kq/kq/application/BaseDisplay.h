#pragma once

namespace kq::application {

// The primary screen, as far as start-up needs it.
class BaseDisplay
{
public:
    virtual ~BaseDisplay() = default;

    // Pixels; 0 when the screen cannot be asked.
    virtual int screen_height() = 0;
};

} // namespace kq::application
