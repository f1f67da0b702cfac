#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kq/user_interface/BaseButtonControl.h"

namespace kq::user_interface {

// A button that toggles on the release that ends a press inside it, as long
// as the cursor stayed on it. Its look comes from the derived class.
class BaseCheckboxControl : public BaseButtonControl
{
public:
    using ChangedCallback = std::function<void(bool checked)>;

    BaseCheckboxControl(const std::string& name, UserInterfaceContext* context);
    ~BaseCheckboxControl() override;

    // Toggles instead of calling the release callback.
    void on_release() override;

    bool checked() const { return m_unchecked == 0; }

    // Nonzero while unchecked; owners may write it directly.
    int32_t m_unchecked = 1;
    ChangedCallback m_changed;
};

} // namespace kq::user_interface
