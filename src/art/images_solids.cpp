// Solid pieces: the basic square, slopes, curves and humps, and one square per level
// material. Every piece is one flat light grey (every level multiplies it by its own solid
// colour) with crisp edges: walls are stretched to any length, so nothing inside the image
// may show the stretch. The mask (alpha > 0) is exactly the lethal shape.
//
// Each material also has its grain, NAME_grain: a seamless grey tile the walls' surface lays
// over the union of a room's walls, anchored to the room, with its contrast turned down
// (game/hazards/wall.cpp); the rim on the union's outline replaces the pieces' own bevels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/math.hpp"
#include "art/images.hpp"
#include "art/paint.hpp"

namespace orb::art {

namespace {

using paint::grey;


constexpr int kTile = 32;                // px, every solid tile
constexpr unsigned kSolidBase = 236;     // grey level of the plain material
constexpr double kSlope33Rise = 21;      // px over the full width

unsigned clampGrey(double v) { return unsigned(std::clamp(v, 0.0, 255.0)); }

// Fills the mask of a shape with the flat material.
template <class Inside>
ImageFrame shapePiece(int w, int h, Inside inside) {
    ImageFrame f(w, h);
    paint::fillWhere(f, inside, grey(kSolidBase));
    return f;
}

// A full square of the flat material: what every level's material piece is drawn from.
ImageFrame flatSquare() { return ImageFrame(kTile, kTile, grey(kSolidBase)); }

// A tile whose grey level comes from fn(x, y), fully opaque.
template <class Fn>
ImageFrame greyTile(Fn fn) {
    ImageFrame f(kTile, kTile);
    paint::shade(f, [&](int x, int y, Pixel) { return grey(clampGrey(fn(x, y))); });
    return f;
}

// Fine grain so flat tiles are not dead flat; repeats every tile.
double grain(int x, int y, std::uint32_t seed, double amount) {
    return (paint::hashUnit(x & (kTile - 1), y & (kTile - 1), seed) - 0.5) * amount;
}

int wrapTile(int v) { return ((v % kTile) + kTile) % kTile; }

// ---- Basic pieces --------------------------------------------------------------------

// The plain material's grain: a fine, even grit.
ImageFrame plainGrain() {
    return greyTile([](int x, int y) { return kSolidBase + grain(x, y, 10, 14) + 6 * (paint::fractalNoise(x / 8.0, y / 8.0, 4, 2, 9) - 0.5); });
}

ImageFrame brickWall() {
    return greyTile([](int x, int y) {
        int row = y / 8;
        int bx = (x + (row % 2) * 8) % kTile;
        bool mortar = y % 8 == 7 || bx % 16 == 15;
        if (mortar) return 192.0;
        double brick = 228 + 18 * paint::hashUnit((x + (row % 2) * 8) / 16 % 2, row, 11);
        if (y % 8 == 0 || bx % 16 == 0) brick += 12;
        if (y % 8 == 6) brick -= 14;
        return brick + grain(x, y, 12, 8);
    });
}

ImageFrame slope33() {
    return shapePiece(kTile, kTile, [](double x, double y) { return y >= kTile - kSlope33Rise * x / kTile; });
}

ImageFrame slope45() {
    return shapePiece(kTile, kTile, [](double x, double y) { return y >= kTile - x; });
}

// Quarter disc of radius 32 centred at the bottom-left corner, cut into flat facets.
ImageFrame angularCurve() {
    std::vector<paint::Point> pts = {{0, kTile}};
    constexpr int kFacets = 4;
    for (int i = 0; i <= kFacets; ++i) {
        double a = kPi / 2 * (1.0 - double(i) / kFacets);
        pts.push_back({kTile * std::cos(a), kTile - kTile * std::sin(a)});
    }
    ImageFrame f(kTile, kTile);
    paint::fillPolygon(f, pts, grey(kSolidBase));
    return f;
}

ImageFrame fullCircle() {
    return shapePiece(kTile, kTile, [](double x, double y) { return std::hypot(x - 16, y - 16) <= 16; });
}

ImageFrame halfCircle() {
    return shapePiece(kTile, kTile / 2, [](double x, double y) { return std::hypot(x - 16, y - 16) <= 16; });
}

ImageFrame fullCurve() {
    return shapePiece(kTile, kTile, [](double x, double y) { return std::hypot(x - kTile, y) > kTile; });
}

ImageFrame halfCurve() {
    return shapePiece(kTile, kTile, [](double x, double y) { return std::hypot(x, y - kTile) <= kTile; });
}

// Cosine bump: height rises from 0 at both ends to the full height in the middle.
double humpHeight(double x, double width, double height) { return height * (0.5 - 0.5 * std::cos(2 * kPi * x / width)); }

ImageFrame fullHump() {
    return shapePiece(kTile, kTile / 2, [](double x, double y) { return y >= 16 - humpHeight(x, 32, 16); });
}

ImageFrame halfHump() {
    return shapePiece(kTile / 2, kTile / 2, [](double x, double y) { return y >= 16 - humpHeight(x, 32, 16); });
}

// ---- Material grains (seamless tiles) ----------------------------------------------------

ImageFrame lv0Solid() {
    return greyTile([](int x, int y) {
        if (x % 8 == 0 && y % 8 == 0) return 196.0;
        return 236 + grain(x, y, 20, 10);
    });
}

ImageFrame lv1Solid() {
    return greyTile([](int x, int y) {
        return 206 + 46 * paint::fractalNoise(x / 8.0, y / 8.0, 4, 2, 21) + grain(x, y, 22, 6);
    });
}

ImageFrame lv1Textured() {
    return greyTile([](int x, int y) {
        bool hatch = (x + y) % 8 < 2;
        return (hatch ? 206.0 : 240.0) + grain(x, y, 23, 10);
    });
}

ImageFrame lv3Solid() {
    return greyTile([](int x, int y) {
        double wobble = 2.2 * paint::valueNoise(x / 8.0, 0.5, 4, 31);
        return 226 + 22 * std::sin(2 * kPi * (y + wobble) / 16.0) + grain(x, y, 32, 8);
    });
}

// Cracked stone: a Voronoi pattern of 4 x 4 wrapped cells.
ImageFrame lv3aSolid() {
    constexpr int kCells = 4;
    constexpr double kCell = double(kTile) / kCells;
    return greyTile([&](int x, int y) {
        double px = (x + 0.5) / kCell, py = (y + 0.5) / kCell;
        double best = 1e9, second = 1e9;
        int bestId = 0;
        for (int cy = -1; cy <= kCells; ++cy)
            for (int cx = -1; cx <= kCells; ++cx) {
                int wx = (cx + kCells) % kCells, wy = (cy + kCells) % kCells;
                double sx = cx + 0.2 + 0.6 * paint::hashUnit(wx, wy, 41);
                double sy = cy + 0.2 + 0.6 * paint::hashUnit(wx, wy, 42);
                double d = std::hypot(px - sx, py - sy);
                if (d < best) {
                    second = best;
                    best = d;
                    bestId = wy * kCells + wx;
                } else if (d < second) {
                    second = d;
                }
            }
        if (second - best < 0.09) return 180.0;
        return 222 + 26 * paint::hashUnit(bestId, 0, 43) + grain(x, y, 44, 8);
    });
}

ImageFrame lv3bSolid() {
    return greyTile([](int x, int y) {
        int u = x % 16, v = y % 16;
        if (u == 15 || v == 15) return 188.0;
        if (u == 0 || v == 0) return 252.0;
        bool rivet = (u == 3 || u == 12) && (v == 3 || v == 12);
        bool rivetLight = (u == 2 || u == 11) && (v == 2 || v == 11);
        if (rivet) return 186.0;
        if (rivetLight) return 255.0;
        return 234 + grain(x, y, 50, 6);
    });
}

ImageFrame lv4Solid() {
    return greyTile([](int x, int y) {
        int plank = x / 8;
        if (x % 8 == 7) return 214.0;
        double base = 230 + 10 * paint::hashUnit(plank, 0, 60);
        double grainLine = 10 * paint::valueNoise(x * 0.9, y / 6.0, 0, 61);
        return base - grainLine + (x % 8 == 0 ? 10 : 0);
    });
}

// Fish scales: rows 4 px apart, each row's half discs overlapping the row above.
ImageFrame lv5Solid() {
    constexpr int kRowH = 4, kScaleW = 8;  // px
    constexpr double kRadius = 5.0;        // px
    return greyTile([&](int x, int y) {
        double px = x + 0.5, py = y + 0.5;
        for (int row = y / kRowH; row >= y / kRowH - 1; --row) {
            double offset = ((row % 2) + 2) % 2 * (kScaleW / 2.0);
            double cx = std::floor((px - offset) / kScaleW) * kScaleW + offset + kScaleW / 2.0;
            double cy = row * kRowH;
            double d = std::hypot(px - cx, py - cy);
            if (py >= cy && d <= kRadius) return d > kRadius - 1.1 ? 192.0 : 252 - 9 * d;
        }
        return 214.0;
    });
}

ImageFrame lv6Solid() {
    ImageFrame f = greyTile([](int x, int y) { return 238 + grain(x, y, 80, 6); });
    const Pixel trace = grey(198), pad = grey(178), padLight = grey(255);
    paint::drawLine(f, 0, 6, 12, 6, trace);
    paint::drawLine(f, 12, 6, 20, 14, trace);
    paint::drawLine(f, 20, 14, 31, 14, trace);
    paint::drawLine(f, 6, 0, 6, 31, trace);
    paint::drawLine(f, 26, 20, 26, 31, trace);
    paint::drawLine(f, 14, 24, 26, 24, trace);
    for (auto [px, py] : {std::pair{12, 6}, std::pair{26, 20}, std::pair{14, 24}}) {
        paint::fillRect(f, px - 1, py - 1, 3, 3, pad);
        paint::put(f, px - 1, py - 1, padLight);
    }
    return f;
}

// Tread plate: raised diagonal bars on an 8 px grid.
ImageFrame lv7Solid() {
    return greyTile([](int x, int y) {
        int u = x % 8, v = y % 8;
        bool even = ((x / 8) + (y / 8)) % 2 == 0;
        int along = even ? u - v : u + v - 7;
        bool bar = std::abs(along) <= 1 && u > 0 && u < 7 && v > 0 && v < 7;
        if (bar) return along < 0 ? 252.0 : along == 0 ? 244.0 : 196.0;
        return 222 + grain(x, y, 90, 8);
    });
}

ImageFrame lv8Solid() {
    return greyTile([](int x, int y) {
        int u = x % 16, v = y % 16;
        int ring = std::max(std::abs(2 * u - 15), std::abs(2 * v - 15)) / 2;  // 0 .. 7
        return (ring % 3 == 0 ? 200.0 : 240.0 - ring * 2) + grain(x, y, 100, 6);
    });
}

ImageFrame lv9Solid() {
    ImageFrame f = greyTile([](int x, int y) {
        return 222 + 18 * paint::fractalNoise(x / 8.0, y / 8.0, 4, 2, 110);
    });
    for (int i = 0; i < 9; ++i) {
        int cx = int(paint::hashUnit(i, 0, 111) * kTile), cy = int(paint::hashUnit(i, 1, 111) * kTile);
        for (int d = -2; d <= 2; ++d) {
            int w = 2 - std::abs(d);
            for (int e = -w; e <= w; ++e) {
                Pixel p = grey(e < 0 || d < 0 ? 255 : 196);
                f.at(wrapTile(cx + e), wrapTile(cy + d)) = p;
            }
        }
    }
    return f;
}

// Basket weave: 8 px squares of alternating horizontal and vertical strands.
ImageFrame lv10Solid() {
    return greyTile([](int x, int y) {
        bool horizontal = ((x / 8) + (y / 8)) % 2 == 0;
        int across = horizontal ? y % 8 : x % 8;
        int along = horizontal ? x % 8 : y % 8;
        double v = across % 4 == 3 ? 196 : 240 - 4 * (across % 4);
        if (along == 0) v -= 16;
        return v + grain(x, y, 120, 6);
    });
}

// Carved marks: each 16 px cell holds one small rune made of strokes.
ImageFrame secretLevel1Solid() {
    ImageFrame f = greyTile([](int x, int y) { return 236 + grain(x, y, 130, 8); });
    const Pixel cut = grey(186), lip = grey(255);
    for (int cy = 0; cy < 2; ++cy)
        for (int cx = 0; cx < 2; ++cx) {
            int ox = cx * 16 + 4, oy = cy * 16 + 3;
            std::uint32_t h = paint::hash(cx, cy, 131);
            paint::drawLine(f, ox + 4, oy, ox + 4, oy + 9, cut);
            paint::drawLine(f, ox + 5, oy, ox + 5, oy + 9, lip);
            if (h & 1) paint::drawLine(f, ox, oy + 2, ox + 4, oy + 5, cut);
            if (h & 2) paint::drawLine(f, ox + 4, oy + 5, ox + 8, oy + 2, cut);
            if (h & 4) paint::drawLine(f, ox + 1, oy + 9, ox + 7, oy + 9, cut);
            if (h & 8) paint::drawLine(f, ox + 4, oy + 4, ox + 8, oy + 8, cut);
        }
    return f;
}

ImageFrame secretLevel3Solid() {
    return greyTile([](int x, int y) {
        int row = y / 4;
        int bx = (x + (row % 2) * 4) % 8;
        if (y % 4 == 3 || bx == 7) return 190.0;
        return 230 + 20 * paint::hashUnit((x + (row % 2) * 4) / 8, row, 140) + (y % 4 == 0 ? 6 : 0);
    });
}

ImageFrame secretLevel4Solid() {
    return greyTile([](int x, int y) {
        double band = 232 + 14 * std::cos(2 * kPi * y / kTile);
        return band - (y % 2 == 0 ? 0 : 12) + grain(x, y, 150, 4);
    });
}

ImageFrame sl3Solid() {
    return greyTile([](int x, int y) {
        double n = paint::fractalNoise(x / 4.0, y / 4.0, 8, 3, 160);
        double speck = paint::hashUnit(x, y, 161);
        double v = 214 + 40 * n;
        if (speck > 0.94) v = 255;
        if (speck < 0.05) v = 176;
        return v;
    });
}

ImageFrame sl5Solid() {
    ImageFrame f = greyTile([](int x, int y) { return 244 + grain(x, y, 170, 6); });
    for (auto [cx, cy, r] : {std::tuple{8, 8, 3}, std::tuple{24, 20, 2}, std::tuple{18, 4, 1}, std::tuple{5, 25, 2}}) {
        for (int d = -r; d <= r; ++d) {
            f.at(wrapTile(cx + d), wrapTile(cy)) = grey(d == 0 ? 255 : 200);
            f.at(wrapTile(cx), wrapTile(cy + d)) = grey(d == 0 ? 255 : 200);
        }
    }
    return f;
}

}  // namespace

void addSolidImages(ImageStore& store) {
    // Each painted the first time it is looked up: start-up pays only for the first screen's.
    store.addLater("spr_solid_33", [] { return imageTopLeft("spr_solid_33", {slope33()}); });
    store.addLater("spr_solid_45", [] { return imageTopLeft("spr_solid_45", {slope45()}); });
    store.addLater("spr_solid_angularCurve", [] { return imageTopLeft("spr_solid_angularCurve", {angularCurve()}); });
    store.addLater("spr_solid_fullCircle", [] { return imageTopLeft("spr_solid_fullCircle", {fullCircle()}); });
    store.addLater("spr_solid_halfCircle", [] { return imageTopLeft("spr_solid_halfCircle", {halfCircle()}); });
    store.addLater("spr_solid_fullCurve", [] { return imageTopLeft("spr_solid_fullCurve", {fullCurve()}); });
    store.addLater("spr_solid_halfCurve", [] { return imageTopLeft("spr_solid_halfCurve", {halfCurve()}); });
    store.addLater("spr_solid_fullhump", [] { return imageTopLeft("spr_solid_fullhump", {fullHump()}); });
    store.addLater("spr_solid_halfHump", [] { return imageTopLeft("spr_solid_halfHump", {halfHump()}); });

    // Each material: its flat square, and its grain for the surface.
    const std::pair<const char*, ImageFrame (*)()> materials[] = {
        {"spr_solid", plainGrain},
        {"spr_wall", brickWall},
        {"spr_lv0_solid", lv0Solid},
        {"spr_lv1_solid", lv1Solid},
        {"spr_lv1_solid_textured", lv1Textured},
        {"spr_lv3_solid", lv3Solid},
        {"spr_lv3a_solid", lv3aSolid},
        {"spr_lv3b_solid", lv3bSolid},
        {"spr_lv4_solid", lv4Solid},
        {"spr_lv5_solid", lv5Solid},
        {"spr_lv6_solid", lv6Solid},
        {"spr_lv7_solid", lv7Solid},
        {"spr_lv8_solid", lv8Solid},
        {"spr_lv9_solid", lv9Solid},
        {"spr_lv10_solid", lv10Solid},
        {"spr_secretLevel1_solid", secretLevel1Solid},
        {"spr_secretLevel3_solid", secretLevel3Solid},
        {"spr_secretLevel4_solid", secretLevel4Solid},
        {"spr_sl3_solid", sl3Solid},
        {"spr_sl5_solid", sl5Solid},
    };
    for (const auto& [name, grainTile] : materials) {
        store.add(imageTopLeft(name, {flatSquare()}));
        // Copies of the bindings: clang before 16 cannot capture a structured binding.
        store.addLater(std::string(name) + "_grain", [n = std::string(name), tile = grainTile] {
            return imageTopLeft(n + "_grain", {tile()});
        });
    }
}

}  // namespace orb::art
