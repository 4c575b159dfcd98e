// The three background layers of each level, painted for that level's colours.
//
// Every level multiplies its layers by its own tints and draws its solids, hazards and
// bullets in its solid colour, so how bright a layer looks depends on both. Here each
// layer's greys are chosen from the colours: the whole backdrop stays darker than the
// level's solids by a clear lightness step, and its own light and dark parts stay close
// together, so the backdrop reads as distance and never as something to dodge. Each level
// has its own pattern on each layer (its recipe below), so two levels never look alike even
// where their colours are near.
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

constexpr int kTile = 128;    // px, side of the base and top layer tiles
constexpr int kMidTile = 96;  // px: the middle layer repeats out of step with the base

// Lightness (CIE L*, 0 .. 100) budget of a backdrop.
constexpr double kSolidShade = 0.8;     // solids are drawn in light greys: their tone, of the colour
constexpr double kStepBelowSolid = 30;  // the backdrop's lightest stays this far below the solids
constexpr double kDarkestCeiling = 5;   // even under very dark solids the backdrop keeps this much
constexpr double kLightestCeiling = 36; // the game's backdrops stay dark whatever the solids
constexpr double kBaseSpread = 14;      // lightness between the base layer's dark and light parts
constexpr double kSpeckLift = 14;       // the sparse specks of the top layer may rise this far above
constexpr double kMidAlpha = 0.45;      // the middle layer at its thickest
constexpr double kLeastShade = 0.6;     // the base layer's darkest grey, at most, of its lightest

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

// ---- Patterns: each gives 0 .. 1 at a pixel of a seamless kTile square ---------------------

enum class Base { clouds, bands, granite, waves, cells, rings, weave, drift };
enum class Mid { wisps, stripes, strings, grid, bubbles, veils, none };
enum class Top { stars, dust, diamonds, sparks };

struct Recipe {
    const char* room;
    Base base;
    Mid mid;
    Top top;
    std::uint32_t seed;
};

