#include <array>
#include <string>

#include "art/images.hpp"
#include "art/paint.hpp"
#include "art/pad_glyphs.hpp"

namespace orb::art {

namespace {

using paint::rgb;

constexpr int kFace = 0, kShoulder = 4, kTrigger = 6, kSelect = 8, kStart = 9, kDpad = 10;
constexpr int kFaceSize = kPadGlyphHeight;    // px, a round button with a one-pixel rim
constexpr int kCapWidth = 15;                 // px, a shoulder or trigger cap
constexpr int kSmallWidth = 13;               // px, select and start
constexpr Pixel kRim = rgb(0x08080E);         // dark edge, so a glyph reads on any backdrop
constexpr Pixel kBody = rgb(0x34343F);        // a plain button
constexpr Pixel kBodyLight = rgb(0x5A5A68);   // a trigger's upper half
constexpr Pixel kInk = rgb(0xF4F4F8);         // letters on a plain button
constexpr Pixel kDark = rgb(0x101018);        // letters on a coloured button
constexpr Pixel kDim = rgb(0x6A6A78);         // the places of a generic pad's other buttons

constexpr std::array<const char*, kPadFamilyCount> kFamilyNames = {"generic", "xbox", "playstation", "switch"};
constexpr std::array<const char*, kPadGlyphButtons> kButtonNames = {
    "face1", "face2", "face3", "face4", "lshoulder", "rshoulder", "ltrigger", "rtrigger",
    "select", "start", "dpup", "dpdown", "dpleft", "dpright"};

using Labels = std::array<std::string_view, kPadGlyphButtons>;
constexpr std::array<Labels, kPadFamilyCount> kLabels = {{
    {"Bottom", "Right", "Left", "Top", "LB", "RB", "LT", "RT", "Select", "Start", "Up", "Down", "Left", "Right"},
    {"A", "B", "X", "Y", "LB", "RB", "LT", "RT", "View", "Menu", "Up", "Down", "Left", "Right"},
    {"Cross", "Circle", "Square", "Triangle", "L1", "R1", "L2", "R2", "Share", "Options", "Up", "Down", "Left",
     "Right"},
    // Nintendo prints B at the bottom, A on the right, Y on the left and X on top.
    {"B", "A", "Y", "X", "L", "R", "ZL", "ZR", "-", "+", "Up", "Down", "Left", "Right"},
}};

// The Xbox letters' colours by place: A green, B red, X blue, Y yellow.
constexpr std::array<Pixel, 4> kXboxColours = {rgb(0x5CC13C), rgb(0xE8483C), rgb(0x3C8EEA), rgb(0xF2C232)};
// The PlayStation symbols' colours: cross blue, circle red, square pink, triangle green.
constexpr std::array<Pixel, 4> kPlayStationColours = {rgb(0x8CB8F4), rgb(0xF4707E), rgb(0xF29CDA), rgb(0x52DAB2)};

ImageFrame roundButton(Pixel body) {
    ImageFrame f(kFaceSize, kFaceSize);
    const double c = kFaceSize / 2.0;
    paint::fillCircle(f, c, c, c, kRim);
    paint::fillCircle(f, c, c, c - 1, body);
    return f;
}

void letterIn(ImageFrame& f, std::string_view text, Pixel ink) {
    const int w = paint::tinyTextWidth(text, 1);
    paint::drawTinyText(f, text, (f.width - w) / 2, (f.height - 5) / 2, 1, ink);
}

// The four PlayStation symbols, drawn in lines over a plain button.
void playStationSymbol(ImageFrame& f, int place, Pixel ink) {
    switch (place) {
        case 0:
            paint::drawLine(f, 3, 3, 7, 7, ink);
            paint::drawLine(f, 7, 3, 3, 7, ink);
            break;
        case 1: paint::strokeCircle(f, 5.5, 5.5, 3, 1, ink); break;
        case 2: paint::strokeRect(f, 3, 3, 5, 5, ink); break;
        default:
            paint::drawLine(f, 5, 2, 2, 7, ink);
            paint::drawLine(f, 5, 2, 8, 7, ink);
            paint::drawLine(f, 2, 7, 8, 7, ink);
            break;
    }
}

// A generic pad's face button: the four places as a diamond, the one meant lit.
ImageFrame genericFace(int place) {
    ImageFrame f(kFaceSize, kFaceSize);
    struct At { double x, y; };
    constexpr At kPlaces[4] = {{5.5, 8.5}, {8.5, 5.5}, {2.5, 5.5}, {5.5, 2.5}};  // bottom, right, left, top
    for (int i = 0; i < 4; ++i) {
        paint::fillCircle(f, kPlaces[i].x, kPlaces[i].y, 2.5, kRim);
        paint::fillCircle(f, kPlaces[i].x, kPlaces[i].y, i == place ? 2.0 : 1.3, i == place ? kInk : kDim);
    }
    return f;
}

ImageFrame faceGlyph(PadFamily family, int place) {
    switch (family) {
        case PadFamily::xbox: {
            ImageFrame f = roundButton(kXboxColours[std::size_t(place)]);
            letterIn(f, kLabels[1][std::size_t(place)], kDark);
            return f;
        }
        case PadFamily::playStation: {
            ImageFrame f = roundButton(kBody);
            playStationSymbol(f, place, kPlayStationColours[std::size_t(place)]);
            return f;
        }
        case PadFamily::nintendo: {
            ImageFrame f = roundButton(kBody);
            letterIn(f, kLabels[3][std::size_t(place)], kInk);
            return f;
        }
        case PadFamily::generic: break;
    }
    return genericFace(place);
}

// A shoulder or trigger cap with its label; a trigger's upper half is lighter, as the
// rounded top of a trigger catches the light.
ImageFrame capGlyph(std::string_view label, bool trigger) {
    ImageFrame f(kCapWidth, kPadGlyphHeight);
    paint::fillRect(f, 1, 0, kCapWidth - 2, kPadGlyphHeight, kRim);
    paint::fillRect(f, 0, 1, kCapWidth, kPadGlyphHeight - 2, kRim);
    paint::fillRect(f, 1, 1, kCapWidth - 2, kPadGlyphHeight - 2, kBody);
    if (trigger) paint::fillRect(f, 2, 1, kCapWidth - 4, 2, kBodyLight);
    letterIn(f, label, kInk);
    return f;
}

// Select and start: a small cap with the family's mark.
ImageFrame smallGlyph(PadFamily family, bool start) {
    if (family == PadFamily::nintendo) {
        ImageFrame f = roundButton(kBody);
        paint::fillRect(f, 3, 5, 5, 1, kInk);
        if (start) paint::fillRect(f, 5, 3, 1, 5, kInk);
        return f;
    }
    ImageFrame f(kSmallWidth, kPadGlyphHeight);
    paint::fillRect(f, 0, 1, kSmallWidth, kPadGlyphHeight - 2, kRim);
    paint::fillRect(f, 1, 0, kSmallWidth - 2, kPadGlyphHeight, kRim);
    paint::fillRect(f, 1, 2, kSmallWidth - 2, kPadGlyphHeight - 4, kBody);
    switch (family) {
        case PadFamily::xbox:
            if (start) {  // Menu: three bars
                for (int y : {3, 5, 7}) paint::fillRect(f, 4, y, 5, 1, kInk);
            } else {  // View: two overlapping windows
                paint::strokeRect(f, 3, 3, 4, 3, kInk);
                paint::strokeRect(f, 5, 5, 4, 3, kInk);
            }
            break;
        case PadFamily::playStation:
            if (start) {  // Options: three bars
                for (int y : {3, 5, 7}) paint::fillRect(f, 4, y, 5, 1, kInk);
            } else {  // Share: an arrow leaving a box
                paint::fillRect(f, 6, 2, 1, 5, kInk);
                paint::drawLine(f, 4, 4, 6, 2, kInk);
                paint::drawLine(f, 8, 4, 6, 2, kInk);
                paint::fillRect(f, 3, 7, 7, 1, kInk);
            }
            break;
        default: {  // Select and Start as the left and right arrows of older pads
            const int tip = start ? 8 : 4, back = start ? 4 : 8;
            paint::fillPolygon(f, {{double(back), 2.5}, {double(tip) + 0.5, 5.5}, {double(back), 8.5}}, kInk);
            break;
        }
    }
    return f;
}

// The D-pad as a cross, the arm that is meant lit.
ImageFrame dpadGlyph(int arm) {
    ImageFrame f(kFaceSize, kFaceSize);
    paint::fillRect(f, 3, 0, 5, kFaceSize, kRim);
    paint::fillRect(f, 0, 3, kFaceSize, 5, kRim);
    paint::fillRect(f, 4, 1, 3, kFaceSize - 2, kBody);
    paint::fillRect(f, 1, 4, kFaceSize - 2, 3, kBody);
    struct Arm { int x, y, w, h; };
    constexpr Arm kArms[4] = {{4, 1, 3, 3}, {4, 7, 3, 3}, {1, 4, 3, 3}, {7, 4, 3, 3}};  // up, down, left, right
    const Arm& a = kArms[std::size_t(arm)];
    paint::fillRect(f, a.x, a.y, a.w, a.h, kInk);
    return f;
}

ImageFrame glyph(PadFamily family, int button) {
    if (button < kShoulder) return faceGlyph(family, button - kFace);
    if (button < kSelect) return capGlyph(kLabels[std::size_t(family)][std::size_t(button)], button >= kTrigger);
    if (button <= kStart) return smallGlyph(family, button == kStart);
    return dpadGlyph(button - kDpad);
}

}  // namespace

std::string padGlyphName(PadFamily family, int button) {
    if (button < 0 || button >= kPadGlyphButtons) return "";
    return std::string("spr_pad_") + kFamilyNames[std::size_t(family)] + "_" + kButtonNames[std::size_t(button)];
}

std::string_view padGlyphLabel(PadFamily family, int button) {
    if (button < 0 || button >= kPadGlyphButtons) return "";
    return kLabels[std::size_t(family)][std::size_t(button)];
}

void addPadGlyphImages(ImageStore& store) {
    for (int family = 0; family < kPadFamilyCount; ++family)
        for (int button = 0; button < kPadGlyphButtons; ++button) {
            const auto f = PadFamily(family);
            store.add(imageTopLeft(padGlyphName(f, button), {glyph(f, button)}));
        }
}

}  // namespace orb::art
