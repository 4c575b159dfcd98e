#pragma once
// The level's kinds, as their registrations made them: the controller `camera`, the pickups,
// the fade-in, the win, decor and the HUD.
#include "engine/entity.hpp"
#include "game/core/game.hpp"

namespace orb {

struct LevelKinds {
    static constexpr const char* kWhose = "the level";
    KindId camera = kNoKind, collectible = kNoKind, collectibleGot = kNoKind, levelFadeIn = kNoKind, win = kNoKind;
    KindId decor = kNoKind, drawScore = kNoKind;
};

inline const LevelKinds& levelKinds(const Game& game) { return game.kindSets.get<LevelKinds>(); }

}  // namespace orb
