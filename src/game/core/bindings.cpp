/*
 * Holds the rules for rebinding controls and the text form a layout travels in. A binding is tried
 * on a copy of the layout, takes the key or button from other actions read in the same place, and
 * reaches the caller's layout only if nothing refuses it. The text reader likewise builds a whole
 * layout before storing it. The classic layout lives in the five key globals of GameGlobals, the
 * player's own in its Bindings table, and the custom flag tells which one counts.
 */
#include "game/core/bindings.hpp"

#include <algorithm>

#include "game/core/game_globals.hpp"
#include "platform/input_state.hpp"

namespace orb {

namespace {

using PB = PadButton;

// Indexed by Action, so the order must follow the enum.
constexpr std::string_view kNames[kActionCount] = {"Thrust", "Turn Left", "Turn Right", "Slow Time", "Pause",
                                                    "Menu Up", "Menu Down", "Confirm", "Back"};

// Turning left and right also move through menus; the rest belong to one place only.
bool inFlight(Action a) { return a <= Action::pause; }
// Both tests lean on the enum's order: thrust to pause come first, menuUp to back last. An action
// added in the wrong stretch would be checked against the wrong neighbours.
bool inMenus(Action a) { return a == Action::left || a == Action::right || a >= Action::menuUp; }

bool hasKey(const ActionBinding& b, int code) { return b.keys[0] == code || b.keys[1] == code; }
int keysHeld(const ActionBinding& b) { return (b.keys[0] != kNoKey) + (b.keys[1] != kNoKey); }

// The first slot holds a key whenever the action has one: the five long-standing keys of the
// file are the first slots, and they never read as empty.
void packKeys(ActionBinding& b) {
    if (b.keys[0] == kNoKey) std::swap(b.keys[0], b.keys[1]);
}

}  // namespace

// Keys repeat only across places: Enter is both Pause and Confirm, Space both Thrust and Confirm,
// since neither pair is read together. The swap touches Confirm and Back alone; Thrust stays on
// Face1. The custom flag is left false.
Bindings defaultBindings(bool swapFaces) {
    Bindings b;
    auto set = [&](Action a, int k1, int k2, PB pad) { b.of(a) = {{k1, k2}, int(pad)}; };
    set(Action::thrust, key::Up, key::Space, PB::Face1);
    set(Action::left, key::Left, key::letter('A'), PB::DpLeft);
    set(Action::right, key::Right, key::letter('D'), PB::DpRight);
    set(Action::slow, key::letter('Q'), key::letter('X'), PB::RShoulder);
    set(Action::pause, key::Enter, kNoKey, PB::Start);
    set(Action::menuUp, key::Up, key::letter('W'), PB::DpUp);
    set(Action::menuDown, key::Down, key::letter('S'), PB::DpDown);
    set(Action::confirm, key::Enter, key::Space, swapFaces ? PB::Face2 : PB::Face1);
    set(Action::back, key::letter('X'), key::Backspace, swapFaces ? PB::Face1 : PB::Face2);
    return b;
}

std::string_view actionName(Action a) {
    const auto i = std::size_t(a);
    return i < std::size(kNames) ? kNames[i] : "";
}

std::string keyDisplayName(int code) {
    // The ranges rely on consecutive codes: key::F1 + 4 gives "F5".
    if (code >= key::A && code <= key::Z) return std::string(1, char('A' + code - key::A));
    if (code >= key::Digit0 && code <= key::Digit0 + 9) return std::string(1, char('0' + code - key::Digit0));
    if (code >= key::F1 && code <= key::F12) return "F" + std::to_string(code - key::F1 + 1);
    if (code >= key::Keypad0 && code <= key::Keypad0 + 9) return "Pad " + std::to_string(code - key::Keypad0);
    switch (code) {
        case kNoKey: return "-";
        case key::Left: return "Left";
        case key::Right: return "Right";
        case key::Up: return "Up";
        case key::Down: return "Down";
        case key::Enter: return "Enter";
        case key::Escape: return "Esc";
        case key::Space: return "Space";
        case key::Shift: return "Shift";
        case key::Ctrl: return "Ctrl";
        case key::Alt: return "Alt";
        case key::Tab: return "Tab";
        case key::Backspace: return "Bksp";
        case key::Slash: return "/";
        case key::Comma: return ",";
        case key::Period: return ".";
        case key::Semicolon: return ";";
        case key::Quote: return "'";
        case key::Minus: return "-";
        case key::Equals: return "=";
        case key::LeftBracket: return "[";
        case key::RightBracket: return "]";
        case key::Backslash: return "\\";
        case key::Backquote: return "`";
        case key::Insert: return "Ins";
        case key::Delete: return "Del";
        case key::Home: return "Home";
        case key::End: return "End";
        case key::PageUp: return "PgUp";
        case key::PageDown: return "PgDn";
        default: return "Key " + std::to_string(code);
    }
}

bool sharePlace(Action a, Action b) { return (inFlight(a) && inFlight(b)) || (inMenus(a) && inMenus(b)); }

// Every refusal returns before the copy is stored, even when the loop has already taken the key
// from an earlier action.
BindResult bindKey(Bindings& b, Action a, int slot, int code) {
    if (slot < 0 || slot >= kKeySlots || code <= kNoKey || code >= kKeyCodeCount) return {};
    if (code == key::Escape) return {false, "Esc always goes back"};
    // The first binding starts the player's layout from the table as loaded, so keys set in
    // keyConfig.cfg by hand carry over.
    Bindings next = b;
    next.custom = true;
    ActionBinding& own = next.of(a);
    if (own.keys[std::size_t(slot)] == code) return {true, ""};
    std::string line;
    for (int i = 0; i < kActionCount; ++i) {
        const auto other = Action(i);
        ActionBinding& o = next.of(other);
        // With the default keys, Space given to Menu Up is taken from Confirm, which keeps Enter,
        // while Thrust keeps Space because it is not read in menus.
        if (other == a || !sharePlace(a, other) || !hasKey(o, code)) continue;
        // Enter for Thrust is refused under the defaults: it is the only key Pause has.
        if (keysHeld(o) == 1)
            return {false, keyDisplayName(code) + " is the only key of " + std::string(actionName(other))};
        for (int& k : o.keys)
            if (k == code) k = kNoKey;
        packKeys(o);
        line = keyDisplayName(code) + " taken from " + std::string(actionName(other));
    }
    // The key in the action's other slot moves into this one.
    for (int& k : own.keys)
        if (k == code) k = kNoKey;
    own.keys[std::size_t(slot)] = code;
    // Closes the gap the move can leave: Up put in the second slot of Up/Space first gives
    // none/Up, then Up/none.
    packKeys(own);
    b = next;
    return {true, line};
}

// Unlike keys, a button may be taken from an action that then has none, except from Confirm and
// Back, which menus depend on.
BindResult bindPadButton(Bindings& b, Action a, int button) {
    if (button < 0 || button >= kPadButtonCount) return {};
    Bindings next = b;
    next.custom = true;
    if (next.of(a).pad == button) {
        b = next;
        return {true, ""};
    }
    std::string line;
    for (int i = 0; i < kActionCount; ++i) {
        const auto other = Action(i);
        ActionBinding& o = next.of(other);
        if (other == a || !sharePlace(a, other) || o.pad != button) continue;
        if (other == Action::confirm || other == Action::back)
            return {false, "The pad needs a button for " + std::string(actionName(other))};
        o.pad = kNoPadButton;
        line = "Button taken from " + std::string(actionName(other));
    }
    next.of(a).pad = button;
    b = next;
    return {true, line};
}

std::string bindingsText(const Bindings& b) {
    std::string out;
    for (const ActionBinding& a : b.actions) {
        // The pad number is shifted by one so that no button, -1, is written as 0; an action with
        // nothing bound reads "0.0.0".
        for (int v : {a.keys[0], a.keys[1], a.pad + 1}) {
            if (!out.empty()) out += '.';
            out += std::to_string(v);
        }
    }
    return out;
}

bool bindingsFromText(std::string_view text, Bindings& b) {
    std::array<int, kActionCount * 3> v{};
    std::size_t n = 0;
    std::size_t i = 0;
    // Running up to and including the text's size makes an empty text or a trailing dot yield an
    // empty word, which is refused.
    while (i <= text.size()) {
        const std::size_t dot = std::min(text.find('.', i), text.size());
        const std::string_view word = text.substr(i, dot - i);
        // Three digits at most keep x under 1000, so it cannot overflow.
        if (word.empty() || word.size() > 3 || n >= v.size()) return false;
        int x = 0;
        for (char c : word) {
            if (c < '0' || c > '9') return false;
            x = x * 10 + (c - '0');
        }
        v[n++] = x;
        i = dot + 1;
    }
    if (n != v.size()) return false;
    Bindings out;
    out.custom = true;
    for (std::size_t a = 0; a < out.actions.size(); ++a) {
        // Undoes the shift: 0 becomes kNoPadButton. Only upper bounds need checking, as the digits
        // cannot give a negative number.
        const int k1 = v[a * 3], k2 = v[a * 3 + 1], pad = v[a * 3 + 2] - 1;
        if (k1 >= kKeyCodeCount || k2 >= kKeyCodeCount || pad >= kPadButtonCount) return false;
        out.actions[a] = {{k1, k2}, pad};
    }
    b = out;
    return true;
}

void mirrorBoundKeys(GameGlobals& g) {
    const Bindings& b = g.bindings;
    g.key_left = b.of(Action::left).keys[0];
    g.key_right = b.of(Action::right).keys[0];
    // Up and down come from the menu actions; Thrust has no global here.
    g.key_up = b.of(Action::menuUp).keys[0];
    g.key_down = b.of(Action::menuDown).keys[0];
    g.key_slowButton = b.of(Action::slow).keys[0];
}

bool keyIsBound(const GameGlobals& g, int code) {
    // The classic layout is judged by the globals, not by the table, which may hold other keys.
    if (!g.bindings.custom) {
        for (double bound : {g.key_left, g.key_right, g.key_up, g.key_down, g.key_slowButton})
            if (bound == code) return true;
        return false;
    }
    for (const ActionBinding& a : g.bindings.actions)
        if (a.keys[0] == code || a.keys[1] == code) return true;
    return false;
}

}  // namespace orb
