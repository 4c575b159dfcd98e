#include "engine/solid_surface.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/checked_int.hpp"
#include "base/math.hpp"
#include "base/screen.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orb {

namespace {

// The kept picture covers the room from a little before its corner to at most this far in
// each direction, and at most kKeptArea pixels (8 MB; the largest room needs 2.5): a wall a
// room file places further out is drawn but not shaded.
constexpr int kKeptMargin = 256;
constexpr int kKeptLimit = 4096;
constexpr long long kKeptArea = 8LL << 20;

// Which sides of a mask count as solid beyond its edge (a piece cut by the screen's edge
// goes on past it, so no rim is traced there).
enum Edge : unsigned { leftSolid = 1, topSolid = 2, rightSolid = 4, bottomSolid = 8 };

struct IntBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The pixels a sprite drawing can touch, a pixel wider on every side, in the coordinates its
// position is given in less (offX, offY).
IntBox drawBox(const Image& img, int frame, const SpriteDraw& d, double offX, double offY) {
    if (img.frames.empty()) return {};
    const ImageFrame& f = img.frame(frame);
    const double c = dcos(d.angle), s = dsin(d.angle);
    const double us[2] = {-img.originX * d.xscale, (f.width - img.originX) * d.xscale};
    const double vs[2] = {-img.originY * d.yscale, (f.height - img.originY) * d.yscale};
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    for (double u : us)
        for (double v : vs) {
            const double wx = d.x - offX + u * c + v * s, wy = d.y - offY - u * s + v * c;
            l = std::min(l, wx), r = std::max(r, wx), t = std::min(t, wy), b = std::max(b, wy);
        }
    return {floorToInt(l) - 1, floorToInt(t) - 1, ceilToInt(r) + 1, ceilToInt(b) + 1};
}

IntBox intersect(IntBox a, IntBox b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

std::uint64_t mix(std::uint64_t key, std::uint64_t v) {
    key ^= v + 0x9E3779B97F4A7C15ull + (key << 6) + (key >> 2);
    return key;
}

std::uint64_t bitsOf(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// A pixel of the white-over-black drawing belongs to a wall.
bool drawn(Pixel p) { return (p & 0xFFFFFFu) != 0; }

}  // namespace

SolidSurface::SolidSurface(const ImageStore& store) : store_(store) { scratch_.setImageStore(&store_); }

void SolidSurface::setLook(SurfaceLook look, std::uint64_t key) {
    look_ = std::move(look);
    if (look_.grainSize <= 0 || (look_.grainSize & (look_.grainSize - 1)) != 0 ||
        look_.grain.size() != std::size_t(look_.grainSize) * std::size_t(look_.grainSize)) {
        look_.grainSize = 0;
        look_.grain.clear();
    }
    const std::size_t n = std::size_t(look_.grainSize);
    grainRows_.assign(n * n * 2, 0);
    for (std::size_t y = 0; y < n; ++y)
        for (std::size_t x = 0; x < 2 * n; ++x) grainRows_[y * 2 * n + x] = look_.grain[y * n + x % n];
    lookKey_ = key;
    haveLook_ = true;
}

Pixel SolidSurface::tintedGrey(unsigned grey, std::uint32_t tint) {
    auto channel = [grey](unsigned t) { return (grey * t + 127) / 255; };
    return makePixel(channel(tint & 0xFF), channel((tint >> 8) & 0xFF), channel((tint >> 16) & 0xFF));
}

// Two rings are traced in from the outline: the outer one is the rim, the inner one its
// softer half. A side facing up or left takes the light, one facing down or right the shade;
// a pixel facing both (a thin piece) takes the light.
void SolidSurface::shadeMask(const std::vector<std::uint8_t>& solid, int w, int h, unsigned solidEdges,
                                  std::vector<std::uint8_t>& shades) {
    shades.assign(solid.size(), none);
    auto at = [&](int x, int y) -> bool {
        if (x < 0) return solidEdges & leftSolid;
        if (y < 0) return solidEdges & topSolid;
        if (x >= w) return solidEdges & rightSolid;
        if (y >= h) return solidEdges & bottomSolid;
        return solid[std::size_t(y) * std::size_t(w) + std::size_t(x)] != 0;
    };
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = &solid[std::size_t(y) * std::size_t(w)];
        std::uint8_t* out = &shades[std::size_t(y) * std::size_t(w)];
        for (int x = 0; x < w; ++x) {
            if (!row[x]) continue;
            if (!at(x, y - 1) || !at(x - 1, y)) out[x] = rimLight;
            else if (!at(x, y + 1) || !at(x + 1, y)) out[x] = rimDark;
            else if (!at(x, y - 2) || !at(x - 2, y)) out[x] = softLight;
            else if (!at(x, y + 2) || !at(x + 2, y)) out[x] = softDark;
            else out[x] = inside;
        }
    }
}

void SolidSurface::drawStill(Canvas& screen, const Image& img, int frame, const SpriteDraw& d) {
    screen.drawSprite(img, frame, d);
    if (!screen.rasterize() || !haveLook_) return;
    walls_.push_back({&img, frame, d});
    std::uint64_t k = mix(wallsKey_, reinterpret_cast<std::uintptr_t>(&img));
    k = mix(k, img.revision);
    k = mix(k, std::uint64_t(frame));
    for (double v : {d.x, d.y, d.xscale, d.yscale, d.angle}) k = mix(k, bitsOf(v));
    wallsKey_ = k;
}

// The union of the walls drawn this frame, drawn view by view into the scratch canvas (the
// canvas's own drawing, so the pixels are exactly those the walls cover on screen), then
// shaded once.
void SolidSurface::rebuild() {
    IntBox box{0, 0, 0, 0};
    bool any = false;
    for (const StillWall& w : walls_) {
        const IntBox b = drawBox(*w.image, w.frame, w.draw, 0, 0);
        if (b.empty()) continue;
        box = any ? IntBox{std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)} : b;
        any = true;
    }
    box = intersect(box, {-kKeptMargin, -kKeptMargin, kKeptLimit, kKeptLimit});
    if (!box.empty() && (long long)(box.x1 - box.x0) * (box.y1 - box.y0) > kKeptArea)
        box.y1 = box.y0 + int(kKeptArea / (box.x1 - box.x0));
    runs_.clear();
    rowRuns_.clear();
    if (!any || box.empty()) {
        keptW_ = keptH_ = 0;
        return;
    }
    keptX_ = box.x0, keptY_ = box.y0, keptW_ = box.x1 - box.x0, keptH_ = box.y1 - box.y0;
    std::vector<std::uint8_t> solid(std::size_t(keptW_) * std::size_t(keptH_), 0);
    scratch_.setRasterize(true);
    for (int ty = keptY_; ty < box.y1; ty += kScreenHeight)
        for (int tx = keptX_; tx < box.x1; tx += kScreenWidth) {
            scratch_.setOffset(0, 0);
            scratch_.clear(0);
            scratch_.setOffset(tx, ty);
            for (const StillWall& w : walls_) {
                SpriteDraw d = w.draw;
                d.tint = 0xFFFFFF;
                d.alpha = 1;
                scratch_.drawSprite(*w.image, w.frame, d);
            }
            const std::vector<Pixel>& px = scratch_.pixels();
            for (int y = 0; y < kScreenHeight && ty + y < box.y1; ++y)
                for (int x = 0; x < kScreenWidth && tx + x < box.x1; ++x)
                    if (drawn(px[std::size_t(y) * kScreenWidth + std::size_t(x)]))
                        solid[std::size_t(ty + y - keptY_) * std::size_t(keptW_) + std::size_t(tx + x - keptX_)] = 1;
        }
    std::vector<std::uint8_t> shades;
    shadeMask(solid, keptW_, keptH_, 0, shades);
    keepRuns(shades);
}

