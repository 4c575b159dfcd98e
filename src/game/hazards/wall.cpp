#include "game/hazards/wall.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/screen.hpp"

#include "base/math.hpp"
#include "game/core/game.hpp"

namespace orb {

namespace {

// Above this many tiles along a side a wall is drawn stretched: no room has one, and a room
// file asking for more must not cost a frame its time.
constexpr double kMostTilesPerSide = 4096;

// One side of a repeating wall: its extent split into as many tiles as the scale rounds to
// (at least one), each within a third of the image's own size, with edges on whole pixels. A
// pixel belongs to the tile whose span holds its centre, the same pixels the stretched image
// would cover, so the wall's face and its deadly mask agree.
struct TileSide {
    double lo = 0, length = 0;
    int tiles = 1;
    bool mirrored = false;

    TileSide(double start, double scale, int imageSize)
        : lo(std::min(start, start + scale * imageSize)),
          length(std::fabs(scale) * imageSize),
          tiles(std::max(1, int(std::lround(std::fabs(scale))))),
          mirrored(scale < 0) {}
    int edge(int i) const { return int(std::ceil(lo + length * i / tiles - 0.5)); }
    // The tiles that reach into [from, from + size): the view's pixels along this side.
    std::pair<int, int> within(double from, int size) const {
        const double step = length / tiles;
        const int first = int(std::clamp(std::floor((from - lo) / step) - 1, 0.0, double(tiles)));
        const int last = int(std::clamp(std::ceil((from + size - lo) / step) + 1, 0.0, double(tiles)));
        return {first, last};
    }
};

// A wall of a seamless material, upright: the material repeated at about its own size instead
// of one tile stretched, which would smear each of its pixels into a band as long as the wall.
// Mirrored walls mirror every tile. Only the tiles in view are drawn.
void drawRepeated(Game& game, const Entity& e, const Image& img, double x, double y, std::uint32_t tint) {
    const TileSide cols(x, e.xscale, img.width()), rows(y, e.yscale, img.height());
    const auto [c0, c1] = cols.within(std::floor(game.rt.viewX), kScreenWidth);
    const auto [r0, r1] = rows.within(std::floor(game.rt.viewY), kScreenHeight);
    for (int r = r0; r < r1; ++r) {
        const int top = rows.edge(r), bottom = rows.edge(r + 1);
        if (bottom <= top) continue;
        const double ys = double(bottom - top) / img.height();
        for (int c = c0; c < c1; ++c) {
            const int left = cols.edge(c), right = cols.edge(c + 1);
            if (right <= left) continue;
            const double xs = double(right - left) / img.width();
            game.canvas.drawSprite(img, 0,
                                   {double(cols.mirrored ? right : left), double(rows.mirrored ? bottom : top),
                                    cols.mirrored ? -xs : xs, rows.mirrored ? -ys : ys, 0, tint, 1});
        }
    }
}

}  // namespace

void wallDraw(Game& game, Entity& e) {
    if (!e.sprite) return;
    const Image& img = *e.sprite;
    const double x = std::floor(e.x), y = std::floor(e.y);
    const auto tint = clampToInt<std::uint32_t>(game.g.solidColor);
    const bool tileable = std::fabs(e.xscale) <= kMostTilesPerSide && std::fabs(e.yscale) <= kMostTilesPerSide &&
                          e.xscale != 0 && e.yscale != 0;
    if (img.repeats && tileable && e.angle == 0 && img.originX == 0 && img.originY == 0 && img.width() > 0 &&
        img.height() > 0) {
        drawRepeated(game, e, img, x, y, tint);
        return;
    }
    game.canvas.drawSprite(img, 0, {x, y, e.xscale, e.yscale, e.angle, tint, 1});
}

void registerWall(Game& game) {
    KindInfo k;
    k.name = "wall";
    k.sprite = "spr_solid";
    k.draw = wallDraw;
    game.k.wall = game.kinds.add(k);
}

}  // namespace orb
