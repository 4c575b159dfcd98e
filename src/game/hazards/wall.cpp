#include "game/hazards/wall.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/hazards/hazard_kinds.hpp"

namespace orb {

namespace {

// The walls' surface, from the level's solid colour. The rim is a clear step lighter on the
// sides facing up and left and darker on those facing down and right, its inner ring half as
// much; the lift toward white grows with the colour's own brightness, so a dark room's walls
// stay as dark as it means them to be.
constexpr double kRimLightLift = 0.30;
constexpr double kRimLightGain = 1.22;
constexpr double kSoftLightLift = 0.10;
constexpr double kSoftLightGain = 1.07;
constexpr double kRimDark = 0.56;
constexpr double kSoftDark = 0.80;
// How much of the grain tile's own contrast shows: a quiet material, not a pattern.
constexpr double kGrainStrength = 0.45;
// The image every wall piece is drawn from but the level's own ones; its grey is the grey of
// every flat wall image.
constexpr const char* kPlainWall = "spr_solid";
constexpr const char* kGrainSuffix = "_grain";

Pixel scaled(Pixel p, double gain, double lift) {
    const unsigned top = std::max({pixelR(p), pixelG(p), pixelB(p)});
    const double brightness = top / 255.0;
    auto channel = [&](unsigned c) {
        const double v = c * gain + (255 - c) * lift * brightness * brightness;
        return unsigned(std::clamp(std::lround(v), 0L, 255L));
    };
    return makePixel(channel(pixelR(p)), channel(pixelG(p)), channel(pixelB(p)));
}

// The grain of the room: that of the wall image most of its walls are drawn from (ties go
// to the name first in order), or the plain wall's.
const ImageFrame* roomGrain(Game& game) {
    std::map<std::string, int> uses;
    game.rt.forEach(hazardKinds(game).wall, [&](Entity& e) {
        if (e.kind == hazardKinds(game).wall && e.sprite && game.images.has(e.sprite->name + kGrainSuffix)) ++uses[e.sprite->name];
    });
    std::string best = kPlainWall;
    int most = 0;
    for (const auto& [name, n] : uses)
        if (n > most) best = name, most = n;
    const Image* grain = game.images.find(best + kGrainSuffix);
    if (!grain || grain->frames.empty()) return nullptr;
    return &grain->frames[0];
}

SurfaceLook surfaceLookFor(Game& game, std::uint32_t tint) {
    SurfaceLook look;
    const Image* plain = game.images.find(kPlainWall);
    const unsigned wallGrey = plain && !plain->frames.empty() ? pixelG(plain->frames[0].at(0, 0)) : 236;
    look.bare = SolidSurface::tintedGrey(wallGrey, tint);
    look.rimLight = scaled(look.bare, kRimLightGain, kRimLightLift);
    look.softLight = scaled(look.bare, kSoftLightGain, kSoftLightLift);
    look.rimDark = scaled(look.bare, kRimDark, 0);
    look.softDark = scaled(look.bare, kSoftDark, 0);
    const ImageFrame* grain = roomGrain(game);
    const int n = grain ? grain->width : 0;
    if (!grain || n != grain->height || n <= 0 || (n & (n - 1)) != 0) return look;
    double mean = 0;
    for (Pixel p : grain->pixels) mean += pixelG(p);
    mean /= double(grain->pixels.size());
    if (mean <= 0) return look;
    look.grainSize = n;
    look.grain.reserve(grain->pixels.size());
    for (Pixel p : grain->pixels) look.grain.push_back(scaled(look.bare, 1 + kGrainStrength * (pixelG(p) - mean) / mean, 0));
    return look;
}

// The look is made once per room and solid colour, when its first wall is drawn.
void ensureSurfaceLook(Game& game) {
    const std::uint32_t tint = clampToInt<std::uint32_t>(game.g.solidColor);
    const std::uint64_t key = (std::uint64_t(std::uint32_t(game.room())) << 32) | tint;
    if (!game.surface.hasLook(key)) game.surface.setLook(surfaceLookFor(game, tint), key);
}

}  // namespace

void wallDraw(Game& game, Entity& e) {
    if (!e.sprite) return;
    const SpriteDraw d{std::floor(e.x), std::floor(e.y), e.xscale, e.yscale, e.angle,
                       clampToInt<std::uint32_t>(game.g.solidColor), 1};
    if (!game.canvas.rasterize()) return game.canvas.drawSprite(*e.sprite, 0, d);
    ensureSurfaceLook(game);
    if (e.kind == hazardKinds(game).wall) game.surface.drawStill(game.canvas, *e.sprite, 0, d);
    else game.surface.drawMoving(game.canvas, *e.sprite, 0, d);
}

void registerWall(Game& game) {
    KindInfo k;
    k.name = "wall";
    k.sprite = "spr_solid";
    k.draw = wallDraw;
    game.kindSets.edit<HazardKinds>().wall = game.kinds.add(k);
    game.rt.setAfterLastDrawn(hazardKinds(game).wall, [&game] { game.surface.finish(game.canvas); });
}

}  // namespace orb
