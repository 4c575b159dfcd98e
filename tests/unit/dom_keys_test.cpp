// The browser's key and button names reach the game as the same codes the desktop and the
// input scripts use, so a replay typed into the page plays as it does natively.
#include <gtest/gtest.h>

#include <string>

#include "platform/dom_keys.hpp"
#include "platform/input_state.hpp"

namespace orb {
namespace {

// Looks up browser key names, the page's key table and gamepad button numbers, and compares each
// with the code the game expects. Script names serve as the reference for keys, and the table is
// parsed back and checked against the same lookup, so the two cannot drift apart unnoticed. Names
// and numbers with no mapping must give no result.
TEST(DomKeys, EveryScriptKeyHasItsBrowserCode) {
    struct Case {
        const char* dom;
        const char* script;
    };
    const Case cases[] = {
        {"Space", "Space"}, {"ArrowUp", "Up"}, {"ArrowDown", "Down"}, {"ArrowLeft", "Left"},
        {"ArrowRight", "Right"}, {"Enter", "Enter"}, {"NumpadEnter", "Enter"}, {"Escape", "Escape"},
        {"ShiftLeft", "Shift"}, {"ShiftRight", "Shift"}, {"Slash", "Slash"}, {"KeyA", "A"}, {"KeyZ", "Z"},
        {"KeyX", "X"}, {"Digit0", "0"}, {"Digit9", "9"}, {"F1", "F1"}, {"F12", "F12"},
    };
    for (const Case& c : cases) {
        const auto fromScript = keyCodeFromName(c.script);
        // Without this stop, a name unknown to both lookups would compare as equal.
        ASSERT_TRUE(fromScript) << c.script;
        EXPECT_EQ(keyCodeFromDomCode(c.dom), fromScript) << c.dom;
    }
    EXPECT_EQ(keyCodeFromDomCode("Tab"), key::Tab);
    EXPECT_EQ(keyCodeFromDomCode("Numpad7"), key::Keypad0 + 7);
    // Near misses must fail too: a lower-case letter, a trailing extra character, a leading zero
    // and numbers just outside F1 to F12.
    for (const char* unknown : {"", "Key", "KeyAA", "Keya", "F0", "F13", "F01", "Digit10", "MetaLeft", "Fn"})
        EXPECT_FALSE(keyCodeFromDomCode(unknown)) << unknown;
}

TEST(DomKeys, ThePagesTableReadsBackAsTheMapping) {
    const std::string table = domKeyTable();
    std::size_t start = 0, pairs = 0;
    while (start < table.size()) {
        std::size_t end = table.find(',', start);
        // The last pair has no comma after it, so it runs to the end of the table; start then
        // passes the size and the loop ends.
        if (end == std::string::npos) end = table.size();
        const std::string pair = table.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        ASSERT_NE(eq, std::string::npos) << pair;
        EXPECT_EQ(keyCodeFromDomCode(pair.substr(0, eq)), std::stoi(pair.substr(eq + 1))) << pair;
        ++pairs, start = end + 1;
    }
    EXPECT_GT(pairs, 90u);
    EXPECT_TRUE(browserKeepsKey("F5"));
    EXPECT_FALSE(browserKeepsKey("Space"));
}

TEST(DomKeys, StandardGamepadButtons) {
    EXPECT_EQ(padButtonFromStandardIndex(0), PadButton::Face1);
    EXPECT_EQ(padButtonFromStandardIndex(9), PadButton::Start);
    EXPECT_EQ(padButtonFromStandardIndex(8), PadButton::Select);
    EXPECT_EQ(padButtonFromStandardIndex(15), PadButton::DpRight);
    // Indices 10 and 11 lie between mapped buttons yet have none of their own.
    for (int none : {-1, 10, 11, 16, 99}) EXPECT_FALSE(padButtonFromStandardIndex(none)) << none;
}

}  // namespace
}  // namespace orb
