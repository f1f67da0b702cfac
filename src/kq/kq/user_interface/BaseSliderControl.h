#pragma once

#include <functional>
#include <string>

#include "kq/user_interface/BaseControl.h"

namespace kq::user_interface {

// A horizontal slider: a press on it, or a drag that started on it, maps the
// cursor's x to a value in [0, 1], with 16 pixels of margin at both ends.
class BaseSliderControl : public BaseControl
{
public:
    using ChangedCallback = std::function<void(float value)>;

    BaseSliderControl(const std::string& name, UserInterfaceContext* context);
    ~BaseSliderControl() override;

    void on_cursor_message(const UserInterfaceMessage& message, int32_t state) override;

    // Clamped to [0, 1]; a value that is not a number stores 1. No callback.
    void set_value(float value);
    float value() const { return m_value; }

    ChangedCallback m_changed;

    // The pixels at each end of the track where the value stays 0 or 1.
    static constexpr float margin = 16.0f;

private:
    float m_value = 0.3f;
};

} // namespace kq::user_interface
