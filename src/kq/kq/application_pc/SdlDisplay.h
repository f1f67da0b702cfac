#pragma once

#include "kq/application/BaseDisplay.h"

namespace kq::application_pc {

// The desktop mode of the first display, through SDL. The video subsystem
// started for the question stays up until the display is destroyed, so the
// window made next does not start it a second time.
class SdlDisplay : public application::BaseDisplay
{
public:
    SdlDisplay() = default;
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    int screen_height() override;

private:
    bool m_video_held = false;
};

} // namespace kq::application_pc
