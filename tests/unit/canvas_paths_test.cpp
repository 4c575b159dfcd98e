// The canvas draws stored images through prepared copies and shortcuts (tinted once, opaque
// rows copied, transparent runs skipped, scaled columns stepped, turned sprites clipped).
// Each shortcut must put exactly the pixels the general per-pixel transformation puts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/canvas.hpp"
#include "base/image_store.hpp"
#include "engine/kinds.hpp"
#include "engine/runtime.hpp"

namespace orb {
namespace {

std::uint32_t hashAt(int x, int y, std::uint32_t seed) {
    std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u ^ seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// Opaque with varied colours; partly transparent with runs of every kind; wholly transparent;
// short soft runs.
Image makeImage(const std::string& name, int w, int h, double ox, double oy, int kind) {
    Image img;
    img.name = name;
    img.originX = ox;
    img.originY = oy;
    ImageFrame f(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t v = hashAt(x, y, std::uint32_t(kind) + 1);
            unsigned a = 255;
            if (kind == 1) a = (x + y) % 7 == 0 ? 0 : (x < w / 3 ? 255 : (x > 2 * w / 3 ? 0 : v >> 24));
            if (kind == 2) a = 0;
            // Soft runs of two and five with wide gaps, from the row's start to its end.
            if (kind == 3) a = x % 14 >= 9 || x < 2 ? (v >> 24) | 1 : 0;
            // Flat colour in the middle rows so runs of one value show up too.
            if (y > h / 3 && y < 2 * h / 3 && x > 2 && x < w - 2) v = 0x00C0A080;
            f.at(x, y) = makePixel(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, a);
        }
    img.frames.push_back(std::move(f));
    return img;
}

struct Pair {
    Canvas fast, general;
    Pair(const ImageStore& store) {
        fast.setImageStore(&store);
        general.setImageStore(&store);
        general.setFastPaths(false);
        for (Canvas* c : {&fast, &general}) c->clear(0x336699);
    }
    void draw(const Image& img, const SpriteDraw& d) {
        fast.drawSprite(img, 0, d);
        general.drawSprite(img, 0, d);
    }
    // The first pixel that differs, as "x,y", or an empty string.
    std::string firstDifference() const {
        for (std::size_t i = 0; i < fast.pixels().size(); ++i)
            if (fast.pixels()[i] != general.pixels()[i])
                return std::to_string(i % kScreenWidth) + "," + std::to_string(i / kScreenWidth);
        return {};
    }
};

TEST(CanvasPaths, EveryShortcutPutsTheGeneralPixels) {
    ImageStore store;
    const Image* images[] = {store.add(makeImage("opaque", 13, 9, 0, 0, 0)),
                             store.add(makeImage("partial", 17, 11, 8.5, 5.25, 1)),
                             store.add(makeImage("clear", 6, 6, 3, 3, 2)),
                             store.add(makeImage("stripes", 28, 9, 0, 0, 3))};
    const Image background = makeImage("background", kScreenWidth, kScreenHeight, 0, 0, 1);
    struct Where { double x, y; };
    const Where places[] = {{20, 30}, {20.25, 30.5}, {19.7, 31.3}, {-5, -3}, {380, 210}};
    struct Shape { double xs, ys, angle; };
    const Shape shapes[] = {{1, 1, 0},     {2, 3, 0},     {-1, 1, 0},     {-2.5, 1.5, 0},  {0.5, 0.75, 0},
                            {1, -2, 180},  {1.5, 1, 90},  {2, -2, 270},   {1, 1, 360},     {1, 1, 33},
                            {3.7, -2.2, 147}, {40, 40, 12}, {0.3, 0.3, 200}, {60, 25, 0}, {-33, 44, 90},
                            // turned, scaled a few times; then either side of the switch from gathering
                            // a row's source pixels to filling runs of one (about 32 pixels a run)
                            {6, 6, 45},    {-7, 5, 300},  {5.5, -9, 93}, {30, 34, 20}, {-36, 33, 15},
                            // upright and scaled, either side of the same switch
                            {1.3, 1, 0},   {7, 2, 180},   {31, 2, 0},    {-33, 2, 180}};
    const std::uint32_t tints[] = {0xFFFFFF, 0x40FF80, 0x000000};
    const double alphas[] = {1, 0.6, 0.01};
    for (const Image* img : images)
        for (std::uint32_t tint : tints)
            for (double alpha : alphas) {
                Pair canvases(store);
                // A busy backdrop drawn the general way on both; each drawing lands on the ones before.
                canvases.draw(background, {0, 0, 1, 1, 0, 0xFFFFFF, 1});
                for (const Where& w : places)
                    for (const Shape& s : shapes) {
                        canvases.draw(*img, {w.x, w.y, s.xs, s.ys, s.angle, tint, alpha});
                        EXPECT_EQ(canvases.firstDifference(), "")
                            << img->name << " tint " << tint << " alpha " << alpha << " at " << w.x << "," << w.y
                            << " scale " << s.xs << "," << s.ys << " angle " << s.angle;
                    }
            }
}

TEST(CanvasPaths, ReplacedImageIsNotDrawnFromItsOldPreparedCopy) {
    ImageStore store;
    Canvas c;
    c.setImageStore(&store);
    Image red = makeImage("piece", 4, 4, 0, 0, 0), blue = red;
    for (auto& p : red.frames[0].pixels) p = makePixel(255, 0, 0);
    for (auto& p : blue.frames[0].pixels) p = makePixel(0, 0, 255);
    for (std::uint32_t tint : {0xFFFFFFu, 0x808080u}) {
        c.drawSprite(*store.add(red), 0, {0, 0, 1, 1, 0, tint, 1});
        c.drawSprite(*store.add(blue), 0, {0, 0, 1, 1, 0, tint, 1});
        EXPECT_EQ(pixelR(c.pixels()[0]), 0u);
        EXPECT_GT(pixelB(c.pixels()[0]), 0u);
    }
}

// Layers tile the screen; an opaque one hides the clear and the layers under it.
TEST(CanvasPaths, LayersOverAnOpaqueLayerMatchTheFullComposite) {
    ImageStore store;
    const Image* base = store.add(makeImage("base", 50, 40, 0, 0, 0));
    const Image* clouds = store.add(makeImage("clouds", 70, 30, 0, 0, 1));
    const Image* clear = store.add(makeImage("clear", 16, 16, 0, 0, 2));
    struct Stack { const Image *bottom, *mid, *top; };
    const Image* stripes = store.add(makeImage("stripes", 28, 9, 0, 0, 3));
    for (Stack st : {Stack{base, clouds, clear}, Stack{clouds, base, clouds}, Stack{clouds, clear, nullptr},
                     Stack{base, stripes, clouds}}) {
        std::vector<Pixel> results[2];
        for (bool fast : {true, false}) {
            KindTable kinds;
            Canvas canvas;
            Runtime rt(kinds, store, canvas);
            rt.setLayerNames({"bottom", "mid", "top"});
            canvas.setFastPaths(fast);
            rt.layer("bottom")->image = st.bottom;
            rt.layer("mid")->image = st.mid;
            rt.layer("mid")->tint = 0x2080F0;
            rt.layer("top")->image = st.top;
            rt.layer("top")->x = 7;
            rt.drawRoomFrom(-13.5, 21.25);
            results[fast] = canvas.pixels();
        }
        EXPECT_TRUE(results[0] == results[1]) << st.bottom->name << " under " << st.mid->name;
    }
}

// A backdrop drawn from the same layers as the last one is copied from the kept picture; any
// change of image, tint or tile position draws it anew, and one hidden under an opaque layer
// does not matter.
TEST(CanvasPaths, KeptBackdropFollowsEveryChangeOfItsLayers) {
    ImageStore store;
    const Image* base = store.add(makeImage("base", 50, 40, 0, 0, 0));
    const Image* clouds = store.add(makeImage("clouds", 70, 30, 0, 0, 1));
    const Image* stars = store.add(makeImage("stars", 33, 17, 0, 0, 1));
    const Image* scribble = store.add(makeImage("scribble", 40, 40, 0, 0, 0));
    static const Image* shifted;  // whole-numbered origin
    static const Image* offGrid;  // an origin between pixels
    shifted = store.add(makeImage("shifted", 45, 28, 5, 3, 1));
    offGrid = store.add(makeImage("offGrid", 31, 19, 2.5, 0.25, 1));
    std::vector<BackdropLayer> layers = {{base, 0xFFFFFF, 0, 0}, {clouds, 0x2080F0, -3, 5}, {stars, 0xFFFFFF, 7, -2}};
    using Change = void (*)(std::vector<BackdropLayer>&);
    const std::pair<const char*, Change> steps[] = {
        {"first frame", [](std::vector<BackdropLayer>&) {}},
        {"unchanged", [](std::vector<BackdropLayer>&) {}},
        {"unchanged, kept", [](std::vector<BackdropLayer>&) {}},
        {"stars alone one pixel on", [](std::vector<BackdropLayer>& l) { l[2].x -= 1; }},
        {"stars alone on again", [](std::vector<BackdropLayer>& l) { l[2].y += 1; }},
        {"clouds back, stars on", [](std::vector<BackdropLayer>& l) { l[1].x += 1, l[2].x -= 1; }},
        {"stars alone after that", [](std::vector<BackdropLayer>& l) { l[2].x -= 1; }},
        {"every layer on, 1", [](std::vector<BackdropLayer>& l) { for (auto& x : l) x.x -= 1; }},
        {"every layer on, 2", [](std::vector<BackdropLayer>& l) { for (auto& x : l) x.x -= 1; }},
        {"every layer on, 3", [](std::vector<BackdropLayer>& l) { for (auto& x : l) x.x -= 1; }},
        {"every layer on, 4", [](std::vector<BackdropLayer>& l) { for (auto& x : l) x.x -= 1; }},
        {"every layer on, 5", [](std::vector<BackdropLayer>& l) { for (auto& x : l) x.x -= 1; }},
        {"every layer on, 6", [](std::vector<BackdropLayer>& l) { for (auto& x : l) x.x -= 1; }},
        {"every layer on, 7", [](std::vector<BackdropLayer>& l) { for (auto& x : l) x.x -= 1; }},
        {"every layer on, 8", [](std::vector<BackdropLayer>& l) { for (auto& x : l) x.x -= 1; }},
        {"every layer on, 9", [](std::vector<BackdropLayer>& l) { for (auto& x : l) x.x -= 1; }},
        {"stars alone after a long scroll", [](std::vector<BackdropLayer>& l) { l[2].x -= 1; }},
        {"stars alone once more", [](std::vector<BackdropLayer>& l) { l[2].x -= 1; }},
        {"and again", [](std::vector<BackdropLayer>& l) { l[2].x -= 1; }},
        {"clouds one pixel on", [](std::vector<BackdropLayer>& l) { l[1].x -= 1; }},
        {"clouds a whole tile on", [](std::vector<BackdropLayer>& l) { l[1].x -= 70; }},
        {"stars tinted", [](std::vector<BackdropLayer>& l) { l[2].tint = 0x80FF80; }},
        {"hidden layer under the base", [](std::vector<BackdropLayer>& l) { l.insert(l.begin(), l[2]); }},
        {"base made see-through", [](std::vector<BackdropLayer>& l) { l[1].image = l[2].image; }},
        {"base moved while see-through", [](std::vector<BackdropLayer>& l) { l[0].y += 4; }},
        {"stars gone", [](std::vector<BackdropLayer>& l) { l.back().image = nullptr; }},
        {"the clouds in front now, alone on", [](std::vector<BackdropLayer>& l) { l[2].x -= 2; }},
        {"unchanged again", [](std::vector<BackdropLayer>&) {}},
        {"and kept again", [](std::vector<BackdropLayer>&) {}},
        {"an image with a whole origin", [](std::vector<BackdropLayer>& l) { l[1].image = shifted; }},
        {"an image with an origin between pixels", [](std::vector<BackdropLayer>& l) { l[2].image = offGrid; }},
        {"both kept", [](std::vector<BackdropLayer>&) {}},
        {"both kept and copied", [](std::vector<BackdropLayer>&) {}},
        {"no layers at all", [](std::vector<BackdropLayer>& l) { l.clear(); }},
        {"still none", [](std::vector<BackdropLayer>&) {}},
    };
    Canvas kept;
    kept.setImageStore(&store);
    for (const auto& [what, change] : steps) {
        change(layers);
        Canvas fresh;
        fresh.setImageStore(&store);
        fresh.setFastPaths(false);
        fresh.drawBackdrop(layers);
        kept.drawBackdrop(layers);
        EXPECT_TRUE(kept.pixels() == fresh.pixels()) << what;
        // The frame drawn over the backdrop must not leak into the next one.
        kept.drawSprite(*scribble, 0, {100, 50, 2, 2, 0, 0xFFFFFF, 1});
    }
}

}  // namespace
}  // namespace orb
