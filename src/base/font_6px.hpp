#pragma once
// The game's 6-pixel bitmap font: menus, scores and messages are all drawn with it.
// Capitals and digits stand on rows 0..4, small letters fill rows 1..4 (tall ones reach
// row 0) and descenders (g j p q y) drop into row 5.
#include <cstdint>
#include <string_view>

namespace orb {

struct Glyph {
    int width;              // pixels, 1..5
    std::uint8_t rows[6];   // bit (width-1-col) set = ink at (col, row); leftmost column is the highest bit
};

constexpr int kFontCellHeight = 6;     // pixels
constexpr int kFontLineHeight = 8;     // pixels from one text line to the next
constexpr int kFontLetterSpacing = 1;  // pixels between neighbouring glyphs

// Glyph for a printable ASCII character (32..126); anything else is drawn as '?'.
const Glyph& font6pxGlyph(char c);

// Width in pixels of one line of text: every glyph plus the spacing between neighbours,
// no spacing after the last one. 0 for an empty line.
int font6pxTextWidth(std::string_view line);

}  // namespace orb
