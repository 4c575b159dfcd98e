// Full-screen pictures: the loading screen with the game's title, the main-menu overlay,
// the load-file screens and the controls pictures. Drawn untinted in their own colours.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "base/math.hpp"
#include "art/images.hpp"
#include "art/paint.hpp"

namespace orb::art {

namespace {

using paint::rgb;

constexpr int kScreenW = 384, kScreenH = 216;  // px

constexpr Pixel kInk = rgb(0x0C0A18);
constexpr Pixel kTitleTop = rgb(0xF4FCFF);
constexpr Pixel kTitleBottom = rgb(0x86A4FF);
constexpr Pixel kOrbit = rgb(0x7FE8FF);
constexpr Pixel kPanelEdge = rgb(0x3A4A78);

// ---- Title lettering: 5 x 7 capitals of our own ---------------------------------------

constexpr int kGlyphW = 5, kGlyphH = 7;

struct TitleGlyph {
    char c;
    const char* rows;  // kGlyphH rows of kGlyphW cells
};

constexpr TitleGlyph kTitleGlyphs[] = {
    {'O', "01110100011000110001100011000101110"}, {'R', "11110100011000111110101001001010001"},
    {'B', "11110100011000111110100011000111110"}, {'I', "11111001000010000100001000010011111"},
    {'V', "10001100011000110001010100101000100"}, {'A', "01110100011000111111100011000110001"},
    {'N', "10001110011100110101100111001110001"}, {'E', "11111100001000011110100001000011111"},
};

const char* titleGlyph(char c) {
    for (const auto& g : kTitleGlyphs)
        if (g.c == c) return g.rows;
    return nullptr;
}

int titleWidth(std::string_view text, int scale) { return int(text.size()) * (kGlyphW + 1) * scale - scale; }

// Draws the word centred on cx with its top at `top`: gradient letters, lit top edges,
// a dark outline and a drop shadow.
void drawTitle(ImageFrame& dst, std::string_view text, int cx, int top, int scale) {
    constexpr int kMargin = 2;  // px around the letters for outline and shadow
    const int w = titleWidth(text, scale), h = kGlyphH * scale;
    ImageFrame letters(w + 2 * kMargin, h + 2 * kMargin);
    int pen = kMargin;
    for (char ch : text) {
        if (const char* rows = titleGlyph(ch))
            for (int gy = 0; gy < kGlyphH; ++gy)
                for (int gx = 0; gx < kGlyphW; ++gx)
                    if (rows[gy * kGlyphW + gx] == '1')
                        paint::fillRect(letters, pen + gx * scale, kMargin + gy * scale, scale, scale, kTitleTop);
        pen += (kGlyphW + 1) * scale;
    }
    paint::shade(letters, [&](int, int y, Pixel p) {
        return pixelA(p) == 0 ? p : paint::lerp(kTitleTop, kTitleBottom, double(y - kMargin) / h);
    });
    paint::bevel(letters, 1, 1.2, 0.78, false);
    ImageFrame shadow = letters;
    paint::shade(shadow, [](int, int, Pixel p) { return pixelA(p) ? rgb(0x000000, 150) : p; });
    paint::outline(letters, kInk, true);
    const int x0 = cx - w / 2 - kMargin, y0 = top - kMargin;
    paint::blit(dst, shadow, x0 + 2, y0 + 3);
    paint::blit(dst, letters, x0, y0);
}

// An elliptic orbit line; `frontOnly` draws just the half nearer the viewer.
void orbitRing(ImageFrame& f, double cx, double cy, double rx, double ry, Pixel c, bool frontOnly) {
    constexpr int kSteps = 1600;
    // Plot into a layer of its own first, so pixels hit by several steps blend once.
    const int left = int(std::floor(cx - rx)), top = int(std::floor(cy - ry));
    ImageFrame ring(int(2 * rx) + 2, int(2 * ry) + 2);
    for (int i = 0; i < kSteps; ++i) {
        double t = 2 * kPi * i / kSteps;
        if (frontOnly && std::sin(t) <= 0) continue;
        paint::put(ring, int(std::floor(cx + rx * std::cos(t))) - left, int(std::floor(cy + ry * std::sin(t))) - top, c);
    }
    paint::blit(f, ring, left, top);
}

// Deep-space backdrop: dark gradient, violet haze and stars.
void spaceBackdrop(ImageFrame& f, std::uint32_t seed) {
    paint::verticalGradient(f, rgb(0x070614), rgb(0x1D1238));
    const paint::NoiseField noise(f.width, f.height, 48, 0, 4, seed);
    paint::overEach(f, rgb(0x5A2E8A), [&](int x, int y) { return unsigned(110 * paint::smooth(0.5, 0.85, noise.at(x, y))); });
    for (int i = 0; i < 140; ++i) {
        int x = int(paint::hashUnit(i, 0, seed + 1) * f.width), y = int(paint::hashUnit(i, 1, seed + 1) * f.height);
        double b = paint::hashUnit(i, 2, seed + 1);
        paint::blend(f, x, y, rgb(0xFFFFFF, unsigned(60 + 195 * b)));
        if (b > 0.93) {
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                paint::blend(f, x + dx, y + dy, rgb(0xBFD8FF, 110));
        }
    }
}

void titleWithOrbit(ImageFrame& f, int top) {
    constexpr int kScale = 5;
    const double cy = top + kGlyphH * kScale / 2.0;
    orbitRing(f, kScreenW / 2.0, cy, 150, 24, rgb(0x7FE8FF, 90), false);
    drawTitle(f, "ORBIVANE", kScreenW / 2, top, kScale);
    orbitRing(f, kScreenW / 2.0, cy, 150, 24, rgb(0x7FE8FF, 200), true);
    paint::fillCircle(f, kScreenW / 2.0 + 118, cy + 15, 3.5, rgb(0xFFD25A));
    paint::fillCircle(f, kScreenW / 2.0 + 117, cy + 14, 1.5, rgb(0xFFF6D0));
}

ImageFrame loadingScreen() {
    ImageFrame f(kScreenW, kScreenH);
    spaceBackdrop(f, 601);
    titleWithOrbit(f, 62);
    // A small ship climbing along the orbit at the left.
    paint::fillPolygon(f, {{62, 104}, {67, 114}, {62, 111}, {57, 114}}, rgb(0xDDE6F2));
    paint::put(f, 62, 112, rgb(0xFF9A3C));
    return f;
}

// The main menu draws this over its drifting backdrop: a vignette and the title.
ImageFrame mainMenuOverlay() {
    ImageFrame f(kScreenW, kScreenH);
    paint::shade(f, [](int x, int y, Pixel) {
        double dx = (x + 0.5 - kScreenW / 2.0) / (kScreenW / 2.0), dy = (y + 0.5 - kScreenH / 2.0) / (kScreenH / 2.0);
        double v = paint::smooth(0.55, 1.45, std::sqrt(dx * dx + dy * dy));
        return rgb(0x05040C, unsigned(170 * v));
    });
    titleWithOrbit(f, 30);
    return f;
}

// Dark screen with a framed panel; the load screen writes its rows into the panel.
void panelScreen(ImageFrame& f, int x, int y, int w, int h) {
    paint::verticalGradient(f, rgb(0x0E1424), rgb(0x1A1030));
    paint::shade(f, [](int px, int py, Pixel p) {
        return (px % 16 == 0 || py % 16 == 0) ? paint::over(p, rgb(0x3A4A78, 40)) : p;
    });
    paint::fillRect(f, x + 3, y + 4, w, h, rgb(0x000000, 110));
    paint::fillRect(f, x, y, w, h, rgb(0x181E36));
    paint::fillRect(f, x, y, w, 16, rgb(0x10142A));
    paint::fillRect(f, x, y + 16, w, 1, kOrbit);
    paint::strokeRect(f, x, y, w, h, kPanelEdge);
}

ImageFrame loadScreen() {
    ImageFrame f(kScreenW, kScreenH);
    panelScreen(f, 56, 4, 272, 196);
    return f;
}

ImageFrame loadScreenNoSave() {
    ImageFrame f(kScreenW, kScreenH);
    panelScreen(f, 88, 56, 208, 104);
    // An empty save slot drawn as a dashed card.
    for (int x = 170; x < 214; ++x)
        if (x % 4 < 2) {
            paint::put(f, x, 80, kPanelEdge);
            paint::put(f, x, 96, kPanelEdge);
        }
    for (int y = 80; y <= 96; ++y)
        if (y % 4 < 2) {
            paint::put(f, 170, y, kPanelEdge);
            paint::put(f, 213, y, kPanelEdge);
        }
    return f;
}

// ---- Controls pictures ------------------------------------------------------------------

void roundedBlock(ImageFrame& f, int x, int y, int w, int h, int radius, Pixel c) {
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            double cx = px + 0.5, cy = py + 0.5;
            double qx = std::clamp(cx, double(x + radius), double(x + w - radius));
            double qy = std::clamp(cy, double(y + radius), double(y + h - radius));
            if (std::hypot(cx - qx, cy - qy) <= radius) paint::blend(f, px, py, c);
        }
}

void stick(ImageFrame& f, double cx, double cy) {
    paint::fillCircle(f, cx, cy, 8, rgb(0x16161E));
    paint::fillCircle(f, cx, cy, 6, rgb(0x3A3A46));
    paint::fillCircle(f, cx - 1.5, cy - 1.5, 2.5, rgb(0x5A5A68));
}

void fourButtons(ImageFrame& f, double cx, double cy, Pixel c) {
    for (auto [dx, dy] : {std::pair{0, -7}, std::pair{7, 0}, std::pair{0, 7}, std::pair{-7, 0}}) {
        paint::fillCircle(f, cx + dx, cy + dy, 3.5, rgb(0x16161E));
        paint::fillCircle(f, cx + dx - 0.5, cy + dy - 0.5, 2.4, c);
    }
}

// Leader from a control to where its label stands beside the picture.
void leader(ImageFrame& f, int x0, int y0, int x1) {
    paint::drawLine(f, x0, y0, x1, y0, rgb(0xFFFFFF, 120));
    paint::fillRect(f, x0 - 1, y0 - 1, 3, 3, rgb(0xFFFFFF, 200));
}

// Leader with one bend: from a control straight up or down to the label's line, then
// across to where the label stands.
void elbow(ImageFrame& f, int x0, int y0, int y1, int x1) {
    paint::drawLine(f, x0, y0, x0, y1, rgb(0xFFFFFF, 120));
    paint::drawLine(f, x0, y1, x1, y1, rgb(0xFFFFFF, 120));
    paint::fillRect(f, x0 - 1, y0 - 1, 3, 3, rgb(0xFFFFFF, 200));
}

// Two handheld controller halves around a grip. The game writes the labels beside the
// leader lines: left side right-aligned at x 108 (y 52, 66 and 126), right side
// left-aligned at x 276 (y 52, 66, 84 and 126).
ImageFrame controlsSwitch() {
    ImageFrame f(kScreenW, kScreenH);
    spaceBackdrop(f, 611);
    const Pixel blue = rgb(0x1EA0E6), red = rgb(0xFF4A5A);
    roundedBlock(f, 126, 44, 40, 12, 5, paint::scaleRgb(blue, 0.7));   // shoulder L
    roundedBlock(f, 218, 44, 40, 12, 5, paint::scaleRgb(red, 0.7));    // shoulder R
    roundedBlock(f, 120, 50, 48, 120, 14, blue);
    roundedBlock(f, 216, 50, 48, 120, 14, red);
    paint::fillRect(f, 168, 62, 48, 96, rgb(0x2A2A36));
    paint::fillRect(f, 172, 66, 40, 88, rgb(0x10101A));
    stick(f, 144, 84);
    fourButtons(f, 144, 126, rgb(0x6A6A78));
    fourButtons(f, 240, 84, rgb(0xE8E8F0));
    stick(f, 240, 126);
    paint::fillRect(f, 154, 60, 5, 1, rgb(0xE8E8F0));                  // minus
    paint::fillRect(f, 226, 60, 5, 1, rgb(0xE8E8F0));                  // plus
    paint::fillRect(f, 228, 58, 1, 5, rgb(0xE8E8F0));
    leader(f, 130, 52, 112);
    leader(f, 124, 66, 112);
    leader(f, 136, 126, 112);
    leader(f, 254, 52, 272);
    leader(f, 260, 66, 272);
    // plus: PAUSE, led around the face buttons
    elbow(f, 228, 62, 74, 256);
    paint::drawLine(f, 256, 74, 256, 84, rgb(0xFFFFFF, 120));
    paint::drawLine(f, 256, 84, 272, 84, rgb(0xFFFFFF, 120));
    leader(f, 248, 126, 272);
    return f;
}

// Three panels (menus, in game, controller) with a pad in the third; the game writes the
// headings, the actions and the key names into them. The pad's leaders end where its labels
// stand: the left ones right-aligned at x 286, the right ones left-aligned at x 346, on the
// lines y 79 (triggers), 97 (shoulders), 65 (start) and 139 (stick and face buttons).
ImageFrame pcControlSplash() {
    ImageFrame f(kScreenW, kScreenH);
    spaceBackdrop(f, 621);
    struct Panel { int x, w; };
    for (Panel p : {Panel{4, 108}, Panel{116, 132}, Panel{252, 128}}) {
        paint::fillRect(f, p.x, 10, p.w, 176, rgb(0x181E36, 210));
        paint::fillRect(f, p.x, 10, p.w, 14, rgb(0x10142A, 230));
        paint::fillRect(f, p.x, 24, p.w, 1, kOrbit);
        paint::strokeRect(f, p.x, 10, p.w, 176, kPanelEdge);
    }
    const Pixel body = rgb(0x3A3A48), trigger = rgb(0x26262F), shoulder = rgb(0x52525E);
    roundedBlock(f, 292, 89, 16, 8, 3, trigger);    // left trigger
    roundedBlock(f, 324, 89, 16, 8, 3, trigger);    // right trigger
    roundedBlock(f, 291, 95, 18, 6, 3, shoulder);   // left shoulder
    roundedBlock(f, 323, 95, 18, 6, 3, shoulder);   // right shoulder
    roundedBlock(f, 288, 99, 56, 32, 12, body);
    paint::fillRect(f, 318, 105, 5, 3, rgb(0xE8E8F0));  // start
    stick(f, 302, 119);
    fourButtons(f, 330, 115, rgb(0xE8E8F0));
    elbow(f, 298, 91, 79, 288);   // left trigger: BOOST
    elbow(f, 296, 97, 97, 288);   // left shoulder: SLOW TIME
    elbow(f, 302, 127, 139, 288); // stick: TURN
    elbow(f, 320, 105, 65, 344);  // start: PAUSE
    elbow(f, 334, 91, 79, 344);   // right trigger: BOOST
    elbow(f, 336, 97, 97, 344);   // right shoulder: SLOW TIME
    elbow(f, 330, 123, 139, 344); // face buttons: BOOST
    return f;
}

// Laid over the controls picture of a demo build: a ribbon across the top right corner that
// says what this copy is.
ImageFrame demoControls() {
    ImageFrame f(kScreenW, kScreenH);
    constexpr int kBand = 12;  // px
    for (int y = 0; y < 60; ++y)
        for (int x = kScreenW - 60; x < kScreenW; ++x) {
            const int d = (x - (kScreenW - 60)) - y;  // distance from the ribbon's diagonal
            if (d >= 18 && d < 18 + kBand) f.at(x, y) = (d == 18 || d == 17 + kBand) ? kOrbit : rgb(0xD8344C, 240);
        }
    const char* word = "DEMO";
    const int w = paint::tinyTextWidth(word, 1);
    paint::drawTinyText(f, word, kScreenW - 27 - w / 2, 15, 1, rgb(0xFFFFFF));
    return f;
}

}  // namespace

void addTitleImages(ImageStore& store) {
    topLeftLater(store, "spr_loadingScreen", loadingScreen);
    topLeftLater(store, "bg_mainMenu", mainMenuOverlay);
    topLeftLater(store, "bg_loadScreen", loadScreen);
    topLeftLater(store, "bg_loadScreenNoSave", loadScreenNoSave);
    topLeftLater(store, "spr_ui_controls_switch", controlsSwitch);
    topLeftLater(store, "spr_ui_pcControlSplash", pcControlSplash);
    topLeftLater(store, "spr_ui_demoControls", demoControls);
}

}  // namespace orb::art
