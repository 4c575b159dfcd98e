#include "engine/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/font_6px.hpp"
#include "base/image_store.hpp"
#include "base/math.hpp"
#include "engine/blend.hpp"

namespace orb {

using namespace blend;

namespace {
// Fractional bits of the fixed-point source coordinates of turned sprites.
constexpr int kFraction = 32;

// Runtime colour form 0xBBGGRR to channels.
unsigned tintR(std::uint32_t c) { return c & 0xFF; }
unsigned tintG(std::uint32_t c) { return (c >> 8) & 0xFF; }
unsigned tintB(std::uint32_t c) { return (c >> 16) & 0xFF; }

// A tinted copy of a pixel; the tint multiplies each channel.
Pixel tinted(Pixel src, std::uint32_t tint) {
    if ((tint & 0xFFFFFF) == 0xFFFFFF) return src;
    unsigned r = (pixelR(src) * tintR(tint) + 127) / 255;
    unsigned g = (pixelG(src) * tintG(tint) + 127) / 255;
    unsigned b = (pixelB(src) * tintB(tint) + 127) / 255;
    return makePixel(r, g, b, pixelA(src));
}

// A source coordinate as an index; anything far outside any image becomes -1 or a large
// number, so the conversion is always defined.
inline int sourceIndex(double v) {
    if (!(v >= 0)) return -1;
    if (v >= 1e9) return 1000000000;
    return int(v);
}
// A destination coordinate (already rounded) as an index, kept just outside the screen.
inline int screenIndex(double v) {
    if (!(v > -1)) return -1;
    if (v > kScreenWidth + 1) return kScreenWidth + 1;
    return int(v);
}

// A position far off the screen on either side, where text and frames are drawn from: kept
// this near so the sums that step across glyphs and pixels cannot overflow.
constexpr double kFarOffScreen = 1 << 20;
inline int offsetIndex(double v) { return floorToInt(std::clamp(v, -kFarOffScreen, kFarOffScreen)); }

// Whole-number division rounded down and up, for a positive divisor.
inline std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && a < 0); }
inline std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return -floorDiv(-a, b); }

// Narrows [lo, hi) to the steps k where 0 <= start + k * step < limit (fixed point).
inline void insideSteps(std::int64_t start, std::int64_t step, std::int64_t limit, int& lo, int& hi) {
    std::int64_t a, b;
    if (step > 0) {
        a = ceilDiv(-start, step), b = ceilDiv(limit - start, step);
    } else if (step < 0) {
        a = floorDiv(start - limit, -step) + 1, b = floorDiv(start, -step) + 1;
    } else {
        a = start >= 0 && start < limit ? lo : hi, b = hi;
    }
    lo = int(std::max<std::int64_t>(lo, a));
    hi = int(std::min<std::int64_t>(hi, b));
}

// How many steps from start stay in its whole pixel (at least one; a large number for no step).
inline int stepsInPixel(std::int64_t start, std::int64_t step) {
    constexpr int kNever = 1 << 30;
    const std::int64_t base = (start >> kFraction) << kFraction;
    std::int64_t k = kNever;
    if (step > 0) k = ceilDiv(base + (std::int64_t(1) << kFraction) - start, step);
    if (step < 0) k = floorDiv(start - base, -step) + 1;
    return int(std::min<std::int64_t>(k, kNever));
}

// Runs shorter than this are not worth a run of their own: a short transparent gap or a short
// opaque run between partly transparent pixels is blended with them (blending gives the
// destination for a transparent pixel and the source for an opaque one, exactly), so soft
// images such as clouds blend in long runs, four pixels at a time.
constexpr int kShortRun = 8;

// Appends a run of visible pixels to the row whose runs start at rowStart, joining it to the
// one before when the gap and both runs are short or partly transparent.
void addSpan(std::vector<Canvas::Span>& spans, int rowStart, Canvas::Span s) {
    auto blendable = [](const Canvas::Span& r) { return !r.opaque || r.end - r.begin < kShortRun; };
    if (int(spans.size()) > rowStart) {
        Canvas::Span& last = spans.back();
        if (s.begin - last.end < kShortRun && blendable(last) && blendable(s)) {
            last.end = s.end;
            last.opaque = false;
            return;
        }
    }
    spans.push_back(s);
}

