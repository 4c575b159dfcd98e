#pragma once
// The window's size on the player's screen.
#include <algorithm>

namespace orb {

constexpr int kMinWindowScale = 1, kMaxWindowScale = 8;

// The whole-number scale the window opens at: the one asked for (kept within 1 … 8), or the
// largest that fits the usable area of the display (without panels and the window's frame),
// if that is smaller. Never below 1, even on a display smaller than the canvas.
constexpr int fittingWindowScale(int asked, int canvasWidth, int canvasHeight, int usableWidth,
                                 int usableHeight) {
    const int wanted = std::clamp(asked, kMinWindowScale, kMaxWindowScale);
    if (usableWidth <= 0 || usableHeight <= 0 || canvasWidth <= 0 || canvasHeight <= 0) return wanted;
    const int fits = std::min(usableWidth / canvasWidth, usableHeight / canvasHeight);
    return std::max(kMinWindowScale, std::min(wanted, fits));
}

}  // namespace orb
