#pragma once

#include <initializer_list>

#include "kq/input_system_pc/BaseKeyStateSource.h"

namespace kq::input_system_pc::testing {

// Keys and focus as the test sets them; it starts focused with no key down.
class FakeKeyStateSource : public BaseKeyStateSource
{
public:
    bool has_focus() const override { return m_focus; }
    void read(KeyStates& down) const override { down = m_down; }

    void hold(std::initializer_list<int> key_codes, bool down = true)
    {
        for (int key : key_codes) {
            m_down[key] = down;
        }
    }
    void release(std::initializer_list<int> key_codes) { hold(key_codes, false); }

    bool m_focus = true;
    KeyStates m_down{};
};

} // namespace kq::input_system_pc::testing
