// Hazards: rotating bars, crushers, moving blocks, the proximity ball, turrets and their
// bullets. Light greys (tinted per level); the mask is the lethal shape, so glows stay
// inside the silhouette and round things stay round.
#include <algorithm>
#include <cmath>

#include "base/math.hpp"
#include "art/images.hpp"
#include "art/paint.hpp"

namespace orb::art {

namespace {

using paint::grey;


constexpr unsigned kMetal = 238;     // grey level of hazard bodies
constexpr unsigned kGroove = 206;    // grey level of engraved lines
constexpr double kBevelLight = 1.1;
constexpr double kBevelDark = 0.76;
// Sets the thickness and the end caps of the bars; a taller frame passed to rotorBar does not
// thicken them.
constexpr int kBarHeight = 8;        // px, rotating bars
constexpr int kBarNotchStep = 12;    // px between notches along a bar
constexpr int kBlock = 32;           // px, crusher and block tiles
constexpr int kCrusherBody = 23;     // px, width of the crusher's block before the teeth
constexpr int kCrusherTeeth = 4;
constexpr int kBallSize = 32;        // px
constexpr int kBulletSize = 64;      // px
constexpr double kBulletRadius = 30; // px

// Clamping comes before the conversion because turning an out-of-range double into unsigned is
// undefined. The fraction is dropped, so 254.9 gives 254.
unsigned clampGrey(double v) { return unsigned(std::clamp(v, 0.0, 255.0)); }

// Hub: a ring with a bolt in the middle, drawn over the bar's centre.
void drawHub(ImageFrame& f, double cx, double cy, double radius) {
    paint::fillCircle(f, cx, cy, radius, grey(196));
    paint::fillCircle(f, cx, cy, radius - 1.2, grey(250));
    // The bolt scales with the hub, 1.4 px for a radius of 4, but never drops below 0.8 px.
    paint::fillCircle(f, cx, cy, std::max(0.8, radius * 0.35), grey(180));
}

// Notches every few px along the bar, away from the hub and the rounded ends.
void drawNotches(ImageFrame& f, double cx, double cy, double halfLength, bool vertical, double hubRadius) {
    // For a 128 px bar the limit is 64 - 6 = 58, so notches fall at 12, 24, 36 and 48 px on both
    // sides.
    for (int i = 1; i * kBarNotchStep < halfLength - 6; ++i)
        for (int side : {-1, 1}) {
            double along = side * i * kBarNotchStep;
            if (std::fabs(along) < hubRadius + 3) continue;
            int px = int(cx + (vertical ? 0 : along)), py = int(cy + (vertical ? along : 0));
            // Four pixels from -2 to 1 are symmetric about a centre that lies on a pixel boundary:
            // a centre of 4 covers rows 2 to 5 of an 8 px bar.
            for (int k = -2; k < 2; ++k) paint::put(f, vertical ? px + k : px, vertical ? py : py + k, grey(kGroove));
        }
}

ImageFrame rotorBar(int length, int height, double hubRadius) {
    ImageFrame f(length, height);
    double r = kBarHeight / 2.0, cy = height / 2.0;
    // The capsule's end points are inset by the cap radius, so the rounded ends just touch the
    // frame's sides.
    paint::fillCapsule(f, {r, cy}, {length - r, cy}, r, grey(kMetal));
    paint::bevel(f, 1, kBevelLight, kBevelDark, false);
    // Notches and hub follow the bevel so that it does not shade them, and the hub comes last to
    // cover the middle.
    drawNotches(f, length / 2.0, cy, length / 2.0, false, hubRadius);
    drawHub(f, length / 2.0, cy, hubRadius);
    return f;
}

ImageFrame fourWay() {
    constexpr int kSize = 96;
    ImageFrame f(kSize, kSize);
    double c = kSize / 2.0, r = kBarHeight / 2.0;
    paint::fillCapsule(f, {r, c}, {kSize - r, c}, r, grey(kMetal));
    paint::fillCapsule(f, {c, r}, {c, kSize - r}, r, grey(kMetal));
    // Both arms are filled before the single bevel, so it sees one cross-shaped silhouette with no
    // edge where the arms meet.
    paint::bevel(f, 1, kBevelLight, kBevelDark, false);
    drawNotches(f, c, c, c, false, 6);
    drawNotches(f, c, c, c, true, 6);
    drawHub(f, c, c, 6);
    return f;
}

// The crusher's silhouette: a block with saw teeth along its right side.
ImageFrame crusherShape(Pixel body, Pixel teeth) {
    ImageFrame f(kBlock, kBlock);
    paint::fillRect(f, 0, 0, kCrusherBody, kBlock, body);
    // The cast avoids integer division. Each tooth is 8 px high; tooth 1 runs from y = 8 to 16
    // with its tip at y = 12 on the right edge.
    constexpr double kToothH = double(kBlock) / kCrusherTeeth;
    for (int i = 0; i < kCrusherTeeth; ++i)
        paint::fillPolygon(f, {{kCrusherBody, i * kToothH}, {kBlock, i * kToothH + kToothH / 2}, {kCrusherBody, (i + 1) * kToothH}},
                           teeth);
    return f;
}

ImageFrame crusher() {
    ImageFrame f = crusherShape(grey(226), grey(246));
    // Grooves are cut before the bevel so that the last one, at row 31, is shaded with the bottom
    // edge. The rivets below are added afterwards and stay flat.
    for (int y = 7; y < kBlock; y += 8) paint::fillRect(f, 3, y, kCrusherBody - 6, 1, grey(198));
    paint::bevel(f, 2, kBevelLight, kBevelDark, true);
    for (int y = 3; y < kBlock; y += 8) paint::fillRect(f, 3, y, 2, 2, grey(184));
    return f;
}

// Same mask as the crusher; the light grows toward the teeth.
ImageFrame crusherGlow() {
    ImageFrame f = crusherShape(grey(255), grey(255));
    paint::shade(f, [](int x, int, Pixel p) {
        // Alpha runs from 70 in column 0 to 255 in column 31, about 131 midway. It stays above
        // zero across the shape, which keeps the mask equal to the crusher's.
        return pixelA(p) == 0 ? p : paint::withAlpha(p, unsigned(70 + 185 * std::pow(x / 31.0, 1.6)));
    });
    return f;
}

ImageFrame movingBlock() {
    ImageFrame f(kBlock, kBlock, grey(244));
    paint::shade(f, [](int x, int y, Pixel p) {
        // The 24 px interior gets diagonal stripes 4 px wide; pixel (4, 4) is light and (8, 4)
        // dark. The outline drawn below sits in the one-pixel ring just outside it.
        bool inner = x >= 4 && y >= 4 && x < 28 && y < 28;
        if (!inner) return p;
        return grey((x + y) % 8 < 4 ? 226 : 210);
    });
    paint::strokeRect(f, 3, 3, 26, 26, grey(190));
    paint::bevel(f, 2, kBevelLight, kBevelDark, true);
    return f;
}

ImageFrame lv4MovingSolid() {
    ImageFrame f(48, 16, grey(236));
    paint::fillRect(f, 6, 7, 36, 2, grey(kGroove));
    for (int x : {3, 43}) {
        paint::fillRect(f, x, 6, 2, 2, grey(178));
        paint::put(f, x, 6, grey(255));
    }
    paint::bevel(f, 2, kBevelLight, kBevelDark, true);
    return f;
}

ImageFrame lv10SlidingSolid() {
    ImageFrame f(kBlock, kBlock, grey(232));
    // A dark line with a light one directly beneath it reads as an engraved groove.
    for (int y : {10, 21}) {
        paint::fillRect(f, 2, y, 28, 1, grey(196));
        paint::fillRect(f, 2, y + 1, 28, 1, grey(252));
    }
    for (int cx : {5, 26})
        for (int cy : {5, 26}) paint::fillCircle(f, cx, cy, 1.6, grey(186));
    paint::bevel(f, 2, kBevelLight, kBevelDark, true);
    return f;
}

ImageFrame lv10SliderShadow() {
    ImageFrame f(kBlock, kBlock);
    paint::shade(f, [](int x, int y, Pixel) {
        // Distance from the pixel's centre to the nearest side. The shadow is faint at the border,
        // alpha 31 in the outermost pixels, and reaches its full 84 from 4 px inward.
        double edge = std::min({x + 0.5, y + 0.5, kBlock - x - 0.5, kBlock - y - 0.5});
        return paint::withAlpha(0, unsigned(24 + 60 * std::clamp(edge / 4, 0.0, 1.0)));
    });
    return f;
}

// A lit sphere carrying one of four surface patterns; the outline is the same disc.
ImageFrame solidBall(int pattern) {
    ImageFrame f(kBallSize, kBallSize);
    const double c = kBallSize / 2.0;
    paint::shade(f, [&](int x, int y, Pixel) {
        double dx = (x + 0.5 - c) / c, dy = (y + 0.5 - c) / c;
        double d2 = dx * dx + dy * dy;
        // Rejecting points outside the disc first also keeps the square root below from going
        // negative.
        if (d2 > 1) return Pixel(0);
        double nz = std::sqrt(1 - d2);
        // The light comes from the upper left and toward the viewer. Its vector is close to unit
        // length, so the result is nearly the cosine of the angle to the surface.
        double light = std::clamp(-0.5 * dx - 0.6 * dy + 0.62 * nz, 0.0, 1.0);
        double r = std::sqrt(d2), a = std::atan2(dy, dx);
        bool mark = false;
        switch (pattern) {
            case 0: mark = int(std::floor((y + 0.5) / 4)) % 2 == 0; break;
            case 1: mark = std::hypot(std::fmod(x + 0.5, 8.0) - 4, std::fmod(y + 0.5, 8.0) - 4) < 1.8; break;
            // Three spiral arms. The angle term can go down to -1.5, and adding 6 keeps the sum
            // positive, since fmod would return a negative remainder otherwise.
            case 2: mark = std::fmod(a / (2 * kPi) * 3 + r * 3 + 6, 1.0) < 0.45; break;
            default: mark = int(r * 6) % 2 == 1; break;
        }
        // Near the highlight an unmarked pixel can reach about 264, which is why the value passes
        // through clampGrey.
        double v = (mark ? 196 : 240) * (0.72 + 0.28 * light) + (light > 0.92 ? 24 : 0);
        return grey(clampGrey(v));
    });
    return f;
}

// The muzzle is at the top, so the unrotated barrel points up. The pin at (4, 16) must match the
// origin given in addHazardImages, or the barrel would swing about another point.
ImageFrame turretBarrel() {
    ImageFrame f(8, 20);
    paint::fillRect(f, 2, 3, 4, 14, grey(228));
    paint::fillRect(f, 1, 0, 6, 3, grey(244));
    paint::fillCircle(f, 4, 16, 3.5, grey(220));
    paint::bevel(f, 1, kBevelLight, kBevelDark, false);
    paint::fillRect(f, 3, 0, 2, 1, grey(150));  // bore
    paint::put(f, 4, 16, grey(170));            // pivot pin
    return f;
}

ImageFrame turretDecor() {
    ImageFrame f(16, 10);
    paint::fillWhere(f, [](double x, double y) {
        double dx = (x - 8) / 7.5, dy = (y - 8) / 6.5;
        // Keeps the upper half of an ellipse, a dome whose foot is overlapped by the base plate
        // drawn next.
        return y < 8 && dx * dx + dy * dy <= 1;
    }, grey(232));
    paint::fillRect(f, 0, 7, 16, 3, grey(214));
    paint::bevel(f, 1, kBevelLight, kBevelDark, true);
    paint::fillRect(f, 2, 8, 12, 1, grey(190));
    return f;
}

// Round bullets: everything stays inside one disc so the spin never changes the mask.
template <class Fn>
ImageFrame bulletDisc(Fn greyAt, unsigned rimGrey = 200) {
    ImageFrame f(kBulletSize, kBulletSize);
    const double c = kBulletSize / 2.0;
    paint::shade(f, [&](int x, int y, Pixel) {
        double dx = x + 0.5 - c, dy = y + 0.5 - c;
        double r = std::hypot(dx, dy);
        if (r > kBulletRadius) return Pixel(0);
        if (r > kBulletRadius - 2) return grey(rimGrey);
        return grey(clampGrey(greyAt(r / kBulletRadius, std::atan2(dy, dx))));
    });
    return f;
}

// The bullet is drawn at a tenth of its size, six pixels across: a white-hot core (the level's
// colour once tinted) inside a dark rim, so it reads as a hot round shot, never as a pickup's
// bright star. The rim's alpha stays above 0: the disc is the lethal shape.
double bulletPlain(double r, double) {
    constexpr double kCore = 0.6, kRim = 0.7;  // of the radius
    constexpr double kHot = 255, kEdge = 64;
    if (r < kCore) return kHot;
    if (r > kRim) return kEdge;
    return kHot + (kEdge - kHot) * (r - kCore) / (kRim - kCore);
}

double bulletStar(double r, double a) {
    // The cosine peaks along the two axes, so the four points reach 0.8 of the radius there and
    // shrink to 0.45 on the diagonals. The sixth power makes them narrow.
    double star = 0.45 + 0.35 * std::pow(std::fabs(std::cos(2 * a)), 6);
    return r < star ? 255 : 218;
}

double bulletRings(double r, double) {
    if (r < 0.3) return 255;
    // Rings are an eighth of the radius wide: 0.3 falls in band 2 and is light, 0.4 in band 3 and
    // is dark.
    return int(r * 8) % 2 == 0 ? 236 : 212;
}

// The bullet's heat: a soft light in greys (tinted by the level) that sits under the dark rim,
// so a bullet shows on a dark backdrop too. Drawn unscaled, about as wide as two bullets.
ImageFrame bulletGlow() {
    ImageFrame f(16, 16);
    paint::radialGlow(f, 8, 8, 7.5, paint::rgb(0xFFFFFF, 150), paint::rgb(0xFFFFFF), 1.4);
    return f;
}

// A turret's sight: one soft dot, repeated along the line the next shot will fly.
ImageFrame aimDot() {
    ImageFrame f(3, 3);
    paint::fillRect(f, 1, 0, 1, 3, paint::rgb(0xFFFFFF, 110));
    paint::fillRect(f, 0, 1, 3, 1, paint::rgb(0xFFFFFF, 110));
    paint::put(f, 1, 1, grey(255));
    return f;
}

// The light gathering in a barrel's mouth before it fires.
ImageFrame muzzleCharge() {
    ImageFrame f(12, 12);
    paint::radialGlow(f, 6, 6, 6, paint::rgb(0xFFFFFF, 230), paint::rgb(0xFFFFFF), 1.2);
    return f;
}

}  // namespace

void addHazardImages(ImageStore& store) {
    // Each painted the first time it is looked up: start-up pays only for the first screen's.
    store.addLater("spr_barofdeath", [] { return imageCentred("spr_barofdeath", {rotorBar(128, kBarHeight, 4)}); });
    store.addLater("spr_bar_long", [] { return imageCentred("spr_bar_long", {rotorBar(256, kBarHeight, 4)}); });
    store.addLater("spr_lv3a_rotator", [] { return imageCentred("spr_lv3a_rotator", {rotorBar(96, kBarHeight, 4)}); });
    store.addLater("spr_lv3b_4way", [] { return imageCentred("spr_lv3b_4way", {fourWay()}); });
    store.addLater("spr_lv3b_rotatorSolo", [] {
        return imageCentred("spr_lv3b_rotatorSolo", {rotorBar(64, kBarHeight, 4)});
    });
    store.addLater("spr_lv6_rotator", [] { return imageCentred("spr_lv6_rotator", {rotorBar(160, kBarHeight, 4)}); });
    store.addLater("spr_lv8_rotator", [] { return imageCentred("spr_lv8_rotator", {rotorBar(128, 10, 5)}); });
    store.addLater("spr_lv9_rotator", [] { return imageCentred("spr_lv9_rotator", {rotorBar(192, kBarHeight, 4)}); });

    store.addLater("spr_lv7_crusher", [] { return imageTopLeft("spr_lv7_crusher", {crusher()}); });
    store.addLater("spr_lv7_crusherGlow", [] { return imageTopLeft("spr_lv7_crusherGlow", {crusherGlow()}); });
    store.addLater("spr_movingBlock", [] { return imageTopLeft("spr_movingBlock", {movingBlock()}); });
    store.addLater("spr_lv4MovingSolid", [] { return imageTopLeft("spr_lv4MovingSolid", {lv4MovingSolid()}); });
    store.addLater("spr_lv10_slidingSolid", [] { return imageTopLeft("spr_lv10_slidingSolid", {lv10SlidingSolid()}); });
    store.addLater("spr_lv10_sliderShadow", [] { return imageTopLeft("spr_lv10_sliderShadow", {lv10SliderShadow()}); });
    store.addLater("spr_ss2_solidBall", [] {
        return imageCentred("spr_ss2_solidBall", {solidBall(0), solidBall(1), solidBall(2), solidBall(3)});
    });

    store.addLater("spr_turretBarrel", [] { return imageAt("spr_turretBarrel", {turretBarrel()}, 4, 16); });
    store.addLater("spr_turretDecor", [] { return imageAt("spr_turretDecor", {turretDecor()}, 8, 5); });
    store.addLater("spr_bullet", [] { return imageCentred("spr_bullet", {bulletDisc(bulletPlain, 40)}); });
    store.addLater("spr_bullet1", [] { return imageCentred("spr_bullet1", {bulletDisc(bulletStar)}); });
    store.addLater("spr_bullet_hr", [] { return imageCentred("spr_bullet_hr", {bulletDisc(bulletRings)}); });
    store.addLater("spr_bulletGlow", [] { return imageCentred("spr_bulletGlow", {bulletGlow()}); });
    store.addLater("spr_turretAimDot", [] { return imageCentred("spr_turretAimDot", {aimDot()}); });
    store.addLater("spr_turretCharge", [] { return imageCentred("spr_turretCharge", {muzzleCharge()}); });
}

}  // namespace orb::art
