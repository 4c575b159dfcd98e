#pragma once
// Ids of the game's entity kinds, filled in when each kind registers itself.
#include "engine/entity.hpp"

namespace orb {

struct KindIds {
    // shell
    KindId camera = kNoKind, loadSprites = kNoKind, joystickReleasedControl = kNoKind, soundHandler = kNoKind;
    // ship
    KindId player = kNoKind, player_fade = kNoKind, death = kNoKind, blast = kNoKind, playerGlow = kNoKind;
    KindId shipDebris = kNoKind;
    KindId slowTrace = kNoKind;
    // level
    KindId collectible = kNoKind, collectibleGot = kNoKind, levelFadeIn = kNoKind, win = kNoKind;
    KindId decor = kNoKind, drawScore = kNoKind;
    // hazards: solids and moving solids
    KindId wall = kNoKind, movingBlock_60 = kNoKind, lv4_movingSolid = kNoKind;
    KindId barofdeath = kNoKind, barLong_Counter = kNoKind, circularBarrier = kNoKind, lv3b_rotatorRight = kNoKind;
    KindId lv7_crusherRight = kNoKind, lv7_crusherLeft = kNoKind;
    KindId lv10_slidingSolid = kNoKind, lv10_sliderDecor = kNoKind, ss2_solidBall = kNoKind;
    // hazards: turrets and bullets (turretBarrel is the family every turret kind counts as)
    KindId turretBarrel = kNoKind, bullet = kNoKind, bullet_destroyed = kNoKind;
    // secrets and the finale
    KindId secretCollectible = kNoKind, secretGate = kNoKind;
    KindId lvFinale_DrawGhosts = kNoKind, lvfinaleGhost = kNoKind, finaleCollectible = kNoKind;
    // the personal-best ghost of a timed single-level attempt
    KindId bestGhost = kNoKind;
    // achievements
    KindId achievementToast = kNoKind;
    // front end
    KindId menuBGHandler = kNoKind;
};

}  // namespace orb
