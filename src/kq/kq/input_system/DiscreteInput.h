#pragma once

#include "kq/input_system/BaseInput.h"

namespace kq::input_system {

// A key or button: besides its change, it posts pressed when it becomes
// non-zero and released when it becomes zero.
class DiscreteInput : public BaseInput
{
public:
    using BaseInput::BaseInput;

    void on_changed(int32_t new_value, BaseInputDevice& device) override;
};

} // namespace kq::input_system
