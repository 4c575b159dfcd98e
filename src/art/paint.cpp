/*
 * Paints straight-alpha pixels into an ImageFrame on the CPU. The circle, ellipse, polygon,
 * capsule and glow routines walk a clipped bounding box, test each pixel centre and hand the hits
 * to blend, which checks bounds and composites with over; fillRect and blit clip first and then
 * call over directly. Noise climbs from hash through hashUnit and valueNoise to fractalNoise,
 * while NoiseField repeats that arithmetic from tables, so a change to seeds, weights or wrapping
 * in one must be made in the other. The mask operations record which pixels are solid before they
 * write, so their own paint never feeds back into the test.
 */
#include "art/paint.hpp"

#include <algorithm>
#include <cmath>

#include "base/math.hpp"

namespace orb::paint {

namespace {

constexpr int kTinyGlyphW = 3;  // cells
constexpr int kTinyGlyphH = 5;  // cells

struct TinyGlyph {
    char c;
    // Must hold all 15 characters, top row first: drawTinyText indexes it as gy * 3 + gx and does
    // not check the length.
    const char* rows;  // kTinyGlyphH rows of kTinyGlyphW cells, '1' = ink
};

// Searched from the front for every character drawn. Space has no entry because a missing glyph
// already draws as a blank cell.
constexpr TinyGlyph kTinyFont[] = {
    {'A', "010101111101101"}, {'B', "110101110101110"}, {'C', "011100100100011"},
    {'D', "110101101101110"}, {'E', "111100110100111"}, {'F', "111100110100100"},
    {'G', "011100101101011"}, {'H', "101101111101101"}, {'I', "111010010010111"},
    {'J', "001001001101010"}, {'K', "101101110101101"}, {'L', "100100100100111"},
    {'M', "101111111101101"}, {'N', "110101101101101"}, {'O', "010101101101010"},
    {'P', "110101110100100"}, {'Q', "010101101110011"}, {'R', "110101110101101"},
    {'S', "011100010001110"}, {'T', "111010010010010"}, {'U', "101101101101111"},
    {'V', "101101101101010"}, {'W', "101101101111101"}, {'X', "101101010101101"},
    {'Y', "101101010010010"}, {'Z', "111001010100111"}, {'0', "111101101101111"},
    {'1', "010110010010111"}, {'2', "110001010100111"}, {'3', "110001010001110"},
    {'4', "101101111001001"}, {'5', "111100110001110"}, {'6', "011100111101111"},
    {'7', "111001010010010"}, {'8', "111101111101111"}, {'9', "111101111001110"},
    {'.', "000000000000010"}, {',', "000000000010100"}, {':', "000010000010000"},
    {'!', "010010010000010"}, {'?', "110001010000010"}, {'-', "000000111000000"},
    {'+', "000010111010000"}, {'/', "001001010100100"}, {'<', "001010100010001"},
    {'>', "100010001010100"}, {'(', "010100100100010"}, {')', "010001001001010"},
};

// Folds lower case to upper before the search. A null result means "no ink", and drawTinyText
// still moves its pen on.
const char* tinyGlyphRows(char c) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    for (const auto& g : kTinyFont)
        if (g.c == c) return g.rows;
    return nullptr;
}

// Limits come first so the cast sees only values between 0 and 255; adding 0.5 then rounds to
// nearest, so 150.2 gives 150 and 254.6 gives 255.
unsigned clampByte(double v) {
    if (v <= 0) return 0;
    if (v >= 255) return 255;
    return unsigned(v + 0.5);
}

// Each xor-shift and each multiplication by an odd number can be undone in 32 bits, so two
// different inputs never give the same output. Zero maps to zero, which is why hash adds a
// constant before calling. Changing a constant here changes all the noise.
std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// The % operator keeps the sign of its left side, so negative results are lifted by one period:
// with period 8, -1 becomes 7. A period of zero or less returns i unchanged, which is how noise
// that never repeats is asked for.
int wrapIndex(int i, int period) {
    if (period <= 0) return i;
    int m = i % period;
    return m < 0 ? m + period : m;
}

// Flat at both 0 and 1, so neighbouring noise cells join without a visible crease. A quarter of
// the way across gives 0.0625 * 2.5 = 0.156.
double fade(double t) { return t * t * (3.0 - 2.0 * t); }

struct Box {
    int x0, y0, x1, y1;  // inclusive-exclusive pixel range, clipped to the frame
};

// The upper ends may reach one pixel too far, as the caller's own test per pixel rejects extras:
// 2.3 to 5.2 gives columns 2 to 6. A shape wholly off the frame ends with a start at or past its
// end, so the caller's loops do not run.
Box clipBox(const ImageFrame& f, double minX, double minY, double maxX, double maxY) {
    Box b{int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX)) + 1, int(std::ceil(maxY)) + 1};
    b.x0 = std::max(b.x0, 0);
    b.y0 = std::max(b.y0, 0);
    b.x1 = std::min(b.x1, f.width);
    b.y1 = std::min(b.y1, f.height);
    return b;
}

