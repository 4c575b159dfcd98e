/*
 * Turns an SDL key event's symbol and scancode into one game key code by trying three steps in
 * turn: letters by symbol, then a table by scancode, then a table by symbol. Both tables answer -1
 * for a key they lack, which hands the key on or, after the last step, becomes the result.
 */
#include "platform/sdl_keys.hpp"

#include "platform/input_state.hpp"

namespace orb {

namespace {

int byPlace(SDL_Scancode s) {
    // SDL numbers this row 1 to 9 and then 0, so 0 needs its own test below. The 7 key is 6 past
    // SDL_SCANCODE_1 and gives Digit0 + 1 + 6; this relies on the game's digit codes being
    // consecutive.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return key::Digit0 + 1 + int(s - SDL_SCANCODE_1);
    if (s == SDL_SCANCODE_0) return key::Digit0;
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) return key::Keypad0 + 1 + int(s - SDL_SCANCODE_KP_1);
    switch (s) {
        case SDL_SCANCODE_KP_0: return key::Keypad0;
        case SDL_SCANCODE_KP_MULTIPLY: return key::KeypadMultiply;
        case SDL_SCANCODE_KP_PLUS: return key::KeypadAdd;
        case SDL_SCANCODE_KP_MINUS: return key::KeypadSubtract;
        case SDL_SCANCODE_KP_PERIOD: return key::KeypadDecimal;
        case SDL_SCANCODE_KP_DIVIDE: return key::KeypadDivide;
        // Shares its code with the main Enter key, so a binding cannot tell the two apart.
        case SDL_SCANCODE_KP_ENTER: return key::Enter;
        case SDL_SCANCODE_SEMICOLON: return key::Semicolon;
        case SDL_SCANCODE_EQUALS: return key::Equals;
        case SDL_SCANCODE_COMMA: return key::Comma;
        case SDL_SCANCODE_MINUS: return key::Minus;
        case SDL_SCANCODE_PERIOD: return key::Period;
        case SDL_SCANCODE_SLASH: return key::Slash;
        case SDL_SCANCODE_GRAVE: return key::Backquote;
        case SDL_SCANCODE_LEFTBRACKET: return key::LeftBracket;
        case SDL_SCANCODE_BACKSLASH: return key::Backslash;
        case SDL_SCANCODE_RIGHTBRACKET: return key::RightBracket;
        case SDL_SCANCODE_APOSTROPHE: return key::Quote;
        default: return -1;
    }
}

int byName(SDL_Keycode s) {
    // F13 and above fall through to -1.
    if (s >= SDLK_F1 && s <= SDLK_F12) return key::F1 + int(s - SDLK_F1);
    switch (s) {
        case SDLK_BACKSPACE: return key::Backspace;
        case SDLK_TAB: return key::Tab;
        case SDLK_RETURN: return key::Enter;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return key::Shift;
        case SDLK_LCTRL: case SDLK_RCTRL: return key::Ctrl;
        case SDLK_LALT: case SDLK_RALT: return key::Alt;
        case SDLK_CAPSLOCK: return key::CapsLock;
        case SDLK_ESCAPE: return key::Escape;
        case SDLK_SPACE: return key::Space;
        case SDLK_PAGEUP: return key::PageUp;
        case SDLK_PAGEDOWN: return key::PageDown;
        case SDLK_END: return key::End;
        case SDLK_HOME: return key::Home;
        case SDLK_LEFT: return key::Left;
        case SDLK_UP: return key::Up;
        case SDLK_RIGHT: return key::Right;
        case SDLK_DOWN: return key::Down;
        case SDLK_INSERT: return key::Insert;
        case SDLK_DELETE: return key::Delete;
        default: return -1;
    }
}

}  // namespace

int keyCodeOf(const SDL_Keysym& k) {
    // Must come before the lookup by place: on a French layout M sits at SDL_SCANCODE_SEMICOLON
    // and would otherwise become Semicolon.
    if (k.sym >= SDLK_a && k.sym <= SDLK_z) return key::A + int(k.sym - SDLK_a);
    if (const int placed = byPlace(k.scancode); placed >= 0) return placed;
    return byName(k.sym);
}

}  // namespace orb