// Blended runs are done four pixels at a time and the odd ones one by one, which costs
// several times as much a pixel. Blending a transparent pixel leaves the screen as it was,
// so each blended run of a row is widened to a multiple of four into the transparent gap
// after it (or before it) where there is room.
void widenBlendSpans(std::vector<Canvas::Span>& spans, int rowStart, int width) {
    for (std::size_t i = std::size_t(rowStart); i < spans.size(); ++i) {
        Canvas::Span& sp = spans[i];
        const int need = (4 - (sp.end - sp.begin) % 4) % 4;
        if (sp.opaque || need == 0) continue;
        const int after = (i + 1 < spans.size() ? spans[i + 1].begin : width) - sp.end;
        const int before = sp.begin - (i > std::size_t(rowStart) ? spans[i - 1].end : 0);
        if (after >= need)
            sp.end += need;
        else if (before >= need)
            sp.begin -= need;
    }
}

// Below this scale along the screen's rows, a quarter-turned sprite's runs of one source pixel
// are too short to fill one by one.
constexpr double kGatherBelowScale = 2;
// Runs of one source pixel at least this long on average are filled run by run; shorter
// ones are gathered into a row and blended together (turned and scaled sprites alike).
constexpr int kLongRun = 32;
#if defined(ORB_WIDE_BLEND)
// Rows of a turned sprite at least this long are gathered and blended eight pixels at a time
// where the processor has AVX2.
constexpr int kWideGatherFrom = 16;
#endif

// Tinted copies kept for drawing, in pixels (4 bytes each).
constexpr std::size_t kPreparedPixelBudget = std::size_t(1) << 21;

}  // namespace

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '#' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

Canvas::Canvas() : pixels_(std::size_t(kScreenWidth) * kScreenHeight, makePixel(0, 0, 0)) {}

void Canvas::copyPixelsTo(std::vector<Pixel>& out) const {
    out.resize(pixels_.size());
    copyPixels(out.data(), pixels_.data(), pixels_.size());
}

void Canvas::clear(std::uint32_t colour) {
    if (!rasterize_) return;
    keepWholeScreen();
    std::fill(pixels_.begin(), pixels_.end(), makePixel(tintR(colour), tintG(colour), tintB(colour)));
}

void Canvas::blend(int x, int y, Pixel src, std::uint32_t tint, double alpha) {
    blendFixed(x, y, src, tint, alphaFixed(alpha));
}

// Opacity as a whole number 0 .. 256 so the inner loops stay in integers.
int Canvas::alphaFixed(double alpha) {
    if (alpha <= 0) return 0;
    if (alpha >= 1) return 256;
    return clampToInt(alpha * 256 + 0.5);  // NaN gives 0
}

void Canvas::blendFixed(int x, int y, Pixel src, std::uint32_t tint, int alpha256) {
    if (pixelA(src) == 0 || alpha256 <= 0) return;
    blendOnto(pixels_[std::size_t(y) * kScreenWidth + std::size_t(x)], tinted(src, tint), alpha256);
}

// The destination box of a sprite drawing and the numbers that map a destination pixel
// centre back to a source pixel.
struct Canvas::Placed {
    double cx, cy;       // the origin on screen
    double c, s;         // cosine and sine of the angle
    double xscale, yscale;
    double originX, originY;
    int x0, x1, y0, y1;  // destination pixels considered, end exclusive
    int sourceColumn(double dx, double dy) const { return sourceIndex((dx * c - dy * s) / xscale + originX); }
    int sourceRow(double dx, double dy) const { return sourceIndex((dx * s + dy * c) / yscale + originY); }
    // A turned sprite's source coordinates in fixed point (kFraction fractional bits), at the
    // centre of the box's corner pixel and their change per destination column and row. Whole
    // numbers step exactly, so a row can be walked pixel by pixel or run by run and give the
    // same source pixels as working each pixel out on its own.
    bool fixed = false;
    std::int64_t u, v, uPerX, vPerX, uPerY, vPerY;
    void setFixed();
    int fixedColumn(int x, int y) const { return int((u + (x - x0) * uPerX + (y - y0) * uPerY) >> kFraction); }
    int fixedRow(int x, int y) const { return int((v + (x - x0) * vPerX + (y - y0) * vPerY) >> kFraction); }
};

