#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/image_store.hpp"

namespace orb {
namespace {

Image square(const std::string& name, Pixel fill) {
    Image img;
    img.name = name;
    img.frames.emplace_back(4, 4, fill);
    return img;
}

// The tight mask bounds of a frame, over shapes that stress the row scan: none, one pixel at
// each corner, a hole in the middle, rows that end before earlier rows' right edge.
TEST(ImageFrameMask, BoundsAreTheSolidPixelsBox) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;  // '#' solid (alpha 1), '.' clear
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {"empty", {"....", "...."}, 0, 0, 0, 0},
        {"top left", {"#...", "....", "...."}, 0, 0, 1, 1},
        {"bottom right", {"....", "....", "...#"}, 3, 2, 4, 3},
        {"ring", {".##.", "#..#", ".##."}, 0, 0, 4, 3},
        {"narrowing", {"..####", "..#...", ".#....", "......"}, 1, 0, 6, 3},
        {"widening late", {"..#...", "......", "#....#"}, 0, 0, 6, 3},
        {"one column", {".#.", ".#.", "..."}, 1, 0, 2, 2},
    };
    for (const Case& c : cases) {
        ImageFrame f(int(c.rows[0].size()), int(c.rows.size()));
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (c.rows[std::size_t(y)][std::size_t(x)] == '#') f.at(x, y) = makePixel(9, 9, 9, 1);
        f.computeMaskBounds();
        EXPECT_EQ(f.maskLeft, c.left) << c.name;
        EXPECT_EQ(f.maskTop, c.top) << c.name;
        EXPECT_EQ(f.maskRight, c.right) << c.name;
        EXPECT_EQ(f.maskBottom, c.bottom) << c.name;
    }
}

// A waiting image is painted at its first look-up, once, and is then like any stored image:
// its mask bounds and serial are filled in, and numbers and listings reach it.
TEST(ImageStoreLater, PaintedOnFirstLookUpOnly) {
    ImageStore store;
    int painted = 0;
    store.addLater("late", [&painted] {
        ++painted;
        return square("late", 0xFF00FF00);
    });
    store.setNumber(7, "late");
    EXPECT_TRUE(store.waiting("late"));
    EXPECT_TRUE(store.has("late"));
    EXPECT_EQ(painted, 0);
    const Image* late = store.byNumber(7);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->frames[0].at(0, 0), 0xFF00FF00u);
    EXPECT_EQ(late->frames[0].maskRight, 4);
    EXPECT_NE(store.serialOf(late->frames[0]), 0u);
    EXPECT_EQ(store.find("late"), late);
    EXPECT_EQ(painted, 1);
    EXPECT_FALSE(store.waiting("late"));
    EXPECT_EQ(store.find("nowhere"), nullptr);
}

// Replacing a waiting image keeps the replacement, and listings see every waiting image.
TEST(ImageStoreLater, ReplacementsAndListings) {
    ImageStore store;
    store.addLater("a", [] { return square("a", 1); });
    store.addLater("b", [] { return square("b", 2); });
    store.add(square("a", 0xFF123456));
    EXPECT_EQ(store.find("a")->frames[0].at(0, 0), 0xFF123456u);
    std::vector<std::string> names;
    store.forEach([&names](const Image& img) { names.push_back(img.name); });
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(store.size(), 2u);
}

// A store sharing another (the ghost's hidden game) holds the very same images: one painted
// before is not copied, one still waiting is painted once, by the first store, whichever of
// the two looks it up first, and a replacement in the first is seen by both.
TEST(ImageStoreSharing, SharedImagesArePaintedOnceAndAreTheSameImages) {
    ImageStore first;
    const Image* painted = first.add(square("ship", makePixel(1, 2, 3)));
    int paintings = 0;
    first.addLater("layer", [&] { return ++paintings, square("layer", makePixel(4, 5, 6)); });
    first.setNumber(73, "ship");
    ImageStore second;
    second.shareFrom(first);
    EXPECT_EQ(second.find("ship"), painted);
    EXPECT_EQ(second.byNumber(73), painted);
    EXPECT_EQ(second.serialOf(painted->frames[0]), first.serialOf(painted->frames[0]));
    const Image* layer = second.find("layer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(first.find("layer"), layer);
    EXPECT_EQ(paintings, 1);
    EXPECT_NE(second.serialOf(layer->frames[0]), 0u);
    first.add(square("ship", makePixel(7, 7, 7)));
    EXPECT_EQ(second.find("ship")->frames[0].at(0, 0), makePixel(7, 7, 7));
}

}  // namespace
}  // namespace orb
