#pragma once

#include "kq/application/BaseDisplay.h"

namespace kq::application_pc {

// The desktop mode of the first display, through SDL.
class SdlDisplay : public application::BaseDisplay
{
public:
    int screen_height() override;
};

} // namespace kq::application_pc
