// Shadows and highlights laid over or beside solids: low-alpha black (or, for the one
// highlight, white) shapes, so they darken or lighten whatever colour lies below.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/math.hpp"
#include "art/images.hpp"
#include "art/paint.hpp"

namespace orb::art {

namespace {

using paint::grey;

constexpr int kTile = 32;                 // px
constexpr double kShadowAlphaMax = 96;    // strongest shadow alpha
constexpr Pixel kShadow = 0x00000000u;    // black, alpha set per pixel
constexpr Pixel kLight = 0x00FFFFFFu;     // white, alpha set per pixel

unsigned toAlpha(double a) { return unsigned(std::clamp(a, 0.0, 255.0) + 0.5); }

// A tile of one colour whose alpha is fn(x, y) (0 .. 255).
template <class Fn>
ImageFrame alphaTile(int w, int h, Pixel colour, Fn fn) {
    ImageFrame f(w, h);
    paint::shade(f, [&](int x, int y, Pixel) { return paint::withAlpha(colour, toAlpha(fn(x + 0.5, y + 0.5))); });
    return f;
}

double centreDistance(double x, double y) { return std::hypot(x - 16, y - 16) / 16.0; }

ImageFrame level0Shadow() {
    return alphaTile(kTile, kTile, kShadow, [](double, double y) { return kShadowAlphaMax * y / kTile; });
}

// Cast under a ledge: darkest against it, fading out downward, so it reads as shade on the
// backdrop and never as a band or a seam.
double castShade(double y, double strongest) {
    double t = std::clamp(1 - y / kTile, 0.0, 1.0);
    return strongest * t * t;
}

ImageFrame lv1Shadow() {
    return alphaTile(kTile, kTile, kShadow, [](double, double y) { return castShade(y, 80); });
}

ImageFrame lv3Shadow() {
    return alphaTile(kTile, kTile, kShadow, [](double x, double y) {
        return std::fmod(x + y, 8.0) < 4 ? 56.0 : 18.0;
    });
}

ImageFrame lv3aShadow() {
    return alphaTile(kTile, kTile, kShadow, [](double x, double y) {
        double dx = std::fmod(x, 8.0) - 4, dy = std::fmod(y, 8.0) - 4;
        return dx * dx + dy * dy <= 5.0 ? 80.0 : 12.0;
    });
}

// Shadow cast into the lower-right half.
ImageFrame lv3bShadow() {
    return alphaTile(kTile, kTile, kShadow, [](double x, double y) { return x + y > kTile ? 70.0 : 0.0; });
}

// Under the floors: cast shade with the planks' joints showing faintly through it.
ImageFrame lv4Shadow() {
    return alphaTile(kTile, kTile, kShadow, [](double x, double y) {
        return castShade(y, 84) * (std::fmod(x, 8.0) < 1 ? 1.2 : 1.0);
    });
}

ImageFrame lv5Shadow() {
    return alphaTile(kTile, kTile, kShadow, [](double x, double y) {
        return kShadowAlphaMax * std::clamp(centreDistance(x, y) - 0.3, 0.0, 1.0);
    });
}

ImageFrame lv6Shadow() {
    return alphaTile(kTile, kTile, kShadow, [](double x, double y) {
        return (int(x) / 8 + int(y) / 8) % 2 == 0 ? 48.0 : 16.0;
    });
}

ImageFrame lv7Shadow() {
    return alphaTile(kTile, kTile, kShadow, [](double x, double) { return kShadowAlphaMax * (1 - x / kTile); });
}

ImageFrame lv8Shadow() {
    return alphaTile(kTile, kTile, kShadow, [](double x, double y) {
        double d = centreDistance(x, y);
        return (d > 0.55 && d < 0.8) ? 76.0 : d <= 0.55 ? 24.0 : 0.0;
    });
}

ImageFrame lv9Shadow() {
    return alphaTile(kTile, kTile, kShadow, [](double x, double y) {
        double u = std::fmod(x, 16.0), v = std::fmod(y, 16.0);
        bool cross = (std::fabs(u - 8) < 1.5 && std::fabs(v - 8) < 5) || (std::fabs(v - 8) < 1.5 && std::fabs(u - 8) < 5);
        return cross ? 84.0 : 14.0;
    });
}

// Inner shadow: dark along the edges, clear in the middle.
ImageFrame lv10Shadow() {
    return alphaTile(kTile, kTile, kShadow, [](double x, double y) {
        double edge = std::min({x, y, kTile - x, kTile - y});
        return kShadowAlphaMax * std::clamp(1 - edge / 8, 0.0, 1.0);
    });
}

ImageFrame secretLevel1Shadow() {
    return alphaTile(kTile, kTile, kShadow, [](double x, double y) {
        return 80 * paint::fractalNoise(x / 8, y / 8, 4, 2, 201);
    });
}

ImageFrame secretLevel3Shadow() {
    return alphaTile(kTile, kTile, kShadow, [](double x, double y) { return kShadowAlphaMax * (x + y) / (2 * kTile); });
}

ImageFrame secretLevel4Shadow() {
    return alphaTile(kTile, kTile, kShadow, [](double x, double y) {
        return kShadowAlphaMax * std::clamp(1 - centreDistance(x, y), 0.0, 1.0);
    });
}

// A diagonal sheen across the top-left.
ImageFrame secretLevel4Highlight() {
    return alphaTile(kTile, kTile, kLight, [](double x, double y) {
        double band = std::fabs(x + y - 20) / 6;
        return 90 * std::clamp(1 - band, 0.0, 1.0) + (x + y < 20 ? 18 : 0);
    });
}

// ---- Scenery: far things of the room, in one grey the room's silhouette tint colours ----------

constexpr unsigned kSceneryGrey = 120;     // of the silhouette tint: about the backdrop's own light
constexpr double kSceneryAlpha = 130;      // at the thickest

// A soft shape: alpha from a distance field (negative inside), edged over `w` px.
template <class Dist>
ImageFrame sceneryShape(int w, int h, double edge, Dist dist) {
    return alphaTile(w, h, grey(kSceneryGrey, 0), [&](double x, double y) {
        return kSceneryAlpha * paint::smooth(edge, -edge, dist(x, y));
    });
}

// Strands hanging from far above, each with its leaves, swaying a little.
ImageFrame sceneryHanging() {
    constexpr int w = 72, h = 208;
    return sceneryShape(w, h, 0.9, [](double x, double y) {
        double d = 1e9;
        for (int i = 0; i < 4; ++i) {
            const double cx = 10 + 17 * i + 4 * std::sin(y / 23 + i);
            const double len = h * (0.55 + 0.45 * paint::hashUnit(i, 0, 401));
            if (y > len) continue;
            d = std::min(d, std::fabs(x - cx) - 1);
            const double ly = std::fmod(y, 14.0) - 7, side = int(y / 14) % 2 ? 1 : -1;
            const double lx = (x - cx) * side - 4;
            if (lx > -4) d = std::min(d, (std::hypot(lx / 4.5, (ly + lx * 0.3) / 2) - 1) * 2);
        }
        return d;
    });
}

// A great gear wheel, far off in the gloom.
ImageFrame sceneryGear() {
    constexpr int s = 112;
    return sceneryShape(s, s, 1.2, [](double x, double y) {
        const double dx = x - s / 2.0, dy = y - s / 2.0, r = std::hypot(dx, dy), a = std::atan2(dy, dx);
        const double rim = 46 + 5 * paint::smooth(-0.3, 0.3, std::sin(12 * a));
        const double spokes = std::fabs(std::sin(3 * a)) * r - 5;  // three spokes across
        const double ring = std::max(r - rim, 34 - r);
        return std::min({ring, std::max(r - 36, spokes), r - 9});
    });
}

// A broken arch on its one standing pier.
ImageFrame sceneryArch() {
    constexpr int w = 136, h = 112;
    return sceneryShape(w, h, 1.0, [](double x, double y) {
        const double cx = w / 2.0, top = 54, r = 52;
        const double ring = std::fabs(std::hypot(x - cx, std::min(y - top, 0.0)) - r) - 7;
        const double fallen = std::atan2(top - y, x - cx) > 2.4 ? 40 : 0;  // the left end has fallen
        const double arch = y < top ? ring + fallen : 1e9;
        const double pier = std::max(std::fabs(x - (cx + r)) - 8, top - 4 - y);
        return std::min(arch, pier);
    });
}

// A cloud of soft light, brighter than the silhouettes, to gather the eye in open sky.
ImageFrame sceneryGlow() {
    constexpr int w = 128, h = 96;
    return alphaTile(w, h, grey(200, 0), [](double x, double y) {
        const double d = std::hypot((x - w / 2.0) / (w / 2.0), (y - h / 2.0) / (h / 2.0));
        const double n = paint::fractalNoise(x / 24, y / 24, 0, 3, 402);
        return 70 * std::pow(std::clamp(1 - d, 0.0, 1.0), 1.6) * (0.5 + n);
    });
}

ImageFrame halfCircleDecor() {
    return alphaTile(kTile, kTile / 2, kShadow, [](double x, double y) {
        return std::hypot(x - 16, y - 16) <= 16 ? 80.0 : 0.0;
    });
}

}  // namespace

void addDecorImages(ImageStore& store) {
    // Each painted the first time it is looked up: start-up pays only for the first screen's.
    store.addLater("spr_level0_shadowDecor", [] { return imageTopLeft("spr_level0_shadowDecor", {level0Shadow()}); });
    store.addLater("spr_lv1_shadow", [] { return imageTopLeft("spr_lv1_shadow", {lv1Shadow()}); });
    store.addLater("spr_lv3_shadowDecor", [] { return imageTopLeft("spr_lv3_shadowDecor", {lv3Shadow()}); });
    store.addLater("spr_lv3a_shadowDecor", [] { return imageTopLeft("spr_lv3a_shadowDecor", {lv3aShadow()}); });
    store.addLater("spr_lv3b_shadowDecor", [] { return imageTopLeft("spr_lv3b_shadowDecor", {lv3bShadow()}); });
    store.addLater("spr_lv4_shadowDecor", [] { return imageTopLeft("spr_lv4_shadowDecor", {lv4Shadow()}); });
    store.addLater("spr_lv5_shadowDecor", [] { return imageTopLeft("spr_lv5_shadowDecor", {lv5Shadow()}); });
    store.addLater("spr_lv6_shadowDecor", [] { return imageTopLeft("spr_lv6_shadowDecor", {lv6Shadow()}); });
    store.addLater("spr_lv7_shadowDecor", [] { return imageTopLeft("spr_lv7_shadowDecor", {lv7Shadow()}); });
    store.addLater("spr_lv8_shadowDecor", [] { return imageTopLeft("spr_lv8_shadowDecor", {lv8Shadow()}); });
    store.addLater("spr_lv9_shadowDecor", [] { return imageTopLeft("spr_lv9_shadowDecor", {lv9Shadow()}); });
    store.addLater("spr_lv10_shadowDecor", [] { return imageTopLeft("spr_lv10_shadowDecor", {lv10Shadow()}); });
    store.addLater("spr_secretLevel1_shadowDecor", [] {
        return imageTopLeft("spr_secretLevel1_shadowDecor", {secretLevel1Shadow()});
    });
    store.addLater("spr_secretLevel3_shadowDecor", [] {
        return imageTopLeft("spr_secretLevel3_shadowDecor", {secretLevel3Shadow()});
    });
    store.addLater("spr_secretLevel4_shadowDecor", [] {
        return imageTopLeft("spr_secretLevel4_shadowDecor", {secretLevel4Shadow()});
    });
    store.addLater("spr_secretLevel4_highlightDecor", [] {
        return imageTopLeft("spr_secretLevel4_highlightDecor", {secretLevel4Highlight()});
    });
    store.addLater("spr_halfCircle", [] { return imageTopLeft("spr_halfCircle", {halfCircleDecor()}); });
    store.addLater("spr_scenery_hanging", [] { return imageTopLeft("spr_scenery_hanging", {sceneryHanging()}); });
    store.addLater("spr_scenery_gear", [] { return imageCentred("spr_scenery_gear", {sceneryGear()}); });
    store.addLater("spr_scenery_arch", [] { return imageTopLeft("spr_scenery_arch", {sceneryArch()}); });
    store.addLater("spr_scenery_glow", [] { return imageCentred("spr_scenery_glow", {sceneryGlow()}); });
}

}  // namespace orb::art
