// The backdrop every room frame starts with: the background layers tiled over the screen.
// Rooms often hold still or scroll less than a pixel a frame, and the layers do not animate,
// so a backdrop drawn from the same images, tints and corners as the last one is the same
// picture: it is kept and copied instead of blending three screens of pixels again.
#include <cmath>
#include <utility>

#include <algorithm>

#include "base/image_store.hpp"
#include "engine/blend.hpp"
#include "engine/canvas.hpp"

namespace orb {

namespace {
// Where the tile at or left of (above) the screen's edge starts, for a corner at `corner`.
double tileStart(double corner, int size) { return corner - std::ceil(corner / size) * size; }
}  // namespace

// The key of the backdrop the layers from `first` on draw (whether an opaque layer covers the
// black follows from the images); false when it cannot be kept (an image the store does not know).
bool Canvas::backdropKey(const std::vector<BackdropLayer>& layers, std::size_t first,
                         std::vector<BackdropPart>& key) const {
    key.clear();
    for (std::size_t i = first; i < layers.size(); ++i) {
        const BackdropLayer& l = layers[i];
        if (!l.image || l.image->frames.empty()) continue;
        const std::uint64_t serial = store_ ? store_->serialOf(l.image->frame(0)) : 0;
        if (serial == 0) return false;
        const ImageFrame& f = l.image->frame(0);
        if (f.width <= 0 || f.height <= 0) continue;
        key.push_back({serial, l.tint & 0xFFFFFF, tileStart(l.x, f.width), tileStart(l.y, f.height)});
    }
    return true;
}

void Canvas::drawBackdrop(const std::vector<BackdropLayer>& backToFront) {
    if (!rasterize_) return;
    keepWholeScreen();
    setOffset(0, 0);
    // Layers tile the whole screen: an opaque one hides the black and every layer below it.
    std::size_t first = 0;
    bool covered = false;
    for (std::size_t i = backToFront.size(); i-- > 0 && !covered;) {
        const BackdropLayer& l = backToFront[i];
        if (l.image && !l.image->frames.empty() && opaque(l.image->frame(0))) first = i, covered = true;
    }
    // The key is built in a buffer kept from frame to frame: no allocation per frame.
    const bool keyed = fast_ && backdropKey(backToFront, covered ? first : 0, backdropKeyNew_);
    const bool same = keyed && backdropKeyNew_ == backdropKey_;
    if (same && backdropKept_) {
        blend::copyPixels(pixels_.data(), backdrop_.data(), pixels_.size());
        framesSinceBackdropCopy_ = 0;
        return;
    }
    // Keeping a picture costs a copy of the screen. While the view scrolls on and on, no kept
    // picture is used again, so after a while one is only kept once the backdrop has stayed
    // the same for a frame; a view that moves every other frame still gets every other one.
    constexpr int kKeepWhileCopiedWithin = 8;  // frames
    const bool keep = same || framesSinceBackdropCopy_ < kKeepWhileCopiedWithin;
    if (framesSinceBackdropCopy_ < kKeepWhileCopiedWithin) ++framesSinceBackdropCopy_;
    std::swap(backdropKey_, backdropKeyNew_);
    backdropKept_ = false;
    if (!keyed) backdropKey_.clear();
    // The layers move at their own rates, the front one fastest, so it often moves alone:
    // then the picture of the layers under it is copied and only the front one is drawn.
    std::size_t top = backToFront.size();
    for (std::size_t i = backToFront.size(); i-- > first;)
        if (drawable(backToFront[i])) {
            top = i;
            break;
        }
    const bool layered = keyed && backdropKey_.size() >= 2 && top < backToFront.size();
    const bool underSame = layered && underKey_.size() + 1 == backdropKey_.size() &&
                           std::equal(underKey_.begin(), underKey_.end(), backdropKey_.begin());
    if (underSame && underKept_) {
        blend::copyPixels(pixels_.data(), under_.data(), pixels_.size());
    } else {
        if (!covered) clear(0x000000);
        for (std::size_t i = first; i < top && i < backToFront.size(); ++i) drawBackdropLayer(backToFront[i]);
        // Kept once the layers under have held still for a frame: in flight they move nearly
        // every frame the front one does, and a copy kept then would not serve.
        underKept_ = layered && underSame;
        if (layered) underKey_.assign(backdropKey_.begin(), backdropKey_.end() - 1);
        else underKey_.clear();
        if (underKept_) copyPixelsTo(under_);
    }
    if (top < backToFront.size()) drawBackdropLayer(backToFront[top]);
    if (!keep) return;
    copyPixelsTo(backdrop_);
    backdropKept_ = true;
}

bool Canvas::drawable(const BackdropLayer& l) {
    if (!l.image || l.image->frames.empty()) return false;
    const ImageFrame& f = l.image->frame(0);
    return f.width > 0 && f.height > 0;
}

void Canvas::drawBackdropLayer(const BackdropLayer& l) {
    if (!drawable(l)) return;
    const ImageFrame& f = l.image->frame(0);
    const double startX = tileStart(l.x, f.width), startY = tileStart(l.y, f.height);
    if (tileLayer(*l.image, l.tint, startX, startY)) return;
    SpriteDraw d;
    d.tint = l.tint;
    for (double ty = startY; ty < kScreenHeight; ty += f.height)
        for (double tx = startX; tx < kScreenWidth; tx += f.width) {
            d.x = tx + l.image->originX;
            d.y = ty + l.image->originY;
            drawSprite(*l.image, 0, d);
        }
}

// A layer at scale 1 with a whole-numbered origin and tile corner: screen pixel (x, y) shows
// source pixel ((x - startX) mod width, (y - startY) mod height), which is what the general
// transformation picks for it (every sum in it is exact), so each screen row is drawn from
// one image row's runs, tile after tile. False, drawing nothing, for any other layer.
bool Canvas::tileLayer(const Image& img, std::uint32_t tint, double startX, double startY) {
    const ImageFrame& f = img.frame(0);
    const int w = f.width, h = f.height;
    auto whole = [](double v) { return v == std::floor(v) && std::fabs(v) < 1e6; };
    if (!whole(img.originX) || !whole(img.originY) || !(startX > -w && startX <= 0) || !(startY > -h && startY <= 0) ||
        !whole(startX) || !whole(startY))
        return false;
    const Prepared* prep = fast_ ? prepared(f, tint) : nullptr;
    if (!prep) return false;
    const int x0 = int(startX), y0 = int(startY);
    for (int y = 0; y < kScreenHeight; ++y) {
        const int sy = (y - y0) % h;
        Pixel* dst = &pixels_[std::size_t(y) * kScreenWidth];
        const Pixel* src = prep->pixels + std::size_t(sy) * std::size_t(w);
        const int spansBegin = prep->rowFirst[std::size_t(sy)], spansEnd = prep->rowFirst[std::size_t(sy) + 1];
        for (int tx = x0; tx < kScreenWidth; tx += w)
            for (int i = spansBegin; i < spansEnd; ++i) {
                const Span& sp = prep->spans[std::size_t(i)];
                const int b = std::max(sp.begin + tx, 0), e = std::min(sp.end + tx, kScreenWidth);
                if (b < e) blend::blendRun(dst + b, src + (b - tx), e - b, sp.opaque, 256);
            }
    }
    return true;
}

}  // namespace orb