void Canvas::drawSprite(const Image& img, int frame, const SpriteDraw& d) {
    if (!rasterize_ || img.frames.empty() || d.alpha <= 0 || d.xscale == 0 || d.yscale == 0) return;
    const ImageFrame& f = img.frame(frame);
    Placed p{};
    p.cx = d.x - offX_;
    p.cy = d.y - offY_;
    if (offView(f, img.originX, img.originY, p.cx, p.cy, d.xscale, d.yscale)) return;
    p.c = dcos(d.angle);
    p.s = dsin(d.angle);
    p.xscale = d.xscale;
    p.yscale = d.yscale;
    p.originX = img.originX;
    p.originY = img.originY;
    // Destination box of the transformed image rectangle.
    double us[2] = {-img.originX * d.xscale, (f.width - img.originX) * d.xscale};
    double vs[2] = {-img.originY * d.yscale, (f.height - img.originY) * d.yscale};
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    for (double u : us)
        for (double v : vs) {
            double wx = p.cx + u * p.c + v * p.s, wy = p.cy - u * p.s + v * p.c;
            l = std::min(l, wx), r = std::max(r, wx), t = std::min(t, wy), b = std::max(b, wy);
        }
    p.x0 = std::max(0, screenIndex(std::floor(l))), p.x1 = std::min(kScreenWidth, screenIndex(std::ceil(r)));
    p.y0 = std::max(0, screenIndex(std::floor(t))), p.y1 = std::min(kScreenHeight, screenIndex(std::ceil(b)));
    if (p.x0 >= p.x1 || p.y0 >= p.y1) return;
    keepUnder(p.x0, p.y0, p.x1, p.y1);
    if (p.s != 0 && p.c != 0) p.setFixed();
    const Prepared* prep = fast_ ? prepared(f, d.tint) : nullptr;
    if (!prep) return drawGeneral(f, p, d.tint, d.alpha);
    if (p.s == 0 || p.c == 0) return drawAxisAligned(f, *prep, p, alphaFixed(d.alpha));
    if (p.fixed) return drawTurned(f, *prep, p, alphaFixed(d.alpha));
    drawGeneral(f, p, d.tint, d.alpha);
}

// Most sprites a room draws lie outside the view. Whatever the angle, the image rectangle
// stays within the circle around the origin through its farthest corner, so a circle wholly
// off the screen (with a pixel to spare for rounding) draws nothing: no trigonometry, no box.
// NaN anywhere compares false and leaves the sprite to the exact test.
bool Canvas::offView(const ImageFrame& f, double originX, double originY, double cx, double cy, double xscale,
                     double yscale) {
    const double reachX = std::max(std::fabs(originX), std::fabs(f.width - originX)) * std::fabs(xscale);
    const double reachY = std::max(std::fabs(originY), std::fabs(f.height - originY)) * std::fabs(yscale);
    const double radius = std::sqrt(reachX * reachX + reachY * reachY) + 1;
    return cx + radius < 0 || cx - radius > kScreenWidth || cy + radius < 0 || cy - radius > kScreenHeight;
}

// Fixed point only where every sum over the box stays far inside 64 bits; a sprite scaled
// down to almost nothing, or placed absurdly far away, keeps the formula in doubles.
void Canvas::Placed::setFixed() {
    constexpr double one = double(std::int64_t(1) << kFraction), limit = 0x1p60;
    const double dx = x0 + 0.5 - cx, dy = y0 + 0.5 - cy;
    const double fu = ((dx * c - dy * s) / xscale + originX) * one, fv = ((dx * s + dy * c) / yscale + originY) * one;
    const double fux = c / xscale * one, fvx = s / yscale * one, fuy = -s / xscale * one, fvy = c / yscale * one;
    const double w = x1 - x0, h = y1 - y0;
    const double reachU = std::fabs(fu) + w * std::fabs(fux) + h * std::fabs(fuy);
    const double reachV = std::fabs(fv) + w * std::fabs(fvx) + h * std::fabs(fvy);
    fixed = reachU < limit && reachV < limit;  // false for NaN too
    if (!fixed) return;
    u = std::llround(fu), v = std::llround(fv);
    uPerX = std::llround(fux), vPerX = std::llround(fvx), uPerY = std::llround(fuy), vPerY = std::llround(fvy);
}

