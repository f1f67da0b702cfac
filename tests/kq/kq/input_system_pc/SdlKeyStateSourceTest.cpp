/*
 * Tests three things on SdlKeyStateSource: its static mapping from key codes 0 to 255 to SDL
 * scancodes, its behaviour with a null window, and its reduction of SDL modifier flags to control,
 * left Alt and AltGr. Unmapped codes give SDL_SCANCODE_UNKNOWN, and no two codes share a scancode.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <SDL.h>

#include "kq/input_system_pc/SdlKeyStateSource.h"

using kq::input_system_pc::SdlKeyStateSource;

TEST(SdlKeyStateSource, KeyCodesNameTheKeysAtTheirPlaces)
{
    // Codes 128 and up mark the second key at a shared position: 28 Return and 156 keypad Enter,
    // 29 left Ctrl and 157 right Ctrl, 56 left Alt and 184 right Alt.
    const std::map<int, SDL_Scancode> expected = {
        {1, SDL_SCANCODE_ESCAPE},   {2, SDL_SCANCODE_1},        {10, SDL_SCANCODE_9},       {11, SDL_SCANCODE_0},
        {14, SDL_SCANCODE_BACKSPACE}, {15, SDL_SCANCODE_TAB},   {16, SDL_SCANCODE_Q},       {28, SDL_SCANCODE_RETURN},
        {29, SDL_SCANCODE_LCTRL},   {30, SDL_SCANCODE_A},       {42, SDL_SCANCODE_LSHIFT},  {44, SDL_SCANCODE_Z},
        {54, SDL_SCANCODE_RSHIFT},  {56, SDL_SCANCODE_LALT},    {57, SDL_SCANCODE_SPACE},   {59, SDL_SCANCODE_F1},
        {68, SDL_SCANCODE_F10},     {71, SDL_SCANCODE_KP_7},    {82, SDL_SCANCODE_KP_0},    {83, SDL_SCANCODE_KP_PERIOD},
        {87, SDL_SCANCODE_F11},     {88, SDL_SCANCODE_F12},     {156, SDL_SCANCODE_KP_ENTER}, {157, SDL_SCANCODE_RCTRL},
        {181, SDL_SCANCODE_KP_DIVIDE}, {184, SDL_SCANCODE_RALT}, {199, SDL_SCANCODE_HOME},  {200, SDL_SCANCODE_UP},
        {201, SDL_SCANCODE_PAGEUP}, {203, SDL_SCANCODE_LEFT},   {205, SDL_SCANCODE_RIGHT},  {207, SDL_SCANCODE_END},
        {208, SDL_SCANCODE_DOWN},   {209, SDL_SCANCODE_PAGEDOWN}, {210, SDL_SCANCODE_INSERT}, {211, SDL_SCANCODE_DELETE},
    };
    for (const auto& [key_code, scancode] : expected) {
        EXPECT_EQ(SdlKeyStateSource::scancode(key_code), scancode) << "key code " << key_code;
    }
    // Gaps such as 84, 85, 89, 202 and 204 map to unknown, as do 0 and 255.
    for (int unused : {0, 84, 85, 89, 202, 204, 255}) {
        EXPECT_EQ(SdlKeyStateSource::scancode(unused), SDL_SCANCODE_UNKNOWN) << "key code " << unused;
    }
    // No two key codes read the same key.
    std::set<int> seen;
    // All 256 codes are checked, so a duplicate anywhere fails, not only among the listed codes.
    for (int key_code = 0; key_code < 256; ++key_code) {
        const int scancode = SdlKeyStateSource::scancode(key_code);
        if (scancode != SDL_SCANCODE_UNKNOWN) {
            EXPECT_TRUE(seen.insert(scancode).second) << "key code " << key_code;
        }
    }
}

TEST(SdlKeyStateSource, WithoutAWindowThereIsNoFocus)
{
    // The video subsystem is started so the source's SDL queries can run, and it is shut down at
    // the end.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SdlKeyStateSource source(nullptr);
    EXPECT_FALSE(source.has_focus());
    SdlKeyStateSource::KeyStates down;
    // Every entry starts true, so each false proves read cleared it when there is no focus.
    down.fill(true);
    source.read(down);
    for (int key_code = 0; key_code < 256; ++key_code) {
        EXPECT_FALSE(down[key_code]) << "key code " << key_code;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// AltGr types; some systems report it as Ctrl with the right Alt key.
TEST(SdlKeyStateSource, ModifiersOfAKeyEvent)
{
    struct Case
    {
        uint16_t held;
        bool control;
        bool left_alt;
        bool alt_gr;
    };
    // Either Ctrl counts as control. Only left Alt counts as left_alt. Right Alt or the mode key
    // count as AltGr. Ctrl with right Alt sets both control and alt_gr, and shift and caps lock
    // affect none.
    const Case cases[] = {
        {KMOD_NONE, false, false, false},        {KMOD_LSHIFT | KMOD_CAPS, false, false, false},
        {KMOD_LCTRL, true, false, false},        {KMOD_RCTRL, true, false, false},
        {KMOD_LALT, false, true, false},         {KMOD_RALT, false, false, true},
        {KMOD_MODE, false, false, true},         {KMOD_LCTRL | KMOD_RALT, true, false, true},
    };
    for (const Case& c : cases) {
        const auto modifiers = SdlKeyStateSource::modifiers_of(c.held);
        EXPECT_EQ(modifiers.control, c.control) << c.held;
        EXPECT_EQ(modifiers.left_alt, c.left_alt) << c.held;
        EXPECT_EQ(modifiers.alt_gr, c.alt_gr) << c.held;
    }
}
