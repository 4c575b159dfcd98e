#pragma once
// The speedrun's kind, the personal-best ghost, and the ship's kinds it watches.
#include "engine/entity.hpp"
#include "game/core/game.hpp"

namespace orb {

struct SpeedrunKinds {
    static constexpr const char* kWhose = "the speedrun";
    KindId bestGhost = kNoKind;
    // The live ship it fades near and whose win lets it play on, handed down by the registry
    // (game/app/registry.cpp): the speedrun stands below the ship.
    struct Met {
        KindId player = kNoKind, player_fade = kNoKind;
    } met;
};

inline const SpeedrunKinds& speedrunKinds(const Game& game) { return game.kindSets.get<SpeedrunKinds>(); }

}  // namespace orb
