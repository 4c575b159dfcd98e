/*
 * Turns raw key, pad and touch events into per-frame held, pressed and released flags, and
 * converts key, button and pad family names. Events pass through the setters into one edge rule,
 * so beginFrame has to run before a frame's events or their edges are wiped. Physical keys and
 * touches are stored apart and merged per key code, which lets either source hold a key without
 * the other cutting it short. Setters ignore slots and codes out of range, and the getters answer
 * them with neutral state.
 */
#include "platform/input_state.hpp"

#include <algorithm>
#include <cmath>

namespace orb {

namespace {
// Out-of-range lookups return references to these two, so they need static lifetime.
const PhaseBits kNoBits{};
const PadState kNoPad{};

// Edges come from comparing with the held state, so a repeated down adds no second press. Flags
// only accumulate here: down and up within one frame leave pressed and released both true with
// held false.
void apply(PhaseBits& b, bool down) {
    if (down && !b.held) b.pressed = true;
    if (!down && b.held) b.released = true;
    b.held = down;
}

// Indexed by the PadButton value, so the order must follow the enum.
constexpr std::string_view kPadButtonNames[kPadButtonCount] = {
    "face1", "face2", "face3", "face4", "lshoulder", "rshoulder", "ltrigger", "rtrigger",
    "select", "start", "dpup", "dpdown", "dpleft", "dpright"};
}  // namespace

// Leaves held alone, so a key kept down stays held without being pressed again.
void InputState::beginFrame() {
    for (auto& k : keys_) k.pressed = k.released = false;
    for (auto& p : pads_)
        for (auto& b : p.buttons) b.pressed = b.released = false;
    unplugged_.fill(false);
}

void InputState::setKey(int code, bool down) {
    if (code < 0 || code >= kKeyCodeCount) return;
    // Must run before physical_ is updated: only a fresh press hands over to the keyboard, while
    // key repeat and releases leave the pad in use.
    if (down && !physical_[std::size_t(code)]) padInUse_.reset();
    physical_[std::size_t(code)] = down;
    applyKey(code);
}

void InputState::applyKey(int code) {
    const auto i = std::size_t(code);
    apply(keys_[i], physical_[i] || touched_[i]);
}

void InputState::setTouchKeys(std::vector<TouchKey> keys) {
    touchKeys_ = std::move(keys);
    refreshTouchKeys();
}

// Rebuilds the touched state from all touches and rectangles, so two rectangles sharing a code, or
// two fingers on one key, release it only when the last hold ends. Right and bottom edges are
// exclusive: x 10 with width 20 covers 10 up to but not including 30, so adjoining keys don't both
// fire.
void InputState::refreshTouchKeys() {
    std::array<bool, kKeyCodeCount> now{};
    for (const TouchKey& k : touchKeys_) {
        if (k.code < 0 || k.code >= kKeyCodeCount) continue;
        for (const TouchPoint& t : touches_)
            if (t.x >= k.x && t.x < k.x + k.width && t.y >= k.y && t.y < k.y + k.height) now[std::size_t(k.code)] = true;
    }
    for (int code = 0; code < kKeyCodeCount; ++code) {
        if (now[std::size_t(code)] == touched_[std::size_t(code)]) continue;
        touched_[std::size_t(code)] = now[std::size_t(code)];
        applyKey(code);
    }
}

void InputState::setPadButton(int pad, PadButton b, bool down) {
    if (pad < 0 || pad >= kPadSlots || b == PadButton::Count) return;
    if (down) padInUse_ = pad;
    apply(pads_[std::size_t(pad)].buttons[std::size_t(b)], down);
}

void InputState::setPadAxis(int pad, bool vertical, double value) {
    if (pad < 0 || pad >= kPadSlots) return;
    value = std::clamp(value, -1.0, 1.0);
    if (std::fabs(value) >= kStickUse) padInUse_ = pad;
    (vertical ? pads_[std::size_t(pad)].ly : pads_[std::size_t(pad)].lx) = value;
}

void InputState::setPadConnected(int pad, bool connected) {
    if (pad < 0 || pad >= kPadSlots) return;
    auto& p = pads_[std::size_t(pad)];
    if (!connected) {
        // Goes through setPadButton so buttons held at unplugging still report a release.
        for (int b = 0; b < kPadButtonCount; ++b) setPadButton(pad, PadButton(b), false);
        p.lx = p.ly = 0;
        // Relies on p.connected still holding the old value, so a repeated disconnect report
        // raises no new flag; the assignment therefore comes last.
        if (p.connected) unplugged_[std::size_t(pad)] = true;
        if (padInUse_ == pad) padInUse_.reset();
    }
    if (connected && !p.connected) padInUse_ = pad;
    p.connected = connected;
}

void InputState::setPadFamily(int pad, PadFamily family) {
    if (pad < 0 || pad >= kPadSlots) return;
    pads_[std::size_t(pad)].family = family;
}

bool InputState::padUnplugged(int pad) const {
    return pad >= 0 && pad < kPadSlots && unplugged_[std::size_t(pad)];
}

bool InputState::anyPadConnected() const {
    return std::any_of(pads_.begin(), pads_.end(), [](const PadState& p) { return p.connected; });
}

bool InputState::anyPadUnplugged() const {
    return std::any_of(unplugged_.begin(), unplugged_.end(), [](bool u) { return u; });
}

void InputState::touchDown(long long id, double x, double y) {
    // An id already held is replaced, so it neither appears twice nor counts against the limit.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [&](const TouchPoint& t) { return t.id == id; }),
                   touches_.end());
    // Nothing was removed if this returns, since a replaced id would have freed a place, so the
    // touched keys are still up to date.
    if (touches_.size() >= kMaxTouches) return;
    touches_.push_back({id, x, y});
    refreshTouchKeys();
}

