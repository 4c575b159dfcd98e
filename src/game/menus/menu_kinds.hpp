#pragma once
// The menus' kind: the front end's backdrop.
#include <vector>

#include "engine/entity.hpp"
#include "game/core/game.hpp"

namespace orb {

struct MenuKinds {
    static constexpr const char* kWhose = "the menus";
    KindId menuBGHandler = kNoKind;
    // By room index, the screen kind a front-end room's row names (kNoKind: none), looked up
    // by name once when the rooms are registered (game/app/registry.cpp).
    std::vector<KindId> roomScreens;
};

inline const MenuKinds& menuKinds(const Game& game) { return game.kindSets.get<MenuKinds>(); }

}  // namespace orb