// The mask must be row by row with the frame's own width. Outside the frame the caller's flag is
// the answer, and the mask is not read.
bool emptyAt(const std::vector<unsigned char>& mask, const ImageFrame& f, int x, int y, bool bordersAreEdges) {
    if (!f.inside(x, y)) return bordersAreEdges;
    return mask[std::size_t(y) * std::size_t(f.width) + std::size_t(x)] == 0;
}

}  // namespace

// ---- Colours -------------------------------------------------------------------------

Pixel lerp(Pixel a, Pixel b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // Works in double because the unsigned difference would wrap when v is below u: from 200 to
    // 100 at t = 0.25 gives 175.
    auto ch = [t](unsigned u, unsigned v) { return clampByte(double(u) + (double(v) - double(u)) * t); };
    return makePixel(ch(pixelR(a), pixelR(b)), ch(pixelG(a), pixelG(b)), ch(pixelB(a), pixelB(b)),
                     ch(pixelA(a), pixelA(b)));
}

Pixel scaleRgb(Pixel p, double k) {
    return makePixel(clampByte(pixelR(p) * k), clampByte(pixelG(p) * k), clampByte(pixelB(p) * k), pixelA(p));
}

Pixel scaleAlpha(Pixel p, double k) { return withAlpha(p, clampByte(pixelA(p) * k)); }

Pixel over(Pixel dst, Pixel src) {
    unsigned sa = pixelA(src);
    // The three early returns are exact results as well as short cuts. Once sa is known to be
    // above 0, outA is too, so the division below is sound.
    if (sa == 255) return src;
    if (sa == 0) return dst;
    unsigned da = pixelA(dst);
    if (da == 0) return src;
    double s = sa / 255.0;
    double d = da / 255.0 * (1.0 - s);
    double outA = s + d;
    // Weights each colour by its share of the final alpha, then divides that alpha back out.
    // Source 200 at alpha 128 over an opaque 100 gives 100.4 + 49.8, which is stored as 150.
    auto ch = [&](unsigned sc, unsigned dc) { return clampByte((sc * s + dc * d) / outA); };
    return makePixel(ch(pixelR(src), pixelR(dst)), ch(pixelG(src), pixelG(dst)), ch(pixelB(src), pixelB(dst)),
                     clampByte(outA * 255.0));
}

