/*
 * Reads the keyboard from SDL's scancode-indexed state array and maps it to the game's key codes
 * through a fixed table, which both read and scancode search linearly. Focus holds only while SDL
 * reports the given window as holding keyboard focus. modifiers_of folds SDL's modifier bits into
 * the three flags used when typing characters.
 */
#include "kq/input_system_pc/SdlKeyStateSource.h"

#include <SDL.h>

namespace kq::input_system_pc {

namespace {

// One key code and the SDL scancode for the same physical key.
struct KeyCodeRow
{
    int key_code;
    SDL_Scancode scancode;
};

// Codes absent from the table never read as down, and scancode returns SDL_SCANCODE_UNKNOWN for
// them; the row for code 28 pairs it with SDL_SCANCODE_RETURN, so scancode(28) returns that.
const KeyCodeRow key_code_rows[] = {
    {1, SDL_SCANCODE_ESCAPE},
    {2, SDL_SCANCODE_1},
    {3, SDL_SCANCODE_2},
    {4, SDL_SCANCODE_3},
    {5, SDL_SCANCODE_4},
    {6, SDL_SCANCODE_5},
    {7, SDL_SCANCODE_6},
    {8, SDL_SCANCODE_7},
    {9, SDL_SCANCODE_8},
    {10, SDL_SCANCODE_9},
    {11, SDL_SCANCODE_0},
    {12, SDL_SCANCODE_MINUS},
    {13, SDL_SCANCODE_EQUALS},
    {14, SDL_SCANCODE_BACKSPACE},
    {15, SDL_SCANCODE_TAB},
    {16, SDL_SCANCODE_Q},
    {17, SDL_SCANCODE_W},
    {18, SDL_SCANCODE_E},
    {19, SDL_SCANCODE_R},
    {20, SDL_SCANCODE_T},
    {21, SDL_SCANCODE_Y},
    {22, SDL_SCANCODE_U},
    {23, SDL_SCANCODE_I},
    {24, SDL_SCANCODE_O},
    {25, SDL_SCANCODE_P},
    {26, SDL_SCANCODE_LEFTBRACKET},
    {27, SDL_SCANCODE_RIGHTBRACKET},
    {28, SDL_SCANCODE_RETURN},
    {29, SDL_SCANCODE_LCTRL},
    {30, SDL_SCANCODE_A},
    {31, SDL_SCANCODE_S},
    {32, SDL_SCANCODE_D},
    {33, SDL_SCANCODE_F},
    {34, SDL_SCANCODE_G},
    {35, SDL_SCANCODE_H},
    {36, SDL_SCANCODE_J},
    {37, SDL_SCANCODE_K},
    {38, SDL_SCANCODE_L},
    {39, SDL_SCANCODE_SEMICOLON},
    {40, SDL_SCANCODE_APOSTROPHE},
    {41, SDL_SCANCODE_GRAVE},
    {42, SDL_SCANCODE_LSHIFT},
    {43, SDL_SCANCODE_BACKSLASH},
    {44, SDL_SCANCODE_Z},
    {45, SDL_SCANCODE_X},
    {46, SDL_SCANCODE_C},
    {47, SDL_SCANCODE_V},
    {48, SDL_SCANCODE_B},
    {49, SDL_SCANCODE_N},
    {50, SDL_SCANCODE_M},
    {51, SDL_SCANCODE_COMMA},
    {52, SDL_SCANCODE_PERIOD},
    {53, SDL_SCANCODE_SLASH},
    {54, SDL_SCANCODE_RSHIFT},
    {55, SDL_SCANCODE_KP_MULTIPLY},
    {56, SDL_SCANCODE_LALT},
    {57, SDL_SCANCODE_SPACE},
    {58, SDL_SCANCODE_CAPSLOCK},
    {59, SDL_SCANCODE_F1},
    {60, SDL_SCANCODE_F2},
    {61, SDL_SCANCODE_F3},
    {62, SDL_SCANCODE_F4},
    {63, SDL_SCANCODE_F5},
    {64, SDL_SCANCODE_F6},
    {65, SDL_SCANCODE_F7},
    {66, SDL_SCANCODE_F8},
    {67, SDL_SCANCODE_F9},
    {68, SDL_SCANCODE_F10},
    {69, SDL_SCANCODE_NUMLOCKCLEAR},
    {70, SDL_SCANCODE_SCROLLLOCK},
    {71, SDL_SCANCODE_KP_7},
    {72, SDL_SCANCODE_KP_8},
    {73, SDL_SCANCODE_KP_9},
    {74, SDL_SCANCODE_KP_MINUS},
    {75, SDL_SCANCODE_KP_4},
    {76, SDL_SCANCODE_KP_5},
    {77, SDL_SCANCODE_KP_6},
    {78, SDL_SCANCODE_KP_PLUS},
    {79, SDL_SCANCODE_KP_1},
    {80, SDL_SCANCODE_KP_2},
    {81, SDL_SCANCODE_KP_3},
    {82, SDL_SCANCODE_KP_0},
    {83, SDL_SCANCODE_KP_PERIOD},
    {86, SDL_SCANCODE_NONUSBACKSLASH},
    {87, SDL_SCANCODE_F11},
    {88, SDL_SCANCODE_F12},
    {156, SDL_SCANCODE_KP_ENTER},
    {157, SDL_SCANCODE_RCTRL},
    {181, SDL_SCANCODE_KP_DIVIDE},
    {183, SDL_SCANCODE_PRINTSCREEN},
    {184, SDL_SCANCODE_RALT},
    {197, SDL_SCANCODE_PAUSE},
    {199, SDL_SCANCODE_HOME},
    {200, SDL_SCANCODE_UP},
    {201, SDL_SCANCODE_PAGEUP},
    {203, SDL_SCANCODE_LEFT},
    {205, SDL_SCANCODE_RIGHT},
    {207, SDL_SCANCODE_END},
    {208, SDL_SCANCODE_DOWN},
    {209, SDL_SCANCODE_PAGEDOWN},
    {210, SDL_SCANCODE_INSERT},
    {211, SDL_SCANCODE_DELETE},
    {219, SDL_SCANCODE_LGUI},
    {220, SDL_SCANCODE_RGUI},
    {221, SDL_SCANCODE_APPLICATION},
};

} // namespace

SdlKeyStateSource::SdlKeyStateSource(SDL_Window* window)
    : m_window(window)
{
}

bool SdlKeyStateSource::has_focus() const
{
    // A null window never has focus, even when SDL has no focused window and also returns null.
    return m_window != nullptr && SDL_GetKeyboardFocus() == m_window;
}

void SdlKeyStateSource::read(KeyStates& down) const
{
    int count = 0;
    // SDL owns the returned array; count is its length, used below to keep each index in range.
    const Uint8* state = SDL_GetKeyboardState(&count);
    // Cleared first so codes the table lacks read as up whatever the array held before.
    down.fill(false);
    for (const KeyCodeRow& row : key_code_rows) {
        // A scancode at or past count reads as up rather than indexing past the array.
        down[row.key_code] = row.scancode < count && state[row.scancode] != 0;
    }
}

BaseKeyStateSource::Modifiers SdlKeyStateSource::modifiers_of(uint16_t held)
{
    Modifiers modifiers;
    modifiers.control = (held & KMOD_CTRL) != 0;
    modifiers.left_alt = (held & KMOD_LALT) != 0;
    // Either the right Alt bit or SDL's mode-switch bit counts as AltGr; KMOD_CTRL covers both
    // Control keys.
    modifiers.alt_gr = (held & (KMOD_RALT | KMOD_MODE)) != 0;
    return modifiers;
}

int SdlKeyStateSource::scancode(int key_code)
{
    // Linear search; the first matching row wins.
    for (const KeyCodeRow& row : key_code_rows) {
        if (row.key_code == key_code) {
            return row.scancode;
        }
    }
    return SDL_SCANCODE_UNKNOWN;
}

} // namespace kq::input_system_pc
