#pragma once
// The hazards' kinds, as their registrations made them: the walls and what counts as one,
// turrets and bullets, the secrets and the finale.
#include "engine/entity.hpp"
#include "game/core/game.hpp"

namespace orb {

struct HazardKinds {
    static constexpr const char* kWhose = "the hazards";
    KindId wall = kNoKind, movingBlock_60 = kNoKind, lv4_movingSolid = kNoKind;
    KindId barofdeath = kNoKind, barLong_Counter = kNoKind, circularBarrier = kNoKind, lv3b_rotatorRight = kNoKind;
    KindId lv7_crusherRight = kNoKind, lv7_crusherLeft = kNoKind;
    KindId lv10_slidingSolid = kNoKind, lv10_sliderDecor = kNoKind, ss2_solidBall = kNoKind;
    // turretBarrel is the family every turret kind counts as
    KindId turretBarrel = kNoKind, bullet = kNoKind, bullet_destroyed = kNoKind;
    KindId secretCollectible = kNoKind, secretGate = kNoKind;
    KindId lvFinale_DrawGhosts = kNoKind, lvfinaleGhost = kNoKind, finaleCollectible = kNoKind;
    // What the hazards meet of the level, handed down by the registry (game/app/registry.cpp):
    // the finale's pickup takes the level's pickups with it.
    struct Met {
        KindId collectible = kNoKind;
    } met;
};

inline const HazardKinds& hazardKinds(const Game& game) { return game.kindSets.get<HazardKinds>(); }

}  // namespace orb
