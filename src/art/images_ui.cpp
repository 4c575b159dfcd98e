// Interface pieces: text bars, selection frames, the menu arrow, the achievement toast,
// the level-select thumbnails and the medal. Drawn untinted in the interface's colours.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/images.hpp"
#include "art/paint.hpp"

namespace orb::art {

namespace {

using paint::rgb;

// Interface palette.
constexpr Pixel kInk = rgb(0x0C0A18);
constexpr Pixel kPanel = rgb(0x14122A, 200);
constexpr Pixel kGold = rgb(0xFFD25A);
constexpr Pixel kGoldDark = rgb(0xB07818);
constexpr Pixel kCyan = rgb(0x7FE8FF);
constexpr Pixel kWhite = rgb(0xFFFFFF);
constexpr Pixel kCurrentGreen = rgb(0x9CFF8A);

constexpr int kScreenW = 384;           // px
constexpr int kLineBarH = 10;           // px
constexpr unsigned kLineBarAlpha = 130;
constexpr int kLineBarFade = 48;        // px over which the bar's ends fade out
constexpr int kPreviewW = 64, kPreviewH = 36;  // the game redraws them from the level layouts
constexpr int kPreviewCount = 16;

// A selection frame: `thickness` px border with brighter corners, hollow inside.
ImageFrame frameBox(int w, int h, Pixel edge, Pixel corner, int thickness) {
    ImageFrame f(w, h);
    for (int t = 0; t < thickness; ++t) paint::strokeRect(f, t, t, w - 2 * t, h - 2 * t, edge);
    constexpr int kCornerLen = 4;  // px
    for (int cx : {0, w - kCornerLen})
        for (int cy : {0, h - thickness}) paint::fillRect(f, cx, cy, kCornerLen, thickness, corner);
    for (int cx : {0, w - thickness})
        for (int cy : {0, h - kCornerLen}) paint::fillRect(f, cx, cy, thickness, kCornerLen, corner);
    return f;
}

// Corner brackets only, with a faint wash inside: "this is the one in use".
ImageFrame cornerMark(int w, int h, Pixel colour, unsigned washAlpha) {
    ImageFrame f(w, h);
    paint::fillRect(f, 2, 2, w - 4, h - 4, paint::withAlpha(colour, washAlpha));
    constexpr int kLen = 6;  // px
    for (int cx : {0, w - kLen})
        for (int cy : {0, h - 2}) paint::fillRect(f, cx, cy, kLen, 2, colour);
    for (int cx : {0, w - 2})
        for (int cy : {0, h - kLen}) paint::fillRect(f, cx, cy, 2, kLen, colour);
    return f;
}

ImageFrame singleLineText() {
    ImageFrame f(kScreenW, kLineBarH);
    paint::shade(f, [](int x, int y, Pixel) {
        double edge = std::min(x + 0.5, kScreenW - x - 0.5) / kLineBarFade;
        double a = kLineBarAlpha * std::clamp(edge, 0.0, 1.0);
        if (y == 0 || y == kLineBarH - 1) a *= 0.55;
        return paint::withAlpha(kInk, unsigned(a));
    });
    return f;
}

ImageFrame menuArrow() {
    ImageFrame f(7, 7);
    paint::fillPolygon(f, {{1.0, 0.6}, {6.6, 3.5}, {1.0, 6.4}}, kWhite);
    paint::bevel(f, 1, 1.0, 0.78, false);
    paint::outline(f, rgb(0x202030));
    return f;
}

// The achievement banner: a dark glass bar with cut corners, a gold rim, a small trophy at
// the left and a star at the right. The text stands on it 3 px below its top edge; toasts
// stacked 10 px apart sit edge to edge.
constexpr int kToastBarW = 184, kToastBarH = 10;  // px
constexpr int kToastTextTop = 3;                  // px from the bar's top to its drawing point
constexpr int kToastFlashW = 106;                 // px; the two sweeps start 40 px off screen

ImageFrame toastBar() {
    constexpr int kW = kToastBarW, kH = kToastBarH;
    ImageFrame f(kW, kH);
    const Pixel top = rgb(0x2A2450, 225), bottom = rgb(0x0E0C1E, 235);
    paint::shade(f, [&](int x, int y, Pixel) {
        const int cut = std::min({x, kW - 1 - x}) < 2 ? 2 - std::min(x, kW - 1 - x) : 0;
        if (y < cut || y >= kH - cut) return Pixel(0);
        return paint::lerp(top, bottom, double(y) / (kH - 1));
    });
    paint::fillRect(f, 2, 0, kW - 4, 1, kGold);                     // rim
    paint::fillRect(f, 3, 1, kW - 6, 1, rgb(0xFFF0B0, 90));         // glint under the rim
    paint::fillRect(f, 2, kH - 1, kW - 4, 1, kGoldDark);
    paint::put(f, 1, 1, kGoldDark), paint::put(f, kW - 2, 1, kGoldDark);
    paint::put(f, 1, kH - 2, kGoldDark), paint::put(f, kW - 2, kH - 2, kGoldDark);
    // Trophy: cup, handles, stem and foot.
    paint::fillRect(f, 5, 2, 6, 3, kGold);
    paint::fillRect(f, 6, 5, 4, 1, kGold);
    paint::put(f, 4, 2, kGoldDark), paint::put(f, 11, 2, kGoldDark);
    paint::put(f, 4, 3, kGoldDark), paint::put(f, 11, 3, kGoldDark);
    paint::fillRect(f, 7, 6, 2, 1, kGoldDark);
    paint::fillRect(f, 6, 7, 4, 1, kGold);
    paint::put(f, 6, 2, rgb(0xFFF4C0));
    paint::fillPolygon(f, paint::starPoints(kW - 8.5, 4.8, 3.3, 1.4, 5), kGold);
    paint::put(f, kW - 9, 4, rgb(0xFFF4C0));
    return f;
}

// A slanted gleam as tall as the bar, brightest in its middle.
ImageFrame toastFlash() {
    constexpr int kW = kToastFlashW, kH = kToastBarH;
    ImageFrame f(kW, kH);
    paint::shade(f, [](int x, int y, Pixel) {
        const double slant = (kH / 2.0 - y - 0.5) * 0.6;
        const double u = (x + 0.5 - kW / 2.0 - slant) / 12.0;
        const double core = std::exp(-u * u), tail = 0.35 * std::exp(-u * u / 9.0);
        double a = 255 * std::min(1.0, core + tail);
        if (y == 0 || y == kH - 1) a *= 0.45;
        return paint::withAlpha(kWhite, unsigned(a));
    });
    return f;
}

// The level select's fixed art over the whole screen: the title band at the top, a plate
// behind column 4 and the info band along the bottom (the game writes into it).
// The level select's backdrop: the title band, the sub-mode column's panel and the info band.
// With the key overlay the sub-modes stand in the top left and the info lines between the key
// blocks, so their panels move there.
ImageFrame menuGuide(bool touch) {
    ImageFrame f(kScreenW, 216);
    paint::fillRect(f, 0, 0, kScreenW, 16, kPanel);
    paint::fillRect(f, 0, 15, kScreenW, 1, kCyan);
    const char* title = "LEVEL SELECT";
    int w = paint::tinyTextWidth(title, 2);
    paint::drawTinyText(f, title, (kScreenW - w) / 2 + 1, 4, 2, kInk);
    paint::drawTinyText(f, title, (kScreenW - w) / 2, 3, 2, kWhite);
    if (touch) {
        paint::fillRect(f, 4, 20, 122, 86, rgb(0x14122A, 120));
        paint::fillRect(f, 129, 181, 186, 35, kPanel);
        paint::fillRect(f, 129, 181, 186, 1, kCyan);
        return f;
    }
    paint::fillRect(f, 288, 20, 92, 166, rgb(0x14122A, 120));
    paint::fillRect(f, 0, 188, kScreenW, 28, kPanel);
    paint::fillRect(f, 0, 188, kScreenW, 1, kCyan);
    return f;
}

ImageFrame yoloMedal() {
    ImageFrame f(12, 12);
    paint::fillPolygon(f, {{2, 0}, {5, 0}, {6.5, 5}, {4.5, 5}}, rgb(0xE04848));
    paint::fillPolygon(f, {{10, 0}, {7, 0}, {5.5, 5}, {7.5, 5}}, rgb(0x4878E0));
    paint::fillCircle(f, 6, 8, 3.6, kGold);
    paint::bevel(f, 1, 1.15, 0.7, false);
    paint::fillPolygon(f, paint::starPoints(6, 8, 2.4, 1, 5), rgb(0xFFF4C0));
    paint::outline(f, rgb(0x3A2408));
    return f;
}

// ---- Level-select thumbnails ------------------------------------------------------------

struct PreviewPalette {
    std::uint32_t backdrop, middle, solid;
};

// Backdrop, middle-layer and solid colours of level1 .. level11, secretLevel1 .. 5.
constexpr PreviewPalette kPreviewPalettes[kPreviewCount] = {
    {0x460F1D, 0x9B8858, 0xA6DE66}, {0x872D62, 0xAF6D94, 0xAA6C39}, {0x451E5A, 0xF7F7C4, 0x878729},
    {0x813E0A, 0xC6CCCB, 0x2F7864}, {0x3C003E, 0x0E6969, 0xAFA218}, {0x502C73, 0xFFFAAA, 0xAAA439},
    {0x241D1F, 0x328E69, 0x33BC88}, {0x2B1400, 0x6AC2C2, 0x097474}, {0x210538, 0xFDD99F, 0xFA5664},
    {0x590818, 0x598398, 0xA5A737}, {0x206457, 0xEADC7C, 0x763981}, {0x3C003E, 0x0E6969, 0xAFA218},
    {0x030204, 0x0F0F03, 0x2A2030}, {0x1A0000, 0x890505, 0x49AE8A}, {0x000609, 0xD2F7A6, 0x178247},
    {0x0F3C97, 0x0F3C97, 0xFFEF01},
};

void previewSolid(ImageFrame& f, int x, int y, int w, int h, Pixel solid) {
    paint::fillRect(f, x, y, w, h, solid);
    paint::fillRect(f, x, y, w, 1, paint::scaleRgb(solid, 1.25));
    paint::fillRect(f, x, y + h - 1, w, 1, paint::scaleRgb(solid, 0.7));
}

// A tiny abstract map: backdrop, haze, a frame of walls, a few blocks, pickups, the ship.
ImageFrame levelPreview(int index) {
    const PreviewPalette& pal = kPreviewPalettes[index];
    const std::uint32_t seed = 500u + std::uint32_t(index);
    const Pixel back = rgb(pal.backdrop), mid = rgb(pal.middle);
    const Pixel solid = paint::lerp(rgb(pal.solid), kWhite, 0.12);
    ImageFrame f(kPreviewW, kPreviewH);
    const paint::NoiseField noise(kPreviewW, kPreviewH, 10, 0, 2, seed);
    paint::shade(f, [&](int x, int y, Pixel) {
        double haze = noise.at(x, y);
        return paint::lerp(back, mid, 0.1 + 0.35 * paint::smooth(0.45, 0.8, haze) + 0.1 * y / kPreviewH);
    });
    previewSolid(f, 0, 0, kPreviewW, 3, solid);
    previewSolid(f, 0, kPreviewH - 4, kPreviewW, 4, solid);
    previewSolid(f, 0, 0, 3, kPreviewH, solid);
    previewSolid(f, kPreviewW - 3, 0, 3, kPreviewH, solid);
    const int blocks = 3 + int(paint::hash(index, 0, seed) % 3);
    for (int i = 0; i < blocks; ++i) {
        int w = 6 + int(paint::hashUnit(i, 1, seed) * 18), h = 4 + int(paint::hashUnit(i, 2, seed) * 14);
        int x = 8 + int(paint::hashUnit(i, 3, seed) * (kPreviewW - 16 - w));
        int y = 6 + int(paint::hashUnit(i, 4, seed) * (kPreviewH - 14 - h));
        previewSolid(f, x, y, w, h, solid);
    }
    for (int i = 0; i < 3; ++i) {
        int x = 6 + int(paint::hashUnit(i, 5, seed) * (kPreviewW - 12));
        int y = 5 + int(paint::hashUnit(i, 6, seed) * (kPreviewH - 12));
        paint::fillRect(f, x, y, 2, 2, rgb(0xFFF07A));
    }
    paint::fillPolygon(f, {{9, 30}, {11.5, 36}, {6.5, 36}}, kWhite);
    paint::strokeRect(f, 0, 0, kPreviewW, kPreviewH, kInk);
    return f;
}

}  // namespace

void addUiImages(ImageStore& store) {
    // Each painted the first time it is looked up: start-up pays only for the first screen's.
    store.addLater("spr_ui_singleLineText", [] {
        return imageAt("spr_ui_singleLineText", {singleLineText()}, kScreenW / 2.0, kLineBarH / 2.0);
    });
    store.addLater("spr_menuArrow", [] { return imageCentred("spr_menuArrow", {menuArrow()}); });
    store.addLater("spr_achToastBar", [] {
        return imageAt("spr_achToastBar", {toastBar()}, kToastBarW / 2.0, kToastTextTop);
    });
    store.addLater("spr_achToastFlash", [] { return imageAt("spr_achToastFlash", {toastFlash()}, 0, kToastTextTop); });
    store.addLater("spr_levelSelectBorder", [] {
        return imageTopLeft("spr_levelSelectBorder", {frameBox(kPreviewW + 4, kPreviewH + 4, kGold, kWhite, 2)});
    });
    store.addLater("spr_levelSelectTextBorder", [] {
        return imageTopLeft("spr_levelSelectTextBorder", {frameBox(88, 14, kGold, kWhite, 1)});
    });
    store.addLater("spr_levelSelectMenuGuide", [] {
        return imageTopLeft("spr_levelSelectMenuGuide", {menuGuide(false)});
    });
    store.addLater("spr_levelSelectMenuGuideTouch", [] {
        return imageTopLeft("spr_levelSelectMenuGuideTouch", {menuGuide(true)});
    });
    // Sixteen pictures only the level select shows (it redraws most from the rooms' layouts).
    store.addLater("spr_levelSelectPreviews", [] {
        std::vector<ImageFrame> previews;
        for (int i = 0; i < kPreviewCount; ++i) previews.push_back(levelPreview(i));
        return imageTopLeft("spr_levelSelectPreviews", std::move(previews));
    });
    // One mark means one thing on every select: the cursor's frame is gold (as the level
    // select's), the current choice's corners green.
    store.addLater("spr_ui_shipSelector", [] {
        return imageTopLeft("spr_ui_shipSelector", {frameBox(24, 24, kGold, kWhite, 2)});
    });
    store.addLater("spr_ui_pointerSelect", [] {
        return imageTopLeft("spr_ui_pointerSelect", {frameBox(24, 24, kGold, kWhite, 2)});
    });
    store.addLater("spr_ui_shipSelectorText", [] {
        return imageTopLeft("spr_ui_shipSelectorText", {frameBox(48, 16, kGold, kWhite, 1)});
    });
    store.addLater("spr_ui_CurrentShip", [] {
        return imageTopLeft("spr_ui_CurrentShip", {cornerMark(24, 24, kCurrentGreen, 40)});
    });
    store.addLater("spr_ui_CurrentPointer", [] {
        return imageTopLeft("spr_ui_CurrentPointer", {cornerMark(24, 24, kCurrentGreen, 40)});
    });
    store.addLater("spr_ui_YoloMedal", [] { return imageTopLeft("spr_ui_YoloMedal", {yoloMedal()}); });
}

}  // namespace orb::art
