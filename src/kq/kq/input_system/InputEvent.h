#pragma once

#include <cstdint>

#include "kq/input_system/InputKey.h"

namespace kq::input_system {

// One event of an input: its key, the input's id and the input's value when
// it was posted. Attach and detach events carry zeros.
struct InputEvent
{
    InputKey key;
    int32_t input_id = 0;
    int32_t value = 0;
};

} // namespace kq::input_system
