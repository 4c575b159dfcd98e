/*
 * Feeds small texts to IniDocument and checks both directions: what a look-up finds in untidy
 * input, and what serialize writes after values are set. Three promises run through the tests:
 * lines that cannot be understood do not harm those around them, lines that are not changed keep
 * their wording, and written text reads back as the same values. Look-ups are driven by a table;
 * edits, numbers and refused names have tests of their own.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "platform/ini_file.hpp"

namespace orb {
namespace {

// One text and one look-up in it. The text is a std::string because one case holds a zero byte,
// which would end a C string early. An expected nullopt means the key is absent, which is not the
// same as an empty value.
struct ParseCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

// GoogleTest finds this by argument-dependent look-up, so it must stay in the namespace of
// ParseCase. It prints the case's name in place of the raw fields.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class IniFileParse : public testing::TestWithParam<ParseCase> {};

TEST_P(IniFileParse, FindsValue) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(IniDocument::parse(c.text).get(c.section, c.key), c.expected);
}

// An empty section name stands for keys ahead of the first header. In BinaryJunk the length of 22
// is counted by hand, 7 for the header line, 7 for the junk and 8 for the key line; without it the
// string would end at the zero byte after 10 characters, and it must be adjusted if the text
// changes.
const ParseCase kParseCases[] = {
    {"Plain", "[game]\nlives=3\n", "game", "lives", "3"},
    {"SpacesEverywhere", "  [  game  ]  \n   lives   =   3   \n", "game", "lives", "3"},
    {"Tabs", "\t[game]\t\n\tlives\t=\t3\t\n", "game", "lives", "3"},
    {"Crlf", "[game]\r\nlives=3\r\nspeed=2\r\n", "game", "lives", "3"},
    {"CrlfLastKey", "[game]\r\nlives=3\r\nspeed=2\r\n", "game", "speed", "2"},
    {"OldMacLineEnds", "[game]\rlives=3\r", "game", "lives", "3"},
    {"ByteOrderMark", "\xEF\xBB\xBF[game]\nlives=3\n", "game", "lives", "3"},
    {"ByteOrderMarkBeforeKey", "\xEF\xBB\xBFlives=3\n", "", "lives", "3"},
    {"NoFinalNewline", "[game]\nlives=3", "game", "lives", "3"},
    {"SemicolonComment", "[game]\n; lives=9\nlives=3\n", "game", "lives", "3"},
    {"HashComment", "[game]\n# lives=9\n", "game", "lives", std::nullopt},
    {"IndentedComment", "[game]\n   ; lives=9\n", "game", "lives", std::nullopt},
    {"CommentAfterHeader", "[game] ; settings\nlives=3\n", "game", "lives", "3"},
    {"BlankLines", "\n\n[game]\n\n\nlives=3\n\n", "game", "lives", "3"},
    {"KeyBeforeAnySection", "lives=3\n[game]\nlives=5\n", "", "lives", "3"},
    {"DuplicateKeyLastWins", "[game]\nlives=3\nlives=7\n", "game", "lives", "7"},
    {"RepeatedSectionMerges", "[a]\nx=1\n[b]\ny=2\n[a]\nz=3\n", "a", "z", "3"},
    {"QuotedValue", "[p]\nname=\"Ada\"\n", "p", "name", "Ada"},
    {"QuotesKeepInnerSpaces", "[p]\nname = \" Ada \" \n", "p", "name", " Ada "},
    {"OnlyOnePairOfQuotesStripped", "[p]\nname=\"\"Ada\"\"\n", "p", "name", "\"Ada\""},
    {"LoneQuoteKept", "[p]\nname=\"Ada\n", "p", "name", "\"Ada"},
    {"EmptyQuotes", "[p]\nname=\"\"\n", "p", "name", ""},
    {"EmptyValue", "[p]\nname=\n", "p", "name", ""},
    {"EqualsInValue", "[p]\ncode=a=b\n", "p", "code", "a=b"},
    {"SectionNamesAreCaseSensitive", "[Game]\nlives=3\n", "game", "lives", std::nullopt},
    {"MissingKey", "[game]\nlives=3\n", "game", "score", std::nullopt},
    {"MissingSection", "[game]\nlives=3\n", "other", "lives", std::nullopt},
    {"Empty", "", "", "x", std::nullopt},
    // Lines that make no sense are skipped; the keys around them survive.
    {"GarbageBefore", "[game]\nthis is not a key\nlives=3\n", "game", "lives", "3"},
    {"GarbageAfter", "[game]\nlives=3\n!!!\nspeed=2\n", "game", "speed", "2"},
    {"NoKeyName", "[game]\n=5\nlives=3\n", "game", "lives", "3"},
    {"UnterminatedHeaderKeepsSection", "[game]\n[broken\nlives=3\n", "game", "lives", "3"},
    {"HeaderWithTrailingText", "[game]\n[x] y=2\nlives=3\n", "game", "lives", "3"},
    {"BinaryJunk", std::string("[game]\n\x01\x02\xFF\0zz\nlives=3\n", 22), "game", "lives", "3"},
};

INSTANTIATE_TEST_SUITE_P(IniFileHandWritten, IniFileParse, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase>& info) {
                             // The case name becomes part of the test name, so it has to be unique
                             // and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST(IniFile, SerializeKeepsThePlayersLinesAndOrder) {
    // The input names [video] twice, so its second scale has to overwrite the first one's value
    // while the first block keeps its place.
    IniDocument doc = IniDocument::parse(
        "; my settings\n[video] ; window\nscale = 3\n# full screen?\nfull=\"yes\"\n\n"
        "[audio]\nvolume = 0.8\nnot a key\n[video]\nscale=4\n");
    doc.setReal("audio", "music", 0.5);
    doc.setReal("audio", "volume", 0.8);  // same value: the line stays as written
    doc.setText("keys", "thrust", "space");
    doc.setReal("", "version", 2);
    // Only changed lines take the plain key=value form: scale is rewritten, volume keeps its
    // spaces. The key without a section goes before the first header, where it still belongs to
    // none, and an unknown section is added at the end after a blank line.
    EXPECT_EQ(doc.serialize(),
              "; my settings\nversion=2\n"
              "[video] ; window\nscale=4\n# full screen?\nfull=\"yes\"\n\n"
              "[audio]\nvolume = 0.8\nnot a key\nmusic=0.5\n"
              "\n[keys]\nthrust=\"space\"\n");
}

TEST(IniFile, NewKeyGoesBeforeTheBlankLinesEndingItsSection) {
    IniDocument doc = IniDocument::parse("[a]\nx=1\n\n\n[b]\ny=2\n");
    // The new key lands straight after x=1, so the two blank lines still separate the sections.
    doc.setReal("a", "z", 3);
    EXPECT_EQ(doc.serialize(), "[a]\nx=1\nz=3\n\n\n[b]\ny=2\n");
}

TEST(IniFile, RepeatedByteOrderMarksDoNotHideTheFirstSection) {
    const IniDocument doc = IniDocument::parse("\xEF\xBB\xBF\xEF\xBB\xBF[options]\nscreenSize=2\n");
    // The default of 4 would come back if a leftover mark kept the header from being recognised.
    // The marks are not written out again.
    EXPECT_EQ(doc.readReal("options", "screenSize", 4), 2.0);
    EXPECT_EQ(doc.serialize(), "[options]\nscreenSize=2\n");
}

// A player's runs file can grow large; reading and rewriting it must not take time that grows
// with the square of its length (the ctest time limit catches that).
TEST(IniFile, LargeFileParsesAndRewritesInLinearTime) {
    constexpr int kLines = 100000;
    std::string text = "[runs]\n";
    for (int i = 0; i < kLines; ++i) text += "key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    IniDocument doc = IniDocument::parse(text);
    EXPECT_EQ(doc.readReal("runs", "key99999", -1), 99999.0);
    // This adds 14286 keys, the last at 7 * 14285 = 99995. If each call searched all 100000 lines,
    // that would be over a billion steps.
    for (int i = 0; i < kLines; i += 7) doc.setReal("new", "k" + std::to_string(i), i);
    EXPECT_EQ(doc.readReal("new", "k99995", -1), 99995.0);
    // The new section must come after the old text, which has to survive byte for byte.
    EXPECT_EQ(doc.serialize().substr(0, text.size()), text);
}

TEST(IniFile, SerializeThenParseIsStable) {
    // Every prefix of messy files: parsing what we wrote must give back the same document.
    // The second has a "[]" header, whose lines are written first, before a line that starts
    // with a byte-order mark (two files run together).
    const std::string messy[] = {
        "\xEF\xBB\xBF top = 1 \r\n[ a ]\r\n x = \" q \" \r\n;c\r\n[b\r\n y=\"\"z\"\"\r\n"
        "==\r\n[c] #c\r\nw=\"\r\n[]\r\nu=5",
        "[a]\nk=1\n[]\n\xEF\xBB\xBFjunk\n\xEF\xBB\xBF\xEF\xBB\xBFlives=2\n[b]\n\xEF\xBB\xBF; note\n",
        // A mark after a line's indent, on a key given twice (the rewrite drops the indent).
        "[g]\nt\n c]\n \xEF\xBB\xBF  left=v\n c]\n \xEF\xBB\xBF  left=37\n",
    };
    for (const std::string& text : messy)
        for (std::size_t length = 0; length <= text.size(); ++length) {
            // Cutting at each length also yields half a header, a lone carriage return or part of
            // a byte-order mark. The first write may tidy the text, so its result, not the input,
            // is what a second round must reproduce.
            const std::string once = IniDocument::parse(text.substr(0, length)).serialize();
            EXPECT_EQ(IniDocument::parse(once).serialize(), once) << "prefix length " << length;
        }
    const IniDocument joined = IniDocument::parse(messy[1]);
    // The "[]" header leads back to the section without a name, so lives is found there and not
    // under "a".
    EXPECT_EQ(joined.readReal("", "lives", 0), 2.0);
    EXPECT_EQ(joined.readReal("a", "k", 0), 1.0);
    EXPECT_EQ(IniDocument::parse(messy[2]).readReal("g", "left", 0), 37.0) << "the mark is not part of the key";
}

TEST(IniFile, EmptyDocumentAndClear) {
    IniDocument doc = IniDocument::parse("[a]\nx=1\n");
    EXPECT_EQ(doc.readReal("a", "x", 0), 1.0);
    doc.clear();
    EXPECT_EQ(doc.readReal("a", "x", 0), 0.0);
    // Clearing must drop the lines as well as the values, or the old text would be written out
    // again.
    EXPECT_EQ(doc.serialize(), "");
    EXPECT_EQ(IniDocument::parse("[empty]\n").serialize(), "[empty]\n") << "an empty section is kept";
}

TEST(IniFile, ReadRealAcceptsCompleteFiniteNumbers) {
    // None of the expected values is -1, the default used below, so a refused number cannot pass
    // for a good one. Quotes and outer spaces are gone before the number is read.
    const struct {
        const char* text;
        double value;
    } kCases[] = {
        {"73", 73.0},   {"-3.25", -3.25}, {"+5", 5.0},     {"0.8", 0.8},
        {"1e-7", 1e-7}, {"2.5E3", 2500.0}, {"\"12\"", 12.0}, {"  7  ", 7.0},
    };
    for (const auto& c : kCases) {
        const IniDocument doc = IniDocument::parse(std::string("[s]\nk=") + c.text + "\n");
        EXPECT_EQ(doc.readReal("s", "k", -1.0), c.value) << c.text;
    }
}

TEST(IniFile, ReadRealRejectsNonNumbers) {
    // A reader that stops at the first odd character would give 12 for "12abc" and 1 for "1,5";
    // here the whole text has to be a number. "1e999" is well formed but too large for a double.
    const char* const kRejected[] = {"abc", "12abc", "1e999", "-1e999", "nan", "NaN", "inf",
                                     "-inf", "infinity", "", "1e", "--1", "+-1", "++1",
                                     "0x10", "1,5", "1 2", "\"\""};
    for (const char* text : kRejected) {
        const IniDocument doc = IniDocument::parse(std::string("[s]\nk=") + text + "\n");
        EXPECT_EQ(doc.readReal("s", "k", 42.0), 42.0) << '"' << text << '"';
    }
    const IniDocument doc;
    EXPECT_EQ(doc.readReal("s", "missing", 42.0), 42.0);
}

// Comparing bits tells -0.0 from 0.0, which == treats as equal.
std::uint64_t bitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }

TEST(IniFile, SetRealRoundTripsExactly) {
    // These values are hard to write exactly: 0.1 + 0.2 needs 17 digits, and 5e-324 is the
    // smallest positive double. The default of 1.5 is not among them, so a failed read shows.
    const double kValues[] = {0.8,  0.05 * 7, 73.0,   999999999.0, -3.25, 1e-7,
                              0.1 + 0.2, -0.0, 1e300, 5e-324, 123456789.125};
    for (const double value : kValues) {
        IniDocument doc;
        doc.setReal("s", "k", value);
        const IniDocument reread = IniDocument::parse(doc.serialize());
        EXPECT_EQ(bitsOf(reread.readReal("s", "k", 1.5)), bitsOf(value))
            << "written as " << *doc.get("s", "k");
    }
}

TEST(IniFile, SetRealWritesShortPlainText) {
    // Exact is not enough: 999999999 must not turn into an exponent form, nor 0.8 into
    // 0.80000000000000004.
    const struct {
        double value;
        const char* text;
    } kCases[] = {{73.0, "73"}, {999999999.0, "999999999"}, {-3.25, "-3.25"}, {0.8, "0.8"}};
    for (const auto& c : kCases) {
        IniDocument doc;
        doc.setReal("s", "k", c.value);
        EXPECT_EQ(doc.serialize(), std::string("[s]\nk=") + c.text + "\n");
    }
}

TEST(IniFile, SetReplacesExistingValueInPlace) {
    IniDocument doc = IniDocument::parse("[s]\na=1\nb=2\n");
    doc.setReal("s", "a", 9);
    doc.setText("s", "b", "x");
    EXPECT_EQ(doc.serialize(), "[s]\na=9\nb=\"x\"\n");
    // The key changes from quoted text to a number, so the quotes must go with the old value.
    doc.setReal("s", "b", 3);
    EXPECT_EQ(doc.readReal("s", "b", 0), 3.0);
}

TEST(IniFile, SetRealIgnoresNonFiniteValues) {
    IniDocument doc;
    doc.setReal("s", "k", 4.0);
    // readReal refuses such values, so storing one would lose the number; the earlier 4 has to
    // stay.
    doc.setReal("s", "k", std::numeric_limits<double>::quiet_NaN());
    doc.setReal("s", "k", std::numeric_limits<double>::infinity());
    EXPECT_EQ(doc.readReal("s", "k", 0.0), 4.0);
}

TEST(IniFile, TextValuesCannotBreakTheFile) {
    IniDocument doc;
    // Double quotes and line breaks are dropped from the value, which leaves a[other]b=c on a
    // single line. Without that, the text would open a section of its own when read back.
    doc.setText("s", "evil", "a\"\r\n[other]\r\nb=\"c");
    doc.setText("s", "spaced", "  padded  ");
    doc.setText("s", "after", "ok");
    const IniDocument reread = IniDocument::parse(doc.serialize());
    EXPECT_EQ(reread.readText("s", "evil", "?"), "a[other]b=c");
    EXPECT_EQ(reread.readText("s", "spaced", "?"), "  padded  ");
    EXPECT_EQ(reread.readText("s", "after", "?"), "ok");
    const std::string text = reread.serialize();
    EXPECT_EQ(text.find("\n[other]"), std::string::npos) << "no section of its own: " << text;
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the text begins with "[s]".
    EXPECT_NE(text.rfind("[s]", 0), std::string::npos) << text;
}

TEST(IniFile, NamesThatWouldNotReadBackAreIgnored) {
    IniDocument doc;
    // Each name would read back as something else: "a=b" splits at the equals sign, outer spaces
    // are trimmed, and a leading bracket, semicolon or hash makes a header or a comment.
    const char* const kBadKeys[] = {"", "a=b", "a\nb", " a", "a ", "[a", ";a", "#a"};
    for (const char* key : kBadKeys) doc.setText("s", key, "v");
    const char* const kBadSections[] = {"a]b", "a\nb", " a", "[a"};
    for (const char* section : kBadSections) doc.setReal(section, "k", 1);
    // Not even the header "[s]" may be left behind, so a refused key must not create its section.
    EXPECT_EQ(doc.serialize(), "");
}

TEST(IniFile, ReadTextGivesDefaultOnlyWhenMissing) {
    const IniDocument doc = IniDocument::parse("[s]\nempty=\nnum=5\n");
    // A key with nothing after the equals sign is present, so its empty text wins over the
    // default.
    EXPECT_EQ(doc.readText("s", "empty", "def"), "");
    EXPECT_EQ(doc.readText("s", "num", "def"), "5");
    EXPECT_EQ(doc.readText("s", "missing", "def"), "def");
}

}  // namespace
}  // namespace orb
