#pragma once

#include <cstdint>

#include "kq/input_system_pc/BaseKeyStateSource.h"

struct SDL_Window;

namespace kq::input_system_pc {

// The keys as SDL last saw them, by position on the keyboard. The window
// holds the focus when SDL gives its keyboard focus to that window.
class SdlKeyStateSource : public BaseKeyStateSource
{
public:
    explicit SdlKeyStateSource(SDL_Window* window);

    bool has_focus() const override;
    void read(KeyStates& down) const override;

    // The modifiers of an SDL modifier state, as a key event carries it.
    static Modifiers modifiers_of(uint16_t held);

    // SDL's scan code for a key code, 0 for a code no key has.
    static int scancode(int key_code);

private:
    SDL_Window* m_window;
};

} // namespace kq::input_system_pc
