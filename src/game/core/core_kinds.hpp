#pragma once
// The kinds of the game's controller that the start-up sequence makes (game/core/load_sprites.cpp).
#include "engine/entity.hpp"
#include "game/core/game.hpp"

namespace orb {

struct CoreKinds {
    static constexpr const char* kWhose = "the controller";
    KindId loadSprites = kNoKind, joystickReleasedControl = kNoKind, soundHandler = kNoKind;
};

inline const CoreKinds& coreKinds(const Game& game) { return game.kindSets.get<CoreKinds>(); }

}  // namespace orb
