// Exhaust puffs and explosions, glows, pickups, the secret gate and the level-end cover.
// Soft images are radial gradients; the pickups keep a faint round halo so their contact
// shape stays round while they spin.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/math.hpp"
#include "art/images.hpp"
#include "art/paint.hpp"

namespace orb::art {

namespace {

using paint::Point;
using paint::rgb;


constexpr int kBlastSize = 64;       // px
constexpr int kVesperSize = 48;      // px
constexpr int kCoinSize = 24;        // px
constexpr int kTinyPuffSize = 8;     // px
constexpr int kGlowSize = 48;        // px
// Also the row count of kStarRows and the width read from each row, so a new size needs the star
// redrawn.
constexpr int kPickupSize = 12;      // px
// Just under half of the 12 px tile, so the disc is not cut off at the edges.
constexpr double kPickupHalo = 5.8;  // px radius of the round contact halo

ImageFrame blastHr() {
    ImageFrame f(kBlastSize, kBlastSize);
    double c = kBlastSize / 2.0;
    // White heart turning orange halfway out, alpha falling to nothing at the rim.
    paint::shade(f, [c](int x, int y, Pixel) {
        // Adding 0.5 samples the pixel's centre. t is 0 in the middle of the tile and 1 at a
        // radius of 32 px.
        double t = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;
        // Must come before the power below: a negative base with a fractional exponent would give
        // NaN.
        if (t >= 1) return Pixel(0);
        Pixel colour = paint::lerp(rgb(0xFFFFFF), rgb(0xFF6414), paint::smooth(0.08, 0.6, t));
        // Halfway out, 0.5 to the power 1.15 is about 0.45, which gives an alpha of 114.
        return paint::withAlpha(colour, unsigned(255 * std::pow(1 - t, 1.15)));
    });
    return f;
}

// A yellower flash whose rim flickers with angular noise.
ImageFrame blast() {
    ImageFrame f(kBlastSize, kBlastSize);
    double c = kBlastSize / 2.0;
    paint::shade(f, [c](int x, int y, Pixel) {
        double dx = x + 0.5 - c, dy = y + 0.5 - c;
        double angle = std::atan2(dy, dx) / (2 * kPi) + 0.5;  // 0..1
        // For noise between 0 and 1 the rim lies between 0.78 and 1 of the half size, so the
        // flicker only pulls the edge inward and the flash stays inside its tile.
        double rim = 0.78 + 0.22 * paint::valueNoise(angle * 12, 0.5, 12, 7);
        // Distance is measured against the local rim, so colour and alpha both finish their fade
        // where the flash ends at that angle.
        double t = std::sqrt(dx * dx + dy * dy) / (c * rim);
        if (t >= 1) return Pixel(0);
        unsigned a = unsigned(255 * std::pow(1 - t, 1.2));
        return paint::withAlpha(paint::lerp(rgb(0xFFFFF0), rgb(0xFFB030), t), a);
    });
    return f;
}

ImageFrame blastPrism() {
    ImageFrame f(kBlastSize, kBlastSize);
    paint::radialGlow(f, 32, 32, 30, rgb(0xFFFFFF, 90), rgb(0xA0C0FF), 1.5);
    // The shards get a frame of their own because the recolouring below touches every visible
    // pixel; done on f, it would repaint the glow too.
    ImageFrame shard(kBlastSize, kBlastSize);
    // The grey serves only as a mask: shade replaces the colour and alpha of each pixel covered
    // here.
    paint::fillPolygon(shard, {{32, 3}, {45, 30}, {34, 61}, {20, 34}}, paint::grey(255));
    paint::fillPolygon(shard, {{10, 18}, {22, 26}, {14, 34}}, paint::grey(255));
    paint::fillPolygon(shard, {{50, 40}, {58, 48}, {46, 54}}, paint::grey(255));
    paint::shade(shard, [](int x, int y, Pixel p) {
        if (pixelA(p) == 0) return p;
        // The line y = 2x - 30 splits the shards into two facets. At y = 30, pixels right of x =
        // 30 turn paler and a little more opaque.
        bool facet = x * 2 > y + 30;
        return paint::hsv(6.0 * y + 2.0 * x, facet ? 0.45 : 0.7, 1.0, facet ? 230 : 200);
    });
    paint::blit(f, shard, 0, 0);
    return f;
}

// Soft sparkle: the shape's alpha falls off with the distance from the centre.
void softenFromCentre(ImageFrame& f, double radius, double power) {
    // The half width serves as the centre on both axes, so the frame has to be square.
    double c = f.width / 2.0;
    paint::shade(f, [&](int x, int y, Pixel p) {
        if (pixelA(p) == 0) return p;
        double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / radius;
        // Clamping at 0 keeps pixels beyond the radius from feeding a negative base to pow. With
        // power 0.6, a pixel at half the radius keeps about 66% of its alpha.
        return paint::scaleAlpha(p, std::pow(std::max(0.0, 1 - d), power));
    });
}

// Variants 0 and 1 are plain stars with four and six points; any other value gives the ring with a
// turned star.
ImageFrame vesperSparkle(int variant) {
    ImageFrame f(kVesperSize, kVesperSize);
    const double c = kVesperSize / 2.0;
    const Pixel petal = rgb(0xE6A8FF);
    if (variant == 0) {
        paint::fillPolygon(f, paint::starPoints(c, c, 23, 3.5, 4), petal);
    } else if (variant == 1) {
        paint::fillPolygon(f, paint::starPoints(c, c, 19, 5, 6, 30), petal);
    } else {
        paint::strokeCircle(f, c, c, 14, 3, petal);
        paint::fillPolygon(f, paint::starPoints(c, c, 22, 2.5, 4, 45), petal);
    }
    // Softening has to precede the glow, or the white core would be faded along with the petals.
    softenFromCentre(f, 24, 0.6);
    paint::radialGlow(f, c, c, 9, rgb(0xFFFFFF, 240), rgb(0xFFD8FF), 1.0);
    return f;
}

// A coin turning about its vertical axis: `phase` 0..3 is a quarter of a half turn.
ImageFrame coinFrame(int phase) {
    ImageFrame f(kCoinSize, kCoinSize);
    const double c = kCoinSize / 2.0;
    // The phases stand at 0, 45, 90 and 135 degrees. A further step gives 180, where the outline
    // matches phase 0, so the four frames loop.
    const double turn = phase * kPi / 4;
    // Gives half widths of 10, 7.07, 1.5 and 7.07. The lower limit keeps the edge-on coin visible
    // where the cosine is practically zero.
    const double rx = std::max(1.5, 10.0 * std::fabs(std::cos(turn)));
    const Pixel rim = rgb(0xB07810), face = rgb(0xFFD040), shine = rgb(0xFFF6C8);
    // Phases 1 and 3 have the same width, so moving the rim one pixel right or left is what shows
    // the coin's thickness on opposite sides.
    const double rimShift = phase == 1 ? 1.0 : phase == 3 ? -1.0 : 0.0;
    paint::fillEllipse(f, c + rimShift, c, rx, 10, rim);
    paint::fillEllipse(f, c, c, std::max(1.0, rx - 1.5), 8.5, face);
    // The ring and bar have fixed sizes and would not fit the narrowed faces, so only the frontal
    // frame carries them.
    if (phase == 0) {
        paint::strokeCircle(f, c, c, 6, 1, rgb(0xD89E20));
        paint::fillRect(f, 11, 8, 2, 8, rgb(0xC08818));
    }
    if (phase != 2) paint::fillEllipse(f, c - rx * 0.4, c - 4, std::max(0.8, rx * 0.18), 2.2, shine);
    return f;
}

ImageFrame blastLancer() {
    ImageFrame f(kTinyPuffSize, kTinyPuffSize);
    paint::fillCapsule(f, {0.8, 4}, {7.2, 4}, 1.2, rgb(0xFF9040));
    paint::drawLine(f, 2, 3, 7, 3, rgb(0xFFF4E0));
    // Fades the puff toward the left: the alpha factor is 0.35 in column 0 and reaches 1 in column
    // 7, the last one.
    paint::shade(f, [](int x, int, Pixel p) { return paint::scaleAlpha(p, 0.35 + 0.65 * x / 7.0); });
    return f;
}

ImageFrame blastKestrel() {
    ImageFrame f(kTinyPuffSize, kTinyPuffSize);
    paint::fillEllipse(f, 4, 4, 2.2, 3.8, rgb(0xE8C890, 200));
    paint::drawLine(f, 4, 1, 4, 7, rgb(0xFFFFFF, 230));
    paint::put(f, 2, 3, rgb(0xB08850, 200));
    paint::put(f, 5, 5, rgb(0xB08850, 200));
    return f;
}

ImageFrame playerGlow() {
    ImageFrame f(kGlowSize, kGlowSize);
    paint::radialGlow(f, 24, 24, 24, rgb(0xE8FFFF, 72), rgb(0x40C0FF), 1.8);
    return f;
}

ImageFrame winCover() { return ImageFrame(16, 16, rgb(0x06060A)); }

// The four-point star of the pickup, drawn by hand with long thin points (no bullet has a
// point): Y gem, W light core, D shaded edge.
constexpr const char* kStarRows[kPickupSize] = {
    ".....YY.....", ".....YY.....", ".....YW.....", ".....WD.....", "....YWWD....", "YYYYWWWWDDDD",
    "YYYYWWWWDDDD", "....YWWD....", ".....WD.....", ".....WD.....", ".....DD.....", ".....DD.....",
};

// A gem inside a faint round halo; the halo gives the round contact shape.
ImageFrame pickup(Pixel halo, Pixel gem, Pixel core, bool diamond) {
    // The halo is laid first and the gem painted over it; both gem shapes stay within the disc, so
    // the outline is the same for either.
    ImageFrame f(kPickupSize, kPickupSize);
    const double c = kPickupSize / 2.0;
    paint::shade(f, [&](int x, int y, Pixel) {
        double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / kPickupHalo;
        // The factor falls from 1.6 in the middle to 0.7 at the rim, not to zero, so the disc ends
        // in a definite edge. A halo alpha of 46 is still about 32 there.
        return d > 1 ? Pixel(0) : paint::scaleAlpha(halo, 1.6 - 0.9 * d);
    });
    if (diamond) {
        paint::fillPolygon(f, {{c, 1.2}, {c + 3.8, c}, {c, 10.8}, {c - 3.8, c}}, gem);
        // Bevelled before the core is drawn, so the core stays flat and bright.
        paint::bevel(f, 1, 1.0, 0.78, false);
        paint::fillPolygon(f, {{c, c - 2.4}, {c + 1.6, c}, {c, c + 2.4}, {c - 1.6, c}}, core);
    } else {
        for (int y = 0; y < kPickupSize; ++y)
            for (int x = 0; x < kPickupSize; ++x) {
                // Dots match none of the tests and leave the halo pixel as it was.
                char cell = kStarRows[y][x];
                if (cell == 'Y') f.at(x, y) = gem;
                if (cell == 'W') f.at(x, y) = core;
                if (cell == 'D') f.at(x, y) = paint::scaleRgb(gem, 0.8);
            }
    }
    return f;
}

ImageFrame secretGate() {
    constexpr int kW = 32, kH = 48;
    ImageFrame f(kW, kH);
    // With y growing downward, points at or below the spring line are tested against straight
    // sides, and points above it against a half circle of the same width.
    auto inArch = [](double x, double y, double halfWidth, double spring) {
        double dx = x - 16;
        if (y >= spring) return std::fabs(dx) <= halfWidth;
        double dy = y - spring;
        return dx * dx + dy * dy <= halfWidth * halfWidth;
    };
    // Glow inside the opening, brighter toward the floor.
    paint::shade(f, [&](int x, int y, Pixel) {
        double px = x + 0.5, py = y + 0.5;
        if (!inArch(px, py, 15.5, 16)) return Pixel(0);
        // The opening is tested after the outer arch and takes priority over the solid surround.
        // Its alpha rises with depth, reaching 158 in the bottom row: 50 + 110 * 47.5 / 48.
        if (inArch(px, py, 9, 18)) return paint::withAlpha(rgb(0xA8F4FF), unsigned(50 + 110 * py / kH));
        return rgb(0xE4FCFF);
    });
    paint::bevel(f, 1, 1.1, 0.72, true);
    paint::fillWhere(f, [&](double x, double y) { return inArch(x, y, 12.5, 17) && !inArch(x, y, 11, 17.5); },
                     rgb(0x70E0FF, 200));
    paint::fillPolygon(f, paint::starPoints(16, 7, 3, 1.1, 4), rgb(0xFFFFFF));
    return f;
}

ImageFrame counterIcon() {
    ImageFrame f(16, 16);
    paint::fillCircle(f, 8, 8, 7.5, rgb(0x3A2C08, 210));
    paint::strokeCircle(f, 8, 8, 7.5, 1.2, rgb(0xF2C440));
    paint::fillPolygon(f, paint::starPoints(8, 8, 5, 1.8, 4), rgb(0xFFF07A));
    paint::put(f, 7, 7, rgb(0xFFFFFF));
    return f;
}

ImageFrame upStart() {
    ImageFrame f(32, 16);
    paint::radialGlow(f, 16, 8, 16, rgb(0xC8F4FF, 60), rgb(0x60B8FF), 1.5);
    // Two chevrons, each 5 px high, start at rows 2 and 8. The lower ends at 13, inside the 16 px
    // tile, and is fainter.
    for (int row : {2, 8}) {
        double a = row == 2 ? 240 : 170;
        // Adding 0.0 makes the coordinate a double, since an int variable may not narrow inside
        // braces.
        paint::fillPolygon(f, {{16, row + 0.0}, {23, row + 5.0}, {20.5, row + 5.0}, {16, row + 2.0}, {11.5, row + 5.0},
                               {9, row + 5.0}},
                           rgb(0xF0FAFF, unsigned(a)));
    }
    return f;
}

// The finale's one pickup: a larger eight-point star in a warm ring; frame 1, once
// taken, burns white.
ImageFrame finalePickup(bool taken) {
    // The flag changes only colours and the disc's alpha. Both frames share the same geometry, so
    // taking the pickup does not alter its outline.
    constexpr int kSize = 16;
    ImageFrame f(kSize, kSize);
    const double c = kSize / 2.0;
    paint::fillCircle(f, c, c, 7.8, rgb(0xFFF4C0, taken ? 110 : 60));
    paint::strokeCircle(f, c, c, 7.8, 1.0, rgb(taken ? 0xFFFFFF : 0xFFD870, 220));
    // Eight points are 45 degrees apart, so the 22.5 degree turn rotates the star by half a step.
    paint::fillPolygon(f, paint::starPoints(c, c, 6.5, 2.4, 8, 22.5), rgb(taken ? 0xFFFFF0 : 0xFFC840));
    paint::bevel(f, 1, 1.1, 0.8, false);
    paint::fillPolygon(f, paint::starPoints(c, c, 3.5, 1.4, 4), rgb(0xFFFFFF));
    return f;
}

ImageFrame finaleGlow() {
    ImageFrame f(64, 64);
    paint::radialGlow(f, 32, 32, 32, rgb(0xF4FAFF, 150), rgb(0x90B8E0), 2.2);
    return f;
}

// The slow breath of light around a pickup, in its own gold: a soft ring brighter at its middle
// radius, so the star inside stays crisp.
ImageFrame pickupPulse() {
    constexpr int kSize = 32;
    ImageFrame f(kSize, kSize);
    const double c = kSize / 2.0;
    paint::shade(f, [c](int x, int y, Pixel) {
        const double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;
        if (d >= 1) return Pixel(0);
        const double ring = std::exp(-std::pow((d - 0.55) / 0.25, 2));
        return paint::withAlpha(rgb(0xFFE890), unsigned(std::min(255.0, 300 * ring * (1 - d))));
    });
    return f;
}

// A spark of a taken pickup's burst: a bright point with four short rays.
ImageFrame spark() {
    ImageFrame f(5, 5);
    paint::fillRect(f, 2, 0, 1, 5, rgb(0xFFF4B0, 120));
    paint::fillRect(f, 0, 2, 5, 1, rgb(0xFFF4B0, 120));
    paint::fillRect(f, 1, 1, 3, 3, rgb(0xFFF4B0, 60));
    paint::fillRect(f, 1, 2, 3, 1, rgb(0xFFFFFF));
    paint::fillRect(f, 2, 1, 1, 3, rgb(0xFFFFFF));
    return f;
}

// The pieces a destroyed ship leaves: three small shards in a light metal grey, lit on top.
ImageFrame shard(int kind) {
    ImageFrame f(4, 4);
    const Pixel light = rgb(0xE8F0F8), mid = rgb(0xA8B4C4), dark = rgb(0x5C6878);
    if (kind == 0) {
        paint::fillRect(f, 0, 1, 3, 2, mid);
        paint::fillRect(f, 0, 1, 3, 1, light);
    } else if (kind == 1) {
        paint::put(f, 1, 0, light);
        paint::fillRect(f, 0, 1, 3, 1, mid);
        paint::fillRect(f, 1, 2, 2, 1, dark);
    } else {
        paint::fillRect(f, 1, 1, 2, 2, mid);
        paint::put(f, 1, 1, light);
        paint::put(f, 3, 2, dark);
    }
    return f;
}

}  // namespace

void addEffectImages(ImageStore& store) {
    // Each painted the first time it is looked up: start-up pays only for the first screen's.
    store.addLater("spr_blast_hr", [] { return imageCentred("spr_blast_hr", {blastHr()}); });
    store.addLater("spr_blast", [] { return imageCentred("spr_blast", {blast()}); });
    store.addLater("spr_blast_prism", [] { return imageCentred("spr_blast_prism", {blastPrism()}); });
    store.addLater("spr_blast_vesper", [] {
        return imageCentred("spr_blast_vesper", {vesperSparkle(0), vesperSparkle(1), vesperSparkle(2)});
    });
    store.addLater("spr_blast_coins", [] {
        return imageCentred("spr_blast_coins", {coinFrame(0), coinFrame(1), coinFrame(2), coinFrame(3)});
    });
    store.addLater("spr_blast_lancer", [] { return imageCentred("spr_blast_lancer", {blastLancer()}); });
    store.addLater("spr_blast_kestrel", [] { return imageCentred("spr_blast_kestrel", {blastKestrel()}); });
    store.addLater("spr_playerGlow", [] { return imageCentred("spr_playerGlow", {playerGlow()}); });
    store.addLater("spr_win", [] { return imageTopLeft("spr_win", {winCover()}); });

    // The secret pickup is painted in greys: it is drawn tinted by the level's solid colour.
    const Pixel goldHalo = rgb(0xFFF2A0, 46), paleHalo = rgb(0xFFFFFF, 56);
    store.addLater("spr_collectible", [=] {
        return imageCentred("spr_collectible", {pickup(goldHalo, rgb(0xF0C040), rgb(0xFFF8D0), true),
                                               pickup(goldHalo, rgb(0xFFF07A), rgb(0xFFFFFF), false)});
    });
    store.addLater("spr_secretCollectible", [=] {
        return imageCentred("spr_secretCollectible", {pickup(paleHalo, rgb(0xC8C8C8), rgb(0xFFFFFF), true),
                                                     pickup(paleHalo, rgb(0xE0E0E0), rgb(0xFFFFFF), false)});
    });
    store.addLater("spr_secretGate", [] { return imageCentred("spr_secretGate", {secretGate()}); });
    store.addLater("spr_counter", [] { return imageTopLeft("spr_counter", {counterIcon()}); });
    store.addLater("spr_upStart", [] { return imageTopLeft("spr_upStart", {upStart()}); });
    store.addLater("spr_lvfinaleGlow", [] { return imageCentred("spr_lvfinaleGlow", {finaleGlow()}); });
    store.addLater("spr_finaleCollectible", [] {
        return imageCentred("spr_finaleCollectible", {finalePickup(false), finalePickup(true)});
    });
    store.addLater("spr_pickupPulse", [] { return imageCentred("spr_pickupPulse", {pickupPulse()}); });
    store.addLater("spr_spark", [] { return imageCentred("spr_spark", {spark()}); });
    store.addLater("spr_shipDebris", [] { return imageCentred("spr_shipDebris", {shard(0), shard(1), shard(2)}); });
}

}  // namespace orb::art
