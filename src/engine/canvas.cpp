#include "engine/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "art/font_6px.hpp"
#include "engine/math.hpp"

namespace orb {

namespace {
// Runtime colour form 0xBBGGRR to channels.
unsigned tintR(std::uint32_t c) { return c & 0xFF; }
unsigned tintG(std::uint32_t c) { return (c >> 8) & 0xFF; }
unsigned tintB(std::uint32_t c) { return (c >> 16) & 0xFF; }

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
}  // namespace

Canvas::Canvas() : pixels_(std::size_t(kScreenWidth) * kScreenHeight, makePixel(0, 0, 0)) {}

void Canvas::clear(std::uint32_t colour) {
    if (!rasterize_) return;
    std::fill(pixels_.begin(), pixels_.end(), makePixel(tintR(colour), tintG(colour), tintB(colour)));
}

void Canvas::blend(int x, int y, Pixel src, std::uint32_t tint, double alpha) {
    blendFixed(x, y, src, tint, alphaFixed(alpha));
}

// Opacity as a whole number 0 .. 256 so the inner loops stay in integers.
int Canvas::alphaFixed(double alpha) {
    if (alpha <= 0) return 0;
    if (alpha >= 1) return 256;
    return int(alpha * 256 + 0.5);
}

void Canvas::blendFixed(int x, int y, Pixel src, std::uint32_t tint, int alpha256) {
    unsigned sa = pixelA(src);
    if (sa == 0 || alpha256 <= 0) return;
    // Coverage 0 .. 65280 (255 * 256).
    unsigned a = sa * unsigned(alpha256);
    Pixel& d = pixels_[std::size_t(y) * kScreenWidth + std::size_t(x)];
    unsigned r = pixelR(src), g = pixelG(src), b = pixelB(src);
    if (tint != 0xFFFFFF) {
        r = (r * tintR(tint) + 127) / 255;
        g = (g * tintG(tint) + 127) / 255;
        b = (b * tintB(tint) + 127) / 255;
    }
    if (a >= 65280) {
        d = makePixel(r, g, b);
        return;
    }
    const unsigned inv = 65280 - a;
    auto mix = [a, inv](unsigned s, unsigned dst) { return (s * a + dst * inv + 32640) / 65280; };
    d = makePixel(mix(r, pixelR(d)), mix(g, pixelG(d)), mix(b, pixelB(d)));
}

void Canvas::blendSolid(int x, int y, std::uint32_t colour, double alpha) {
    blend(x, y, makePixel(255, 255, 255), colour, alpha);
}

void Canvas::drawSprite(const Image& img, int frame, const SpriteDraw& d) {
    if (!rasterize_ || img.frames.empty() || d.alpha <= 0 || d.xscale == 0 || d.yscale == 0) return;
    const ImageFrame& f = img.frame(frame);
    double cx = d.x - offX_, cy = d.y - offY_;
    if (d.xscale == 1 && d.yscale == 1 && std::fmod(d.angle, 360.0) == 0) {
        drawUnscaled(f, cx - img.originX, cy - img.originY, d.tint, d.alpha);
        return;
    }
    double c = dcos(d.angle), s = dsin(d.angle);
    // Destination box of the transformed image rectangle.
    double us[2] = {-img.originX * d.xscale, (f.width - img.originX) * d.xscale};
    double vs[2] = {-img.originY * d.yscale, (f.height - img.originY) * d.yscale};
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    for (double u : us)
        for (double v : vs) {
            double wx = cx + u * c + v * s, wy = cy - u * s + v * c;
            l = std::min(l, wx), r = std::max(r, wx), t = std::min(t, wy), b = std::max(b, wy);
        }
    int x0 = std::max(0, int(std::floor(l))), x1 = std::min(kScreenWidth, int(std::ceil(r)));
    int y0 = std::max(0, int(std::floor(t))), y1 = std::min(kScreenHeight, int(std::ceil(b)));
    for (int y = y0; y < y1; ++y) {
        double dy = y + 0.5 - cy;
        for (int x = x0; x < x1; ++x) {
            double dx = x + 0.5 - cx;
            int px = int(std::floor((dx * c - dy * s) / d.xscale + img.originX));
            int py = int(std::floor((dx * s + dy * c) / d.yscale + img.originY));
            if (!f.inside(px, py)) continue;
            blend(x, y, f.at(px, py), d.tint, d.alpha);
        }
    }
}

// The common case: an image at its own size and upright. Each destination pixel centre
// picks the source pixel under it, as the general path does.
void Canvas::drawUnscaled(const ImageFrame& f, double left, double top, std::uint32_t tint, double alpha) {
    const int ox = int(std::ceil(left - 0.5)), oy = int(std::ceil(top - 0.5));
    const int a = alphaFixed(alpha);
    const int x0 = std::max(0, ox), x1 = std::min(kScreenWidth, ox + f.width);
    const int y0 = std::max(0, oy), y1 = std::min(kScreenHeight, oy + f.height);
    for (int y = y0; y < y1; ++y) {
        const Pixel* row = &f.pixels[std::size_t(y - oy) * std::size_t(f.width)];
        for (int x = x0; x < x1; ++x) blendFixed(x, y, row[x - ox], tint, a);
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
    int ox = int(std::floor(x - offX_)), oy = int(std::floor(y - offY_));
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
    int l = std::max(0, int(std::floor(std::min(x1, x2) - offX_)));
    int r = std::min(kScreenWidth, int(std::floor(std::max(x1, x2) - offX_)) + 1);
    int t = std::max(0, int(std::floor(std::min(y1, y2) - offY_)));
    int b = std::min(kScreenHeight, int(std::floor(std::max(y1, y2) - offY_)) + 1);
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) blendSolid(x, y, colour, alpha);
}

int Canvas::textWidth(std::string_view text) {
    int w = 0;
    for (auto line : splitLines(text)) w = std::max(w, font6pxTextWidth(line));
    return w;
}

int Canvas::textHeight(std::string_view text) { return int(splitLines(text).size()) * kFontLineHeight; }

void Canvas::drawText(double x, double y, std::string_view text) {
    if (textWatcher_ && alpha_ > 0) textWatcher_(x, y, colour_, text);
    if (!rasterize_ || alpha_ <= 0) return;
    auto lines = splitLines(text);
    double top = y;
    double total = double(lines.size()) * kFontLineHeight;
    if (valign_ == VAlign::Middle) top = y - std::floor(total / 2);
    if (valign_ == VAlign::Bottom) top = y - total;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int w = font6pxTextWidth(lines[i]);
        double left = x;
        if (halign_ == HAlign::Centre) left = x - std::floor(w / 2.0);
        if (halign_ == HAlign::Right) left = x - w;
        int gx = int(std::floor(left - offX_));
        int gy = int(std::floor(top + double(i) * kFontLineHeight - offY_));
        for (char ch : lines[i]) {
            const Glyph& g = font6pxGlyph(ch);
            for (int row = 0; row < kFontCellHeight; ++row) {
                int yy = gy + row;
                if (yy < 0 || yy >= kScreenHeight) continue;
                for (int col = 0; col < g.width; ++col) {
                    if (!((g.rows[row] >> (g.width - 1 - col)) & 1)) continue;
                    int xx = gx + col;
                    if (xx >= 0 && xx < kScreenWidth) blendSolid(xx, yy, colour_, alpha_);
                }
            }
            gx += g.width + kFontLetterSpacing;
        }
    }
}

}  // namespace orb
