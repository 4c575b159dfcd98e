// The touch-key overlay of touch builds: the outlines of the seven keys with their signs,
// one lit picture per key, and the picture that explains them. Each is a full 384 x 216
// picture drawn at the overlay's top-left corner.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "art/images.hpp"
#include "art/paint.hpp"
#include "art/touch_layout.hpp"

namespace orb::art {

namespace {

using paint::Point;
using paint::rgb;

constexpr int kW = 384, kH = 216;
constexpr int kCorner = 5;  // px, rounding of the key corners
// The second argument of rgb is the alpha, kept low here so that whatever lies beneath the overlay
// shows through the resting keys.
constexpr Pixel kRim = rgb(0xFFFFFF, 120);
constexpr Pixel kWash = rgb(0x101428, 60);
constexpr Pixel kSign = rgb(0xFFFFFF, 150);
// Lit colours are more opaque than the resting ones (rim 230 against 120), so a lit key stands out
// over the same outline.
constexpr Pixel kLitWash = rgb(0x7FE8FF, 110);
constexpr Pixel kLitRim = rgb(0xE8FCFF, 230);
constexpr Pixel kLitSign = rgb(0xFFFFFF, 240);

// Clamps the point to the rectangle of corner centres and accepts it within rad of that. The inset
// shrinks edges and radius together, so the corners stay concentric: inset 1 gives radius 4 about
// the same centres. A key must be at least 2 * kCorner wide and high, or std::clamp gets its
// bounds reversed.
bool insideRounded(const TouchKeyArea& a, double px, double py, double inset) {
    const double l = a.x + inset, t = a.y + inset, r = a.x + a.width - inset, b = a.y + a.height - inset;
    const double rad = std::max(0.0, kCorner - inset);
    const double qx = std::clamp(px, l + rad, r - rad), qy = std::clamp(py, t + rad, b - rad);
    return px >= l && px < r && py >= t && py < b && std::hypot(px - qx, py - qy) <= rad;
}

// The two tests never hold for the same point, so the translucent wash and the 1 px rim do not
// stack.
void keyShape(ImageFrame& f, const TouchKeyArea& a, Pixel wash, Pixel rim) {
    paint::fillWhere(f, [&](double px, double py) { return insideRounded(a, px, py, 1); }, wash);
    paint::fillWhere(
        f, [&](double px, double py) { return insideRounded(a, px, py, 0) && !insideRounded(a, px, py, 1); }, rim);
}

// A triangle pointing along (dx, dy), centred in the key.
void arrowSign(ImageFrame& f, const TouchKeyArea& a, double dx, double dy, Pixel c) {
    // (dx, dy) must have length 1. The tip lies len ahead of the centre and the base 0.6 len
    // behind it, with half to either side. In a 40 x 40 key pointing up, len is 11.2: the tip is
    // 11.2 px above the centre, the base corners 6.72 below and 10.08 to each side.
    const double cx = a.x + a.width / 2.0, cy = a.y + a.height / 2.0;
    const double len = std::min(a.width, a.height) * 0.28, half = len * 0.9;
    const Point tip{cx + dx * len, cy + dy * len};
    const Point b1{cx - dx * len * 0.6 - dy * half, cy - dy * len * 0.6 + dx * half};
    const Point b2{cx - dx * len * 0.6 + dy * half, cy - dy * len * 0.6 - dx * half};
    paint::fillPolygon(f, {tip, b1, b2}, c);
}

// Centres the text by its measured width and a height of 5 * scale. Text wider than the key sticks
// out on both sides.
void label(ImageFrame& f, const TouchKeyArea& a, std::string_view text, int scale, Pixel c) {
    const int w = paint::tinyTextWidth(text, scale);
    paint::drawTinyText(f, text, a.x + (a.width - w) / 2, a.y + (a.height - 5 * scale) / 2, scale, c);
}

// The sign of each key: arrows, a flame-like chevron for thrust, bars for pause.
void sign(ImageFrame& f, int key, Pixel c) {
    // The key number is the index, so kTouchKeyAreas must keep the order of the key constants, and
    // nothing here checks the range.
    const TouchKeyArea& a = kTouchKeyAreas[std::size_t(key)];
    switch (key) {
        case kTouchUp: arrowSign(f, a, 0, -1, c); break;
        case kTouchDown: arrowSign(f, a, 0, 1, c); break;
        case kTouchLeft: arrowSign(f, a, -1, 0, c); break;
        case kTouchRight: arrowSign(f, a, 1, 0, c); break;
        case kTouchBoost: {
            const double cx = a.x + a.width / 2.0, cy = a.y + a.height / 2.0;
            // Two equal chevrons, the second 14 px lower. Their size is fixed at 24 x 32 px,
            // unlike the arrows, which scale with the key.
            paint::fillPolygon(f, {{cx, cy - 16}, {cx + 12, cy + 2}, {cx, cy - 4}, {cx - 12, cy + 2}}, c);
            paint::fillPolygon(f, {{cx, cy - 2}, {cx + 12, cy + 16}, {cx, cy + 10}, {cx - 12, cy + 16}}, c);
            break;
        }
        case kTouchSlow: label(f, a, "SLOW", 2, c); break;
        case kTouchPause: {
            const int cx = a.x + a.width / 2, cy = a.y + a.height / 2;
            // Each bar is 5 px wide with a 4 px gap, symmetric about cx: from cx - 7 to cx + 7.
            paint::fillRect(f, cx - 7, cy - 9, 5, 18, c);
            paint::fillRect(f, cx + 2, cy - 9, 5, 18, c);
            break;
        }
        default: break;
    }
}

ImageFrame overlay(bool withPause) {
    ImageFrame f(kW, kH);
    for (int k = 0; k < kTouchKeyCount; ++k) {
        // Skipping the key leaves the others in place, as each position comes from the table.
        if (k == kTouchPause && !withPause) continue;
        keyShape(f, kTouchKeyAreas[std::size_t(k)], kWash, kRim);
        sign(f, k, kSign);
    }
    return f;
}

// Uses the same area and sign as overlay, so the lit key covers its resting outline exactly.
ImageFrame lit(int key) {
    ImageFrame f(kW, kH);
    keyShape(f, kTouchKeyAreas[std::size_t(key)], kLitWash, kLitRim);
    sign(f, key, kLitSign);
    return f;
}

// A dark screen with the keys where they stand and what each one does.
ImageFrame controlsScreen() {
    ImageFrame f(kW, kH);
    paint::verticalGradient(f, rgb(0x0E1026), rgb(0x1C1236));
    // Hashing the index with a fixed seed gives the same stars on every run; alpha ranges from 60
    // to 179.
    for (int i = 0; i < 90; ++i) {
        const int x = int(paint::hash(i, 1, 77) % kW), y = int(paint::hash(i, 2, 77) % kH);
        paint::blend(f, x, y, rgb(0xFFFFFF, 60 + paint::hash(i, 3, 77) % 120));
    }
    for (int k = 0; k < kTouchKeyCount; ++k) {
        keyShape(f, kTouchKeyAreas[std::size_t(k)], rgb(0x7FE8FF, 40), rgb(0xFFFFFF, 170));
        sign(f, k, rgb(0xFFFFFF, 200));
    }
    const Pixel ink = rgb(0xFFFFFF), note = rgb(0xFFD25A);
    auto text = [&](std::string_view t, int x, int y, int scale, Pixel c) { paint::drawTinyText(f, t, x, y, scale, c); };
    const std::string_view title = "TOUCH CONTROLS";
    text(title, (kW - paint::tinyTextWidth(title, 2)) / 2, 62, 2, ink);
    // These notes stand at fixed pixels and do not follow kTouchKeyAreas: moving a key means
    // moving its note too.
    text("UP: THRUST TOO", 131, 117, 1, note);
    text("TURN LEFT / RIGHT", 131, 159, 1, note);
    text("DOWN", 131, 201, 1, note);
    text("THRUST", 330, 140, 1, note);
    text("SLOW MOTION", 318, 98, 1, note);
    text("PAUSE", 218, 18, 1, note);
    text("MENUS: ARROWS MOVE, THRUST SELECTS, SLOW GOES BACK", 62, 90, 1, ink);
    return f;
}

}  // namespace

// overlay and lit need an argument, so lambdas bind it. Lit pictures are listed by hand, so a new
// key needs its own entry.
void addTouchImages(ImageStore& store) {
    topLeftLater(store, "spr_mobileTouchOverlay", [] { return overlay(true); });
    topLeftLater(store, "spr_mobileTouchOverlayNoPause", [] { return overlay(false); });
    topLeftLater(store, "spr_mobileBoost", [] { return lit(kTouchBoost); });
    topLeftLater(store, "spr_mobileSlow", [] { return lit(kTouchSlow); });
    topLeftLater(store, "spr_mobilePause", [] { return lit(kTouchPause); });
    topLeftLater(store, "spr_mobileUp", [] { return lit(kTouchUp); });
    topLeftLater(store, "spr_mobileDown", [] { return lit(kTouchDown); });
    topLeftLater(store, "spr_mobileLeft", [] { return lit(kTouchLeft); });
    topLeftLater(store, "spr_mobileRight", [] { return lit(kTouchRight); });
    topLeftLater(store, "spr_mobileControlsScreen", controlsScreen);
}

}  // namespace orb::art