// Every destination pixel centre in the box picks the source pixel under it.
void Canvas::drawGeneral(const ImageFrame& f, const Placed& p, std::uint32_t tint, double alpha) {
    for (int y = p.y0; y < p.y1; ++y) {
        double dy = y + 0.5 - p.cy;
        for (int x = p.x0; x < p.x1; ++x) {
            double dx = x + 0.5 - p.cx;
            int px = p.fixed ? p.fixedColumn(x, y) : p.sourceColumn(dx, dy);
            int py = p.fixed ? p.fixedRow(x, y) : p.sourceRow(dx, dy);
            if (!f.inside(px, py)) continue;
            blend(x, y, f.at(px, py), tint, alpha);
        }
    }
}

// Upright, upside down or a quarter turn: the source column depends on one destination axis
// and the source row on the other (the other term of each sum is an exact zero), so each is
// worked out once per column and once per row with the general formula.
void Canvas::drawAxisAligned(const ImageFrame& f, const Prepared& prep, const Placed& p, int alpha256) {
    const bool quarter = p.c == 0;
    const double dx0 = p.x0 + 0.5 - p.cx, dy0 = p.y0 + 0.5 - p.cy;
    colIndex_.resize(std::size_t(kScreenWidth));
    rowIndex_.resize(std::size_t(kScreenHeight));
    // Upright: columns give the source column, rows the source row; a quarter turn swaps them.
    for (int x = p.x0; x < p.x1; ++x) {
        double dx = x + 0.5 - p.cx;
        colIndex_[std::size_t(x)] = quarter ? p.sourceRow(dx, dy0) : p.sourceColumn(dx, dy0);
    }
    for (int y = p.y0; y < p.y1; ++y) {
        double dy = y + 0.5 - p.cy;
        rowIndex_[std::size_t(y)] = quarter ? p.sourceColumn(dx0, dy) : p.sourceRow(dx0, dy);
    }
    const int colLimit = quarter ? f.height : f.width, rowLimit = quarter ? f.width : f.height;
    // The columns whose source index is inside the image form one run (the index is monotone).
    int xa = p.x0, xb = p.x1;
    while (xa < xb && (colIndex_[std::size_t(xa)] < 0 || colIndex_[std::size_t(xa)] >= colLimit)) ++xa;
    while (xb > xa && (colIndex_[std::size_t(xb - 1)] < 0 || colIndex_[std::size_t(xb - 1)] >= colLimit)) --xb;
    if (xa >= xb) return;
    bool unitStep = !quarter;
    for (int x = xa + 1; unitStep && x < xb; ++x)
        unitStep = colIndex_[std::size_t(x)] == colIndex_[std::size_t(x - 1)] + 1;
    const std::size_t w = std::size_t(f.width);
    if (!quarter && !unitStep) {
        // firstDest_[c]: the first column from xa on whose source column is at or past c
        // (before c when mirrored), so source columns [b, e) land on [firstDest_[b], firstDest_[e]).
        const bool rising = colIndex_[std::size_t(xb - 1)] >= colIndex_[std::size_t(xa)];
        firstDest_.assign(std::size_t(colLimit) + 1, xb);
        int x = xa;
        if (rising) {
            for (int c = 0; c <= colLimit; ++c) {
                while (x < xb && colIndex_[std::size_t(x)] < c) ++x;
                firstDest_[std::size_t(c)] = x;
            }
        } else {
            for (int c = colLimit; c >= 0; --c) {
                while (x < xb && colIndex_[std::size_t(x)] >= c) ++x;
                firstDest_[std::size_t(c)] = x;
            }
        }
    }
    for (int y = p.y0; y < p.y1; ++y) {
        const int ry = rowIndex_[std::size_t(y)];
        if (ry < 0 || ry >= rowLimit) continue;
        Pixel* dst = &pixels_[std::size_t(y) * kScreenWidth];
        const Pixel* src = quarter ? prep.pixels : prep.pixels + std::size_t(ry) * w;
        if (unitStep) {
            // Source column = destination column - shift: copy or blend the visible runs.
            const int shift = xa - colIndex_[std::size_t(xa)];
            for (int i = prep.rowFirst[std::size_t(ry)]; i < prep.rowFirst[std::size_t(ry) + 1]; ++i) {
                const Span& sp = prep.spans[std::size_t(i)];
                int b = std::max(sp.begin + shift, xa), e = std::min(sp.end + shift, xb);
                if (b < e) blendRun(dst + b, src + (b - shift), e - b, sp.opaque, alpha256);
            }
            continue;
        }
        if (!quarter) {
            const int runs = prep.sameFirst[std::size_t(ry) + 1] - prep.sameFirst[std::size_t(ry)];
            if (xb - xa < kLongRun * runs) {
                // Runs of one source value too short to fill one by one (a soft image near its
                // own size): the row's source pixels gathered, then blended in one go.
                rowBuffer_.resize(std::size_t(kScreenWidth));
                Pixel* row = rowBuffer_.data();
                for (int x = xa; x < xb; ++x) row[x - xa] = src[colIndex_[std::size_t(x)]];
                blendRun(dst + xa, row, xb - xa, prep.rowOpaque[std::size_t(ry)] != 0, alpha256);
                continue;
            }
            // Scaled: each run of one source value covers one run of destination columns.
            for (int i = prep.sameFirst[std::size_t(ry)]; i < prep.sameFirst[std::size_t(ry) + 1]; ++i) {
                const Span& sp = prep.sameRuns[std::size_t(i)];
                int b = firstDest_[std::size_t(sp.begin)], e = firstDest_[std::size_t(sp.end)];
                if (b > e) std::swap(b, e);
                if (b < e) fillRun(dst + b, e - b, src[sp.begin], alpha256);
            }
            continue;
        }
        // A quarter turn near scale 1: the source column's pixels gathered, then blended in one go.
        if (std::fabs(p.yscale) < kGatherBelowScale) {
            rowBuffer_.resize(std::size_t(kScreenWidth));
            Pixel* row = rowBuffer_.data();
            for (int x = xa; x < xb; ++x)
                row[x - xa] = prep.pixels[std::size_t(colIndex_[std::size_t(x)]) * w + std::size_t(ry)];
            blendRun(dst + xa, row, xb - xa, false, alpha256);
            continue;
        }
        // A larger quarter turn: runs of destination columns share one source pixel.
        for (int x = xa; x < xb;) {
            const int col = colIndex_[std::size_t(x)];
            int e = x + 1;
            while (e < xb && colIndex_[std::size_t(e)] == col) ++e;
            fillRun(dst + x, e - x, prep.pixels[std::size_t(col) * w + std::size_t(ry)], alpha256);
            x = e;
        }
    }
}

