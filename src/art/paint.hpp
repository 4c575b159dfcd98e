#pragma once
// A small drawing toolkit for the procedural art: colours, deterministic hashing and
// tileable noise, crisp shapes sampled at pixel centres, gradients and glows, and
// operations on the contact mask (outline, bevel). Everything works on one ImageFrame and
// keeps no state between calls, so the same calls always give the same pixels.
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/image.hpp"

namespace orb::paint {

struct Point {
    double x = 0;
    double y = 0;
};

// ---- Colours -------------------------------------------------------------------------

constexpr Pixel grey(unsigned level, unsigned alpha = 255) { return makePixel(level, level, level, alpha); }
constexpr Pixel rgb(std::uint32_t hex, unsigned alpha = 255) {
    return makePixel((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF, alpha);
}
constexpr Pixel withAlpha(Pixel p, unsigned alpha) { return (p & 0x00FFFFFFu) | (Pixel(alpha & 0xFF) << 24); }

// Channel-wise mix of all four channels; t is clamped to 0..1.
Pixel lerp(Pixel a, Pixel b, double t);
// Scales the colour channels by k (clamped to 0..255), alpha unchanged.
Pixel scaleRgb(Pixel p, double k);
// Scales alpha by k (clamped), colour unchanged.
Pixel scaleAlpha(Pixel p, double k);
// Straight-alpha "source over destination".
Pixel over(Pixel dst, Pixel src);
// Hue in degrees (any value, wrapped), saturation and value in 0..1.
Pixel hsv(double hueDegrees, double saturation, double value, unsigned alpha = 255);
// Perceived brightness 0..255 of the colour channels.
unsigned luminance(Pixel p);

// ---- Hashing and noise ---------------------------------------------------------------

std::uint32_t hash(int x, int y, std::uint32_t seed);
// Uniform in [0, 1).
double hashUnit(int x, int y, std::uint32_t seed);
// Smooth value noise in 0..1 on a unit lattice that repeats every `period` cells in both
// directions (period <= 0 means it never repeats).
double valueNoise(double x, double y, int period, std::uint32_t seed);
// Octaves of valueNoise, each at twice the frequency and twice the period of the last,
// so the sum repeats with the first period. Normalised to 0..1.
double fractalNoise(double x, double y, int period, int octaves, std::uint32_t seed);
// fractalNoise sampled at every pixel centre of a width x height picture, that is the
// value of fractalNoise((x + 0.5) / cellPx, (y + 0.5) / cellPx, period, octaves, seed)
// for pixel (x, y), computed from one lattice table per octave so that large pictures
// stay cheap to fill.
class NoiseField {
public:
    NoiseField(int width, int height, double cellPx, int period, int octaves, std::uint32_t seed);
    double at(int x, int y) const { return values_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }

private:
    int width_;
    std::vector<double> values_;
};

// Smoothstep of t between edges a and b.
double smooth(double a, double b, double t);

// ---- Pixel access --------------------------------------------------------------------

void put(ImageFrame& f, int x, int y, Pixel p);          // ignored outside the frame
void blend(ImageFrame& f, int x, int y, Pixel src);      // "over", ignored outside
void blendWrapped(ImageFrame& f, int x, int y, Pixel src);  // wraps around, for tiles
void fill(ImageFrame& f, Pixel p);

// ---- Shapes (blended over what is there; pixel-centre sampling keeps edges crisp) ----

void fillRect(ImageFrame& f, int x, int y, int w, int h, Pixel c);
void strokeRect(ImageFrame& f, int x, int y, int w, int h, Pixel c);
void fillCircle(ImageFrame& f, double cx, double cy, double r, Pixel c);
void fillEllipse(ImageFrame& f, double cx, double cy, double rx, double ry, Pixel c);
// Ring between radius r - thickness and r.
void strokeCircle(ImageFrame& f, double cx, double cy, double r, double thickness, Pixel c);
// Even-odd fill of a simple or self-intersecting polygon.
void fillPolygon(ImageFrame& f, const std::vector<Point>& points, Pixel c);
// All points within r of the segment a-b (a stroke with round ends).
void fillCapsule(ImageFrame& f, Point a, Point b, double r, Pixel c);
// One-pixel Bresenham line, both ends included.
void drawLine(ImageFrame& f, int x0, int y0, int x1, int y1, Pixel c);
// Star with `points` tips around (cx, cy), first tip straight up.
std::vector<Point> starPoints(double cx, double cy, double outer, double inner, int points, double turnDegrees = 0);

// Fills every pixel whose centre (x + 0.5, y + 0.5) satisfies inside(px, py).
template <class Inside>
void fillWhere(ImageFrame& f, Inside inside, Pixel c) {
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (inside(x + 0.5, y + 0.5)) blend(f, x, y, c);
}

// Lays `colour` at alpha alphaAt(x, y) (0..255) over every pixel: the same pixels as
// blending pixel by pixel, with each result worked out once per run of one old pixel and
// alpha, so a haze over a gradient costs a look-up a pixel.
template <class AlphaAt>
void overEach(ImageFrame& f, Pixel colour, AlphaAt alphaAt) {
    struct Known {
        bool valid = false;
        Pixel under = 0, result = 0;
    };
    Known known[256];  // by alpha: the last old pixel and what laying the colour over it gave
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            Pixel& p = f.at(x, y);
            const unsigned a = unsigned(alphaAt(x, y)) & 0xFFu;
            if (a == 0) continue;  // nothing laid over
            Known& k = known[a];
            if (!k.valid || k.under != p) k = {true, p, over(p, withAlpha(colour, a))};
            p = k.result;
        }
}

// Replaces every pixel by fn(x, y, old).
template <class Fn>
void shade(ImageFrame& f, Fn fn) {
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) f.at(x, y) = fn(x, y, f.at(x, y));
}

// Makes transparent every pixel whose centre satisfies inside(px, py).
template <class Inside>
void clearWhere(ImageFrame& f, Inside inside) {
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (inside(x + 0.5, y + 0.5)) f.at(x, y) = 0;
}

// ---- Gradients and glows -------------------------------------------------------------

void verticalGradient(ImageFrame& f, Pixel top, Pixel bottom);
// Soft round light: colour goes from inner to outer and alpha from inner's alpha to 0 as
// (1 - d / radius) ^ power; blended over the frame.
void radialGlow(ImageFrame& f, double cx, double cy, double radius, Pixel inner, Pixel outer, double power);

// ---- Mask operations (the mask is every pixel with alpha > 0) -------------------------

// Paints c on every empty pixel that touches the mask (4 neighbours, or 8 with diagonals).
void outline(ImageFrame& f, Pixel c, bool diagonals = false);
// Lightens mask pixels up to `depth` px below/right of an empty pixel (a lit top-left
// edge) and darkens those above/left of one. When bordersAreEdges, the frame border
// counts as empty.
void bevel(ImageFrame& f, int depth, double lightK, double darkK, bool bordersAreEdges = true);
// Copies src over dst with its top-left at (x, y), blending.
void blit(ImageFrame& dst, const ImageFrame& src, int x, int y);

// ---- Tiny 3x5 capital font for labels drawn into pictures ------------------------------

// Draws capitals, digits, space and a few signs (. , : ! ? - + / < > ( )); lower-case is
// drawn as capitals, anything else as a space. Each glyph is 3x5 cells of `scale` px,
// with one cell between glyphs.
void drawTinyText(ImageFrame& f, std::string_view text, int x, int y, int scale, Pixel c);
int tinyTextWidth(std::string_view text, int scale);

}  // namespace orb::paint
