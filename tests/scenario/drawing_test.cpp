// What the canvas puts on screen: sprites by origin, scale, angle, tint and opacity; the
// outlined drawings; text alignment; background layers tiling in both directions.
#include "game/menus/outlined_drawing.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

// The test framework builds a new fixture for each test, so each has its own game and canvas and
// no drawing state leaks between them. Zero offset makes drawing coordinates equal to screen
// pixels, which the expected positions rely on.
struct Drawing : ::testing::Test {
    Scenario s{{"--room-file", fixture("flight/open_room.room"), "--room", "testRoom"}};
    Canvas& c() { return s.game().canvas; }
    void SetUp() override {
        c().setRasterize(true);
        c().setOffset(0, 0);
    }
    // Pixels are stored row by row, so (10, 12) is at 12 * kScreenWidth + 10. Nothing checks the
    // range: both coordinates must lie on the screen.
    Pixel at(int x, int y) { return c().pixels()[std::size_t(y) * kScreenWidth + std::size_t(x)]; }
    Image solid(int w, int h, double ox, double oy, Pixel p = makePixel(255, 255, 255)) {
        Image img;
        img.name = "test_block";
        img.originX = ox;
        img.originY = oy;
        img.frames.emplace_back(w, h, p);
        return img;
    }
};

TEST_F(Drawing, SpriteByOriginScaleAndAngle) {
    Image img = solid(4, 2, 0, 0);  // 4 wide, 2 high, origin top-left
    c().clear(0x000000);
    c().drawSprite(img, 0, {10, 10, 1, 1, 0, 0xFFFFFF, 1});
    // The block covers x 10 to 13 and y 10 to 11; the checks take its two opposite corners and the
    // first pixels beyond the right and bottom edges.
    EXPECT_EQ(at(10, 10), makePixel(255, 255, 255));
    EXPECT_EQ(at(13, 11), makePixel(255, 255, 255));
    EXPECT_EQ(at(14, 10), makePixel(0, 0, 0));
    EXPECT_EQ(at(10, 12), makePixel(0, 0, 0));
    c().clear(0x000000);
    c().drawSprite(img, 0, {10, 10, 2, 3, 0, 0xFFFFFF, 1});
    // Scaled by 2 and 3 the block is 8 by 6 and ends at x 17 and y 15.
    EXPECT_EQ(at(17, 15), makePixel(255, 255, 255));
    EXPECT_EQ(at(18, 15), makePixel(0, 0, 0));
    EXPECT_EQ(at(17, 16), makePixel(0, 0, 0));
    // Turned 90 degrees counter-clockwise about its origin: the long side now points up.
    c().clear(0x000000);
    c().drawSprite(img, 0, {50, 50, 1, 1, 90, 0xFFFFFF, 1});
    // The turned block covers x 50 to 51 and y 46 to 49. Row 50 stays empty because the block now
    // stands wholly above its origin.
    EXPECT_EQ(at(50, 46), makePixel(255, 255, 255));
    EXPECT_EQ(at(51, 49), makePixel(255, 255, 255));
    EXPECT_EQ(at(52, 49), makePixel(0, 0, 0));
    EXPECT_EQ(at(50, 50), makePixel(0, 0, 0));
}

TEST_F(Drawing, TintMultipliesAndOpacityBlends) {
    Image img = solid(1, 1, 0, 0, makePixel(200, 100, 50));
    c().clear(0x000000);
    // Runtime colour form 0xBBGGRR: half red, full green, no blue.
    c().drawSprite(img, 0, {5, 5, 1, 1, 0, 0x00FF80, 1});
    // Red takes the low byte: 200 * 128 / 255 is about 100. Green keeps 100 * 255 / 255 = 100, and
    // blue is multiplied by zero.
    EXPECT_EQ(at(5, 5), makePixel(100, 100, 0));
    c().clear(0xFFFFFF);
    c().drawSprite(img, 0, {5, 5, 1, 1, 0, 0xFFFFFF, 0.5});
    // Half of 200 plus half of the white ground's 255 gives 227.5, and blue gives (50 + 255) / 2 =
    // 152.5; the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(double(pixelR(at(5, 5))), 227.5, 1);
    EXPECT_NEAR(double(pixelB(at(5, 5))), 152.5, 1);
}

