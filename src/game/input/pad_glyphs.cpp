/*
 * Names pad buttons and draws lines that mix text with button glyphs. A caller takes the family
 * from shownPadFamily and the button from padButtonOf, then passes a list of HintPart to drawHint.
 * That measures the whole line with hintWidth to find its left edge and then draws part by part,
 * so measuring and drawing must advance by the same amounts.
 */
#include "game/input/pad_glyphs.hpp"

#include <array>
#include <cmath>
#include <string_view>

#include "art/pad_glyphs.hpp"
#include "base/colour.hpp"
#include "base/font_6px.hpp"
#include "game/core/game.hpp"
#include "platform/input_state.hpp"

namespace orb {

namespace {

// The label table below is indexed by the same button numbers, so its order must match too.
static_assert(art::kPadGlyphButtons == kPadButtonCount, "a glyph for every pad button, in their order");

constexpr std::array<std::string_view, kPadButtonCount> kGeneric = {
    "A", "B", "X", "Y", "LB", "RB", "LT", "RT", "Back", "Start", "D-Up", "D-Down", "D-Left", "D-Right"};

// A glyph is 11 px tall; a text line's letters stand 6 px from its top, so the glyph starts
// 2.5 px above the line to share its middle.
constexpr double kGlyphRise = 3;  // px
constexpr double kGlyphGap = 1;   // px between a glyph and the text beside it

// Gives 0 for no button, a missing image or an image without frames, so a line can still be laid
// out.
double glyphWidth(Game& game, PadFamily family, int button) {
    const Image* glyph = button == kNoPadButton ? nullptr : game.image(art::padGlyphName(family, button));
    return glyph && !glyph->frames.empty() ? glyph->frames[0].width : 0;
}

}  // namespace

std::string padButtonLabel(const Game&, int button) {
    if (button < 0 || button >= kPadButtonCount) return "-";
    return std::string(kGeneric[std::size_t(button)]);
}

std::optional<PadFamily> shownPadFamily(Game& game) {
    const InputState& in = game.input();
    const std::optional<int> pad = in.padInUse();
    if (!pad) return std::nullopt;
    return in.pad(*pad).family;
}

int padButtonOf(const Game& game, Action a) {
    // The stored bindings count only while the custom layout is on; otherwise the platform's
    // default applies, whatever g.bindings holds.
    if (game.g.bindings.custom) return game.g.bindings.of(a).pad;
    return defaultBindings(game.g.platform == kSwitchBuild).of(a).pad;
}

double drawPadGlyph(Game& game, double x, double y, PadFamily family, int button) {
    if (button == kNoPadButton) return 0;
    const Image* glyph = game.image(art::padGlyphName(family, button));
    if (!glyph) return 0;
    game.canvas.drawSprite(*glyph, 0, {x, y - kGlyphRise, 1, 1, 0, 0xFFFFFF, 1});
    return glyphWidth(game, family, button);
}

// A part with a button ignores its text. The gap follows a glyph even at the end of the line: an
// 11 px glyph and 30 px of text make 42.
double hintWidth(Game& game, PadFamily family, const std::vector<HintPart>& parts) {
    double w = 0;
    for (const HintPart& p : parts)
        w += p.button != kNoPadButton ? glyphWidth(game, family, p.button) + kGlyphGap : Canvas::textWidth(p.text);
    return w;
}

void drawHint(Game& game, double x, double y, HAlign align, unsigned colour, PadFamily family,
              const std::vector<HintPart>& parts, bool outlined) {
    const double width = hintWidth(game, family, parts);
    double left = align == HAlign::Centre ? x - width / 2 : align == HAlign::Right ? x - width : x;
    // Rounds down to a whole pixel: a 43 px line centred on 100 would start at 78.5 and starts at
    // 78.
    left = std::floor(left);
    // The line leaves the canvas's alignment and colour as it found them.
    const HAlign before = game.canvas.halign();
    const std::uint32_t colourBefore = game.canvas.colour();
    // Each part is placed by its left edge, whatever alignment the caller had set.
    game.canvas.setHAlign(HAlign::Left);
    game.canvas.setColour(hexColor(colour));
    for (const HintPart& p : parts) {
        if (p.button != kNoPadButton) {
            left += drawPadGlyph(game, left, y, family, p.button) + kGlyphGap;
        } else {
            if (outlined)
                game.canvas.drawTextOutlined(left, y, hexColor(0x000000), hexColor(colour), p.text);
            else
                game.canvas.drawText(left, y, p.text);
            left += Canvas::textWidth(p.text);
        }
    }
    game.canvas.setHAlign(before);
    game.canvas.setColour(colourBefore);
}

}  // namespace orb
