#pragma once

#include <memory>

#include "kq/input_system/InputContext.h"
#include "kq/input_system/InputSystem.h"
#include "kq/kq/input_system/RecordingInputListener.h"

namespace kq::input_system_pc::testing {

using input_system::testing::Log;

// An input system with context 0 and one listener that hears every event
// kind of every input of the three devices, and the characters.
struct ListeningInputSystem
{
    ListeningInputSystem()
        : context(system.create_context(0))
        , listener(std::make_shared<input_system::testing::RecordingInputListener>(&log))
    {
        for (int32_t device : {4, 7}) {
            for (int32_t kind = 0; kind <= 4; ++kind) {
                for (int32_t input = 0; input < 256; ++input) {
                    context->subscribe(input_system::InputKey{device, kind, input}, listener);
                }
            }
        }
        context->subscribe_symbols(6, listener);
    }

    // What was heard since the last call.
    Log take()
    {
        Log heard;
        heard.swap(log);
        return heard;
    }

    Log log;
    input_system::InputSystem system;
    std::shared_ptr<input_system::InputContext> context;
    std::shared_ptr<input_system::testing::RecordingInputListener> listener;
};

} // namespace kq::input_system_pc::testing