// Each level's own look: one row for every room the ship flies in.
constexpr Recipe kRecipes[] = {
    {"level1", Base::clouds, Mid::wisps, Top::stars, 11},
    {"level2", Base::drift, Mid::veils, Top::dust, 12},
    {"level3", Base::bands, Mid::stripes, Top::diamonds, 13},
    {"level4", Base::weave, Mid::strings, Top::stars, 14},
    {"level5", Base::waves, Mid::wisps, Top::sparks, 15},
    {"level6", Base::cells, Mid::bubbles, Top::dust, 16},
    {"level7", Base::granite, Mid::grid, Top::sparks, 17},
    {"level8", Base::rings, Mid::veils, Top::diamonds, 18},
    {"level9", Base::clouds, Mid::stripes, Top::sparks, 19},
    {"level10", Base::rings, Mid::grid, Top::stars, 20},
    {"level11", Base::bands, Mid::wisps, Top::dust, 21},
    {"levelFinale", Base::drift, Mid::wisps, Top::stars, 22},
    {"secretLevel1", Base::cells, Mid::strings, Top::sparks, 23},
    {"secretLevel2", Base::granite, Mid::none, Top::dust, 24},
    {"secretLevel3", Base::waves, Mid::bubbles, Top::diamonds, 25},
    {"secretLevel4", Base::weave, Mid::grid, Top::sparks, 26},
    {"secretLevel5", Base::bands, Mid::bubbles, Top::stars, 27},
    {"snailLevel", Base::granite, Mid::veils, Top::stars, 28},
    {"level1_blocked", Base::clouds, Mid::strings, Top::dust, 29},
    {"testRoom", Base::granite, Mid::wisps, Top::stars, 30},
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

paint::NoiseField noise(int size, int cell, int octaves, std::uint32_t seed) {
    return paint::NoiseField(size, size, cell, size / cell, octaves, seed);
}

double wrap(double v, double period) { return v - period * std::floor(v / period); }

// Distance from (x, y) to the nearest point of a square lattice of `spacing` px.
double latticeDistance(double x, double y, double spacing) {
    double u = wrap(x, spacing) - spacing / 2, v = wrap(y, spacing) - spacing / 2;
    return std::hypot(u, v);
}

template <class Fn>
void eachPixel(ImageFrame& f, Fn fn) {
    paint::shade(f, [&](int x, int y, Pixel) { return fn(x, y); });
}

// The base pattern, 0 .. 1: soft, low-detail shapes, darker on the whole than light.
ImageFrame basePattern(Base kind, std::uint32_t seed, double darkGrey, double lightGrey) {
    ImageFrame f(kTile, kTile);
    const paint::NoiseField soft = noise(kTile, 16, 4, seed);
    const paint::NoiseField fine = noise(kTile, 8, 2, seed + 1);
    auto value = [&](int x, int y) -> double {
        const double px = x + 0.5, py = y + 0.5, n = soft.at(x, y);
        switch (kind) {
            case Base::clouds: return paint::smooth(0.3, 0.75, n);
            case Base::bands: return 0.5 + 0.35 * std::cos(2 * kPi * (px + py) / 64) + 0.3 * (n - 0.5);
            case Base::granite: return 0.35 + 0.5 * fine.at(x, y) + 0.3 * (n - 0.5);
            case Base::waves: return 0.5 + 0.4 * std::sin(2 * kPi * (py / 32 + 0.25 * std::sin(2 * kPi * px / kTile) + n * 0.5));
            case Base::cells: return 1 - std::clamp(latticeDistance(px + 12 * (n - 0.5), py, 32) / 22, 0.0, 1.0);
            case Base::rings: return 0.5 + 0.4 * std::cos(2 * kPi * latticeDistance(px, py, 64) / 32) * (0.5 + 0.5 * n);
            case Base::weave: {
                bool across = (int(px / 16) + int(py / 16)) % 2 == 0;
                double t = across ? wrap(py, 16) / 16 : wrap(px, 16) / 16;
                return 0.3 + 0.4 * std::sin(kPi * t) + 0.3 * (n - 0.5);
            }
            case Base::drift: return paint::smooth(0.15, 0.9, 0.6 * n + 0.4 * (0.5 + 0.5 * std::sin(2 * kPi * py / kTile)));
        }
        return n;
    };
    eachPixel(f, [&](int x, int y) {
        double v = std::clamp(value(x, y), 0.0, 1.0);
        return grey(toByte(darkGrey + (lightGrey - darkGrey) * v));
    });
    return f;
}

// The middle layer: translucent shapes in one grey, alpha 0 .. maxAlpha.
ImageFrame midPattern(Mid kind, std::uint32_t seed, double level, double maxAlpha) {
    constexpr int n = kMidTile;
    ImageFrame f(n, n);
    if (kind == Mid::none) return f;
    const paint::NoiseField soft = noise(n, 16, 3, seed + 2);
    auto alpha = [&](int x, int y) -> double {
        const double px = x + 0.5, py = y + 0.5, v = soft.at(x, y);
        switch (kind) {
            case Mid::wisps: return paint::smooth(0.35, 0.9, v);
            case Mid::stripes: return paint::smooth(0.6, 1.0, 0.5 + 0.5 * std::cos(2 * kPi * (px - py) / 48)) * (0.2 + 0.5 * v);
            case Mid::strings: {
                double d = std::fabs(wrap(px + 5 * std::sin(2 * kPi * py / n), 16) - 8);
                return std::clamp(1 - d / 1.5, 0.0, 1.0) * (0.3 + 0.7 * v);
            }
            case Mid::grid: {
                double d = std::min(std::fabs(wrap(px, 32) - 16), std::fabs(wrap(py, 32) - 16));
                return std::clamp(1 - d, 0.0, 1.0) * (0.35 + 0.65 * v);
            }
            case Mid::bubbles: {
                double d = std::fabs(latticeDistance(px + 8 * (v - 0.5), py + 8 * (v - 0.5), 48) - 12);
                return std::clamp(1 - d / 2, 0.0, 1.0) * 0.8;
            }
            case Mid::veils: return paint::smooth(0.35, 0.7, v) * (0.5 + 0.5 * std::sin(2 * kPi * px / n));
            case Mid::none: return 0;
        }
        return 0;
    };
    eachPixel(f, [&](int x, int y) { return grey(toByte(level), toByte(255 * maxAlpha * std::clamp(alpha(x, y), 0.0, 1.0))); });
    return f;
}

// The top layer: sparse specks in one grey.
ImageFrame topPattern(Top kind, std::uint32_t seed, double level) {
    ImageFrame f(kTile, kTile);
    const int count = kind == Top::dust ? 70 : kind == Top::stars ? 30 : 22;
    for (int i = 0; i < count; ++i) {
        int x = int(paint::hashUnit(i, 0, seed) * kTile), y = int(paint::hashUnit(i, 1, seed) * kTile);
        unsigned a = toByte(110 + 145 * paint::hashUnit(i, 2, seed));
        Pixel c = grey(toByte(level), a), faint = grey(toByte(level), a / 3);
        paint::blendWrapped(f, x, y, c);
        bool big = paint::hashUnit(i, 3, seed) > 0.7;
        switch (kind) {
            case Top::stars:
                if (big)
                    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                        paint::blendWrapped(f, x + dx, y + dy, faint);
                break;
            case Top::dust: break;
            case Top::diamonds:
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                    paint::blendWrapped(f, x + dx, y + dy, c);
                break;
            case Top::sparks:
                for (int d = 1; d <= (big ? 2 : 1); ++d) {
                    paint::blendWrapped(f, x + d, y + d, faint);
                    paint::blendWrapped(f, x - d, y - d, faint);
                }
                break;
        }
    }
    return f;
}

}  // namespace

bool hasLevelBackdrop(const std::string& room) { return findRecipe(room) != nullptr; }

std::string levelLayerName(const std::string& room, const char* layer) { return "bg_" + room + "_" + layer; }

// Painted the first time a room names them, so start-up pays only for the levels played.
void addLevelBackdrop(ImageStore& store, const std::string& room, const LevelColours& colours) {
    const Recipe& r = recipeFor(room);
    const double solidLightness = lightnessOf(luminanceOf(colours.solid, kSolidShade));
    const double light = std::clamp(solidLightness - kStepBelowSolid, kDarkestCeiling, kLightestCeiling);
    const double dark = std::max(0.0, light - kBaseSpread);
    // A tint too dark to reach the budget still shows its pattern, at a lower grey.
    const double lightGrey = greyFor(colours.background, light);
    const double darkGrey = std::min(greyFor(colours.background, dark), kLeastShade * lightGrey);
    const double midGrey = greyFor(colours.mid, light), speckGrey = greyFor(colours.highlight, light + kSpeckLift);
    topLeftLater(store, levelLayerName(room, "back"), [=] { return basePattern(r.base, r.seed, darkGrey, lightGrey); });
    topLeftLater(store, levelLayerName(room, "mid"), [=] { return midPattern(r.mid, r.seed, midGrey, kMidAlpha); });
    topLeftLater(store, levelLayerName(room, "high"), [=] { return topPattern(r.top, r.seed, speckGrey); });
}

}  // namespace orb::art
