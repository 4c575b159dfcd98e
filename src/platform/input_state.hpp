#pragma once
// Device state of one frame, as the backends report it: held, pressed and released per
// keyboard key and gamepad button, stick axes, and the touches on the screen overlay.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/pad_family.hpp"

namespace orb {

// The game's key codes (the usual virtual-key codes of browsers and Windows, which
// keyConfig.cfg uses).
namespace key {
constexpr int Backspace = 8, Tab = 9, Enter = 13, Shift = 16, Ctrl = 17, Alt = 18, CapsLock = 20;
constexpr int Escape = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46;
constexpr int Digit0 = 48, A = 65, Z = 90, F1 = 112, F12 = 123;
constexpr int Keypad0 = 96, KeypadMultiply = 106, KeypadAdd = 107, KeypadSubtract = 109;
constexpr int KeypadDecimal = 110, KeypadDivide = 111;
constexpr int Semicolon = 186, Equals = 187, Comma = 188, Minus = 189, Period = 190;
constexpr int Slash = 191, Backquote = 192;
constexpr int LeftBracket = 219, Backslash = 220, RightBracket = 221, Quote = 222;
constexpr int letter(char c) { return A + (c - 'A'); }
constexpr int function(int n) { return F1 + n - 1; }
}  // namespace key
constexpr int kKeyCodeCount = 256;

enum class PadButton {
    Face1, Face2, Face3, Face4, LShoulder, RShoulder, LTrigger, RTrigger,
    Select, Start, DpUp, DpDown, DpLeft, DpRight, Count
};
constexpr int kPadButtonCount = int(PadButton::Count);
constexpr int kPadSlots = 4;
// How far a stick is pushed before the pad counts as the one in use: the stick edges' push,
// so a resting stick's drift never takes the keyboard's hints away.
constexpr double kStickUse = 0.45;

struct PhaseBits {
    bool held = false, pressed = false, released = false;
};

struct PadState {
    bool connected = false;
    PadFamily family = PadFamily::generic;  // what its buttons look like, as the machine names the pad
    std::array<PhaseBits, kPadButtonCount> buttons{};
    double lx = 0, ly = 0;  // left stick, -1 .. 1, vertical grows downward
};

struct TouchPoint {
    long long id = 0;
    double x = 0, y = 0;  // screen overlay coordinates, 0..384 by 0..216
};

// Touches held at once: more fingers than a hand's two, fewer than would make each new touch
// cost much. A touch beyond them is not taken, so a script of endless touches costs each of
// its lines the same.
constexpr std::size_t kMaxTouches = 20;

// A screen rectangle that holds a keyboard key down while a touch lies inside it.
struct TouchKey {
    double x = 0, y = 0, width = 0, height = 0;  // top-left corner, screen overlay pixels
    int code = 0;
};

// A rumble the game asks of every connected pad: strength 0 … 1, for a time.
struct RumbleRequest {
    double strength = 0;
    int milliseconds = 0;
};

class InputState {
public:
    // Starts a new frame: pressed and released flags of the previous frame are cleared.
    void beginFrame();
    void setKey(int code, bool down);
    void setPadButton(int pad, PadButton b, bool down);
    void setPadAxis(int pad, bool vertical, double value);
    void setPadConnected(int pad, bool connected);
    // What the pad in this slot looks like (it keeps the family until another is given).
    void setPadFamily(int pad, PadFamily family);
    // The pad the player used last, if the keyboard was not used since: a pad button pressed,
    // its stick pushed past kStickUse or the pad plugged in makes it the one in use, a key
    // pressed (not by touch) hands over to the keyboard, and pulling the pad out does too.
    // Screens show that pad's buttons, or keys where there is none.
    std::optional<int> padInUse() const { return padInUse_; }
    // Whether the pad in this slot (or any pad) was pulled out since the frame began.
    bool padUnplugged(int pad) const;
    bool anyPadUnplugged() const;
    // A touch starts (a new id beyond kMaxTouches held at once is not taken).
    void touchDown(long long id, double x, double y);
    void touchMove(long long id, double x, double y);
    void touchUp(long long id);
    // Every key and button goes up (lost focus, pad unplugged).
    void releaseAll();
    // Lays out the on-screen keys. A key counts as held while the physical key or a touch
    // in one of its rectangles holds it, pressed and released as the first hold starts and
    // the last one ends, exactly as for the physical key.
    void setTouchKeys(std::vector<TouchKey> keys);
    // Whether this machine has shown that it has a touch screen (a touch device was found,
    // or a finger touched); pointer emulation of touches does not count.
    void noteTouchScreen() { touchScreen_ = true; }
    bool touchScreen() const { return touchScreen_; }

    const PhaseBits& keyState(int code) const;
    bool held(int code) const { return keyState(code).held; }
    bool pressed(int code) const { return keyState(code).pressed; }
    bool released(int code) const { return keyState(code).released; }
    const PadState& pad(int slot) const;
    const std::vector<TouchPoint>& touches() const { return touches_; }
    bool anyPadConnected() const;

    // The game asks for a rumble; the backend takes it at its next poll and carries it out
    // (a later request in the same frame replaces an earlier one). Headless runs leave it.
    void requestRumble(RumbleRequest r) { rumble_ = r; }
    std::optional<RumbleRequest> takeRumble() { return std::exchange(rumble_, std::nullopt); }
    const std::optional<RumbleRequest>& pendingRumble() const { return rumble_; }

private:
    void refreshTouchKeys();
    void applyKey(int code);

    std::array<PhaseBits, kKeyCodeCount> keys_{};
    std::array<bool, kKeyCodeCount> physical_{};
    std::array<bool, kKeyCodeCount> touched_{};
    std::vector<TouchKey> touchKeys_;
    bool touchScreen_ = false;
    std::array<PadState, kPadSlots> pads_{};
    std::array<bool, kPadSlots> unplugged_{};
    std::vector<TouchPoint> touches_;
    std::optional<RumbleRequest> rumble_;
    std::optional<int> padInUse_;
};

// Names used by input scripts and the recorder.
std::optional<int> keyCodeFromName(std::string_view name);
std::string keyNameFromCode(int code);
std::optional<PadButton> padButtonFromName(std::string_view name);
std::string_view padButtonName(PadButton b);
// "xbox", "playstation", "switch", "generic".
std::optional<PadFamily> padFamilyFromName(std::string_view name);

}  // namespace orb
