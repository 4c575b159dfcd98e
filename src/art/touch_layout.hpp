#pragma once
// Where the seven on-screen touch keys stand on the 384 x 216 screen overlay. The overlay
// pictures are drawn around these rectangles and the game lays out its keys on them.
#include <algorithm>
#include <array>

namespace orb::art {

struct TouchKeyArea {
    int x, y, width, height;  // top-left corner, px
};

enum TouchKeyIndex : int { kTouchBoost, kTouchSlow, kTouchPause, kTouchUp, kTouchDown, kTouchLeft, kTouchRight };
constexpr int kTouchKeyCount = 7;

constexpr std::array<TouchKeyArea, kTouchKeyCount> kTouchKeyAreas = {{
    {317, 150, 66, 66},  // boost
    {328, 108, 46, 30},  // slow
    {171, 1, 42, 42},    // pause
    {3, 109, 124, 21},   // up
    {3, 193, 124, 21},   // down
    {3, 134, 60, 55},    // left
    {67, 134, 60, 55},   // right
}};

// While the overlay shows, screens keep their text clear of the keys: under the top of the
// two bottom key blocks only the column between them is free.
constexpr int kTouchBlocksTop = std::min(kTouchKeyAreas[kTouchSlow].y, kTouchKeyAreas[kTouchUp].y);
constexpr int kTouchColumnLeft = kTouchKeyAreas[kTouchUp].x + kTouchKeyAreas[kTouchUp].width + 2;
constexpr int kTouchColumnRight = kTouchKeyAreas[kTouchBoost].x - 2;
constexpr int kTouchColumnCentre = (kTouchColumnLeft + kTouchColumnRight) / 2;
constexpr int kTouchColumnWidth = kTouchColumnRight - kTouchColumnLeft;

}  // namespace orb::art