// The shades as runs of one shade by row; rows of the room mostly hold a few long runs of
// inside between their rims, so a frame walks a handful of runs a row instead of every byte.
void SolidSurface::keepRuns(const std::vector<std::uint8_t>& shades) {
    rowRuns_.reserve(std::size_t(keptH_) + 1);
    for (int y = 0; y < keptH_; ++y) {
        rowRuns_.push_back(int(runs_.size()));
        const std::uint8_t* row = &shades[std::size_t(y) * std::size_t(keptW_)];
        for (int x = 0; x < keptW_;) {
            int e = x + 1;
            while (e < keptW_ && row[e] == row[x]) ++e;
            if (row[x] != none) runs_.push_back({x, e, row[x]});
            x = e;
        }
    }
    rowRuns_.push_back(int(runs_.size()));
}

Pixel SolidSurface::colourOf(std::uint8_t shade, int gx, int gy) const {
    switch (shade) {
        case inside: {
            if (look_.grainSize == 0) return look_.bare;
            const int m = look_.grainSize - 1;
            return look_.grain[std::size_t(gy & m) * std::size_t(look_.grainSize) + std::size_t(gx & m)];
        }
        case rimLight: return look_.rimLight;
        case rimDark: return look_.rimDark;
        case softLight: return look_.softLight;
        case softDark: return look_.softDark;
        default: return look_.bare;
    }
}

