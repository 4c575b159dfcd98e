// Background layers. Each one tiles seamlessly in both directions (periodic noise and
// wrapped stamps) and is painted in white and greys, because every room multiplies its
// three layers by its own colours: "backgroundLayer" images are opaque, "midLayer" ones
// are translucent clouds and structures, "highlight" ones are sparse specks.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/math.hpp"
#include "art/images.hpp"
#include "art/paint.hpp"

namespace orb::art {

namespace {

using paint::grey;

// The seamless tiling rests on this size: it has to stay a multiple of the noise cells (4 to 32
// px), of the 32 px diagonal stripe period and of the eight 16 px slots in strings().
constexpr int kLayer = 128;       // px, side of most layer tiles
constexpr int kBigLayer = 256;    // px, side of the large cloud layers

// Rounds to the nearest byte by adding a half and truncating: 99.6 becomes 100. Clamping comes
// first because converting a negative double to unsigned is undefined; at the top end 255.5 still
// truncates to 255.
unsigned clampByte(double v) { return unsigned(std::clamp(v, 0.0, 255.0) + 0.5); }

// Periodic fractal noise in 0..1 over a square tile of `size` px with lattice cells of
// `cell` px (size a multiple of cell), one value per pixel.
paint::NoiseField tileNoise(int size, int cell, int octaves, std::uint32_t seed) {
    // The fourth argument is the number of lattice cells across the tile, such as 128 / 32 = 4.
    // The division is an integer one, so a cell that does not divide the size would leave the
    // pattern out of step at the tile edge.
    return paint::NoiseField(size, size, cell, size / cell, octaves, seed);
}

// fn(x, y) returns the finished pixel. The pixel already in the frame is ignored, so a layer
// depends on position alone.
template <class Fn>
ImageFrame layer(int size, Fn fn) {
    ImageFrame f(size, size);
    paint::shade(f, [&](int x, int y, Pixel) { return fn(x, y); });
    return f;
}

// A speck of `radius` px (0 = one pixel) with a faint cross for the bright ones, wrapped.
void stampStar(ImageFrame& f, int x, int y, int radius, unsigned alpha) {
    paint::blendWrapped(f, x, y, grey(255, alpha));
    for (int d = 1; d <= radius; ++d) {
        // The arms fade outward and stay weaker than the centre. With radius 2 and alpha 200 the
        // steps are 200 * 2 / 4 = 100, then 200 * 1 / 4 = 50. Multiplying before dividing keeps
        // the integer result from collapsing to 0.
        unsigned a = alpha * unsigned(radius + 1 - d) / unsigned(radius + 2);
        paint::blendWrapped(f, x + d, y, grey(255, a));
        paint::blendWrapped(f, x - d, y, grey(255, a));
        paint::blendWrapped(f, x, y + d, grey(255, a));
        paint::blendWrapped(f, x, y - d, grey(255, a));
    }
}

// Position, size and brightness come from hashes of the star's index under separate channel
// numbers, so a seed gives the same sky on every run, and raising count adds stars without moving
// the earlier ones.
void scatterStars(ImageFrame& f, int count, std::uint32_t seed, int maxRadius) {
    for (int i = 0; i < count; ++i) {
        int x = int(paint::hashUnit(i, 0, seed) * f.width);
        int y = int(paint::hashUnit(i, 1, seed) * f.height);
        double size = paint::hashUnit(i, 2, seed);
        // Sizes above 0.93 get the full radius, those above 0.75 at most 1, the rest a single
        // pixel. With maxRadius 1 the two upper classes look alike.
        int radius = size > 0.93 ? maxRadius : size > 0.75 ? std::min(1, maxRadius) : 0;
        unsigned alpha = clampByte(120 + 135 * paint::hashUnit(i, 3, seed));
        stampStar(f, x, y, radius, alpha);
    }
}

// ---- Opaque base layers ----------------------------------------------------------------

ImageFrame clouds1() {
    const paint::NoiseField noise = tileNoise(kLayer, 32, 4, 301);
    return layer(kLayer, [&](int x, int y) {
        double v = noise.at(x, y);
        return grey(clampByte(150 + 105 * paint::smooth(0.25, 0.8, v)));
    });
}

ImageFrame diagSolid() {
    const paint::NoiseField noise = tileNoise(kLayer, 16, 2, 302);
    return layer(kLayer, [&](int x, int y) {
        // x + y is constant along a diagonal, and the 32 px period fits four times into the tile,
        // so column 127 (phase 31 in row 0) is followed by phase 0 in the next tile.
        double band = 0.5 + 0.5 * std::cos(2 * kPi * ((x + y) % 32) / 32.0);
        // Noise is centred on zero here, so the grey stays within 192 to 246 and the clamp does
        // not flatten the stripes.
        return grey(clampByte(196 + 46 * band + 8 * (noise.at(x, y) - 0.5)));
    });
}

ImageFrame farStars() {
    const paint::NoiseField noise = tileNoise(kLayer, 32, 3, 303);
    ImageFrame f = layer(kLayer, [&](int x, int y) {
        return grey(clampByte(200 + 16 * (noise.at(x, y) - 0.5)));
    });
    // The base stays between 192 and 208, which leaves room for white stars to show against it.
    scatterStars(f, 70, 304, 1);
    return f;
}

// Short near-vertical strokes on a soft base.
ImageFrame fur() {
    const paint::NoiseField noise = tileNoise(kLayer, 16, 2, 305);
    ImageFrame f = layer(kLayer, [&](int x, int y) {
        return grey(clampByte(196 + 30 * (noise.at(x, y) - 0.5)));
    });
    constexpr int kStrokes = 900, kStrokeLen = 7;  // px
    for (int i = 0; i < kStrokes; ++i) {
        double x = paint::hashUnit(i, 0, 306) * kLayer;
        double y = paint::hashUnit(i, 1, 306) * kLayer;
        // Sideways drift per row, within 0.3 px either way, so a stroke of seven pixels wanders by
        // at most 1.8 px.
        double lean = (paint::hashUnit(i, 2, 306) - 0.5) * 0.6;
        bool light = paint::hashUnit(i, 3, 306) > 0.45;
        Pixel c = light ? grey(250, 150) : grey(150, 110);
        // A stroke leaning left from the edge can reach a negative x. floor turns -0.3 into -1,
        // which wraps to the far side, where a plain int conversion would give 0 and bend the
        // stroke.
        for (int s = 0; s < kStrokeLen; ++s)
            paint::blendWrapped(f, int(std::floor(x + lean * s)), int(std::floor(y + s)), c);
    }
    return f;
}

ImageFrame granite() {
    const paint::NoiseField noise = tileNoise(kLayer, 8, 3, 307);
    return layer(kLayer, [&](int x, int y) {
        double v = 176 + 64 * noise.at(x, y);
        // This hash is taken per pixel with no link to its neighbours, so the grain has no seam to
        // match at the tile edge.
        double speck = paint::hashUnit(x, y, 308);
        // The base reaches 240, so a light speck can arrive at 270 and is cut to 255; a dark one
        // goes no lower than 140.
        if (speck > 0.93) v += 30;
        if (speck < 0.06) v -= 36;
        return grey(clampByte(v));
    });
}

ImageFrame noiseBase() {
    const paint::NoiseField noise = tileNoise(kLayer, 16, 2, 309);
    return layer(kLayer, [&](int x, int y) {
        double v = 190 + 40 * noise.at(x, y) + 24 * (paint::hashUnit(x, y, 310) - 0.5);
        return grey(clampByte(v));
    });
}

ImageFrame tempBase() {
    const paint::NoiseField noise = tileNoise(kLayer, 32, 3, 311);
    return layer(kLayer, [&](int x, int y) { return grey(clampByte(180 + 64 * noise.at(x, y))); });
}

// Light band in the middle, darker toward the top and bottom, repeating every tile.
ImageFrame sky() {
    const paint::NoiseField noise = tileNoise(kLayer, 32, 2, 312);
    return layer(kLayer, [&](int x, int y) {
        // Sampling at pixel centres makes the band symmetric: rows 0 and 127 are equally dark, so
        // stacked tiles meet without a step.
        double band = 0.5 - 0.5 * std::cos(2 * kPi * (y + 0.5) / kLayer);
        return grey(clampByte(188 + 60 * band + 6 * (noise.at(x, y) - 0.5)));
    });
}

// ---- Translucent middle layers ----------------------------------------------------------

ImageFrame cloudLayer(int size, int cell, std::uint32_t seed, double maxAlpha, double lo, double hi) {
    const paint::NoiseField noise = tileNoise(size, cell, 4, seed);
    return layer(size, [&](int x, int y) {
        double v = noise.at(x, y);
        // The same noise value sets opacity and brightness, so the denser parts of a cloud are
        // also the whiter ones. lo and hi bound the noise range over which the cloud fades in.
        double a = maxAlpha * paint::smooth(lo, hi, v);
        return grey(clampByte(226 + 29 * v), clampByte(a));
    });
}

ImageFrame diagTrans() {
    return layer(kLayer, [](int x, int y) {
        // Using x - y slopes these stripes the opposite way to diagSolid. In C++ a negative
        // remainder stays negative, so -1 is brought to 31; the cosine is the same for both, and
        // the wrap just keeps the phase in 0..31.
        double band = 0.5 + 0.5 * std::cos(2 * kPi * (((x - y) % 32 + 32) % 32) / 32.0);
        return grey(255, clampByte(120 * paint::smooth(0.45, 0.9, band)));
    });
}

ImageFrame farStarsTransparent() {
    ImageFrame f(kLayer, kLayer);
    scatterStars(f, 60, 313, 1);
    return f;
}

ImageFrame graniteClouds() {
    const paint::NoiseField noise = tileNoise(kLayer, 32, 4, 314);
    const paint::NoiseField fine = tileNoise(kLayer, 4, 2, 315);
    return layer(kLayer, [&](int x, int y) {
        double cloud = paint::smooth(0.4, 0.8, noise.at(x, y));
        // Grit runs from 0.6 to 1, so it roughens a cloud without punching holes in it, and where
        // the cloud term is 0 the pixel stays clear whatever the grit.
        double grit = 0.6 + 0.4 * fine.at(x, y);
        return grey(clampByte(200 + 55 * grit), clampByte(170 * cloud * grit));
    });
}

ImageFrame scatter() {
    ImageFrame f(kLayer, kLayer);
    for (int i = 0; i < 46; ++i) {
        int x = int(paint::hashUnit(i, 0, 316) * kLayer), y = int(paint::hashUnit(i, 1, 316) * kLayer);
        int r = 1 + int(paint::hashUnit(i, 2, 316) * 3);
        unsigned a = clampByte(60 + 110 * paint::hashUnit(i, 3, 316));
        bool diamond = paint::hashUnit(i, 4, 316) > 0.5;
        // Covers a square of side 2r + 1, or the diamond inside it: for r = 2 that is 25 pixels
        // against 13. Shapes crossing an edge continue on the opposite side.
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (!diamond || std::abs(dx) + std::abs(dy) <= r) paint::blendWrapped(f, x + dx, y + dy, grey(255, a));
    }
    return f;
}

ImageFrame scatterHighlight() {
    ImageFrame f(kLayer, kLayer);
    scatterStars(f, 24, 317, 2);
    return f;
}

ImageFrame stars1() {
    ImageFrame f(kLayer, kLayer);
    scatterStars(f, 34, 318, 2);
    return f;
}

// Vertical strings that sway; their sway repeats over the tile height.
ImageFrame strings() {
    ImageFrame f(kLayer, kLayer);
    constexpr int kStrings = 8;
    for (int k = 0; k < kStrings; ++k) {
        // One string per 16 px slot, moved up to 2 px from its middle. With a sway of at most 5 px
        // it stays 1 to 15 px into the slot, so neighbours do not cross.
        double x0 = 16.0 * k + 8 + 4 * (paint::hashUnit(k, 0, 319) - 0.5);
        double amp = 2 + 3 * paint::hashUnit(k, 1, 319);
        // Whole waves, 1 or 2, bring the sway at y = 128 back to its value at y = 0; a fraction
        // would break the string at the tile edge. Adding k below shifts the phase, so neighbours
        // do not sway in step.
        int waves = 1 + k % 2;
        unsigned a = clampByte(70 + 70 * paint::hashUnit(k, 2, 319));
        for (int y = 0; y < kLayer; ++y) {
            double x = x0 + amp * std::sin(2 * kPi * waves * y / kLayer + k);
            paint::blendWrapped(f, int(std::floor(x)), y, grey(255, a));
            // A second pixel at a third of the strength softens the right side of the line.
            paint::blendWrapped(f, int(std::floor(x)) + 1, y, grey(255, a / 3));
        }
    }
    return f;
}

ImageFrame transNoise() {
    const paint::NoiseField noise = tileNoise(kLayer, 16, 3, 320);
    return layer(kLayer, [&](int x, int y) {
        return grey(255, clampByte(100 * noise.at(x, y)));
    });
}

}  // namespace

// A room shows three of these: each is painted when a room first names it.
void addBackgroundImages(ImageStore& store) {
    // The painters are handed over uncalled, so registering costs no painting. The names are the
    // lookup keys and must match those the rooms use.
    topLeftLater(store, "bg_clouds1", clouds1);
    topLeftLater(store, "bg_clouds2", [] { return cloudLayer(kLayer, 32, 321, 210, 0.45, 0.75); });
    topLeftLater(store, "bg_diagBGSolid", diagSolid);
    topLeftLater(store, "bg_diagBGTrans", diagTrans);
    topLeftLater(store, "bg_farStars", farStars);
    topLeftLater(store, "bg_farStars_transparent", farStarsTransparent);
    topLeftLater(store, "bg_fur", fur);
    topLeftLater(store, "bg_granite", granite);
    topLeftLater(store, "bg_graniteClouds", graniteClouds);
    // The larger tile uses 64 px cells, again four across, so its clouds are twice as broad as
    // those of bg_clouds2 and repeat half as often.
    topLeftLater(store, "bg_midCloudsTrans", [] { return cloudLayer(kBigLayer, 64, 322, 190, 0.42, 0.72); });
    topLeftLater(store, "bg_midClouds_moreTrans", [] { return cloudLayer(kBigLayer, 64, 323, 105, 0.4, 0.75); });
    topLeftLater(store, "bg_noise", noiseBase);
    topLeftLater(store, "bg_scatter", scatter);
    topLeftLater(store, "bg_scatterHighlight", scatterHighlight);
    topLeftLater(store, "bg_stars1", stars1);
    topLeftLater(store, "bg_strings", strings);
    topLeftLater(store, "bg_temp", tempBase);
    topLeftLater(store, "bg_transNoise", transNoise);
    topLeftLater(store, "tile_sky", sky);
}

}  // namespace orb::art
