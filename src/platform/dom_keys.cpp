/*
 * Translates browser key codes and standard gamepad button indices into the game's codes. Letters,
 * digits, keypad digits and function keys are computed from their pattern, and the rest come from
 * one table. domKeyTable lists the same mapping as text, built from the same table but with its
 * own loops for the families, so a change to a family must be made both there and in
 * keyCodeFromDomCode.
 */
#include "platform/dom_keys.hpp"

#include <array>
#include <utility>

namespace orb {

namespace {

// Several codes may share one key: the left and right Shift both give key::Shift, so the game
// cannot tell them apart.
struct NamedKey {
    std::string_view code;
    int key;
};

// Keys whose names do not follow one of the numbered families below.
constexpr NamedKey kNamedKeys[] = {
    {"Backspace", key::Backspace}, {"Tab", key::Tab}, {"Enter", key::Enter}, {"NumpadEnter", key::Enter},
    {"ShiftLeft", key::Shift}, {"ShiftRight", key::Shift}, {"ControlLeft", key::Ctrl},
    {"ControlRight", key::Ctrl}, {"AltLeft", key::Alt}, {"AltRight", key::Alt}, {"CapsLock", key::CapsLock},
    {"Escape", key::Escape}, {"Space", key::Space}, {"PageUp", key::PageUp}, {"PageDown", key::PageDown},
    {"End", key::End}, {"Home", key::Home}, {"ArrowLeft", key::Left}, {"ArrowUp", key::Up},
    {"ArrowRight", key::Right}, {"ArrowDown", key::Down}, {"Insert", key::Insert}, {"Delete", key::Delete},
    {"NumpadMultiply", key::KeypadMultiply}, {"NumpadAdd", key::KeypadAdd},
    {"NumpadSubtract", key::KeypadSubtract}, {"NumpadDecimal", key::KeypadDecimal},
    {"NumpadDivide", key::KeypadDivide}, {"Semicolon", key::Semicolon}, {"Equal", key::Equals},
    {"Comma", key::Comma}, {"Minus", key::Minus}, {"Period", key::Period}, {"Slash", key::Slash},
    {"Backquote", key::Backquote}, {"BracketLeft", key::LeftBracket}, {"Backslash", key::Backslash},
    {"BracketRight", key::RightBracket}, {"Quote", key::Quote},
};

// "PREFIX<n>" for n in [0, count): the code of n, or -1.
int numbered(std::string_view code, std::string_view prefix, int first, int count, int base) {
    if (code.substr(0, prefix.size()) != prefix) return -1;
    const std::string_view rest = code.substr(prefix.size());
    // Names such as "NumpadAdd" share a family's prefix; they end here or at the digit test with
    // -1 and are looked up in the table instead. Two digits at most also keep `n` below 100.
    if (rest.empty() || rest.size() > 2) return -1;
    int n = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    // Refuses a padded number, so "F05" is not taken for "F5".
    if (rest.size() == 2 && rest[0] == '0') return -1;
    // `base` is the code of `first`, not of 0: "F5" with first 1 gives key::F1 + 4, while "F13"
    // falls outside 1 to 12 and gives -1.
    return n >= first && n < first + count ? base + (n - first) : -1;
}

}  // namespace

std::optional<int> keyCodeFromDomCode(std::string_view code) {
    // The exact length keeps longer names that begin with "Key" out of the letter family.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') return key::letter(code[3]);
    if (const int d = numbered(code, "Digit", 0, 10, key::Digit0); d >= 0) return d;
    if (const int n = numbered(code, "Numpad", 0, 10, key::Keypad0); n >= 0) return n;
    if (const int f = numbered(code, "F", 1, 12, key::F1); f >= 0) return f;
    for (const NamedKey& k : kNamedKeys)
        if (k.code == code) return k.key;
    return std::nullopt;
}

// keyCodeFromDomCode still gives these keys a code, so a caller has to ask this separately.
bool browserKeepsKey(std::string_view code) { return code == "F5" || code == "F11" || code == "F12"; }

std::string domKeyTable() {
    std::string out;
    // The comma goes before each pair but the first, so the text neither starts nor ends with one.
    auto add = [&out](std::string_view code, int k) {
        if (!out.empty()) out += ',';
        out.append(code);
        out += '=' + std::to_string(k);
    };
    for (char c = 'A'; c <= 'Z'; ++c) add(std::string("Key") + c, key::letter(c));
    for (int n = 0; n <= 9; ++n) add("Digit" + std::to_string(n), key::Digit0 + n);
    for (int n = 0; n <= 9; ++n) add("Numpad" + std::to_string(n), key::Keypad0 + n);
    // key::function(n) must agree with the key::F1 + (n - 1) that the lookup computes, or the page
    // and the game would differ on these keys.
    for (int n = 1; n <= 12; ++n) add("F" + std::to_string(n), key::function(n));
    for (const NamedKey& k : kNamedKeys) add(k.code, k.key);
    return out;
}

std::optional<PadButton> padButtonFromStandardIndex(int index) {
    // Indices 10 and 11 are left out on purpose of the mapping, so they fall through to nullopt
    // like any negative index or one above 15.
    static constexpr std::array<std::pair<int, PadButton>, 14> kButtons{{
        {0, PadButton::Face1}, {1, PadButton::Face2}, {2, PadButton::Face3}, {3, PadButton::Face4},
        {4, PadButton::LShoulder}, {5, PadButton::RShoulder}, {6, PadButton::LTrigger}, {7, PadButton::RTrigger},
        {8, PadButton::Select}, {9, PadButton::Start}, {12, PadButton::DpUp}, {13, PadButton::DpDown},
        {14, PadButton::DpLeft}, {15, PadButton::DpRight},
    }};
    for (const auto& [i, b] : kButtons)
        if (i == index) return b;
    return std::nullopt;
}

}  // namespace orb
