// Pictures a desktop needs to list the game, made from the game's own art at build time.
//   desktop_art icon SIZE OUT.png       the launcher icon: the default ship on a night disc
//   desktop_art scale IN.png OUT.png N  a screenshot enlarged by the whole factor N, pixels kept crisp
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/images.hpp"
#include "base/image_store.hpp"
#include "platform/png_file.hpp"
#include "number_arg.hpp"

namespace {

constexpr int kMasterSize = 512;     // px; every icon is resampled from this one picture
constexpr double kShipShare = 0.62;  // of the icon's side taken by the ship's longer side
constexpr int kMaxScale = 16;        // largest factor a screenshot may be enlarged by
constexpr orb::Pixel kDiscInner = orb::makePixel(0x24, 0x2E, 0x5A);
constexpr orb::Pixel kDiscOuter = orb::makePixel(0x0C, 0x10, 0x24);
constexpr orb::Pixel kDiscRim = orb::makePixel(0x4F, 0xC3, 0xF7);

orb::Pixel mix(orb::Pixel a, orb::Pixel b, double t) {
    auto ch = [&](unsigned x, unsigned y) { return unsigned(std::lround(x + (double(y) - double(x)) * t)); };
    return orb::makePixel(ch(orb::pixelR(a), orb::pixelR(b)), ch(orb::pixelG(a), orb::pixelG(b)),
                          ch(orb::pixelB(a), orb::pixelB(b)), ch(orb::pixelA(a), orb::pixelA(b)));
}

// The big picture: a disc shading from the centre out, a thin glowing rim, and the ship
// enlarged by a whole factor so its pixels stay square.
orb::ImageFrame masterIcon(const orb::ImageFrame& ship) {
    orb::ImageFrame out(kMasterSize, kMasterSize);
    const double c = kMasterSize / 2.0, radius = kMasterSize * 0.48, rim = kMasterSize * 0.02;
    for (int y = 0; y < kMasterSize; ++y)
        for (int x = 0; x < kMasterSize; ++x) {
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            if (d > radius) continue;
            out.at(x, y) = d > radius - rim ? kDiscRim : mix(kDiscInner, kDiscOuter, d / radius);
        }
    const int scale = std::max(1, int(kMasterSize * kShipShare) / std::max(ship.width, ship.height));
    const int left = (kMasterSize - ship.width * scale) / 2, top = (kMasterSize - ship.height * scale) / 2;
    for (int y = 0; y < ship.height * scale; ++y)
        for (int x = 0; x < ship.width * scale; ++x) {
            const orb::Pixel p = ship.at(x / scale, y / scale);
            if (orb::pixelA(p) == 0) continue;
            orb::Pixel& dst = out.at(left + x, top + y);
            dst = mix(dst, p | 0xFF000000u, orb::pixelA(p) / 255.0);
        }
    return out;
}

// Area average of the master picture over each pixel of a SIZE x SIZE icon, with colours
// weighted by alpha so the transparent corners do not darken the rim.
std::vector<orb::Pixel> resample(const orb::ImageFrame& master, int size) {
    std::vector<orb::Pixel> out(std::size_t(size) * std::size_t(size));
    const double step = double(master.width) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int x0 = int(x * step), x1 = std::max(x0 + 1, int((x + 1) * step));
            const int y0 = int(y * step), y1 = std::max(y0 + 1, int((y + 1) * step));
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const orb::Pixel p = master.at(sx, sy);
                    const double w = orb::pixelA(p);
                    r += orb::pixelR(p) * w, g += orb::pixelG(p) * w, b += orb::pixelB(p) * w, a += w;
                }
            const double n = double(x1 - x0) * (y1 - y0);
            if (a > 0)
                out[std::size_t(y) * std::size_t(size) + std::size_t(x)] =
                    orb::makePixel(unsigned(std::lround(r / a)), unsigned(std::lround(g / a)),
                                   unsigned(std::lround(b / a)), unsigned(std::lround(a / n)));
        }
    return out;
}

int icon(const std::string& sizeText, const std::string& out) {
    const auto asked = orb::tools::wholeNumberArg(sizeText, 16, kMasterSize);
    if (!asked) {
        std::fprintf(stderr, "desktop_art: icon size must be 16 to %d, got '%s'\n", kMasterSize, sizeText.c_str());
        return 2;
    }
    const int size = int(*asked);
    orb::ImageStore store;
    orb::generateImages(store);
    const orb::Image* ship = store.find("spr_ship_default");
    if (!ship || ship->frames.empty()) {
        std::fprintf(stderr, "desktop_art: the default ship's picture is missing\n");
        return 2;
    }
    if (!orb::writePng(out, size, size, resample(masterIcon(ship->frames[0]), size))) {
        std::fprintf(stderr, "desktop_art: cannot write '%s'\n", out.c_str());
        return 2;
    }
    return 0;
}

int scale(const std::string& in, const std::string& out, const std::string& factorText) {
    const auto asked = orb::tools::wholeNumberArg(factorText, 1, kMaxScale);
    if (!asked) {
        std::fprintf(stderr, "desktop_art: scale factor must be 1 to %d, got '%s'\n", kMaxScale, factorText.c_str());
        return 2;
    }
    const int n = int(*asked);
    const auto picture = orb::readPng(in);
    if (!picture) {
        std::fprintf(stderr, "desktop_art: cannot read '%s'\n", in.c_str());
        return 2;
    }
    const int w = picture->width * n, h = picture->height * n;
    std::vector<orb::Pixel> big(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) big[std::size_t(y) * std::size_t(w) + std::size_t(x)] = picture->at(x / n, y / n);
    if (!orb::writePng(out, w, h, big)) {
        std::fprintf(stderr, "desktop_art: cannot write '%s'\n", out.c_str());
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "icon") return icon(args[1], args[2]);
    if (args.size() == 4 && args[0] == "scale") return scale(args[1], args[2], args[3]);
    std::fprintf(stderr, "usage: desktop_art icon SIZE OUT.png | desktop_art scale IN.png OUT.png N\n");
    return 2;
}
