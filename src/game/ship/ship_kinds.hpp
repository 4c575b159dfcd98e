#pragma once
// The ship's kinds, as their registrations made them, and the kinds of the subsystems above
// it that the ship meets.
#include "engine/entity.hpp"
#include "game/core/game.hpp"

namespace orb {

struct ShipKinds {
    static constexpr const char* kWhose = "the ship";
    KindId player = kNoKind, player_fade = kNoKind, death = kNoKind, blast = kNoKind, playerGlow = kNoKind;
    KindId shipDebris = kNoKind, slowTrace = kNoKind;
    // What the ship meets of the level and the hazards, which stand above it: their ids are
    // handed down by the registry (game/app/registry.cpp), which sees every subsystem. It
    // takes the level's pickups (`collectible`) and starts its `win` once they are gone; it
    // is destroyed by a `wall` (and all that counts as one) or a `bullet`.
    struct Met {
        KindId collectible = kNoKind, win = kNoKind, wall = kNoKind, bullet = kNoKind;
    } met;
};

inline const ShipKinds& shipKinds(const Game& game) { return game.kindSets.get<ShipKinds>(); }

}  // namespace orb
