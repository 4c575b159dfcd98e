// Outlined text, as the HUD and the menus draw it: the outline colour at the eight positions
// around the text, then the fill colour over it. At full opacity every lit pixel is set to its
// colour outright, so the outcome is the fill where any glyph pixel lies and the outline where
// only a neighbour's does, whatever the order: that picture is worked out once per text and
// alignment and drawn as runs, instead of nine passes over every glyph.
#include <algorithm>
#include <cstdint>

#include "base/font_6px.hpp"
#include "engine/blend.hpp"
#include "engine/canvas.hpp"

namespace orb {

namespace {
// The outline's positions around the text, in the order they are drawn.
constexpr int kAround[8][2] = {{1, 1}, {-1, -1}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}, {-1, 1}, {1, -1}};
// Texts kept at most; a screen shows a few dozen, and the HUD's clock makes a new one each frame.
constexpr std::size_t kKeptTexts = 128;
}  // namespace

void Canvas::drawTextOutlined(double x, double y, std::uint32_t outline, std::uint32_t fill, std::string_view text) {
    auto ninePasses = [&] {
        setColour(outline);
        for (const auto& d : kAround) drawText(x + d[0], y + d[1], text);
        setColour(fill);
        drawText(x, y, text);
    };
    if (!rasterize_ || alphaFixed(alpha_) != 256) return ninePasses();
    const auto lines = splitLines(text);
    // Each pass's lines must start one pixel from the fill's, as they do away from the far
    // edges of the coordinate range; anywhere else the passes are drawn one by one.
    std::vector<std::pair<int, int>> corners(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) corners[i] = lineCorner(x, y, lines, i);
    for (const auto& d : kAround)
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lineCorner(x + d[0], y + d[1], lines, i) !=
                std::pair<int, int>{corners[i].first + d[0], corners[i].second + d[1]})
                return ninePasses();
    if (textWatcher_) {
        for (const auto& d : kAround) textWatcher_(x + d[0], y + d[1], outline, text);
        textWatcher_(x, y, fill, text);
    }
    setColour(fill);
    const OutlinedText& picture = outlinedText(text, lines, corners);
    // White tinted by a colour is that colour.
    auto solid = [](std::uint32_t c) { return makePixel(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
    const Pixel colours[2] = {solid(outline), solid(fill)};
    const int x0 = corners[0].first, y0 = corners[0].second;
    keepUnder(x0 + picture.left, y0 + picture.top, x0 + picture.right, y0 + picture.bottom);
    for (const OutlinedRun& r : picture.runs) {
        const int yy = y0 + r.dy;
        if (yy < 0 || yy >= kScreenHeight) continue;
        const int b = std::max(x0 + r.begin, 0), e = std::min(x0 + r.end, kScreenWidth);
        if (b < e) blend::fillRun(&pixels_[std::size_t(yy) * kScreenWidth + std::size_t(b)], e - b, colours[r.fill], 256);
    }
}

const Canvas::OutlinedText& Canvas::outlinedText(std::string_view text, const std::vector<std::string_view>& lines,
                                                 const std::vector<std::pair<int, int>>& corners) {
    outlinedKey_.assign(1, char('0' + int(halign_)));
    outlinedKey_ += char('0' + int(valign_));
    outlinedKey_ += text;
    // Line corners relative to the first line's, which alignment alone decides.
    std::vector<std::pair<int, int>> relative(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i)
        relative[i] = {corners[i].first - corners[0].first, corners[i].second - corners[0].second};
    if (auto it = outlined_.find(outlinedKey_); it != outlined_.end() && it->second.lineCorners == relative)
        return it->second;
    if (outlined_.size() >= kKeptTexts) outlined_.clear();
    OutlinedText& out = outlined_[outlinedKey_];
    out.lineCorners = relative;
    out.runs.clear();
    // The glyph pixels on a grid with a pixel of border all round for the outline.
    int left = 0, right = 0, top = 0, bottom = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        left = std::min(left, relative[i].first);
        right = std::max(right, relative[i].first + font6pxTextWidth(lines[i]) + kFontLetterSpacing * int(lines[i].size()));
        top = std::min(top, relative[i].second);
        bottom = std::max(bottom, relative[i].second + kFontCellHeight);
    }
    const int ox = 1 - left, oy = 1 - top, w = right - left + 2, h = bottom - top + 2;
    std::vector<std::uint8_t> ink(std::size_t(w) * std::size_t(h), 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int gx = relative[i].first + ox;
        const int gy = relative[i].second + oy;
        for (char ch : lines[i]) {
            const Glyph& g = font6pxGlyph(ch);
            for (int row = 0; row < kFontCellHeight; ++row)
                for (int col = 0; col < g.width; ++col)
                    if ((g.rows[row] >> (g.width - 1 - col)) & 1) ink[std::size_t(gy + row) * std::size_t(w) + std::size_t(gx + col)] = 1;
            gx += g.width + kFontLetterSpacing;
        }
    }
    auto inkAt = [&](int cx, int cy) {
        return cx >= 0 && cx < w && cy >= 0 && cy < h && ink[std::size_t(cy) * std::size_t(w) + std::size_t(cx)] != 0;
    };
    // 0 nothing, 1 outline, 2 fill.
    auto kind = [&](int cx, int cy) {
        if (inkAt(cx, cy)) return 2;
        for (const auto& d : kAround)
            if (inkAt(cx - d[0], cy - d[1])) return 1;
        return 0;
    };
    for (int cy = 0; cy < h; ++cy)
        for (int cx = 0; cx < w;) {
            const int k = kind(cx, cy);
            int e = cx + 1;
            while (e < w && kind(e, cy) == k) ++e;
            if (k != 0) out.runs.push_back({cy - oy, cx - ox, e - ox, k == 2});
            cx = e;
        }
    out.left = -ox, out.top = -oy, out.right = w - ox, out.bottom = h - oy;
    return out;
}

}  // namespace orb
