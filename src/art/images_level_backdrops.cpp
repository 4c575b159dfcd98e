// The three background layers of each level, painted for that level's colours: a scene with
// depth. The back layer (it moves least) holds far shapes, the middle layer silhouettes
// nearer by, the top layer (it moves most) soft light in the air. Each level has its own
// motif (its recipe below, named in docs/LEVELS.md), so every level is a place of its own.
//
// Every level multiplies its layers by its own tints and draws its solids, hazards and
// bullets in its solid colour, so how bright a layer looks depends on both. Each layer's
// greys are chosen from the colours: the whole backdrop stays darker than the level's solids
// by a clear lightness step, and its own light and dark parts stay close together, with soft
// edges and no sharp lattice, so the backdrop reads as distance and never as something to
// dodge.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/fatal.hpp"
#include "base/math.hpp"
#include "art/images.hpp"
#include "art/paint.hpp"

namespace orb::art {

namespace {

using paint::grey;

constexpr int kTile = 192;    // px, side of the back layer's tile
constexpr int kMidTile = 160; // px: the middle layer repeats out of step with the back
constexpr int kTopTile = 128; // px

// Lightness (CIE L*, 0 .. 100) budget of a backdrop.
constexpr double kSolidShade = 0.8;     // solids are drawn in light greys: their tone, of the colour
constexpr double kStepBelowSolid = 30;  // the backdrop's lightest stays this far below the solids
constexpr double kDarkestCeiling = 5;   // even under very dark solids the backdrop keeps this much
constexpr double kLightestCeiling = 36; // the game's backdrops stay dark whatever the solids
constexpr double kBaseSpread = 12;      // lightness between the back layer's dark and light parts
constexpr double kSpeckLift = 12;       // the top layer's light may rise this far above
constexpr double kMidAlpha = 0.42;      // the silhouettes at their thickest
constexpr double kLeastShade = 0.6;     // the back layer's darkest grey, at most, of its lightest

// ---- Colour arithmetic ------------------------------------------------------------------

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Relative luminance of 0xRRGGBB scaled by k (0 .. 1), as drawing multiplies a tint.
double luminanceOf(std::uint32_t rgb, double k) {
    double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
    return 0.2126 * toLinear(r * k) + 0.7152 * toLinear(g * k) + 0.0722 * toLinear(b * k);
}

double lightnessOf(double y) { return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27; }
double luminanceFor(double lightness) {
    double f = (lightness + 16) / 116;
    return f * f * f > 216.0 / 24389 ? f * f * f : lightness * 27.0 / 24389;
}

// The grey (0 .. 255) that, multiplied by `tint`, gives the lightness asked for; 255 when
// the tint is too dark to reach it.
double greyFor(std::uint32_t tint, double lightness) {
    const double target = luminanceFor(std::max(0.0, lightness));
    if (luminanceOf(tint, 1) <= target) return 255;
    double lo = 0, hi = 1;
    for (int i = 0; i < 30; ++i) {
        double mid = (lo + hi) / 2;
        (luminanceOf(tint, mid) < target ? lo : hi) = mid;
    }
    return 255 * lo;
}

unsigned toByte(double v) { return unsigned(std::clamp(v, 0.0, 255.0) + 0.5); }

// ---- Shapes, softly edged --------------------------------------------------------------

double wrap(double v, double period) { return v - period * std::floor(v / period); }
// The nearest distance between two coordinates on a circle of `period`.
double wrapGap(double a, double b, double period) {
    double d = std::fabs(wrap(a - b, period));
    return std::min(d, period - d);
}
// 1 inside (d < 0), 0 outside, a soft step `w` px wide around the edge.
double inside(double d, double w) { return paint::smooth(w, -w, d); }
double unit(int i, int k, std::uint32_t seed) { return paint::hashUnit(i, k, seed); }

paint::NoiseField noise(int size, int cell, int octaves, std::uint32_t seed) {
    return paint::NoiseField(size, size, cell, size / cell, octaves, seed);
}

// ---- The recipes -------------------------------------------------------------------------

// Far shapes on the back layer (0 dark .. 1 light).
enum class Far { trunks, colonnade, nebula, gears, strata, reef, windows, aurora, hive, drifts, dark };
// Silhouettes on the middle layer (alpha 0 .. 1).
enum class Near { leaves, kelp, pipes, bubbles, girders, ruins, crystals, planets, drapes, vines, none };
// Soft light on the top layer.
enum class Light { fireflies, motes, rays, embers, stars };

struct Recipe {
    const char* room;
    const char* motif;  // as docs/LEVELS.md names it
    Far far;
    Near mid;
    Light top;
    std::uint32_t seed;
};

// Each level's own place: one row for every room the ship flies in.
constexpr Recipe kRecipes[] = {
    {"level1", "the dusk forest", Far::trunks, Near::leaves, Light::fireflies, 11},
    {"level2", "the sunken temple", Far::colonnade, Near::drapes, Light::rays, 12},
    {"level3", "the orbiting moons", Far::nebula, Near::planets, Light::stars, 13},
    {"level4", "the clockwork hall", Far::gears, Near::pipes, Light::embers, 14},
    {"level5", "the kelp deep", Far::reef, Near::kelp, Light::motes, 15},
    {"level6", "the hive", Far::hive, Near::vines, Light::motes, 16},
    {"level7", "the root cavern", Far::strata, Near::vines, Light::fireflies, 17},
    {"level8", "the foundry", Far::drifts, Near::girders, Light::embers, 18},
    {"level9", "the coral shelf", Far::reef, Near::bubbles, Light::rays, 19},
    {"level10", "the cathedral", Far::windows, Near::ruins, Light::motes, 20},
    {"level11", "the crystal grotto", Far::strata, Near::crystals, Light::stars, 21},
    {"levelFinale", "the aurora", Far::aurora, Near::none, Light::stars, 22},
    {"secretLevel1", "the ruined court", Far::colonnade, Near::ruins, Light::fireflies, 23},
    {"secretLevel2", "the dark", Far::dark, Near::none, Light::motes, 24},
    {"secretLevel3", "the ember vault", Far::gears, Near::girders, Light::embers, 25},
    {"secretLevel4", "the night garden", Far::trunks, Near::vines, Light::fireflies, 26},
    {"secretLevel5", "the sky shaft", Far::aurora, Near::bubbles, Light::rays, 27},
    {"snailLevel", "the dew garden", Far::hive, Near::leaves, Light::motes, 28},
    {"level1_blocked", "the dusk forest", Far::trunks, Near::leaves, Light::fireflies, 29},
    {"testRoom", "the workshop", Far::gears, Near::pipes, Light::motes, 30},
};

const Recipe* findRecipe(const std::string& room) {
    for (const Recipe& r : kRecipes)
        if (room == r.room) return &r;
    return nullptr;
}

const Recipe& recipeFor(const std::string& room) {
    if (const Recipe* r = findRecipe(room)) return *r;
    internalError("no backdrop recipe for the room '" + room + "'");
}

// ---- Far shapes -----------------------------------------------------------------------------

// Tall trunks fading into the haze, a few nearer (lighter) than others.
double farTrunks(double x, double y, double n, std::uint32_t seed) {
    double v = 0.22 + 0.2 * n;
    for (int i = 0; i < 6; ++i) {
        const double cx = unit(i, 0, seed) * kTile, w = 6 + 10 * unit(i, 1, seed);
        const double sway = 5 * std::sin(2 * kPi * (y / kTile + unit(i, 2, seed)));
        const double t = inside(wrapGap(x, cx + sway, kTile) - w / 2, 2.5);
        v = std::max(v, t * (0.45 + 0.45 * unit(i, 3, seed)) + (1 - t) * v);
    }
    return v;
}

// Columns, far away, each pair spanned by a round arch; they stand unevenly, as in an old
// hall, so they never make a grid.
double farColonnade(double x, double y, double n, std::uint32_t seed) {
    constexpr int kColumns = 3;
    double at[kColumns + 1], v = 0.25 + 0.15 * n;
    for (int i = 0; i < kColumns; ++i) at[i] = kTile * (i + 0.25 + 0.5 * unit(i, 0, seed)) / kColumns;
    at[kColumns] = at[0] + kTile;
    const double yy = wrap(y, kTile), springs = 30 + 30 * unit(0, 1, seed);
    for (int i = 0; i < kColumns; ++i) {
        const double w = 6 + 3 * unit(i, 2, seed);
        const double column = inside(wrapGap(x, at[i], kTile) - w, 2) * (yy > springs - 6 ? 1 : 0);
        const double mid = (at[i] + at[i + 1]) / 2, r = (at[i + 1] - at[i]) / 2 - w / 2;
        const double dx = wrap(x - mid + kTile / 2, kTile) - kTile / 2, dy = yy - springs;
        const double arch = dy < 0 ? inside(std::fabs(std::hypot(dx, dy) - r) - 4, 2) : 0;
        v = std::max(v, 0.3 + 0.4 * std::max(column, arch));
    }
    return v;
}

// Soft clouds of gas with one large dim moon.
double farNebula(double x, double y, double n, std::uint32_t seed) {
    const double cx = kTile * unit(0, 0, seed), cy = kTile * unit(0, 1, seed), r = 34;
    const double d = std::hypot(wrapGap(x, cx, kTile), wrapGap(y, cy, kTile));
    const double moon = inside(d - r, 2) * (0.55 + 0.35 * std::sqrt(std::max(0.0, 1 - d * d / (r * r))));
    return std::max(paint::smooth(0.25, 0.85, n) * 0.7, moon);
}

// Great gear wheels in the gloom.
double farGears(double x, double y, double n, std::uint32_t seed) {
    double v = 0.2 + 0.2 * n;
    for (int i = 0; i < 3; ++i) {
        const double cx = kTile * unit(i, 0, seed), cy = kTile * unit(i, 1, seed), r = 26 + 22 * unit(i, 2, seed);
        const double dx = wrapGap(x, cx, kTile) * (wrap(x - cx, kTile) < kTile / 2 ? 1 : -1);
        const double dy = wrapGap(y, cy, kTile) * (wrap(y - cy, kTile) < kTile / 2 ? 1 : -1);
        const double d = std::hypot(dx, dy), a = std::atan2(dy, dx);
        const int teeth = 8 + int(6 * unit(i, 3, seed));
        const double rim = r + 4 * paint::smooth(-0.3, 0.3, std::sin(teeth * a));
        double g = inside(d - rim, 1.8) * (1 - inside(d - r * 0.35, 1.8));
        g = std::max(g, inside(d - r * 0.15, 1.8));
        v = std::max(v, g * (0.55 + 0.3 * unit(i, 4, seed)));
    }
    return v;
}

// Layers of rock, bent and of uneven thickness: one fold per tile, broken by the noise.
double farStrata(double x, double y, double n) {
    const double bend = 16 * std::sin(2 * kPi * x / kTile) + 40 * (n - 0.5);
    const double t = (y + bend) / kTile;
    const double band = 0.5 + 0.3 * std::sin(2 * kPi * t) + 0.2 * std::sin(2 * kPi * (3 * t + 0.4 * n));
    return 0.25 + 0.45 * paint::smooth(0.3, 0.8, band);
}

// Mounds of soft coral and sponge.
double farReef(double x, double y, double n, std::uint32_t seed) {
    double field = 0;
    for (int i = 0; i < 9; ++i) {
        const double cx = kTile * unit(i, 0, seed), cy = kTile * unit(i, 1, seed), r = 12 + 20 * unit(i, 2, seed);
        const double d = std::hypot(wrapGap(x, cx, kTile), wrapGap(y, cy, kTile));
        field += r * r / (d * d + 1);
    }
    return 0.22 + 0.18 * n + 0.45 * paint::smooth(0.9, 1.6, field);
}

// A tall arched window, faintly lit, with its mullion.
double farWindows(double x, double y, double n, std::uint32_t seed) {
    double w = 0;
    const double yy = wrap(y, kTile);
    for (int i = 0; i < 1; ++i) {
        const double cx = kTile * unit(i, 0, seed), half = 16 + 6 * unit(i, 1, seed);
        const double top = 30 + 20 * unit(i, 2, seed), bottom = top + 100 + 30 * unit(i, 3, seed);
        const double u = wrap(x - cx + kTile / 2, kTile) - kTile / 2;
        double here = 0;
        if (yy > top && yy < bottom) here = inside(std::fabs(u) - half, 2) * inside(yy - bottom, 2);
        if (yy <= top) here = inside(std::hypot(u, yy - top) - half, 2);
        here *= 1 - 0.5 * inside(std::fabs(u) - 0.8, 0.8) * (yy > top ? 1 : 0);
        w = std::max(w, here);
    }
    return 0.22 + 0.15 * n + 0.45 * w;
}

// Curtains of light hanging in the sky.
double farAurora(double x, double y, double n) {
    double v = 0;
    for (int k = 1; k <= 3; ++k) {
        const double c = kTile * k / 3.5 + 18 * std::sin(2 * kPi * (y / kTile * k + 0.3 * k));
        v = std::max(v, inside(wrapGap(x, c, kTile) - 8, 9) * (0.5 + 0.5 * std::sin(2 * kPi * (y / kTile + k * 0.2))));
    }
    return 0.18 + 0.2 * n + 0.5 * v;
}

// Large soft cells of comb, unevenly grown: each cell lighter at its heart.
double farHive(double x, double y, double n, std::uint32_t seed) {
    constexpr int kCells = 5;  // per side of the tile
    constexpr double kCell = double(kTile) / kCells;
    double best = 1e9, second = 1e9;
    const int cx0 = int(x / kCell), cy0 = int(y / kCell);
    for (int cy = cy0 - 1; cy <= cy0 + 1; ++cy)
        for (int cx = cx0 - 1; cx <= cx0 + 1; ++cx) {
            const int wx = (cx + kCells) % kCells, wy = (cy + kCells) % kCells;
            const double sx = (cx + 0.15 + 0.7 * unit(wx, wy, seed)) * kCell, sy = (cy + 0.15 + 0.7 * unit(wx, wy, seed + 1)) * kCell;
            const double d = std::hypot(x - sx, y - sy);
            if (d < best) second = best, best = d;
            else if (d < second) second = d;
        }
    return 0.24 + 0.22 * n + 0.22 * paint::smooth(3, 14, second - best);
}

// Drifts of smoke, high and slow.
double farDrifts(double, double y, double n) {
    return 0.2 + 0.5 * paint::smooth(0.3, 0.85, 0.7 * n + 0.3 * (0.5 + 0.5 * std::sin(2 * kPi * y / kTile)));
}

ImageFrame farLayer(Far kind, std::uint32_t seed, double darkGrey, double lightGrey) {
    ImageFrame f(kTile, kTile);
    const paint::NoiseField soft = noise(kTile, 32, 4, seed);
    paint::shade(f, [&](int ix, int iy, Pixel) {
        const double x = ix + 0.5, y = iy + 0.5, n = soft.at(ix, iy);
        double v = 0;
        switch (kind) {
            case Far::trunks: v = farTrunks(x, y, n, seed); break;
            case Far::colonnade: v = farColonnade(x, y, n, seed); break;
            case Far::nebula: v = farNebula(x, y, n, seed); break;
            case Far::gears: v = farGears(x, y, n, seed); break;
            case Far::strata: v = farStrata(x, y, n); break;
            case Far::reef: v = farReef(x, y, n, seed); break;
            case Far::windows: v = farWindows(x, y, n, seed); break;
            case Far::aurora: v = farAurora(x, y, n); break;
            case Far::hive: v = farHive(x, y, n, seed); break;
            case Far::drifts: v = farDrifts(x, y, n); break;
            case Far::dark: v = 0.35 + 0.3 * n; break;
        }
        return grey(toByte(darkGrey + (lightGrey - darkGrey) * std::clamp(v, 0.0, 1.0)));
    });
    return f;
}

// ---- Silhouettes ----------------------------------------------------------------------------

constexpr double kM = kMidTile;

// Sprays of leaves hanging from unseen branches: a drooping stem, leaves to either side.
double nearLeaves(double x, double y, std::uint32_t seed) {
    double a = 0;
    for (int i = 0; i < 6; ++i) {
        const double cx = kM * unit(i, 0, seed), cy = kM * unit(i, 1, seed), len = 36 + 30 * unit(i, 2, seed);
        const double t = wrap(y - cy, kM);
        if (t > len + 6) continue;
        const double stemX = cx + 0.004 * t * t * (unit(i, 3, seed) < 0.5 ? 1 : -1);
        if (t <= len) a = std::max(a, inside(wrapGap(x, stemX, kM) - 0.7, 0.7) * 0.8);
        for (int k = 0; k * 9 < len; ++k) {
            const double side = k % 2 ? 1 : -1, ly = cy + 6 + k * 9, lx = cx + 0.004 * (ly - cy) * (ly - cy) * (unit(i, 3, seed) < 0.5 ? 1 : -1);
            const double dx = wrap(x - lx - side * 5 + kM / 2, kM) - kM / 2, dy = wrap(y - ly - 2 + kM / 2, kM) - kM / 2;
            const double ux = dx * 0.8 + dy * 0.6 * side, uy = -dx * 0.6 * side + dy * 0.8;
            a = std::max(a, inside(std::hypot(ux / 5.5, uy / 2.2) - 1, 0.25));
        }
    }
    return a;
}

// Strands of kelp swaying up through the water, each at its own pace, with their blades.
double nearKelp(double x, double y, std::uint32_t seed) {
    double a = 0;
    for (int i = 0; i < 3; ++i) {
        const double base = kM * (i + 0.2 + 0.6 * unit(i, 0, seed)) / 3;
        const double cx = base + 6 * std::sin(2 * kPi * (y / kM + unit(i, 1, seed)));
        a = std::max(a, inside(wrapGap(x, cx, kM) - 1.6, 0.8));
        const double side = (int(wrap(y + 40 * unit(i, 2, seed), kM) / 20) % 2) ? 1 : -1;
        const double ly = wrap(y + 40 * unit(i, 2, seed), 20) - 10;
        const double dx = (x - cx) * side, bx = wrap(dx + kM / 2, kM) - kM / 2;
        a = std::max(a, bx > 0 ? inside(std::hypot((bx - 6) / 6, (ly + bx * 0.4) / 2.2) - 1, 0.25) : 0.0);
    }
    return a;
}

// Pipes crossing the hall, with flanges at their joints.
double nearPipes(double x, double y, std::uint32_t seed) {
    const double hy = kM * unit(0, 0, seed), vx = kM * unit(0, 1, seed);
    double a = inside(wrapGap(y, hy, kM) - 5, 1.2);
    a = std::max(a, inside(wrapGap(x, vx, kM) - 4, 1.2));
    const double flangeX = inside(wrapGap(x, vx + kM / 2, kM) - 2, 1) * inside(wrapGap(y, hy, kM) - 8, 1);
    const double flangeY = inside(wrapGap(y, hy + kM / 2, kM) - 2, 1) * inside(wrapGap(x, vx, kM) - 7, 1);
    return std::max({a * 0.85, flangeX, flangeY});
}

double nearBubbles(double x, double y, std::uint32_t seed) {
    double a = 0;
    for (int i = 0; i < 12; ++i) {
        const double cx = kM * unit(i, 0, seed), cy = kM * unit(i, 1, seed), r = 3 + 7 * unit(i, 2, seed);
        const double d = std::hypot(wrapGap(x, cx, kM), wrapGap(y, cy, kM));
        a = std::max(a, inside(std::fabs(d - r) - 0.8, 0.9) * 0.9);
    }
    return a;
}

// A truss of beams: two chords and their diagonals, one span in the tile.
double nearGirders(double x, double y, std::uint32_t seed) {
    const double top = kM * unit(0, 0, seed), depth = 22;
    const double t = wrap(y - top, kM);
    if (t > depth + 3) return 0;
    const double chord = std::max(inside(std::fabs(t) - 2, 1), inside(std::fabs(t - depth) - 2, 1));
    const double u = wrap(x, depth * 2);
    const double diag = inside(std::fabs(u < depth ? u - t : (2 * depth - u) - t) - 1.5, 1);
    return 0.6 * std::max(chord, diag * (t >= 0 && t <= depth ? 0.8 : 0));
}

// Broken arches and a fallen column.
double nearRuins(double x, double y, std::uint32_t seed) {
    const double cx = kM * unit(0, 0, seed), cy = kM * unit(0, 1, seed), r = 34;
    const double dx = wrap(x - cx + kM / 2, kM) - kM / 2, dy = wrap(y - cy + kM / 2, kM) - kM / 2;
    const double d = std::hypot(dx, std::min(dy, 0.0));
    const double broken = std::atan2(-dy, dx) < 2.2 ? 1 : 0;  // the left of the arch has fallen
    double a = dy < 0 ? inside(std::fabs(d - r) - 4, 1.2) * broken : 0;
    a = std::max(a, inside(std::fabs(std::fabs(dx) - r) - 4, 1.2) * (dy >= 0 && dy < 40 ? 1 : 0) * (dx > 0 ? 1 : 0.0));
    const double fy = wrap(y - cy - 60, kM);
    a = std::max(a, inside(std::fabs(fy) - 4, 1.2) * inside(std::fabs(wrap(x - cx, kM) - 30) - 22, 1.2));
    return a;
}

// Shards of crystal, leaning.
double nearCrystals(double x, double y, std::uint32_t seed) {
    double a = 0;
    for (int i = 0; i < 7; ++i) {
        const double cx = kM * unit(i, 0, seed), cy = kM * unit(i, 1, seed);
        const double lean = 0.6 * (unit(i, 2, seed) - 0.5), len = 16 + 22 * unit(i, 3, seed), w = 4 + 4 * unit(i, 4, seed);
        const double dx = wrap(x - cx + kM / 2, kM) - kM / 2, dy = wrap(y - cy + kM / 2, kM) - kM / 2;
        const double along = -dy * std::cos(lean) + dx * std::sin(lean), across = dx * std::cos(lean) + dy * std::sin(lean);
        if (along < 0 || along > len) continue;
        const double half = w * std::min(1.0, (len - along) / (w * 1.5));
        a = std::max(a, inside(std::fabs(across) - half, 1));
    }
    return a;
}

// A ringed world and its small moons.
double nearPlanets(double x, double y, std::uint32_t seed) {
    const double cx = kM * unit(0, 0, seed), cy = kM * unit(0, 1, seed);
    const double dx = wrap(x - cx + kM / 2, kM) - kM / 2, dy = wrap(y - cy + kM / 2, kM) - kM / 2;
    const double body = inside(std::hypot(dx, dy) - 18, 1.2);
    const double ring = inside(std::fabs(std::hypot(dx, dy * 3.2) - 30) - 2.2, 1.2) * (dy > 0 || std::hypot(dx, dy) > 18 ? 1 : 0);
    double a = std::max(body, ring * 0.9);
    for (int i = 1; i < 3; ++i) {
        const double mx = kM * unit(i, 0, seed), my = kM * unit(i, 1, seed);
        a = std::max(a, inside(std::hypot(wrapGap(x, mx, kM), wrapGap(y, my, kM)) - 4 - 3 * unit(i, 2, seed), 1));
    }
    return a;
}

// Drapes hanging in folds.
double nearDrapes(double x, double y, std::uint32_t) {
    const double fold = 0.5 + 0.5 * std::cos(2 * kPi * (x / 26 + 0.6 * std::sin(2 * kPi * x / kM)));
    const double hem = 28 + 10 * std::cos(2 * kPi * x / kM);
    const double yy = wrap(y, kM);
    return yy < hem ? 0.35 + 0.5 * fold * inside(yy - hem, 3) : 0;
}

// Thin vines trailing down.
double nearVines(double x, double y, std::uint32_t seed) {
    double a = 0;
    for (int i = 0; i < 6; ++i) {
        const double cx = kM * unit(i, 0, seed) + 6 * std::sin(2 * kPi * (y / kM * 2 + unit(i, 1, seed)));
        a = std::max(a, inside(wrapGap(x, cx, kM) - 1.2, 0.8));
        const double ly = wrap(y - kM * unit(i, 2, seed), 18);
        a = std::max(a, inside(std::hypot((wrap(x - cx + 6, kM) - 9) / 3.5, (ly - 9) / 2) - 1, 0.3));
    }
    return a;
}

ImageFrame nearLayer(Near kind, std::uint32_t seed, double level, double maxAlpha) {
    ImageFrame f(kMidTile, kMidTile);
    if (kind == Near::none) return f;
    const paint::NoiseField soft = noise(kMidTile, 32, 3, seed + 2);
    paint::shade(f, [&](int ix, int iy, Pixel) {
        const double x = ix + 0.5, y = iy + 0.5;
        double a = 0;
        switch (kind) {
            case Near::leaves: a = nearLeaves(x, y, seed); break;
            case Near::kelp: a = nearKelp(x, y, seed); break;
            case Near::pipes: a = nearPipes(x, y, seed); break;
            case Near::bubbles: a = nearBubbles(x, y, seed); break;
            case Near::girders: a = nearGirders(x, y, seed); break;
            case Near::ruins: a = nearRuins(x, y, seed); break;
            case Near::crystals: a = nearCrystals(x, y, seed); break;
            case Near::planets: a = nearPlanets(x, y, seed); break;
            case Near::drapes: a = nearDrapes(x, y, seed); break;
            case Near::vines: a = nearVines(x, y, seed); break;
            case Near::none: break;
        }
        // Haze: silhouettes thin out here and there, as if seen through mist.
        a *= 0.65 + 0.35 * soft.at(ix, iy);
        return grey(toByte(level), toByte(255 * maxAlpha * std::clamp(a, 0.0, 1.0)));
    });
    return f;
}

// ---- Soft light -----------------------------------------------------------------------------

// A soft round glow of radius r added at (x, y), wrapped around the tile.
void glow(ImageFrame& f, double x, double y, double r, double strength, double level) {
    for (int dy = -int(r) - 1; dy <= int(r) + 1; ++dy)
        for (int dx = -int(r) - 1; dx <= int(r) + 1; ++dx) {
            const double d = std::hypot(dx, dy) / r;
            if (d >= 1) continue;
            const double a = strength * (1 - d) * (1 - d);
            paint::blendWrapped(f, int(x) + dx, int(y) + dy, grey(toByte(level), toByte(255 * a)));
        }
}

ImageFrame lightLayer(Light kind, std::uint32_t seed, double level) {
    ImageFrame f(kTopTile, kTopTile);
    const double n = kTopTile;
    switch (kind) {
        case Light::fireflies:
            for (int i = 0; i < 9; ++i) {
                glow(f, n * unit(i, 0, seed), n * unit(i, 1, seed), 4, 0.35, level);
                glow(f, n * unit(i, 0, seed), n * unit(i, 1, seed), 1.5, 0.9, level);
            }
            break;
        case Light::motes:
            for (int i = 0; i < 40; ++i)
                glow(f, n * unit(i, 0, seed), n * unit(i, 1, seed), 1.6, 0.25 + 0.4 * unit(i, 2, seed), level);
            break;
        case Light::rays:
            // Shafts of light slanting down, faint and wide, with motes in them.
            paint::shade(f, [&](int x, int y, Pixel) {
                const double u = wrap(x + 0.5 - (y + 0.5) * 0.5, n);
                const double shaft = paint::smooth(22, 4, std::fabs(u - n * 0.4));
                return grey(toByte(level), toByte(255 * 0.16 * shaft));
            });
            for (int i = 0; i < 14; ++i) glow(f, n * unit(i, 0, seed), n * unit(i, 1, seed), 1.5, 0.5, level);
            break;
        case Light::embers:
            for (int i = 0; i < 14; ++i) {
                const double x = n * unit(i, 0, seed), y = n * unit(i, 1, seed);
                glow(f, x, y, 2.5, 0.6, level);
                for (int k = 1; k <= 3; ++k) glow(f, x + k * 0.6, y + 2.5 * k, 1.5, 0.25 / k, level);
            }
            break;
        case Light::stars:
            for (int i = 0; i < 30; ++i) {
                const double x = n * unit(i, 0, seed), y = n * unit(i, 1, seed);
                glow(f, x, y, unit(i, 2, seed) > 0.8 ? 3 : 1.4, 0.35 + 0.5 * unit(i, 3, seed), level);
            }
            break;
    }
    return f;
}

}  // namespace

bool hasLevelBackdrop(const std::string& room) { return findRecipe(room) != nullptr; }

std::string levelLayerName(const std::string& room, const char* layer) { return "bg_" + room + "_" + layer; }


// Painted the first time a room names them, so start-up pays only for the levels played.
void addLevelBackdrop(ImageStore& store, const std::string& room, const std::string& recipe, const LevelColours& colours) {
    const Recipe& r = recipeFor(recipe);
    const double solidLightness = lightnessOf(luminanceOf(colours.solid, kSolidShade));
    const double light = std::clamp(solidLightness - kStepBelowSolid, kDarkestCeiling, kLightestCeiling);
    const double dark = std::max(0.0, light - kBaseSpread);
    // A tint too dark to reach the budget still shows its scene, at a lower grey.
    const double lightGrey = greyFor(colours.background, light);
    const double darkGrey = std::min(greyFor(colours.background, dark), kLeastShade * lightGrey);
    const double midGrey = greyFor(colours.mid, light), speckGrey = greyFor(colours.highlight, light + kSpeckLift);
    topLeftLater(store, levelLayerName(room, "back"), [=] { return farLayer(r.far, r.seed, darkGrey, lightGrey); });
    topLeftLater(store, levelLayerName(room, "mid"), [=] { return nearLayer(r.mid, r.seed, midGrey, kMidAlpha); });
    topLeftLater(store, levelLayerName(room, "high"), [=] { return lightLayer(r.top, r.seed, speckGrey); });
}

}  // namespace orb::art
