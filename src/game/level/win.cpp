/*
 * Ends a won level: an entity parked outside the room darkens the screen with the cover while
 * counting frames, then hands over to levelEnd.
 */
#include "game/level/win.hpp"

#include "game/core/game.hpp"
#include "game/level/cover.hpp"
#include "game/modes/level_end.hpp"

namespace orb {

namespace {

constexpr double kOutside = 200;  // px beyond the room's far corner, out of every contact
constexpr double kFadeStep = 0.05;
constexpr double kEndAfter = 60;  // frames

struct WinFields : FieldsBase {
    double timer = 0;
    void visit(FieldVisitor& v) override { v.real("timer", timer); }
};

void winCreate(Game& game, Entity& e) {
    e.x = game.rt.roomWidth() + kOutside;
    e.y = game.rt.roomHeight() + kOutside;
    e.alpha = 0;
    e.fieldsOf<WinFields>().timer = 0;
}

void winDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<WinFields>();
    // Opacity reaches 1 after 20 frames and keeps rising, so the full cover stands for about 40
    // more before the level ends.
    e.alpha += kFadeStep;
    f.timer += 1;
    drawCover(game, e.alpha);
    if (f.timer > kEndAfter) levelEnd(game);
}

}  // namespace

void registerWin(Game& game) {
    KindInfo k;
    k.name = "win";
    k.create = winCreate;
    k.drawOverlay = winDrawOverlay;
    k.depth = -9999;
    game.k.win = game.kinds.add(k);
}

}  // namespace orb