void SolidSurface::finish(Canvas& screen) {
    if (!screen.rasterize() || !haveLook_) {
        walls_.clear();
        wallsKey_ = 0;
        return;
    }
    if (wallsKey_ != keptKey_) {
        rebuild();
        keptKey_ = wallsKey_;
    }
    walls_.clear();
    wallsKey_ = 0;
    if (keptW_ == 0) return;
    const int ox = floorToInt(screen.offsetX()), oy = floorToInt(screen.offsetY());
    const int xa = std::max(0, keptX_ - ox), xb = std::min(kScreenWidth, keptX_ + keptW_ - ox);
    if (xa >= xb) return;
    Pixel* px = screen.pixelsForEdit();
    const Pixel bare = look_.bare;
    const Pixel colours[] = {bare, bare, look_.rimLight, look_.rimDark, look_.softLight, look_.softDark};
    const int n = look_.grainSize, gm = std::max(0, n - 1);
    // Columns of the kept picture in view: [ka, kb); screen column = kept column - shift.
    const int shift = ox - keptX_, ka = xa + shift, kb = xb + shift;
    for (int y = 0; y < kScreenHeight; ++y) {
        const int ry = y + oy, ky = ry - keptY_;
        if (ky < 0 || ky >= keptH_) continue;
        const auto first = runs_.begin() + rowRuns_[std::size_t(ky)], last = runs_.begin() + rowRuns_[std::size_t(ky) + 1];
        auto run = std::upper_bound(first, last, ka, [](int k, const ShadeRun& r) { return k < r.end; });
        Pixel* dst = px + std::size_t(y) * kScreenWidth;
        // The grain row twice over, so that four pixels from any column lie side by side.
        const Pixel* grainRow = n ? &grainRows_[std::size_t(ry & gm) * std::size_t(2 * n)] : nullptr;
        for (; run != last && run->begin < kb; ++run) {
            const int b = std::max(run->begin, ka) - shift, e = std::min(run->end, kb) - shift;
            if (run->shade != inside) shadeRun(dst, b, e, colours[run->shade]);
            else if (grainRow) grainRun(dst, b, e, grainRow, gm, ox);
            // The inside without grain stays bare.
        }
    }
}

// Bare pixels of [b, e) take the colour; others keep what was drawn over the wall.
void SolidSurface::shadeRun(Pixel* dst, int b, int e, Pixel colour) const {
    const Pixel bare = look_.bare;
    for (int x = b; x < e; ++x)
        if (dst[x] == bare) dst[x] = colour;
}

