#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/font_6px.hpp"

namespace orb {
namespace {

constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';

// Rows count as equal only between glyphs of one width, since the width decides which column a bit
// falls in: 0b100 is the left column at width 3 but the second at width 4.
bool sameShape(const Glyph& a, const Glyph& b) {
    if (a.width != b.width) return false;
    for (int r = 0; r < kFontCellHeight; ++r) {
        if (a.rows[r] != b.rows[r]) return false;
    }
    return true;
}

bool hasInk(const Glyph& g) {
    for (int r = 0; r < kFontCellHeight; ++r) {
        if (g.rows[r] != 0) return true;
    }
    return false;
}

std::string printableChars() {
    std::string chars;
    // The loop can end because '~' is 126, so the last increment gives 127, which a signed char
    // still holds.
    for (char c = kFirstPrintable; c <= kLastPrintable; ++c) chars += c;
    return chars;
}

TEST(Font6px, EveryGlyphFitsItsWidthAndCell) {
    for (char c : printableChars()) {
        const Glyph& g = font6pxGlyph(c);
        SCOPED_TRACE(std::string("glyph '") + c + "'");
        EXPECT_GE(g.width, 1);
        EXPECT_LE(g.width, 5);
        for (int r = 0; r < kFontCellHeight; ++r) {
            // Shifting by the width drops the glyph's own columns, so what remains is stray ink.
            // At width 3, 0b0111 leaves 0, but 0b1000 leaves 1 and fails.
            EXPECT_EQ(g.rows[r] >> g.width, 0) << "ink right of the glyph's width in row " << r;
        }
    }
}

TEST(Font6px, SpaceIsBlankAndEveryOtherGlyphHasInk) {
    EXPECT_EQ(font6pxGlyph(' ').width, 3);
    EXPECT_FALSE(hasInk(font6pxGlyph(' ')));
    for (char c : printableChars().substr(1)) {
        EXPECT_TRUE(hasInk(font6pxGlyph(c))) << "glyph '" << c << "' is blank";
    }
}

TEST(Font6px, GlyphsArePairwiseDistinct) {
    const std::string chars = printableChars();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        for (std::size_t j = i + 1; j < chars.size(); ++j) {
            EXPECT_FALSE(sameShape(font6pxGlyph(chars[i]), font6pxGlyph(chars[j])))
                << "'" << chars[i] << "' and '" << chars[j] << "' look the same";
        }
    }
}

// The leftmost column is the highest of the glyph's bits; a reversed order would mirror text.
TEST(Font6px, LeftmostColumnIsTheHighestBit) {
    const Glyph& el = font6pxGlyph('L');
    ASSERT_EQ(el.width, 4);
    EXPECT_EQ(el.rows[0], 0b1000);
    EXPECT_EQ(el.rows[4], 0b1111);
    const Glyph& slash = font6pxGlyph('/');
    ASSERT_EQ(slash.width, 3);
    EXPECT_EQ(slash.rows[0], 0b001);
    EXPECT_EQ(slash.rows[4], 0b100);
}

TEST(Font6px, CapitalsAndDigitsStandOnRowsZeroToFour) {
    const std::string tall = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (char c : tall) {
        const Glyph& g = font6pxGlyph(c);
        SCOPED_TRACE(std::string("glyph '") + c + "'");
        EXPECT_NE(g.rows[0], 0);
        EXPECT_NE(g.rows[4], 0);
        EXPECT_EQ(g.rows[5], 0);
    }
}

TEST(Font6px, SmallLettersShareTheBaselineAndOnlyDescendersDropBelow) {
    const std::string_view descenders = "gjpqy";
    const std::string_view xHeightOnly = "acegmnopqrsuvwxyz";
    for (char c = 'a'; c <= 'z'; ++c) {
        const Glyph& g = font6pxGlyph(c);
        SCOPED_TRACE(std::string("glyph '") + c + "'");
        EXPECT_NE(g.rows[4], 0) << "nothing on the baseline row";
        // Comparing two booleans tests both directions: a descender must have ink on row 5 and any
        // other small letter must not.
        EXPECT_EQ(g.rows[5] != 0, descenders.find(c) != std::string_view::npos);
        if (xHeightOnly.find(c) != std::string_view::npos) {
            EXPECT_EQ(g.rows[0], 0) << "short letter reaches the capital row";
            EXPECT_NE(g.rows[1], 0) << "short letter does not reach the x-height";
        }
    }
}

TEST(Font6px, CharactersOutsidePrintableAsciiUseTheQuestionMark) {
    const Glyph& question = font6pxGlyph('?');
    for (char c : {'\0', '\t', '\n', '\x1f', '\x7f', static_cast<char>(0x80), static_cast<char>(0xE9),
                   static_cast<char>(0xFF)}) {
        // Comparing addresses proves that the very same glyph is returned, not one that happens to
        // look like it.
        EXPECT_EQ(&font6pxGlyph(c), &question) << "char code " << int(static_cast<unsigned char>(c));
    }
    EXPECT_NE(&font6pxGlyph('~'), &question);
    EXPECT_NE(&font6pxGlyph(' '), &question);
}

TEST(Font6px, TextWidthAddsSpacingBetweenGlyphsOnly) {
    const int a = font6pxGlyph('A').width;
    const int b = font6pxGlyph('B').width;
    const int i = font6pxGlyph('i').width;
    const int space = font6pxGlyph(' ').width;
    struct Case {
        std::string_view text;
        int width;
    };
    // Spacing falls between neighbours, so "A B" has three glyphs and two gaps, and a single glyph
    // has none. The control character is as wide as the question mark drawn for it.
    const Case cases[] = {
        {"", 0},
        {"A", a},
        {"AB", a + kFontLetterSpacing + b},
        {"A B", a + space + b + 2 * kFontLetterSpacing},
        {"iii", 3 * i + 2 * kFontLetterSpacing},
        {"\x01", font6pxGlyph('?').width},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font6pxTextWidth(c.text), c.width) << "text \"" << c.text << "\"";
    }
}

}  // namespace
}  // namespace orb
