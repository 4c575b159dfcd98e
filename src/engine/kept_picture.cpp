// The room's picture under the overlays. The pause shows the last frame's room behind its
// menu; instead of copying the screen after the room is drawn on every frame, each overlay
// drawing first keeps the pixels it is about to cover (the HUD's few lines of text), and the
// room picture is put back together from the screen and those pixels only when asked for.
#include <algorithm>

#include "engine/blend.hpp"
#include "engine/canvas.hpp"

namespace orb {

namespace {
// Past this many kept pixels a single copy of the screen is cheaper to keep and to put back.
constexpr std::size_t kKeptPixelBudget = std::size_t(kScreenWidth) * kScreenHeight / 4;
}  // namespace

void Canvas::keepPictureFromNow() {
    keeping_ = true;
    keptWhole_ = false;
    keptRects_.clear();
    keptPixels_.clear();
}

void Canvas::keepUnderSlow(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, kScreenWidth), y1 = std::min(y1, kScreenHeight);
    if (x0 >= x1 || y0 >= y1) return;
    const std::size_t w = std::size_t(x1 - x0), n = w * std::size_t(y1 - y0);
    if (keptPixels_.size() + n > kKeptPixelBudget) return keepWholeScreen();
    const std::size_t at = keptPixels_.size();
    keptPixels_.resize(at + n);
    for (int y = y0; y < y1; ++y)
        std::copy_n(&pixels_[std::size_t(y) * kScreenWidth + std::size_t(x0)], w, &keptPixels_[at + std::size_t(y - y0) * w]);
    keptRects_.push_back({x0, y0, x1, y1, at});
}

void Canvas::keepWholeScreen() {
    if (!keeping_) return;
    copyPixelsTo(keptScreen_);
    keptWhole_ = true;
    keeping_ = false;
}

void Canvas::keptPicture(std::vector<Pixel>& out) const {
    const std::vector<Pixel>& base = keptWhole_ ? keptScreen_ : pixels_;
    out.resize(base.size());
    blend::copyPixels(out.data(), base.data(), base.size());
    // Later drawings covered earlier ones: put the kept pixels back newest first.
    for (auto r = keptRects_.rbegin(); r != keptRects_.rend(); ++r) {
        const std::size_t w = std::size_t(r->x1 - r->x0);
        for (int y = r->y0; y < r->y1; ++y)
            std::copy_n(&keptPixels_[r->at + std::size_t(y - r->y0) * w], w,
                        &out[std::size_t(y) * kScreenWidth + std::size_t(r->x0)]);
    }
}

}  // namespace orb
