#pragma once
// The achievements' kind: the banner that tells of one just earned.
#include "engine/entity.hpp"
#include "game/core/game.hpp"

namespace orb {

struct AchievementKinds {
    static constexpr const char* kWhose = "the achievements";
    KindId achievementToast = kNoKind;
};

inline const AchievementKinds& achievementKinds(const Game& game) { return game.kindSets.get<AchievementKinds>(); }

}  // namespace orb