// Bare pixels of [b, e) take the grain of their room column, four at a time.
void SolidSurface::grainRun(Pixel* dst, int b, int e, const Pixel* grainRow, int gm, int ox) const {
    const Pixel bare = look_.bare;
    int x = b;
#if defined(__SSE2__)
    const __m128i bare4 = _mm_set1_epi32(int(bare));
    for (; x + 4 <= e; x += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grainRow + ((x + ox) & gm)));
        const __m128i isBare = _mm_cmpeq_epi32(d, bare4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_or_si128(_mm_and_si128(isBare, g), _mm_andnot_si128(isBare, d)));
    }
#endif
    for (; x < e; ++x)
        if (dst[x] == bare) dst[x] = grainRow[(x + ox) & gm];
}

bool SolidSurface::flat(const Image& img, int frame) {
    if (img.frames.empty()) return false;
    for (const auto& [image, word] : flatChecked_)
        if (image == &img && (word >> 1) == img.revision) return word & 1;
    const ImageFrame& f = img.frame(frame);
    bool isFlat = true, seen = false;
    Pixel first = 0;
    for (Pixel p : f.pixels) {
        if (pixelA(p) == 0) continue;
        if (pixelA(p) != 255 || (seen && p != first)) {
            isFlat = false;
            break;
        }
        first = p, seen = true;
    }
    isFlat = isFlat && seen;
    flatChecked_.push_back({&img, (img.revision << 1) | (isFlat ? 1 : 0)});
    return isFlat;
}

// A moving piece is shaded where it stands: drawn alone into the scratch canvas over its box,
// its own outline traced, and the shades laid on what of it still shows bare. Its grain
// starts at its own corner, so it moves with it.
void SolidSurface::drawMoving(Canvas& screen, const Image& img, int frame, const SpriteDraw& d) {
    screen.drawSprite(img, frame, d);
    if (!screen.rasterize() || !haveLook_ || !flat(img, frame)) return;
    const double offX = screen.offsetX(), offY = screen.offsetY();
    const IntBox whole = drawBox(img, frame, d, offX, offY);
    const IntBox box = intersect(whole, {0, 0, kScreenWidth, kScreenHeight});
    if (box.empty()) return;
    unsigned edges = 0;
    if (whole.x0 < box.x0) edges |= leftSolid;
    if (whole.y0 < box.y0) edges |= topSolid;
    if (whole.x1 > box.x1) edges |= rightSolid;
    if (whole.y1 > box.y1) edges |= bottomSolid;
    scratch_.setRasterize(true);
    scratch_.setOffset(0, 0);
    scratch_.fillRect(box.x0, box.y0, box.x1 - 1, box.y1 - 1, 0, 1);
    scratch_.setOffset(offX, offY);
    SpriteDraw white = d;
    white.tint = 0xFFFFFF;
    white.alpha = 1;
    scratch_.drawSprite(img, frame, white);
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    pieceSolid_.assign(std::size_t(w) * std::size_t(h), 0);
    const std::vector<Pixel>& sp = scratch_.pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pieceSolid_[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                drawn(sp[std::size_t(box.y0 + y) * kScreenWidth + std::size_t(box.x0 + x)]) ? 1 : 0;
    shadeMask(pieceSolid_, w, h, edges, pieceShades_);
    Pixel* px = screen.pixelsForEdit();
    const int cornerX = floorToInt(d.x - offX), cornerY = floorToInt(d.y - offY);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t s = pieceShades_[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            Pixel& p = px[std::size_t(box.y0 + y) * kScreenWidth + std::size_t(box.x0 + x)];
            if (s != none && p == look_.bare) p = colourOf(s, box.x0 + x - cornerX, box.y0 + y - cornerY);
        }
}

}  // namespace orb