Pixel hsv(double hueDegrees, double saturation, double value, unsigned alpha) {
    double h = std::fmod(hueDegrees, 360.0);
    // fmod keeps the sign of the hue, so -30 comes out as -30 and is moved to 330.
    if (h < 0) h += 360.0;
    double c = value * saturation;
    double hp = h / 60.0;
    // The second strongest channel, rising and falling once every 120 degrees. Hue 90 at full
    // saturation and value has hp = 1.5 and x = 0.5, so case 1 yields red 128, green 255, blue 0.
    double x = c * (1.0 - std::fabs(std::fmod(hp, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    switch (int(hp)) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        // Covers sector 5, and also hp = 6, which arises when a tiny negative hue plus 360 rounds
        // to 360; x is then 0 and the result is plain red, as for hue 0.
        default: r = c; b = x; break;
    }
    // Lifts all three channels equally so that the strongest one equals value.
    double m = value - c;
    return makePixel(clampByte((r + m) * 255), clampByte((g + m) * 255), clampByte((b + m) * 255), alpha);
}

// The weights add up to 1, so a grey keeps its own level. Alpha plays no part.
unsigned luminance(Pixel p) { return clampByte(0.299 * pixelR(p) + 0.587 * pixelG(p) + 0.114 * pixelB(p)); }

// ---- Hashing and noise ---------------------------------------------------------------

std::uint32_t hash(int x, int y, std::uint32_t seed) {
    // One multiply-xorshift finaliser over a linear mix of the inputs: cheap enough for
    // per-pixel noise and well spread for neighbouring inputs.
    return mix(std::uint32_t(x) * 0x8DA6B343u + std::uint32_t(y) * 0xD8163841u + seed * 0xCB1AB31Fu + 0x632BE5ABu);
}

// Keeps the top 24 bits and divides by 2^24, so the largest result is 16777215 / 16777216, just
// under 1.
double hashUnit(int x, int y, std::uint32_t seed) { return (hash(x, y, seed) >> 8) * (1.0 / 16777216.0); }

double valueNoise(double x, double y, int period, std::uint32_t seed) {
    double fx = std::floor(x);
    double fy = std::floor(y);
    int ix = int(fx);
    int iy = int(fy);
    double tx = fade(x - fx);
    double ty = fade(y - fy);
    // The blend fractions above come from the unwrapped coordinates; only the lattice indices
    // wrap.
    int x0 = wrapIndex(ix, period), y0 = wrapIndex(iy, period);
    int x1 = x0 + 1, y1 = y0 + 1;
    if (period > 0) {
        // The right neighbour of the last cell is the first one. With period 4, x = 3.5 blends
        // points 3 and 0, so the value runs smoothly into x = 4, which reads the same as x = 0.
        if (x1 == period) x1 = 0;
        if (y1 == period) y1 = 0;
    }
    double a = hashUnit(x0, y0, seed), b = hashUnit(x1, y0, seed);
    double c = hashUnit(x0, y1, seed), d = hashUnit(x1, y1, seed);
    double top = a + (b - a) * tx;
    double bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

// Needs at least one octave, since total is the divisor. Three octaves weigh 1, 0.5 and 0.25, and
// dividing by 1.75 brings the sum back to the range of a single one.
double fractalNoise(double x, double y, int period, int octaves, std::uint32_t seed) {
    double sum = 0, weight = 1, total = 0, freq = 1;
    int p = period;
    for (int o = 0; o < octaves; ++o) {
        // A new seed per octave keeps the layers from being scaled copies of each other. The step
        // of 101 must match the one in NoiseField.
        sum += weight * valueNoise(x * freq, y * freq, p, seed + std::uint32_t(o) * 101u);
        total += weight;
        weight *= 0.5;
        freq *= 2;
        // Coordinates double too, so the period has to follow: with period 4, x = 4 is sampled at
        // 8 in the second octave, exactly one period of 8 along.
        if (p > 0) p *= 2;
    }
    return sum / total;
}

namespace {

// Lattice cell and blend weight of every pixel centre along one axis, for one octave.
struct AxisSamples {
    std::vector<int> cell;      // lattice index, counted from 0
    std::vector<double> blend;  // faded fraction toward the next lattice point
    int cells = 0;              // lattice points the table needs along this axis
};

AxisSamples axisSamples(int pixels, double cellPx, double freq) {
    AxisSamples s;
    s.cell.resize(std::size_t(pixels));
    s.blend.resize(std::size_t(pixels));
    for (int i = 0; i < pixels; ++i) {
        // Same sum in the same order as a fractalNoise call at this pixel centre, so both agree.
        // With a positive cellPx it is never negative, which lets the cell serve directly as a
        // table index.
        double v = (i + 0.5) / cellPx * freq;
        double fl = std::floor(v);
        s.cell[std::size_t(i)] = int(fl);
        s.blend[std::size_t(i)] = fade(v - fl);
        // Plus 2 because the blend also reads the point after fl, and a count is one more than the
        // last index. 64 pixels at 16 per cell end at v = 3.97, so points 0 to 4 are needed: 5.
        s.cells = std::max(s.cells, int(fl) + 2);
    }
    return s;
}

}  // namespace

// values_ starts at zero, gathers one weighted layer per octave and is normalised at the end. It
// needs at least one octave and a positive cellPx.
NoiseField::NoiseField(int width, int height, double cellPx, int period, int octaves, std::uint32_t seed)
    : width_(width), values_(std::size_t(width) * std::size_t(height), 0.0) {
    double weight = 1, total = 0, freq = 1;
    int p = period;
    for (int o = 0; o < octaves; ++o) {
        const std::uint32_t octaveSeed = seed + std::uint32_t(o) * 101u;
        AxisSamples xs = axisSamples(width, cellPx, freq), ys = axisSamples(height, cellPx, freq);
        std::vector<double> lattice(std::size_t(xs.cells) * std::size_t(ys.cells));
        // Wrapping is settled while the table is filled, so the pixel loops can read cx + 1 and
        // the next row without any check.
        for (int j = 0; j < ys.cells; ++j)
            for (int i = 0; i < xs.cells; ++i)
                lattice[std::size_t(j) * std::size_t(xs.cells) + std::size_t(i)] =
                    hashUnit(wrapIndex(i, p), wrapIndex(j, p), octaveSeed);
        // Rows between the same two lattice rows share their blends along x: each is worked
        // out once per lattice row, and a pixel only blends between them along y.
        const std::size_t rowLength = std::size_t(width);
        std::vector<double> tops(rowLength), rises(rowLength);
        // No cell is -1, so the first row always fills tops and rises. At 16 pixels per cell, a
        // 64-pixel height refills them 4 times in the first octave, not 64.
        int rowCell = -1;
        for (int y = 0; y < height; ++y) {
            if (ys.cell[std::size_t(y)] != rowCell) {
                rowCell = ys.cell[std::size_t(y)];
                const double* row0 = &lattice[std::size_t(rowCell) * std::size_t(xs.cells)];
                const double* row1 = row0 + xs.cells;
                for (int x = 0; x < width; ++x) {
                    const int cx = xs.cell[std::size_t(x)];
                    const double tx = xs.blend[std::size_t(x)];
                    double top = row0[cx] + (row0[cx + 1] - row0[cx]) * tx;
                    double bottom = row1[cx] + (row1[cx + 1] - row1[cx]) * tx;
                    tops[std::size_t(x)] = top;
                    // Storing the difference leaves one multiplication and one addition per pixel
                    // for the blend along y.
                    rises[std::size_t(x)] = bottom - top;
                }
            }
            const double ty = ys.blend[std::size_t(y)];
            double* out = &values_[std::size_t(y) * std::size_t(width)];
            for (int x = 0; x < width; ++x) out[x] += weight * (tops[std::size_t(x)] + rises[std::size_t(x)] * ty);
        }
        total += weight;
        weight *= 0.5;
        freq *= 2;
        if (p > 0) p *= 2;
    }
    for (double& v : values_) v /= total;
}

double smooth(double a, double b, double t) {
    // Equal edges make a hard step and avoid dividing by zero. Edges may also be given in falling
    // order: smooth(10, 0, 2) has u = 0.8 and returns 0.896.
    if (a == b) return t < a ? 0.0 : 1.0;
    double u = std::clamp((t - a) / (b - a), 0.0, 1.0);
    return u * u * (3.0 - 2.0 * u);
}

// ---- Pixel access --------------------------------------------------------------------

void put(ImageFrame& f, int x, int y, Pixel p) {
    // Replaces the pixel, alpha included, so it can also make one transparent; blend is the call
    // that composites.
    if (f.inside(x, y)) f.at(x, y) = p;
}

void blend(ImageFrame& f, int x, int y, Pixel src) {
    if (f.inside(x, y)) f.at(x, y) = over(f.at(x, y), src);
}

void blendWrapped(ImageFrame& f, int x, int y, Pixel src) {
    // wrapIndex does not wrap for a size of zero, so an empty frame is turned away first.
    // Otherwise x = -1 lands in the last column.
    if (f.width <= 0 || f.height <= 0) return;
    blend(f, wrapIndex(x, f.width), wrapIndex(y, f.height), src);
}

void fill(ImageFrame& f, Pixel p) { std::fill(f.pixels.begin(), f.pixels.end(), p); }

// ---- Shapes --------------------------------------------------------------------------

void fillRect(ImageFrame& f, int x, int y, int w, int h, Pixel c) {
    // Clipping once here spares a bounds check per pixel. x = -2 with w = 5 leaves columns 0 to 2,
    // and a zero or negative size leaves nothing to loop over.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, f.width), y1 = std::min(y + h, f.height);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) f.at(xx, yy) = over(f.at(xx, yy), c);
}

// Every border pixel is painted exactly once, so a translucent colour does not build up at the
// corners: the top and bottom rows own them and the sides run between. For h of 1 or 2 the sides
// get a height of -1 or 0 and fillRect draws nothing.
void strokeRect(ImageFrame& f, int x, int y, int w, int h, Pixel c) {
    if (w <= 0 || h <= 0) return;
    fillRect(f, x, y, w, 1, c);
    if (h > 1) fillRect(f, x, y + h - 1, w, 1, c);
    fillRect(f, x, y + 1, 1, h - 2, c);
    if (w > 1) fillRect(f, x + w - 1, y + 1, 1, h - 2, c);
}

void fillCircle(ImageFrame& f, double cx, double cy, double r, Pixel c) { fillEllipse(f, cx, cy, r, r, c); }

void fillEllipse(ImageFrame& f, double cx, double cy, double rx, double ry, Pixel c) {
    if (rx <= 0 || ry <= 0) return;
    Box b = clipBox(f, cx - rx, cy - ry, cx + rx, cy + ry);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            // Dividing by the radii turns the ellipse into a unit circle, hence the early return
            // for radii of zero or less. Radius 1 around (1, 1) paints a 2x2 block: those centres
            // are 0.5 away on each axis, and the next ones are 1.5.
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) blend(f, x, y, c);
        }
}

void strokeCircle(ImageFrame& f, double cx, double cy, double r, double thickness, Pixel c) {
    double inner = std::max(0.0, r - thickness);
    Box b = clipBox(f, cx - r, cy - r, cx + r, cy + r);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            double d2 = dx * dx + dy * dy;
            // Compares squares to avoid a root per pixel. With r = 5 and thickness 2 the painted
            // range is above 9 and up to 25.
            if (d2 <= r * r && d2 > inner * inner) blend(f, x, y, c);
        }
}