TEST_F(Drawing, OutlinedSpriteIsNinePassesOfSoftShadow) {
    // A single pixel keeps the passes apart, so each neighbour shows the opacity of one pass; the
    // shadows of a wider block would overlap and darken each other.
    Image img = solid(1, 1, 0, 0);
    c().clear(0x808080);
    Entity self;
    drawSpriteOutlined(s.game(), self, img, 20, 20);
    EXPECT_EQ(at(20, 20), makePixel(255, 255, 255));
    // One pass at 0.2 one pixel out, one at 0.1 two pixels out, none on the diagonal.
    EXPECT_NEAR(double(pixelR(at(21, 20))), 128 * 0.8, 1);
    EXPECT_NEAR(double(pixelG(at(20, 18))), 128 * 0.9, 1);
    EXPECT_EQ(at(21, 21), makePixel(128, 128, 128));
}

TEST_F(Drawing, OutlinedTextLeavesTheFillColourSet) {
    c().clear(0x808080);
    // The outlined text call takes no alignment or opacity, so both are set on the canvas
    // beforehand.
    c().setHAlign(HAlign::Left);
    c().setAlpha(1);
    drawTextOutlined(s.game(), 100, 100, 0x000000, 0xFFFFFF, "I");
    EXPECT_EQ(c().colour(), 0xFFFFFFu);
    int white = 0, black = 0;
    for (int y = 98; y < 108; ++y)
        for (int x = 98; x < 108; ++x) {
            // Each comparison adds 1 when true. Only exact black and white count, so untouched
            // grey ground is left out.
            white += at(x, y) == makePixel(255, 255, 255);
            black += at(x, y) == makePixel(0, 0, 0);
        }
    EXPECT_GT(white, 0);
    EXPECT_GT(black, white) << "the outline surrounds the letter";
}

TEST_F(Drawing, TextAlignmentAndLineBreaks) {
    EXPECT_EQ(Canvas::textHeight("A#B"), 2 * Canvas::textHeight("A"));
    EXPECT_EQ(Canvas::textHeight("A\nB"), Canvas::textHeight("A#B"));
    // The width of a text with breaks is that of its widest line, not the sum of its lines.
    EXPECT_EQ(Canvas::textWidth("AB#A"), Canvas::textWidth("AB"));
    // Returns the first and last columns with ink in the eight rows from 50. If nothing was drawn
    // it gives kScreenWidth and -1, which fails the checks below.
    auto inkColumns = [&](HAlign h) {
        c().clear(0x000000);
        c().setColour(0xFFFFFF);
        c().setHAlign(h);
        c().drawText(192, 50, "WWW");
        int lo = kScreenWidth, hi = -1;
        for (int y = 50; y < 58; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (at(x, y) != makePixel(0, 0, 0)) lo = std::min(lo, x), hi = std::max(hi, x);
        return std::pair{lo, hi};
    };
    auto left = inkColumns(HAlign::Left), centre = inkColumns(HAlign::Centre), right = inkColumns(HAlign::Right);
    EXPECT_EQ(left.first, 192);
    // Right-aligned text ends just before its anchor, so the last inked column is 191, while
    // left-aligned text starts on column 192 itself.
    EXPECT_EQ(right.second, 191);
    EXPECT_NEAR((centre.first + centre.second) / 2.0, 192, 1);
    c().setHAlign(HAlign::Left);
}

TEST_F(Drawing, BackgroundLayersTileInBothDirections) {
    Game& g = s.game();
    Image tile;
    tile.name = "test_tile";
    tile.frames.emplace_back(8, 8, makePixel(0, 0, 0, 0));
    // One opaque red pixel in a transparent tile marks where each copy begins.
    tile.frames[0].at(0, 0) = makePixel(255, 0, 0);
    g.images.add(tile);
    BackgroundLayer* l = g.rt.layer("highlight");
    l->image = g.images.find("test_tile");
    l->tint = 0xFFFFFF;
    l->x = 3;
    // The negative offset puts the first row of marks above the screen at y = -2, so the visible
    // ones start at y = 6.
    l->y = -2;
    // The other two layers are emptied so that they add nothing to the pixels checked.
    g.rt.layer("midLayer")->image = nullptr;
    g.rt.layer("backgroundLayer")->image = nullptr;
    g.rt.drawRoomFrom(0, 0);
    // The marked pixel repeats every 8 px, shifted by the layer offset, left and up too.
    for (auto [x, y] : {std::pair{3, 6}, std::pair{11, 14}, std::pair{3 + 8 * 40, 6 + 8 * 20}}) {
        EXPECT_EQ(pixelR(at(x, y)), 255u) << x << "," << y;
    }
    EXPECT_EQ(pixelR(at(4, 6)), 0u);
}

}  // namespace
}  // namespace orb::test
