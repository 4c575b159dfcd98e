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
    unsigned sa = pixelA(src);
    if (sa == 0) return;
    double a = alpha * sa / 255.0;
    if (a <= 0) return;
    if (a > 1) a = 1;
    Pixel& d = pixels_[std::size_t(y) * kScreenWidth + std::size_t(x)];
    double r = pixelR(src) * tintR(tint) / 255.0, g = pixelG(src) * tintG(tint) / 255.0,
           b = pixelB(src) * tintB(tint) / 255.0;
    auto mix = [a](double s, unsigned dst) { return unsigned(std::lround(s * a + dst * (1 - a))); };
    d = makePixel(mix(r, pixelR(d)), mix(g, pixelG(d)), mix(b, pixelB(d)));
}

void Canvas::blendSolid(int x, int y, std::uint32_t colour, double alpha) {
    blend(x, y, makePixel(255, 255, 255), colour, alpha);
}

void Canvas::drawSprite(const Image& img, int frame, const SpriteDraw& d) {
    if (!rasterize_ || img.frames.empty() || d.alpha <= 0 || d.xscale == 0 || d.yscale == 0) return;
    const ImageFrame& f = img.frame(frame);
    double cx = d.x - offX_, cy = d.y - offY_;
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

ImageFrame Canvas::copy() const {
    ImageFrame f(kScreenWidth, kScreenHeight);
    f.pixels = pixels_;
    return f;
}

}  // namespace orb
