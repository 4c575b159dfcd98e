// Error messages quote arguments and file contents; they must stay one harmless line.
#include <gtest/gtest.h>

#include <string>

#include "game/app/command_line.hpp"

namespace orb {
namespace {

TEST(OneLine, EscapesControlsAndBrokenBytesKeepsText) {
    const struct {
        std::string in, out;
    } kCases[] = {
        {"unknown room 'level1'", "unknown room 'level1'"},
        {"a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},
        {"\x1b[2Jcleared", "\\x1b[2Jcleared"},  // a terminal escape
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x9a\x80", "caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x9a\x80"},  // UTF-8 stays
        {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},   // C1 control (CSI) as UTF-8
        {"\x9b" "31m", "\\x9b31m"},             // CSI as a lone byte
        {"cut \xe2\x86", "cut \\xe2\\x86"},     // a character cut short
        {"\xc0\xaf", "\\xc0\\xaf"},             // an overlong form
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},    // a surrogate
    };
    for (const auto& c : kCases) EXPECT_EQ(oneLine(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace orb