void InputState::touchMove(long long id, double x, double y) {
    for (auto& t : touches_)
        if (t.id == id) { t.x = x; t.y = y; }
    refreshTouchKeys();
}

void InputState::touchUp(long long id) {
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [&](const TouchPoint& t) { return t.id == id; }),
                   touches_.end());
    refreshTouchKeys();
}

// Touches go first: a touch still holding a key would keep it down after setKey releases the
// physical side. Stick axes, connections and the touch key layout stay as they are.
void InputState::releaseAll() {
    touches_.clear();
    refreshTouchKeys();
    for (int k = 0; k < kKeyCodeCount; ++k) setKey(k, false);
    for (int p = 0; p < kPadSlots; ++p)
        for (int b = 0; b < kPadButtonCount; ++b) setPadButton(p, PadButton(b), false);
}

const PhaseBits& InputState::keyState(int code) const {
    if (code < 0 || code >= kKeyCodeCount) return kNoBits;
    return keys_[std::size_t(code)];
}

const PadState& InputState::pad(int slot) const {
    if (slot < 0 || slot >= kPadSlots) return kNoPad;
    return pads_[std::size_t(slot)];
}

std::optional<int> keyCodeFromName(std::string_view n) {
    struct Named { std::string_view name; int code; };
    static constexpr Named kNamed[] = {{"Space", key::Space}, {"Up", key::Up},       {"Down", key::Down},
                                       {"Left", key::Left},   {"Right", key::Right}, {"Enter", key::Enter},
                                       {"Escape", key::Escape}, {"Shift", key::Shift}, {"Slash", key::Slash},
                                       {"Tab", key::Tab},       {"Backspace", key::Backspace}};
    for (const auto& k : kNamed)
        if (k.name == n) return k.code;
    // Capitals only: "C" gives 65 + 2 = 67. A lone "F" is taken here as the letter, before the
    // function keys.
    if (n.size() == 1 && n[0] >= 'A' && n[0] <= 'Z') return key::A + (n[0] - 'A');
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return key::Digit0 + (n[0] - '0');
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'F') {
        int v = 0;
        for (char c : n.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + (c - '0');
        }
        // "F12" builds v as 1, then 12, giving 112 + 12 - 1 = 123. "F0", "F13" and the zero-padded
        // "F05" are refused, so each function key has one spelling.
        if (v >= 1 && v <= 12 && !(n.size() == 3 && n[1] == '0')) return key::F1 + v - 1;
    }
    return std::nullopt;
}

// Inverse of keyCodeFromName for the codes it can produce; others, such as Ctrl, give an empty
// string.
std::string keyNameFromCode(int code) {
    switch (code) {
        case key::Space: return "Space";
        case key::Up: return "Up";
        case key::Down: return "Down";
        case key::Left: return "Left";
        case key::Right: return "Right";
        case key::Enter: return "Enter";
        case key::Escape: return "Escape";
        case key::Shift: return "Shift";
        case key::Slash: return "Slash";
        case key::Tab: return "Tab";
        case key::Backspace: return "Backspace";
        default: break;
    }
    if (code >= key::A && code <= key::Z) return std::string(1, char('A' + code - key::A));
    if (code >= key::Digit0 && code <= key::Digit0 + 9) return std::string(1, char('0' + code - key::Digit0));
    if (code >= key::F1 && code <= key::F12) return "F" + std::to_string(code - key::F1 + 1);
    return "";
}

std::optional<PadButton> padButtonFromName(std::string_view name) {
    for (int i = 0; i < kPadButtonCount; ++i)
        if (kPadButtonNames[i] == name) return PadButton(i);
    return std::nullopt;
}

std::optional<PadFamily> padFamilyFromName(std::string_view name) {
    struct Named { std::string_view name; PadFamily family; };
    static constexpr Named kNamed[] = {{"generic", PadFamily::generic}, {"xbox", PadFamily::xbox},
                                       {"playstation", PadFamily::playStation}, {"switch", PadFamily::nintendo}};
    for (const auto& n : kNamed)
        if (n.name == name) return n.family;
    return std::nullopt;
}

// PadButton::Count and values outside the enum give an empty view instead of reading past the
// table.
std::string_view padButtonName(PadButton b) {
    int i = int(b);
    return (i >= 0 && i < kPadButtonCount) ? kPadButtonNames[i] : std::string_view{};
}

}  // namespace orb
