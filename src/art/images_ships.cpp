// Ships (nose up at angle 0), the lock picture of closed ships, and the pickup pointers
// (tip up at angle 0). All drawn untinted, in their own colours.
#include <cmath>
#include <string>
#include <vector>

#include "art/images.hpp"
#include "art/paint.hpp"

namespace orb::art {

namespace {

using paint::Point;
using paint::rgb;

// Image numbers stored by the settings files and used by the pointer and ship selects (the
// ships themselves are found through the game's ship table).
constexpr int kNumLocked = 130;
constexpr int kNumPointerDefault = 97, kNumPointerBlue = 98, kNumPointerRed = 99, kNumPointerWhite = 100;
constexpr int kNumPointerLines = 101, kNumPointerBlank = 102;

// Hull shading: lit from the top-left.
constexpr double kHullLight = 1.22;
constexpr double kHullDark = 0.72;

// The common arrowhead: 13 x 14 px, nose at the top centre, notch at the back.
const std::vector<Point> kArrowhead = {{6.5, 0.6}, {11.9, 12.6}, {6.5, 9.6}, {1.1, 12.6}};
constexpr int kArrowW = 13, kArrowH = 14;

// A filled, shaded, outlined hull.
ImageFrame hull(int w, int h, const std::vector<Point>& shape, Pixel body, Pixel edge) {
    ImageFrame f(w, h);
    paint::fillPolygon(f, shape, body);
    paint::bevel(f, 1, kHullLight, kHullDark, false);
    paint::outline(f, edge);
    return f;
}

// Keeps the colour of every mask pixel but gives each the alpha of fn(x, y).
template <class Fn>
void remapAlpha(ImageFrame& f, Fn fn) {
    paint::shade(f, [&](int x, int y, Pixel p) { return pixelA(p) == 0 ? p : paint::withAlpha(p, fn(x, y)); });
}

// Mask pixels that touch an empty pixel or the border.
bool isEdge(const ImageFrame& f, int x, int y) {
    return f.solidAt(x, y) && (!f.solidAt(x - 1, y) || !f.solidAt(x + 1, y) || !f.solidAt(x, y - 1) || !f.solidAt(x, y + 1));
}

ImageFrame shipDefault() {
    ImageFrame f = hull(kArrowW, kArrowH, kArrowhead, rgb(0xDDE6F2), rgb(0x1A2138));
    paint::fillPolygon(f, {{6.5, 3.5}, {8, 6.5}, {6.5, 8}, {5, 6.5}}, rgb(0x4FC3F7));
    paint::put(f, 6, 4, rgb(0xC8F2FF));
    paint::put(f, 6, 10, rgb(0xFF9A3C));
    return f;
}

ImageFrame ship8bit() {
    // 7 x 7 blocks of 2 x 2 px with a one-pixel margin for the outline.
    static constexpr const char* kRows[] = {
        "...W...", "..WGW..", "..GCG..", ".GGCGG.", "GGGGGGG", "GR.G.RG", "R.....R",
    };
    const Pixel body = rgb(0x38D058), light = rgb(0xB8F8B8), cockpit = rgb(0x2860E0), tip = rgb(0xE04040);
    ImageFrame f(16, 16);
    for (int by = 0; by < 7; ++by)
        for (int bx = 0; bx < 7; ++bx) {
            char c = kRows[by][bx];
            Pixel p = c == 'G' ? body : c == 'W' ? light : c == 'C' ? cockpit : c == 'R' ? tip : Pixel(0);
            if (p) paint::fillRect(f, 1 + bx * 2, 1 + by * 2, 2, 2, p);
        }
    paint::outline(f, rgb(0x0C200F));
    return f;
}

ImageFrame shipLancer() {
    const std::vector<Point> shape = {{5.5, 0.5}, {7.6, 9}, {9.9, 15.4}, {5.5, 12.6}, {1.1, 15.4}, {3.4, 9}};
    ImageFrame f = hull(11, 16, shape, rgb(0xFF8A3D), rgb(0x3A1208));
    paint::fillRect(f, 5, 2, 1, 8, rgb(0xFFF0D0));
    paint::put(f, 5, 11, rgb(0xFFE040));
    return f;
}

ImageFrame shipPrism() {
    const std::vector<Point> shape = {{7.5, 0.8}, {13.9, 13.2}, {1.1, 13.2}};
    ImageFrame f(15, 14);
    paint::fillPolygon(f, shape, paint::grey(255));
    paint::shade(f, [](int x, int y, Pixel p) {
        if (pixelA(p) == 0) return p;
        double hue = 18.0 * x + 9.0 * y;
        bool facet = (x + 2 * y) % 7 < 3;
        return paint::hsv(hue, facet ? 0.45 : 0.6, facet ? 1.0 : 0.9);
    });
    paint::bevel(f, 1, 1.15, 0.75, false);
    paint::drawLine(f, 7, 3, 7, 11, paint::grey(255, 200));
    paint::outline(f, rgb(0x20203A));
    return f;
}

ImageFrame shipInverse() {
    ImageFrame f = hull(kArrowW, kArrowH, kArrowhead, rgb(0x1C2233), rgb(0xF2F4FF));
    paint::fillPolygon(f, {{6.5, 3.5}, {8, 6.5}, {6.5, 8}, {5, 6.5}}, rgb(0xFFB04F));
    return f;
}

// Neon ships: a dark body whose rim glows, and a soft halo outside it.
ImageFrame shipNeon(Pixel body, Pixel neon) {
    const std::vector<Point> shape = {{6.5, 0.6}, {10.6, 8.6}, {12, 12.8}, {6.5, 10.8}, {1, 12.8}, {2.4, 8.6}};
    ImageFrame f(kArrowW, kArrowH);
    paint::fillPolygon(f, shape, body);
    ImageFrame src = f;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (isEdge(src, x, y)) f.at(x, y) = neon;
    paint::fillRect(f, 6, 4, 1, 4, paint::lerp(neon, paint::grey(255), 0.5));
    paint::outline(f, paint::withAlpha(neon, 110));
    return f;
}

ImageFrame shipKestrel() {
    const std::vector<Point> shape = {{7.5, 0.5}, {9.2, 4.6},  {14.5, 8.6}, {9.6, 9.2}, {9.2, 13.5},
                                      {7.5, 11.8}, {5.8, 13.5}, {5.4, 9.2}, {0.5, 8.6}, {5.8, 4.6}};
    ImageFrame f = hull(15, 14, shape, rgb(0xB07840), rgb(0x2A1A0C));
    paint::drawLine(f, 3, 8, 6, 6, rgb(0xE8C890));
    paint::drawLine(f, 11, 8, 8, 6, rgb(0xE8C890));
    paint::put(f, 7, 3, rgb(0xFFFFFF));
    paint::put(f, 7, 2, rgb(0xF0B030));
    return f;
}

ImageFrame shipInvisible() {
    ImageFrame f(kArrowW, kArrowH);
    paint::fillPolygon(f, kArrowhead, rgb(0xE8F6FF));
    ImageFrame src = f;
    remapAlpha(f, [&](int x, int y) { return isEdge(src, x, y) ? 84u : 26u; });
    // A faint rim where the other ships have their outline, so the cloak is no smaller.
    paint::outline(f, rgb(0xC8E8FF, 40));
    return f;
}

ImageFrame shipVesper() {
    const std::vector<Point> shape = {{7.5, 0.5}, {9.8, 6.2},  {14.5, 3.6}, {13.2, 11.6},
                                      {7.5, 14.5}, {1.8, 11.6}, {0.5, 3.6},  {5.2, 6.2}};
    ImageFrame f = hull(15, 15, shape, rgb(0x7A4BD0), rgb(0x1A0F33));
    paint::fillPolygon(f, paint::starPoints(7.5, 9, 2.6, 0.9, 4), rgb(0xFFD6FF));
    paint::put(f, 7, 3, rgb(0xC8A8FF));
    return f;
}

ImageFrame shipDrifter() {
    ImageFrame f(15, 14);
    const Pixel body = rgb(0x3CC8B4);
    paint::fillEllipse(f, 7.5, 6.8, 4.2, 6.2, body);
    paint::fillPolygon(f, {{3.6, 7}, {0.8, 13.2}, {5.6, 11}}, body);
    paint::fillPolygon(f, {{11.4, 7}, {14.2, 13.2}, {9.4, 11}}, body);
    paint::bevel(f, 1, kHullLight, kHullDark, false);
    paint::fillEllipse(f, 7.5, 4.8, 1.6, 2.0, rgb(0xF0FFFC));
    paint::fillRect(f, 5, 9, 5, 1, rgb(0x1E8072));
    paint::outline(f, rgb(0x0D2F2B));
    return f;
}

ImageFrame shipBlack() {
    const std::vector<Point> shape = {{6.5, 0.6}, {8.6, 7}, {12, 12.8}, {6.5, 10.4}, {1, 12.8}, {4.4, 7}};
    ImageFrame f = hull(kArrowW, kArrowH, shape, rgb(0x1A1A1E), rgb(0x6A6A78));
    paint::put(f, 6, 5, rgb(0xFF3030));
    paint::put(f, 6, 6, rgb(0x901010));
    return f;
}

ImageFrame shipGold() {
    ImageFrame f(kArrowW, kArrowH);
    paint::fillPolygon(f, kArrowhead, paint::grey(255));
    paint::shade(f, [](int, int y, Pixel p) {
        return pixelA(p) == 0 ? p : paint::lerp(rgb(0xFFE27A), rgb(0xC88A1E), y / 12.0);
    });
    paint::bevel(f, 1, 1.18, 0.7, false);
    paint::outline(f, rgb(0x4A3208));
    paint::put(f, 5, 4, rgb(0xFFFFFF));
    paint::put(f, 6, 7, rgb(0xFFF4C0));
    return f;
}

ImageFrame shipTipJar() {
    ImageFrame f(13, 16);
    const Pixel glass = rgb(0x9AD8F0, 210);
    paint::fillRect(f, 3, 1, 7, 3, rgb(0xB8BCC8));  // lid
    paint::fillRect(f, 4, 4, 5, 1, glass);           // neck
    paint::fillRect(f, 1, 5, 11, 10, glass);         // body
    paint::clearWhere(f, [](double x, double y) { return (x < 2 || x > 11) && (y < 6 || y > 14); });
    paint::bevel(f, 1, 1.2, 0.75, false);
    paint::fillCircle(f, 4.5, 12, 2, rgb(0xF2C230));
    paint::fillCircle(f, 8.5, 12.5, 2, rgb(0xE0A820));
    paint::fillCircle(f, 6.5, 9.5, 2, rgb(0xFFD84A));
    paint::drawLine(f, 2, 6, 2, 10, rgb(0xE8FAFF));
    paint::outline(f, rgb(0x203040));
    return f;
}

ImageFrame shipModern() {
    const std::vector<Point> shape = {{6.5, 0.5}, {12.6, 13.5}, {6.5, 10.6}, {0.4, 13.5}};
    ImageFrame f(kArrowW, kArrowH);
    paint::fillPolygon(f, shape, rgb(0xF5F5F5));
    paint::shade(f, [](int x, int, Pixel p) { return pixelA(p) && x >= 7 ? rgb(0xC3C8D2) : p; });
    paint::fillRect(f, 6, 5, 1, 5, rgb(0xFF4D5A));
    return f;
}

ImageFrame shipHitbox() {
    const Pixel box = rgb(0xFF40FF);
    ImageFrame f(12, 12);
    paint::fillRect(f, 0, 0, 12, 12, paint::withAlpha(box, 90));
    paint::strokeRect(f, 0, 0, 12, 12, box);
    paint::fillRect(f, 5, 3, 2, 6, rgb(0xFFFFFF));
    paint::fillRect(f, 3, 5, 6, 2, rgb(0xFFFFFF));
    paint::fillRect(f, 5, 1, 2, 1, rgb(0xFFFFFF));  // nose mark
    return f;
}

ImageFrame shipLattice() {
    const std::vector<Point> shape = {{7.5, 0.5}, {14.5, 13.5}, {0.5, 13.5}};
    ImageFrame f(15, 14);
    paint::fillPolygon(f, shape, rgb(0x30FF90, 70));
    ImageFrame src = f;
    paint::shade(f, [&](int x, int y, Pixel p) {
        if (pixelA(p) == 0) return p;
        if (isEdge(src, x, y)) return rgb(0xB8FFD8);
        if ((x + y) % 3 == 0 || (x - y + 30) % 3 == 0) return rgb(0x48E890);
        return p;
    });
    return f;
}

// A bright head with a tapering tail trailing behind it.
ImageFrame shipComet() {
    ImageFrame f(13, 16);
    paint::fillPolygon(f, {{2.4, 6}, {10.6, 6}, {6.5, 15.6}}, rgb(0x3A78D8, 150));
    paint::fillPolygon(f, {{4, 7}, {9, 7}, {6.5, 15.6}}, rgb(0x8ACCFF));
    paint::fillCapsule(f, {6.5, 8}, {6.5, 13.5}, 0.8, rgb(0xE0F2FF));
    remapAlpha(f, [](int, int y) { return unsigned(255 - 15 * std::max(0, y - 7)); });
    paint::fillCircle(f, 6.5, 5.2, 4.6, rgb(0x4A98F0));
    paint::fillCircle(f, 6.5, 5.0, 3.6, rgb(0xBFE4FF));
    paint::fillCircle(f, 6.0, 4.4, 2.0, rgb(0xFFFFFF));
    return f;
}

ImageFrame shipLocked() {
    ImageFrame f(kArrowW, kArrowH);
    const Pixel metal = rgb(0x9098A8);
    paint::strokeCircle(f, 6.5, 6.0, 4.2, 1.7, rgb(0xC8CCD6));
    paint::clearWhere(f, [](double, double y) { return y > 6; });
    paint::fillRect(f, 1, 6, 11, 7, metal);
    paint::bevel(f, 1, 1.3, 0.65, false);
    paint::fillRect(f, 6, 8, 1, 3, rgb(0x202028));
    paint::put(f, 6, 8, rgb(0xF0C040));
    paint::outline(f, rgb(0x1A1E28));
    return f;
}

// ---- Pickup pointers ------------------------------------------------------------------
// The pointer is centred on the ship and turned so that "up" faces the nearest pickup: the
// arrow stands at the top of a square frame, clear of the ship drawn under its centre.

constexpr int kPointerFrame = 37;  // px; the arrow's tip 18 px above the centre
constexpr int kArrowBox = 9;
constexpr int kArrowTop = 0;
const std::vector<Point> kPointerArrow = {{4.5, 0.6}, {8.4, 8.2}, {4.5, 6.2}, {0.6, 8.2}};

// Places a 9 x 9 arrow drawing at the top centre of the pointer frame.
ImageFrame onOrbit(const ImageFrame& arrow) {
    ImageFrame f(kPointerFrame, kPointerFrame);
    paint::blit(f, arrow, (kPointerFrame - kArrowBox) / 2, kArrowTop);
    return f;
}

ImageFrame pointerSolid(Pixel fillColour, Pixel edge) {
    ImageFrame a(kArrowBox, kArrowBox);
    paint::fillPolygon(a, kPointerArrow, fillColour);
    paint::bevel(a, 1, 1.2, 0.78, false);
    paint::outline(a, edge);
    return onOrbit(a);
}

ImageFrame pointerWhite() {
    ImageFrame a(kArrowBox, kArrowBox);
    paint::fillPolygon(a, {{4.5, 0.4}, {8.6, 8.6}, {0.4, 8.6}}, paint::grey(255));
    return onOrbit(a);
}

// Two stacked chevrons drawn as lines, bright in front and dim behind.
ImageFrame pointerLines() {
    ImageFrame a(kArrowBox, kArrowBox);
    for (int off : {0, 4}) {
        const Pixel c = off == 0 ? paint::grey(250) : paint::grey(150);
        paint::drawLine(a, 0, 4 + off, 4, off, c);
        paint::drawLine(a, 4, off, 8, 4 + off, c);
    }
    return onOrbit(a);
}

// "No pointer": one pixel faint enough to be unseen, so the pointer still has a shape.
ImageFrame pointerBlank() {
    ImageFrame f(kPointerFrame, kPointerFrame);
    paint::put(f, kPointerFrame / 2, kArrowTop + 4, paint::grey(255, 6));
    return f;
}

// The list shows the blank pointer as a dotted outline so the slot is not empty.
ImageFrame pointerBlankDisplay() {
    ImageFrame shape(kArrowBox, kArrowBox);
    paint::fillPolygon(shape, kPointerArrow, paint::grey(255));
    ImageFrame a(kArrowBox, kArrowBox);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (isEdge(shape, x, y) && (x + y) % 2 == 0) a.at(x, y) = rgb(0xA8A8B4, 210);
    return onOrbit(a);
}

void addShip(ImageStore& store, const std::string& name, ImageFrame frame) {
    store.add(imageCentred(name, {std::move(frame)}));
}

void addNumbered(ImageStore& store, int number, const std::string& name, ImageFrame frame) {
    addShip(store, name, std::move(frame));
    store.setNumber(number, name);
}

}  // namespace

void addShipImages(ImageStore& store) {
    addShip(store, "spr_ship_default", shipDefault());
    addShip(store, "spr_ship_8bit", ship8bit());
    addShip(store, "spr_ship_lancer", shipLancer());
    addShip(store, "spr_ship_prism", shipPrism());
    addShip(store, "spr_ship_inverse", shipInverse());
    addShip(store, "spr_ship_switchblue", shipNeon(rgb(0x0E3470), rgb(0x3FE0FF)));
    addShip(store, "spr_ship_switchred", shipNeon(rgb(0x6A0E1C), rgb(0xFF4A6A)));
    addShip(store, "spr_ship_kestrel", shipKestrel());
    addShip(store, "spr_ship_invisible", shipInvisible());
    addShip(store, "spr_ship_vesper", shipVesper());
    addShip(store, "spr_ship_drifter", shipDrifter());
    addShip(store, "spr_ship_black", shipBlack());
    addShip(store, "spr_ship_gold", shipGold());
    addShip(store, "spr_ship_tipJar", shipTipJar());
    addShip(store, "spr_ship_modern", shipModern());
    addShip(store, "spr_ship_hitbox", shipHitbox());
    addShip(store, "spr_ship_lattice", shipLattice());
    addShip(store, "spr_ship_cometHead", shipComet());
    addNumbered(store, kNumLocked, "spr_shipLocked", shipLocked());

    addNumbered(store, kNumPointerDefault, "spr_pointer_default", pointerSolid(rgb(0xFFE066), rgb(0x3A2A00)));
    addNumbered(store, kNumPointerWhite, "spr_pointer_simpleWhite", pointerWhite());
    addNumbered(store, kNumPointerLines, "spr_pointer_lines", pointerLines());
    addNumbered(store, kNumPointerRed, "spr_pointer_red", pointerSolid(rgb(0xFF4A40), rgb(0x400808)));
    addNumbered(store, kNumPointerBlue, "spr_pointer_blue", pointerSolid(rgb(0x48A8FF), rgb(0x081840)));
    addNumbered(store, kNumPointerBlank, "spr_pointer_blank", pointerBlank());
    store.addLater("spr_pointer_blank_display", [] {
        return imageCentred("spr_pointer_blank_display", {pointerBlankDisplay()});
    });
}

}  // namespace orb::art
