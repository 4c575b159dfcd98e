/*
 * Prepares a level room as it is created and lifts a full-screen cover from it. registerLevelStart
 * must run first, since it stores the kind that levelStart creates. The fade then advances only in
 * its overlay draw, one step per call.
 */
#include "game/level/level_start.hpp"

#include "base/math.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/level/cover.hpp"
#include "game/speedrun/best_ghost.hpp"
#include "game/core/palettes.hpp"
#include "game/level/level_kinds.hpp"
#include "game/ship/ship_kinds.hpp"

namespace orb {

namespace {

constexpr int kFadeInDepth = -999;
constexpr double kFadeStep = 0.1;

struct FadeFields : FieldsBase {
    double fadeLevel = 1;
    void visit(FieldVisitor& v) override { v.real("fadeLevel", fadeLevel); }
};

void fadeInCreate(Game&, Entity& e) { e.fieldsOf<FadeFields>().fadeLevel = 1; }

// A full-screen cover that clears over 10 frames as the level comes into view.
void fadeInDrawOverlay(Game& game, Entity& e) {
    auto& f = e.fieldsOf<FadeFields>();
    e.alpha = f.fadeLevel;
    f.fadeLevel -= kFadeStep;
    // Ten subtractions of 0.1 from 1 leave about 1.4e-16 in doubles, so a plain test against 0
    // would need an eleventh frame.
    if (atOrBelow(f.fadeLevel, 0)) game.rt.destroy(e);
    drawCover(game, f.fadeLevel);
}

}  // namespace

void levelStart(Game& game) {
    game.rt.create(levelKinds(game).levelFadeIn, 0, 0, kFadeInDepth);
    levelColors(game);
    // The win card subtracts these entry values: 900 here and 1500 at the win show 600 frames.
    game.g.levelEntryTime = game.g.timeCounter;
    game.g.levelEntryDeaths = game.g.deaths;
    // Without a ship, startX and startY keep their earlier values.
    if (Entity* ship = game.rt.first(shipKinds(game).player)) {
        game.g.startX = ship->x;
        game.g.startY = ship->y;
    }
}

void levelRoomCreation(Game& game) {
    levelStart(game);
    // A reduced game speed starts with the room; slow motion works down from it.
    if (game.assists.gameSpeed < 100) game.rt.setFps(playRate(game));
    if (game.room() == level1) game.g.lastLevelPlayed = level1 - 1;
    if (int track = roomTrack(game); track > 0) playMusic(game, track);
    bestGhostRoomCreation(game);
}

void registerLevelStart(Game& game) {
    KindInfo k;
    k.name = "levelFadeIn";
    k.create = fadeInCreate;
    k.drawOverlay = fadeInDrawOverlay;
    k.depth = kFadeInDepth;
    game.kindSets.edit<LevelKinds>().levelFadeIn = game.kinds.add(k);
}

}  // namespace orb