void fillPolygon(ImageFrame& f, const std::vector<Point>& pts, Pixel c) {
    if (pts.size() < 3) return;
    double minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const auto& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    Box b = clipBox(f, minX, minY, maxX, maxY);
    std::size_t n = pts.size();
    for (int y = b.y0; y < b.y1; ++y) {
        double py = y + 0.5;
        for (int x = b.x0; x < b.x1; ++x) {
            double px = x + 0.5;
            bool in = false;
            // j trails i by one and starts at the last point, so the closing edge is included and
            // callers need not repeat the first point.
            for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                const Point& a = pts[i];
                const Point& q = pts[j];
                // An edge counts only when its ends lie on different sides of the row, with a
                // point exactly on the row always put on the same side. A shared corner is thus
                // not counted twice, and level edges drop out, so the division below never meets
                // zero.
                if ((a.y > py) != (q.y > py)) {
                    double cross = (q.x - a.x) * (py - a.y) / (q.y - a.y) + a.x;
                    // Flips for each edge crossed to the right of the pixel. In a square from x =
                    // 2 to 6, px = 3.5 crosses one edge and is inside, while px = 1.5 crosses two
                    // and is outside.
                    if (px < cross) in = !in;
                }
            }
            if (in) blend(f, x, y, c);
        }
    }
}

