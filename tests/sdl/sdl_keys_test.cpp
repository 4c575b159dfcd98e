// Every key the keyConfig.cfg code set has a code for reaches the game under that code.
#include <gtest/gtest.h>

#include "platform/sdl_keys.hpp"

namespace orb {
namespace {

// Builds the key record that both tests hand to keyCodeOf. The empty braces zero the remaining
// fields, such as the modifier state, so a result can depend only on the place (scancode) and the
// symbol (sym) given here.
SDL_Keysym keysym(SDL_Scancode scancode, SDL_Keycode sym) {
    SDL_Keysym k{};
    k.scancode = scancode;
    k.sym = sym;
    return k;
}

// Place and symbol agree in each row, as on a US board. Left and right modifiers share one code,
// as do the two Enter keys (13), while keypad digits keep codes apart from the main row: 96
// against 48 for zero.
TEST(SdlKeys, EveryKeyOfTheCodeSetMaps) {
    const struct {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        // Letters expect the capital's value: SDLK_a is 97, but its code is 65.
        int code;
    } kCases[] = {
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8},   {SDL_SCANCODE_TAB, SDLK_TAB, 9},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 13},        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 16},        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 16},
        {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 17},          {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 17},
        {SDL_SCANCODE_LALT, SDLK_LALT, 18},            {SDL_SCANCODE_RALT, SDLK_RALT, 18},
        {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, 20},    {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, 32},          {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 33},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 34},    {SDL_SCANCODE_END, SDLK_END, 35},
        {SDL_SCANCODE_HOME, SDLK_HOME, 36},            {SDL_SCANCODE_LEFT, SDLK_LEFT, 37},
        {SDL_SCANCODE_UP, SDLK_UP, 38},                {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 39},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, 40},            {SDL_SCANCODE_INSERT, SDLK_INSERT, 45},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, 46},        {SDL_SCANCODE_0, SDLK_0, 48},
        {SDL_SCANCODE_9, SDLK_9, 57},                  {SDL_SCANCODE_A, SDLK_a, 65},
        {SDL_SCANCODE_Z, SDLK_z, 90},                  {SDL_SCANCODE_KP_0, SDLK_KP_0, 96},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, 101},           {SDL_SCANCODE_KP_9, SDLK_KP_9, 105},
        {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 107},
        {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 109},   {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 110},
        {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 111}, {SDL_SCANCODE_F1, SDLK_F1, 112},
        {SDL_SCANCODE_F12, SDLK_F12, 123},             {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 186},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, 187},       {SDL_SCANCODE_COMMA, SDLK_COMMA, 188},
        {SDL_SCANCODE_MINUS, SDLK_MINUS, 189},         {SDL_SCANCODE_PERIOD, SDLK_PERIOD, 190},
        {SDL_SCANCODE_SLASH, SDLK_SLASH, 191},         {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 192},
        {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 219}, {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 220},
        {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 221}, {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 222},
    };
    // EXPECT lets the loop go on after a mismatch, and the scancode name tells which row failed.
    for (const auto& c : kCases) EXPECT_EQ(keyCodeOf(keysym(c.scancode, c.sym)), c.code) << SDL_GetScancodeName(c.scancode);
}

// Here place and symbol disagree, so each result shows which of the two decided.
TEST(SdlKeys, LayoutDecidesLettersAndPlaceDecidesPunctuation) {
    // A French board: A where a US board has Q, M right of L, '&' on the 1 key, ';' where a US
    // board has the comma.
    EXPECT_EQ(keyCodeOf(keysym(SDL_SCANCODE_Q, SDLK_a)), 65);
    // By place this would be 186; the symbol's raw value, 109, is already keypad minus.
    EXPECT_EQ(keyCodeOf(keysym(SDL_SCANCODE_SEMICOLON, SDLK_m)), 77);
    // The symbol is no digit, so the place gives 49. Its raw value, 38, would read as the Up
    // arrow.
    EXPECT_EQ(keyCodeOf(keysym(SDL_SCANCODE_1, SDLK_AMPERSAND)), 49);
    // Going by the symbol would give 186.
    EXPECT_EQ(keyCodeOf(keysym(SDL_SCANCODE_COMMA, SDLK_SEMICOLON)), 188);
    // A key outside the code set gives -1, which no table row uses.
    EXPECT_EQ(keyCodeOf(keysym(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN)), -1);
}

}  // namespace
}  // namespace orb
