#pragma once

#include <string>
#include <vector>

#include "kq/input_system/InputEventListener.h"

namespace kq::input_system::testing {

using Log = std::vector<std::string>;

// Writes what it hears as "<tag> <device> <kind> <input> <value>" and
// characters as "<tag> symbol <unit>".
class RecordingInputListener : public InputEventListener
{
public:
    explicit RecordingInputListener(Log* log, std::string tag = "heard")
        : m_log(log)
        , m_tag(std::move(tag))
    {
    }

    void on_input_event(const InputEvent& event) override
    {
        m_log->push_back(m_tag + " " + std::to_string(event.key.device_type) + " " + std::to_string(event.key.kind)
                         + " " + std::to_string(event.input_id) + " " + std::to_string(event.value));
    }
    void on_symbol_event(uint16_t unit) override { m_log->push_back(m_tag + " symbol " + std::to_string(unit)); }

private:
    Log* m_log;
    std::string m_tag;
};

} // namespace kq::input_system::testing