void fillCapsule(ImageFrame& f, Point a, Point b, double r, Pixel c) {
    Box box = clipBox(f, std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
                      std::max(a.y, b.y) + r);
    double vx = b.x - a.x, vy = b.y - a.y;
    double len2 = vx * vx + vy * vy;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
            // Position of the nearest point on the segment, clamped so the ends come out round.
            // From (0, 0) to (10, 0), the centre (12.5, 0.5) gives 1.25, held at 1, and lies 2.55
            // from b. When a equals b, t stays 0 and a disc is drawn.
            double t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0, 1.0) : 0.0;
            double dx = px - vx * t, dy = py - vy * t;
            if (dx * dx + dy * dy <= r * r) blend(f, x, y, c);
        }
}

void drawLine(ImageFrame& f, int x0, int y0, int x1, int y1, Pixel c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    // dy is kept negative so that err can hold the balance of both axes in one number.
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        blend(f, x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Taken once before err changes, because both tests must judge the same value; when both
        // pass, the step is diagonal. From (0, 0) to (3, 1) the pixels are (0, 0), (1, 0), (2, 1),
        // (3, 1), each blended once.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

std::vector<Point> starPoints(double cx, double cy, double outer, double inner, int points, double turnDegrees) {
    std::vector<Point> pts;
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        // Rows grow downward, so -90 degrees points up. Tips and notches alternate every 180 /
        // points degrees, 36 for five tips, and the 10 vertices come in order, ready for
        // fillPolygon.
        double a = (turnDegrees - 90.0 + 180.0 * i / points) * kPi / 180.0;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

// ---- Gradients and glows -------------------------------------------------------------

void verticalGradient(ImageFrame& f, Pixel top, Pixel bottom) {
    for (int y = 0; y < f.height; ++y) {
        // Dividing by height - 1 makes the first and last rows exactly top and bottom; a single
        // row takes top, which avoids dividing by zero. The rows replace what was there, alpha
        // included.
        Pixel c = lerp(top, bottom, f.height > 1 ? double(y) / (f.height - 1) : 0.0);
        for (int x = 0; x < f.width; ++x) f.at(x, y) = c;
    }
}

void radialGlow(ImageFrame& f, double cx, double cy, double radius, Pixel inner, Pixel outer, double power) {
    if (radius <= 0) return;
    Box b = clipBox(f, cx - radius, cy - radius, cx + radius, cy + radius);
    double baseA = pixelA(inner);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            double t = std::sqrt(dx * dx + dy * dy) / radius;
            // Has to come before pow: past the radius 1 - t is negative, and a fractional power of
            // it is not a number.
            if (t >= 1.0) continue;
            unsigned a = clampByte(baseA * std::pow(1.0 - t, power));
            if (a == 0) continue;
            // The alpha worked out above replaces the mixed one, so outer's own alpha has no
            // effect. An inner alpha of 200 with power 2 gives 50 halfway out.
            blend(f, x, y, withAlpha(lerp(inner, outer, t), a));
        }
}

// ---- Mask operations -----------------------------------------------------------------

void outline(ImageFrame& f, Pixel c, bool diagonals) {
    // Tests read this copy. Reading f itself would take freshly painted outline pixels for mask,
    // and the outline would spread to the right and down.
    ImageFrame src = f;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (src.solidAt(x, y)) continue;
            // Asks for coordinates one step outside the frame at its borders, so solidAt has to
            // accept them.
            bool touch = src.solidAt(x - 1, y) || src.solidAt(x + 1, y) || src.solidAt(x, y - 1) || src.solidAt(x, y + 1);
            if (!touch && diagonals)
                touch = src.solidAt(x - 1, y - 1) || src.solidAt(x + 1, y - 1) || src.solidAt(x - 1, y + 1) ||
                        src.solidAt(x + 1, y + 1);
            if (touch) f.at(x, y) = c;
        }
}

void bevel(ImageFrame& f, int depth, double lightK, double darkK, bool bordersAreEdges) {
    if (depth <= 0) return;
    // One byte per pixel for the repeated neighbour tests. It stays true during the loop because
    // scaleRgb leaves alpha alone.
    std::vector<unsigned char> mask(f.pixels.size());
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = pixelA(f.pixels[i]) > 0 ? 1 : 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (!mask[std::size_t(y) * std::size_t(f.width) + std::size_t(x)]) continue;
            // Searches outward and stops at the first edge found, so the nearest one decides and a
            // pixel is scaled at most once. Only pixels exactly d away along the two axes are
            // looked at, not diagonals.
            for (int d = 1; d <= depth; ++d) {
                // Fades with distance: depth 3 gives 1, 2/3 and 1/3, so a lightK of 1.3 scales by
                // 1.3, 1.2 and 1.1.
                double strength = double(depth - d + 1) / depth;
                bool lit = emptyAt(mask, f, x, y - d, bordersAreEdges) || emptyAt(mask, f, x - d, y, bordersAreEdges);
                bool dark = emptyAt(mask, f, x, y + d, bordersAreEdges) || emptyAt(mask, f, x + d, y, bordersAreEdges);
                // Tested before dark, so where both edges are equally near, as at a top-right
                // corner, light wins.
                if (lit) {
                    f.at(x, y) = scaleRgb(f.at(x, y), 1.0 + (lightK - 1.0) * strength);
                    break;
                }
                if (dark) {
                    f.at(x, y) = scaleRgb(f.at(x, y), 1.0 + (darkK - 1.0) * strength);
                    break;
                }
            }
        }
}

