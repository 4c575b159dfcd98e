#pragma once
// What the screens call a pad's buttons, and the pictures of them they show while a pad is in
// use (the pad pressed or pushed last, as the machine reports it; see InputState::padInUse).
// Decoration only: nothing of play reads it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/pad_family.hpp"
#include "game/core/bindings.hpp"

namespace orb {

struct Game;
enum class HAlign;

// A pad button's short name ("A", "RB", "D-Up"); "-" for none.
std::string padButtonLabel(const Game& game, int button);

// The family of the pad in use, or none while the keyboard was used last (screens show keys).
std::optional<PadFamily> shownPadFamily(Game& game);

// The pad button that does a menu action (Confirm, Back) or any other in the layout in use.
int padButtonOf(const Game& game, Action a);

// A line of text with pad buttons in it: each part is text or a button's glyph.
struct HintPart {
    std::string text;
    int button = kNoPadButton;  // a glyph instead of text when not kNoPadButton
};
// The width of such a line in px, with the glyphs of the given family.
double hintWidth(Game& game, PadFamily family, const std::vector<HintPart>& parts);
// Draws the line in `colour` (0xRRGGBB; `outlined`: in a black outline) with its top at y,
// aligned on x; glyphs of the given family sit on the text's middle.
void drawHint(Game& game, double x, double y, HAlign align, unsigned colour, PadFamily family,
              const std::vector<HintPart>& parts, bool outlined = false);
// Draws one button's glyph with its left edge at x, on the text line whose top is y; returns
// its width (0 for no button).
double drawPadGlyph(Game& game, double x, double y, PadFamily family, int button);

}  // namespace orb