// Any other angle, in fixed point: each row is cut exactly to the columns whose source point
// lies in the image, then walked. Where source pixels span several destination pixels, each
// run of one source pixel is measured with a division and filled; else the row's source
// pixels are gathered and blended in one go.
void Canvas::drawTurned(const ImageFrame& f, const Prepared& prep, const Placed& p, int alpha256) {
    const std::int64_t width = std::int64_t(f.width) << kFraction, height = std::int64_t(f.height) << kFraction;
    const int n = p.x1 - p.x0;
    constexpr std::int64_t kLongStep = (std::int64_t(1) << kFraction) / kLongRun;
    const bool byRuns = std::max(std::abs(p.uPerX), std::abs(p.vPerX)) <= kLongStep;
    rowBuffer_.resize(std::size_t(kScreenWidth));
    const std::size_t w = std::size_t(f.width);
    // Kept in locals: the row buffer's stores could otherwise alias them and force reloads.
    const std::int64_t uPerX = p.uPerX, vPerX = p.vPerX;
    for (int y = p.y0; y < p.y1; ++y) {
        const std::int64_t u0 = p.u + (y - p.y0) * p.uPerY, v0 = p.v + (y - p.y0) * p.vPerY;
        int lo = 0, hi = n;
        insideSteps(u0, p.uPerX, width, lo, hi);
        insideSteps(v0, p.vPerX, height, lo, hi);
        if (lo >= hi) continue;
        Pixel* dst = &pixels_[std::size_t(y) * kScreenWidth + std::size_t(p.x0)];
        std::int64_t u = u0 + lo * p.uPerX, v = v0 + lo * p.vPerX;
        if (byRuns) {
            for (int k = lo; k < hi;) {
                const int run = std::min({hi - k, stepsInPixel(u, p.uPerX), stepsInPixel(v, p.vPerX)});
                fillRun(dst + k, run, prep.pixels[std::size_t(v >> kFraction) * w + std::size_t(u >> kFraction)], alpha256);
                u += run * p.uPerX, v += run * p.vPerX, k += run;
            }
            continue;
        }
#if defined(ORB_WIDE_BLEND)
        if (hi - lo >= kWideGatherFrom && wideBlending()) {
            const int done = gatherBlend8(dst + lo, prep.pixels, f.width, u, v, uPerX, vPerX, hi - lo, alpha256);
            lo += done, u += done * uPerX, v += done * vPerX;
        }
#endif
        Pixel* row = rowBuffer_.data();
        for (int k = lo; k < hi; ++k, u += uPerX, v += vPerX)
            row[k - lo] = prep.pixels[std::size_t(v >> kFraction) * w + std::size_t(u >> kFraction)];
        blendRun(dst + lo, row, hi - lo, false, alpha256);
    }
}

