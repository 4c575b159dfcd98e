#pragma once
// The screens' kinds that other code turns into: the options screen's touch variant.
#include "engine/entity.hpp"
#include "game/core/game.hpp"

namespace orb {

struct ScreenKinds {
    static constexpr const char* kWhose = "the screens";
    KindId options_mobile = kNoKind;
};

inline const ScreenKinds& screenKinds(const Game& game) { return game.kindSets.get<ScreenKinds>(); }

}  // namespace orb
