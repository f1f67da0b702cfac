#pragma once

#include "kq/application/BaseMessageBox.h"

namespace kq::application_pc {

// An SDL message box. Under the dummy or offscreen video driver (tests, headless
// runs), or when no box can be shown, the caption and text go to stderr.
class SdlMessageBox : public application::BaseMessageBox
{
public:
    void show(const std::string& caption, const std::string& text) override;
};

} // namespace kq::application_pc