bool Canvas::opaque(const ImageFrame& f) {
    const Prepared* p = fast_ ? prepared(f, 0xFFFFFF) : nullptr;
    return p && p->opaque;
}

const Canvas::Prepared* Canvas::prepared(const ImageFrame& f, std::uint32_t tint) {
    if (!store_ || f.width <= 0 || f.height <= 0) return nullptr;
    const std::uint64_t serial = store_->serialOf(f);
    if (serial == 0) return nullptr;
    tint &= 0xFFFFFF;
    const std::uint64_t key = (serial << 24) | tint;
    auto& slot = prepared_[key];
    if (slot) {
        slot->lastUse = ++useClock_;
        return slot.get();
    }
    slot = std::make_unique<Prepared>();
    Prepared& p = *slot;
    p.lastUse = ++useClock_;
    if (tint != 0xFFFFFF) {
        p.tinted.resize(f.pixels.size());
        for (std::size_t i = 0; i < f.pixels.size(); ++i) p.tinted[i] = tinted(f.pixels[i], tint);
        preparedPixels_ += p.tinted.size();
    }
    p.pixels = p.tinted.empty() ? f.pixels.data() : p.tinted.data();
    p.opaque = true;
    for (int y = 0; y < f.height; ++y) {
        p.rowFirst.push_back(int(p.spans.size()));
        const Pixel* row = &f.pixels[std::size_t(y) * std::size_t(f.width)];
        bool rowOpaque = true;
        for (int x = 0; x < f.width;) {
            const unsigned a = pixelA(row[x]);
            int e = x + 1;
            if (a == 0) {
                while (e < f.width && pixelA(row[e]) == 0) ++e;
                rowOpaque = false;
            } else {
                const bool full = a == 255;
                while (e < f.width && pixelA(row[e]) != 0 && (pixelA(row[e]) == 255) == full) ++e;
                addSpan(p.spans, p.rowFirst.back(), {x, e, full});
                rowOpaque = rowOpaque && full;
            }
            x = e;
        }
        widenBlendSpans(p.spans, p.rowFirst.back(), f.width);
        p.sameFirst.push_back(int(p.sameRuns.size()));
        const Pixel* trow = p.pixels + std::size_t(y) * std::size_t(f.width);
        for (int x = 0; x < f.width;) {
            int e = x + 1;
            while (e < f.width && trow[e] == trow[x]) ++e;
            if (pixelA(trow[x]) != 0) p.sameRuns.push_back({x, e, pixelA(trow[x]) == 255});
            x = e;
        }
        p.rowOpaque.push_back(rowOpaque);
        p.opaque = p.opaque && rowOpaque;
    }
    p.rowFirst.push_back(int(p.spans.size()));
    p.sameFirst.push_back(int(p.sameRuns.size()));
    const Prepared* result = slot.get();
    if (preparedPixels_ > kPreparedPixelBudget) evictPrepared();
    return result;
}

// Drops the least recently used tinted copies until half the budget is free again.
void Canvas::evictPrepared() {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> byUse;  // last use, key
    for (const auto& [key, p] : prepared_)
        if (!p->tinted.empty()) byUse.emplace_back(p->lastUse, key);
    std::sort(byUse.begin(), byUse.end());
    for (const auto& [use, key] : byUse) {
        if (preparedPixels_ <= kPreparedPixelBudget / 2 || use == useClock_) break;
        auto it = prepared_.find(key);
        preparedPixels_ -= it->second->tinted.size();
        prepared_.erase(it);
    }
}

