#pragma once
// The pictures of a pad's buttons as each family of pads prints them: small glyphs drawn in
// a line of text (face buttons as the pad's own coloured letters or symbols, shoulders and
// triggers as labelled caps, the D-pad as a cross with the pushed arm lit). Buttons go by
// place, in this order: face 1 (bottom), face 2 (right), face 3 (left), face 4 (top), left and
// right shoulder, left and right trigger, select, start, D-pad up, down, left, right.
#include <string>
#include <string_view>

#include "base/image_store.hpp"
#include "base/pad_family.hpp"

namespace orb::art {

constexpr int kPadGlyphButtons = 14;
constexpr int kPadGlyphHeight = 11;  // px, every glyph; the widest is 15 px

// The image of a button on a family's pad, "spr_pad_<family>_<button>"; "" for a button
// outside the list.
std::string padGlyphName(PadFamily family, int button);
// What the button is called on that family's pad ("A", "Cross", "ZR", "Options").
std::string_view padGlyphLabel(PadFamily family, int button);

void addPadGlyphImages(ImageStore& store);

}  // namespace orb::art
