// The walls read as one surface: each room's still walls drawn alone over black show the
// room-anchored grain unbroken everywhere inside their union (no seam where pieces meet, no
// texture stretched with a piece) and the same rim all along its outline, round and sloped
// pieces included. And the grain stays put in the room as the view moves.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/solid_surface.hpp"
#include "game/core/layers.hpp"
#include "game/core/rooms.hpp"
#include "scenario.hpp"
#include "game/hazards/hazard_kinds.hpp"

namespace orb::test {
namespace {

std::vector<std::string> levelRoomNames() {
    std::vector<std::string> out;
    for (int r = 0; r < kRoomCount; ++r)
        if (fliesIn(roomRow(r).kind)) out.push_back(roomRow(r).name);
    return out;
}

// The whole room with its still walls alone over a black backdrop, view by view.
struct RoomPicture {
    int w = 0, h = 0;
    std::vector<Pixel> px;
    Pixel at(int x, int y) const { return px[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
    bool solid(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && (at(x, y) & 0xFFFFFF) != 0; }
};

RoomPicture wallsAlone(Scenario& s, int originX = 0, int originY = 0) {
    Game& game = s.game();
    for (Entity* e : game.rt.allEntities()) e->active = e->kind == hazardKinds(game).wall;
    for (const char* name : kLayersBackToFront)
        if (BackgroundLayer* l = game.rt.layer(name)) l->tint = 0;
    game.canvas.setRasterize(true);
    RoomPicture p;
    p.w = game.rt.roomWidth(), p.h = game.rt.roomHeight();
    p.px.assign(std::size_t(p.w) * std::size_t(p.h), 0);
    for (int vy = -originY; vy < p.h; vy += kScreenHeight)
        for (int vx = -originX; vx < p.w; vx += kScreenWidth) {
            game.rt.drawRoomFrom(vx, vy);
            const std::vector<Pixel>& view = game.canvas.pixels();
            for (int y = 0; y < kScreenHeight; ++y)
                for (int x = 0; x < kScreenWidth; ++x) {
                    const int rx = vx + x, ry = vy + y;
                    if (rx < 0 || ry < 0 || rx >= p.w || ry >= p.h) continue;
                    p.px[std::size_t(ry) * std::size_t(p.w) + std::size_t(rx)] = view[std::size_t(y) * kScreenWidth + std::size_t(x)];
                }
        }
    return p;
}

class WallSurface : public ::testing::TestWithParam<std::string> {};

TEST_P(WallSurface, OneGrainInsideTheUnionAndOneRimAlongIt) {
    Scenario s({"--room", GetParam()});
    s.run(2);
    const RoomPicture p = wallsAlone(s);
    const SurfaceLook& look = s.game().surface.look();
    const int n = SolidSurface::kGrainSize;
    ASSERT_EQ(look.grainSize, n);
    std::map<int, Pixel> grain;  // (x mod n, y mod n) -> the colour first seen there
    int inside = 0, edges = 0, broken = 0, unlit = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (!p.solid(x, y)) continue;
            bool deep = true;
            for (int d = 1; d <= 2; ++d)
                deep = deep && p.solid(x - d, y) && p.solid(x + d, y) && p.solid(x, y - d) && p.solid(x, y + d);
            if (deep) {
                ++inside;
                const auto [it, first] = grain.emplace((y % n) * n + x % n, p.at(x, y));
                if (!first && it->second != p.at(x, y) && broken++ < 5)
                    ADD_FAILURE() << "a seam or a stretched texture at (" << x << ", " << y << ")";
            }
            // Inside the room's own edges: the outline facing up is lit, the one facing down
            // (and not up or left as well) shaded.
            const bool inRoom = x > 0 && y > 0 && x + 1 < p.w && y + 1 < p.h;
            const bool facesUp = inRoom && !p.solid(x, y - 1);
            const bool facesDown = inRoom && !p.solid(x, y + 1) && !facesUp && p.solid(x - 1, y);
            if (facesUp || facesDown) {
                ++edges;
                if (p.at(x, y) != (facesUp ? look.rimLight : look.rimDark) && unlit++ < 5)
                    ADD_FAILURE() << "the outline at (" << x << ", " << y << ") has not the rim";
            }
        }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(edges, 100);
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(unlit, 0);
    // The grain is the room's, not the view's: seen from a view corner off the screen grid,
    // every wall pixel is the same.
    const RoomPicture shifted = wallsAlone(s, 123, 77);
    EXPECT_TRUE(shifted.px == p.px) << "the walls' look moved with the view";
}

INSTANTIATE_TEST_SUITE_P(Rooms, WallSurface, ::testing::ValuesIn(levelRoomNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Walls a room file places far outside the room are drawn but leave the kept picture of the
// union bounded; the walls in the room keep their rim.
TEST(WallSurfaceFar, WallsFarOutsideLeaveTheRoomShaded) {
    Scenario s({"--room", "testRoom", "--room-file", fixture("level/far_wall.room")});
    s.run(2);
    const RoomPicture p = wallsAlone(s);
    const SurfaceLook& look = s.game().surface.look();
    EXPECT_EQ(p.at(410, 200), look.rimLight);  // the pillar's top
    EXPECT_EQ(p.at(100, 400), look.rimLight);  // the floor's top
    EXPECT_EQ(p.at(410, 391), look.rimDark);   // the pillar's last row, over the gap above the floor
}

// The rim's rules on a small mask: light facing up or left (and on a piece too thin to hold
// both), shade facing down or right, the soft rings inside them; a side cut by the screen's
// edge is no outline.
TEST(WallSurfaceShades, RimsOfASmallMask) {
    using S = SolidSurface;
    const std::vector<std::uint8_t> mask = {
        0, 0, 0, 0, 0, 0, 0,  //
        0, 1, 1, 1, 1, 1, 0,  //
        0, 1, 1, 1, 1, 1, 0,  //
        0, 1, 1, 1, 1, 1, 0,  //
        0, 1, 1, 1, 1, 1, 0,  //
        0, 1, 1, 1, 1, 1, 0,  //
        0, 0, 0, 0, 0, 0, 0,  //
    };
    std::vector<std::uint8_t> shades;
    S::shadeMask(mask, 7, 7, 0, shades);
    const std::vector<std::uint8_t> want = {
        0, 0,           0,           0,           0,           0,           0,  //
        0, S::rimLight, S::rimLight, S::rimLight, S::rimLight, S::rimLight, 0,  //
        0, S::rimLight, S::softLight, S::softLight, S::softLight, S::rimDark, 0,  //
        0, S::rimLight, S::softLight, S::inside,   S::softDark,  S::rimDark, 0,  //
        0, S::rimLight, S::softLight, S::softDark,  S::softDark,  S::rimDark, 0,  //
        0, S::rimLight, S::rimDark,   S::rimDark,   S::rimDark,   S::rimDark, 0,  //
        0, 0,           0,           0,           0,           0,           0,  //
    };
    EXPECT_EQ(shades, want);
    // A full mask whose every side goes on past its edge has no outline at all.
    const std::vector<std::uint8_t> full(9, 1);
    S::shadeMask(full, 3, 3, 1 | 2 | 4 | 8, shades);
    EXPECT_EQ(shades, std::vector<std::uint8_t>(9, S::inside));
}

}  // namespace
}  // namespace orb::test