void Canvas::drawStretched(const Image& img, int frame, double x, double y, double w, double h, std::uint32_t tint,
                           double alpha) {
    if (img.frames.empty()) return;
    const ImageFrame& f = img.frame(frame);
    SpriteDraw d;
    d.x = x + img.originX * w / f.width;
    d.y = y + img.originY * h / f.height;
    d.xscale = w / f.width;
    d.yscale = h / f.height;
    d.tint = tint;
    d.alpha = alpha;
    drawSprite(img, frame, d);
}

void Canvas::drawFrame(const ImageFrame& f, double x, double y, double alpha) {
    if (!rasterize_) return;
    const int ox = offsetIndex(x - offX_), oy = offsetIndex(y - offY_);
    keepUnder(ox, oy, ox + f.width, oy + f.height);
    for (int py = 0; py < f.height; ++py) {
        int yy = oy + py;
        if (yy < 0 || yy >= kScreenHeight) continue;
        for (int px = 0; px < f.width; ++px) {
            int xx = ox + px;
            if (xx < 0 || xx >= kScreenWidth) continue;
            blend(xx, yy, f.at(px, py), 0xFFFFFF, alpha);
        }
    }
}

void Canvas::fillRect(double x1, double y1, double x2, double y2, std::uint32_t colour, double alpha) {
    if (!rasterize_) return;
    int l = std::max(0, offsetIndex(std::min(x1, x2) - offX_));
    int r = std::min(kScreenWidth, offsetIndex(std::max(x1, x2) - offX_) + 1);
    int t = std::max(0, offsetIndex(std::min(y1, y2) - offY_));
    int b = std::min(kScreenHeight, offsetIndex(std::max(y1, y2) - offY_) + 1);
    if (l >= r) return;
    keepUnder(l, t, r, b);
    const Pixel solid = tinted(makePixel(255, 255, 255), colour);
    const int alpha256 = alphaFixed(alpha);
    for (int y = t; y < b; ++y) fillRun(&pixels_[std::size_t(y) * kScreenWidth + std::size_t(l)], r - l, solid, alpha256);
}

int Canvas::textWidth(std::string_view text) {
    int w = 0;
    for (auto line : splitLines(text)) w = std::max(w, font6pxTextWidth(line));
    return w;
}

int Canvas::textHeight(std::string_view text) { return int(splitLines(text).size()) * kFontLineHeight; }

// Where line i of a text drawn at (x, y) starts on screen, by the present alignment.
std::pair<int, int> Canvas::lineCorner(double x, double y, const std::vector<std::string_view>& lines,
                                       std::size_t i) const {
    double top = y;
    double total = double(lines.size()) * kFontLineHeight;
    if (valign_ == VAlign::Middle) top = y - std::floor(total / 2);
    if (valign_ == VAlign::Bottom) top = y - total;
    int w = font6pxTextWidth(lines[i]);
    double left = x;
    if (halign_ == HAlign::Centre) left = x - std::floor(w / 2.0);
    if (halign_ == HAlign::Right) left = x - w;
    return {offsetIndex(left - offX_), offsetIndex(top + double(i) * kFontLineHeight - offY_)};
}

void Canvas::drawText(double x, double y, std::string_view text) {
    if (textWatcher_ && alpha_ > 0) textWatcher_(x, y, colour_, text);
    if (!rasterize_ || alpha_ <= 0) return;
    // Every lit glyph pixel is the same tinted white at the same opacity.
    const Pixel solid = tinted(makePixel(255, 255, 255), colour_);
    const int alpha256 = alphaFixed(alpha_);
    auto lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto [gx, gy] = lineCorner(x, y, lines, i);
        keepUnder(gx, gy, gx + font6pxTextWidth(lines[i]) + kFontLetterSpacing, gy + kFontCellHeight);
        for (char ch : lines[i]) {
            const Glyph& g = font6pxGlyph(ch);
            for (int row = 0; row < kFontCellHeight; ++row) {
                int yy = gy + row;
                if (yy < 0 || yy >= kScreenHeight) continue;
                for (int col = 0; col < g.width; ++col) {
                    if (!((g.rows[row] >> (g.width - 1 - col)) & 1)) continue;
                    int xx = gx + col;
                    if (xx >= 0 && xx < kScreenWidth) blendOnto(pixels_[std::size_t(yy) * kScreenWidth + std::size_t(xx)], solid, alpha256);
                }
            }
            gx += g.width + kFontLetterSpacing;
        }
    }
}

}  // namespace orb
