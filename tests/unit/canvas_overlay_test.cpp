// Shortcuts the canvas takes on every frame: sprites far off the view are dropped before
// they are placed, outlined text is drawn from one kept picture instead of nine passes, and
// the room picture under the overlays is put back from what the overlays covered. Each must
// give exactly what the plain way gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/image_store.hpp"
#include "engine/canvas.hpp"

namespace orb {
namespace {

// Each test sets a shortcut's result against one reached independently. The sprite built here has
// colours that vary by place and every third column partly transparent, so a shifted or
// twice-blended pixel shows up. Off-view decisions are held against corner geometry worked out
// separately, while text and kept pictures are compared pixel by pixel, with the first mismatch
// reported as a position. The kept-picture test depends on its order: the room is drawn, keeping
// begins, and only then do overlays land on it.
Image solidImage(const std::string& name, int w, int h, double ox, double oy) {
    Image img;
    img.name = name;
    img.originX = ox;
    img.originY = oy;
    ImageFrame f(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f.at(x, y) = makePixel(40 + x * 7 % 200, 30 + y * 11 % 200, 90, x % 3 ? 255 : 120);
    img.frames.push_back(std::move(f));
    return img;
}

// The buffers are row by row, so index kScreenWidth + 5 reads as "5,1". An empty string means no
// difference. The walk follows a's length, so b must be at least as long.
std::string firstDifference(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return std::to_string(i % kScreenWidth) + "," + std::to_string(i / kScreenWidth);
    return {};
}

// The sprite's corners placed exactly as drawing places them: the box they span reaches the
// screen whenever it holds a pixel centre on it.
bool boxReachesScreen(const ImageFrame& f, double ox, double oy, double cx, double cy, double xs, double ys, double angle) {
    // Screen y grows downwards, so a positive angle turns counterclockwise: at 90 degrees a point
    // one pixel right of the origin lands one pixel above it.
    const double c = std::cos(angle * M_PI / 180), s = std::sin(angle * M_PI / 180);
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    // Corners are measured from the sprite's origin and then scaled. A negative scale swaps which
    // side comes first, which is why the box is gathered with min and max.
    for (double u : {-ox * xs, (f.width - ox) * xs})
        for (double v : {-oy * ys, (f.height - oy) * ys}) {
            const double wx = cx + u * c + v * s, wy = cy - u * s + v * c;
            l = std::min(l, wx), r = std::max(r, wx), t = std::min(t, wy), b = std::max(b, wy);
        }
    // Rounding outwards counts a box that only partly covers an edge pixel as reaching the screen:
    // r = 0.2 gives 1 and passes, r = 0 does not.
    return std::ceil(r) > 0 && std::floor(l) < kScreenWidth && std::ceil(b) > 0 && std::floor(t) < kScreenHeight;
}

TEST(CanvasOverlay, OffViewNeverDropsASpriteThatReachesTheScreen) {
    struct Shape { int w, h; double ox, oy, xs, ys; };
    // Besides a plain square these cover a thin strip turned about its corner, a mirrored scale,
    // an origin outside the image, very uneven scales and a single pixel blown up 90 times.
    const Shape shapes[] = {{16, 16, 8, 8, 1, 1}, {40, 6, 0, 0, 1, 1}, {8, 30, 8, 30, -2, 1.5},
                            {3, 3, -20, 4, 1, 1}, {64, 64, 32, 32, 0.1, 7}, {1, 1, 0.5, 0.5, 90, 90}};
    int dropped = 0;
    for (const Shape& sh : shapes) {
        const ImageFrame f(sh.w, sh.h);
        // Origins swept across each edge of the screen, at every angle in steps of 7.5 degrees.
        for (double d = -400; d <= 400; d += 3.25)
            for (double angle = 0; angle < 360; angle += 7.5)
                for (auto [cx, cy] : {std::pair{d, 100.0}, {kScreenWidth + d, 100.0}, {150.0, d}, {150.0, kScreenHeight + d}}) {
                    // offView is not told the angle, so a sprite it drops must miss the screen at
                    // every angle tried. Keeping a sprite that turns out to be invisible is
                    // allowed; it only costs time.
                    if (!Canvas::offView(f, sh.ox, sh.oy, cx, cy, sh.xs, sh.ys)) continue;
                    ++dropped;
                    ASSERT_FALSE(boxReachesScreen(f, sh.ox, sh.oy, cx, cy, sh.xs, sh.ys, angle))
                        << sh.w << "x" << sh.h << " at " << cx << "," << cy << " angle " << angle;
                }
    }
    EXPECT_GT(dropped, 0);  // the sweep does reach far enough out
    const ImageFrame f(4, 4);
    // Positions that are not numbers and sizes whose squares overflow must fall through to
    // ordinary drawing. The second sprite starts at x = 1e6 but is 4e300 wide, so a turn could
    // bring it across the screen.
    EXPECT_FALSE(Canvas::offView(f, 0, 0, std::nan(""), 0, 1, 1));
    EXPECT_FALSE(Canvas::offView(f, 0, 0, 1e6, 0, 1e300, 1e300));
}

TEST(CanvasOverlay, OutlinedTextIsTheNinePasses) {
    struct Case { const char* text; HAlign h; VAlign v; double x, y, offX, offY; double alpha; };
    // Fractional positions test rounding, the offset case lands at 30.6, 50.2, and 1e15 is beyond
    // a 32-bit pixel coordinate. At alpha 0.5 overlapping passes blend on top of each other, so
    // the outline is not one even shade.
    const Case cases[] = {
        {"REMAINING: 12", HAlign::Left, VAlign::Top, 4, 4, 0, 0, 1},
        {"TIME: 0:12.34 | 741", HAlign::Left, VAlign::Top, 4.5, 13.75, 0, 0, 1},
        {"Two#lines,\nthree", HAlign::Centre, VAlign::Middle, 192, 108, 0, 0, 1},
        {"wide and short#x", HAlign::Right, VAlign::Bottom, 383.4, 215.6, 0, 0, 1},
        {"cut at the edges", HAlign::Centre, VAlign::Middle, 2, 1, 0, 0, 1},
        {"room text", HAlign::Left, VAlign::Top, 1030.6, 2050.2, 1000, 2000, 1},
        {"faded", HAlign::Left, VAlign::Top, 50, 50, 0, 0, 0.5},
        {"far away", HAlign::Left, VAlign::Top, 1e15, -1e15, 0, 0, 1},
        {"", HAlign::Left, VAlign::Top, 10, 10, 0, 0, 1},
    };
    for (const Case& c : cases) {
        Canvas kept, plain;
        std::vector<std::string> seenKept, seenPlain;
        // Text watchers must hear the same calls from both canvases, in the same order, even when
        // the outlined text comes from a kept picture.
        auto watch = [](std::vector<std::string>& seen) {
            return [&seen](double x, double y, std::uint32_t colour, std::string_view text) {
                seen.push_back(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(colour) + " " +
                               std::string(text));
            };
        };
        kept.watchText(watch(seenKept));
        plain.watchText(watch(seenPlain));
        for (Canvas* cv : {&kept, &plain}) {
            cv->clear(0x336699);
            cv->setHAlign(c.h), cv->setVAlign(c.v), cv->setAlpha(c.alpha), cv->setOffset(c.offX, c.offY);
        }
        // Twice: the second time from the kept picture.
        for (int round = 0; round < 2; ++round) {
            // The second round is 20 pixels lower, so the kept picture has to work away from where
            // it was made.
            kept.drawTextOutlined(c.x, c.y + round * 20, 0x102030, 0xF0E0D0, c.text);
            plain.setColour(0x102030);
            // Eight outline passes come first and the fill last, so the fill covers the outline.
            // Their order is part of the expectation, because the watched calls are compared as
            // lists.
            for (auto [dx, dy] : {std::pair{1, 1}, {-1, -1}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}, {-1, 1}, {1, -1}})
                plain.drawText(c.x + dx, c.y + round * 20 + dy, c.text);
            plain.setColour(0xF0E0D0);
            plain.drawText(c.x, c.y + round * 20, c.text);
        }
        EXPECT_EQ(firstDifference(kept.pixels(), plain.pixels()), "") << c.text;
        EXPECT_EQ(seenKept, seenPlain) << c.text;
        // The plain way ends with the fill colour set, so the shortcut must leave the same colour
        // for whatever is drawn next.
        EXPECT_EQ(kept.colour(), 0xF0E0D0u);
    }
}

TEST(CanvasOverlay, KeptPictureIsTheScreenAsItWasWhenKeepingBegan) {
    ImageStore store;
    const Image* sprite = store.add(solidImage("sprite", 24, 18, 12, 9));
    // Each sequence of overlay drawings starts from the same room picture.
    enum class Step { Text, Outlined, Sprite, TurnedSprite, Rect, HugeRects, Clear, Frame };
    const std::vector<std::vector<Step>> sequences = {
        {},
        {Step::Text, Step::Outlined, Step::Outlined},
        {Step::Sprite, Step::Rect, Step::TurnedSprite, Step::Text, Step::Sprite},
        {Step::Rect, Step::HugeRects, Step::Outlined, Step::Sprite},
        {Step::Outlined, Step::Clear, Step::Text},
        {Step::Frame, Step::Text, Step::Frame},
    };
    for (std::size_t n = 0; n < sequences.size(); ++n) {
        Canvas canvas;
        canvas.setImageStore(&store);
        canvas.clear(0x204060);
        // Thirty turned, overlapping, translucent sprites make the room uneven, so pixels put back
        // in the wrong place would differ.
        for (int i = 0; i < 30; ++i) canvas.drawSprite(*sprite, 0, {i * 13.0, i * 7.0, 1.5, 1, i * 11.0, 0xFFFFFF, 0.8});
        // This is a copy, so the overlays drawn later cannot change the reference.
        const std::vector<Pixel> room = canvas.pixels();
        canvas.keepPictureFromNow();
        for (Step s : sequences[n]) {
            switch (s) {
                case Step::Text: canvas.drawText(3, 5, "SCORE 10#second line"); break;
                case Step::Outlined: canvas.drawTextOutlined(4, 4, 0, 0xFFFFFF, "REMAINING: 3"); break;
                case Step::Sprite: canvas.drawSprite(*sprite, 0, {100, 100, 1, 1, 0, 0xFFFFFF, 1}); break;
                case Step::TurnedSprite: canvas.drawSprite(*sprite, 0, {-2, 210, 3, 2, 30, 0x808080, 0.5}); break;
                case Step::Rect: canvas.fillRect(90, 95, 130, 120, 0x0000FF, 0.5); break;
                case Step::HugeRects:
                    // Each band is 60 rows high but starts 40 below the last, so 20 rows are
                    // covered twice. Those rows must come back as the room, not as the first band
                    // left them.
                    for (int i = 0; i < 4; ++i) canvas.fillRect(-10, i * 40, 400, i * 40 + 60, 0x00FF00 * i, 0.3);
                    break;
                // Clearing overwrites the whole screen, so here the whole room has to come back.
                case Step::Clear: canvas.clear(0); break;
                case Step::Frame: canvas.drawFrame(sprite->frame(0), 380, -4, 1); break;
            }
        }
        std::vector<Pixel> out;
        canvas.keptPicture(out);
        EXPECT_EQ(firstDifference(out, room), "") << "sequence " << n;
    }
}

}  // namespace
}  // namespace orb