void blit(ImageFrame& dst, const ImageFrame& src, int x, int y) {
    // Only the part inside dst; clear source pixels leave dst as it is.
    const int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
    // The limits are in source coordinates. At x = 12 in a 16-wide dst, an 8-wide source copies
    // columns 0 to 3; at x = -3 it starts from its column 3, which lands on dst column 0.
    const int sx1 = std::min(src.width, dst.width - x), sy1 = std::min(src.height, dst.height - y);
    for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx) {
            const Pixel s = src.at(sx, sy);
            if (pixelA(s) == 0) continue;
            Pixel& d = dst.at(x + sx, y + sy);
            d = over(d, s);
        }
}

// ---- Tiny font -----------------------------------------------------------------------

void drawTinyText(ImageFrame& f, std::string_view text, int x, int y, int scale, Pixel c) {
    int penX = x;
    // Goes byte by byte, so a character of several UTF-8 bytes leaves one blank cell per byte, and
    // a newline is a blank too.
    for (char ch : text) {
        if (const char* rows = tinyGlyphRows(ch)) {
            for (int gy = 0; gy < kTinyGlyphH; ++gy)
                for (int gx = 0; gx < kTinyGlyphW; ++gx)
                    if (rows[gy * kTinyGlyphW + gx] == '1') fillRect(f, penX + gx * scale, y + gy * scale, scale, scale, c);
        }
        // Outside the glyph test, so characters without a glyph still take up their width and
        // tinyTextWidth stays right for any text.
        penX += (kTinyGlyphW + 1) * scale;
    }
}

int tinyTextWidth(std::string_view text, int scale) {
    // The formula takes off the gap after the last glyph, which would give -scale for an empty
    // text. Three characters at scale 2 give 24 - 2 = 22: three glyphs of 6 and two gaps of 2.
    if (text.empty()) return 0;
    return int(text.size()) * (kTinyGlyphW + 1) * scale - scale;
}

}  // namespace orb::paint
