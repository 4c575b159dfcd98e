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

// Where the canvas lies in the drawable area of the window or the full screen: at the largest
// whole-number scale that fits (at least 1), centred, the rest left black.
struct CanvasPlace {
    int x = 0, y = 0, width = 0, height = 0, scale = 1;
};

constexpr CanvasPlace letterbox(int outWidth, int outHeight, int canvasWidth, int canvasHeight) {
    CanvasPlace p;
    if (canvasWidth > 0 && canvasHeight > 0)
        p.scale = std::max(1, std::min(outWidth / canvasWidth, outHeight / canvasHeight));
    p.width = canvasWidth * p.scale;
    p.height = canvasHeight * p.scale;
    p.x = (outWidth - p.width) / 2;
    p.y = (outHeight - p.height) / 2;
    return p;
}

// A point of the window, in window units (what mouse and touch report), on the canvas. The
// drawable area can have more pixels than the window has units (high-density screens), so
// the point is first carried over to drawable pixels. False when the sizes are unknown.
// Points on the black borders land outside 0 … canvas size, where nothing answers them.
struct CanvasPoint {
    double x = 0, y = 0;
};

constexpr bool windowToCanvas(const CanvasPlace& place, int canvasWidth, int canvasHeight, int windowWidth,
                              int windowHeight, int outWidth, int outHeight, double wx, double wy, CanvasPoint& out) {
    if (place.width <= 0 || place.height <= 0 || windowWidth <= 0 || windowHeight <= 0 || outWidth <= 0 ||
        outHeight <= 0)
        return false;
    const double px = wx * outWidth / windowWidth, py = wy * outHeight / windowHeight;
    out.x = (px - place.x) * canvasWidth / place.width;
    out.y = (py - place.y) * canvasHeight / place.height;
    return true;
}

}  // namespace orb
