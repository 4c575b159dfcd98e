// A wall of a repeating material is drawn as the material repeated at about its own size,
// not one tile smeared along the wall, and over exactly the pixels the stretched image (and
// so the deadly mask) covers: no gap shows the backdrop through a wall, no face overhangs it.
#include <cstdio>
#include <string>
#include <vector>

#include "game/hazards/wall.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

constexpr double kX = 200, kY = 100;  // the wall's corner

struct Drawn {
    std::vector<Pixel> repeated, stretched;
};

Drawn drawWall(double xscale, double yscale) {
    char line[128];
    std::snprintf(line, sizeof line, "wall %g %g sprite=spr_lv1_solid xscale=%g yscale=%g\n", kX, kY, xscale, yscale);
    auto s = startIn(writeRoom(line));
    Game& g = s->game();
    Entity* wall = s->first("wall");
    EXPECT_TRUE(wall && wall->sprite);
    if (!wall || !wall->sprite) return {};
    g.g.solidColor = 0xFFFFFF;  // the material's own greys, never black
    g.rt.viewX = g.rt.viewY = 0;
    g.canvas.setOffset(0, 0);
    g.canvas.setRasterize(true);
    Drawn d;
    g.canvas.clear(0);
    wallDraw(g, *wall);
    d.repeated = g.canvas.pixels();
    g.canvas.clear(0);
    g.canvas.drawSprite(*wall->sprite, 0, {kX, kY, xscale, yscale, 0, 0xFFFFFF, 1});
    d.stretched = g.canvas.pixels();
    return d;
}

bool covered(Pixel p) { return (p & 0xFFFFFF) != 0; }

TEST(WallDrawing, RepeatedMaterialCoversExactlyTheStretchedWall) {
    struct Case {
        double xscale, yscale;
    };
    // whole scales, fractional ones (tiles of 31 to 34 px), mirrored both ways, smaller
    // than one tile, and one running off the top of the screen
    const Case cases[] = {{3, 2}, {5.3, 2.6}, {-4.5, 1.7}, {2.5, -3.25}, {0.6, 0.4}, {1, 1}, {1.4, 6.9}};
    for (const Case& c : cases) {
        const Drawn d = drawWall(c.xscale, c.yscale);
        ASSERT_EQ(d.repeated.size(), d.stretched.size());
        long differ = 0, inside = 0;
        for (std::size_t i = 0; i < d.repeated.size(); ++i) {
            differ += covered(d.repeated[i]) != covered(d.stretched[i]) ? 1 : 0;
            inside += covered(d.stretched[i]) ? 1 : 0;
        }
        EXPECT_GT(inside, 0) << c.xscale << " x " << c.yscale;
        EXPECT_EQ(differ, 0) << c.xscale << " x " << c.yscale << ": pixels covered by one drawing only";
    }
}

TEST(WallDrawing, ALongWallRepeatsItsMaterialAtItsOwnSize) {
    const Drawn d = drawWall(3, 2);
    ASSERT_FALSE(d.repeated.empty());
    const auto at = [&](int x, int y) { return d.repeated[std::size_t(y) * kScreenWidth + std::size_t(x)]; };
    long across = 0, down = 0, flat = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) {
            const int px = int(kX) + x, py = int(kY) + y;
            if (x < 64) across += at(px, py) != at(px + 32, py) ? 1 : 0;
            if (y < 32) down += at(px, py) != at(px, py + 32) ? 1 : 0;
            if (x > 0) flat += at(px, py) == at(px - 1, py) ? 1 : 0;
        }
    EXPECT_EQ(across, 0) << "every 32 px along the wall the material starts again";
    EXPECT_EQ(down, 0);
    // Stretched three times, two of every three neighbours in a row would be the same pixel.
    EXPECT_LT(flat, 64 * 95 / 3) << "the material is smeared along the wall";
}

}  // namespace
}  // namespace orb::test
