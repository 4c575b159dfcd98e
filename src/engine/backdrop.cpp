// The backdrop every room frame starts with: the background layers tiled over the screen.
// Rooms often hold still or scroll less than a pixel a frame, and the layers do not animate,
// so a backdrop drawn from the same images, tints and corners as the last one is the same
// picture: it is kept and copied instead of blending three screens of pixels again.
#include <cmath>

#include "base/image_store.hpp"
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
    setOffset(0, 0);
    // Layers tile the whole screen: an opaque one hides the black and every layer below it.
    std::size_t first = 0;
    bool covered = false;
    for (std::size_t i = backToFront.size(); i-- > 0 && !covered;) {
        const BackdropLayer& l = backToFront[i];
        if (l.image && !l.image->frames.empty() && opaque(l.image->frame(0))) first = i, covered = true;
    }
    std::vector<BackdropPart> key;
    const bool keep = fast_ && backdropKey(backToFront, covered ? first : 0, key);
    if (keep && backdropKept_ && key == backdropKey_) {
        pixels_ = backdrop_;
        return;
    }
    backdropKept_ = false;
    if (!covered) clear(0x000000);
    for (std::size_t i = first; i < backToFront.size(); ++i) {
        const BackdropLayer& l = backToFront[i];
        if (!l.image || l.image->frames.empty()) continue;
        const ImageFrame& f = l.image->frame(0);
        if (f.width <= 0 || f.height <= 0) continue;
        const double startX = tileStart(l.x, f.width), startY = tileStart(l.y, f.height);
        SpriteDraw d;
        d.tint = l.tint;
        for (double ty = startY; ty < kScreenHeight; ty += f.height)
            for (double tx = startX; tx < kScreenWidth; tx += f.width) {
                d.x = tx + l.image->originX;
                d.y = ty + l.image->originY;
                drawSprite(*l.image, 0, d);
            }
    }
    if (!keep) return;
    backdrop_ = pixels_;
    backdropKey_ = std::move(key);
    backdropKept_ = true;
}

}  // namespace orb
